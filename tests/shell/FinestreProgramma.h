#pragma once
// Every window the program opens, in one table, and a walk that opens each one as a user
// does and hands it to a check.
//
// Each window is reached from a new main window (FRMMENU, shown at 1200 x 800 with the
// program's openers installed) through the user's own road: menu items through their
// actions, buttons clicked, a port of the developed view clicked with the mouse. Its
// activation has run (the program shows it), it is at the size it opens at, and it is
// the window in front (the active modal window, or the main window itself). Before the
// road, a reference engine may be loaded into slot 1 (the state a window needs to open:
// the file is written into a private program folder and read by the program's loader).
//
// Use (inside a GoogleTest test; the walk makes its own program folder and state, and
// answers the message boxes on the way with their default button):
//
//   FinestreProgramma::PerOgniFinestra([](const std::string& nome, QWidget& w) {
//     EXPECT_...(...) << nome;
//   });
//
// A window that does not come up within a few seconds fails the running test with its
// name and the window the road waited for; the walk then goes on with the next one.
// After the check every window the road opened is closed, so the check may click and
// type but need not close anything.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace FinestreProgramma {

// The size the window has when it is handed to the check.
enum class Misura {
  Aperta, // as the program opens it
  Minima, // made as small as the window allows (its minimum size, else its least hint)
};

// The names of the table's windows, in the order they are walked.
std::vector<std::string> Nomi();

// Opens every window of the table in turn (only the one named `solo`, when given) and
// calls controllo(name, window) with it shown at the size asked.
void PerOgniFinestra(const std::function<void(const std::string& nome, QWidget& finestra)>& controllo,
                     Misura misura = Misura::Aperta, const std::string& solo = {});

} // namespace FinestreProgramma
