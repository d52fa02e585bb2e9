#pragma once
// The benchmark's way to open a project file: what the program does when a test is
// opened and then swept.
#include <QString>

// Reads a project file into test 1 and measures its ports, timed apart from any sweep
// (ms, when given). A test saved without its simulation page entered sweeps the speed
// range that page opens with and accepts, as the program's sweep does; false, with a
// message on stderr, when the file cannot be read or that range is refused.
bool CaricaFile(const QString& percorso, double* ms = nullptr);
