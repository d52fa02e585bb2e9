/*
 * Wraps the section lookup in a Latin-1 to QString conversion.
 */
#include "core/Testo.h"

#include "platform/Text.h"

QString Testo(const LOADTXT2::Sezione& sezione, int n) { return Platform::FromLatin1(LOADTXT2::Testo(sezione, n)); }
