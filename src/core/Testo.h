#pragma once
// Language text n of a section as a QString, for windows: the same text as
// LOADTXT2::Testo, converted from Latin-1. Write the section qualified
// (Testo(LOADTXT2::Common, 3)): the check of the language file finds every such read.
#include <QString>

#include "core/LOADTXT2.h"

QString Testo(const LOADTXT2::Sezione& sezione, int n);
