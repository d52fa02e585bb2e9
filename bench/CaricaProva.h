#pragma once
// The benchmark's way to open a project file: what the program does when a test is
// opened and then swept.
#include <QString>
#include <string>

// Reads a project file into test 1 and measures its ports, timed apart from any sweep
// (ms, when given); an older project file (".zrp") is read by its own bound and imported
// into test 1 emptied first, as File > Open imports it after File > New (Open itself
// imports over what the slot holds). A test saved without its simulation page entered
// sweeps the speed range that page opens with and accepts, as the program's sweep does;
// false, with a message on stderr naming why, when the program would not run it: a file
// it does not open (damaged, or holding a value that is no number), values the pages a
// run reads refuse (a page never entered too), or a speed range that the speed-range page
// refuses.
bool CaricaFile(const QString& percorso, double* ms = nullptr);
// The same, the path given as the program holds one: the file system's bytes (a command
// line's argument as it came).
bool CaricaFile(const std::string& percorso, double* ms = nullptr);

// A text of the program (Latin-1, as its language file) in the terminal's encoding.
std::string Terminale(const std::string& testo);
