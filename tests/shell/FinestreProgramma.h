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
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class FRMMENU;

namespace FinestreProgramma {

// The size the window has when it is handed to the check.
enum class Misura {
  Aperta, // as the program opens it
  Minima, // made as small as the window allows (its minimum size, else its least hint)
};

// One window on a road: how it is known, and what the user does in it to go on (for the
// last window of a road: what makes it the window to check, run before the check).
struct Passo {
  const char* classe; // in messages
  std::function<bool(QWidget*)> riconosci;
  std::function<void(QWidget&)> atto;
};
template <class W> Passo Su(const char* classe, std::function<void(W&)> atto = {}) {
  return {classe, [](QWidget* w) { return dynamic_cast<W*>(w) != nullptr; },
          atto ? std::function<void(QWidget&)>([atto](QWidget& w) { atto(dynamic_cast<W&>(w)); })
               : std::function<void(QWidget&)>()};
}

// The names of the table's windows, in the order they are walked.
std::vector<std::string> Nomi();

// Opens every window of the table in turn (only the one named `solo`, when given) and
// calls controllo(name, window) with it shown at the size asked.
void PerOgniFinestra(const std::function<void(const std::string& nome, QWidget& finestra)>& controllo,
                     Misura misura = Misura::Aperta, const std::string& solo = {});

// Walks a road of one's own as the table's are walked, from a main window with no engine
// loaded: the walk's own checks, shown failing.
void PercorriStrada(const std::string& nome, const std::function<void(FRMMENU&)>& apri, const std::vector<Passo>& strada,
                    const std::function<void(const std::string& nome, QWidget& finestra)>& controllo);

} // namespace FinestreProgramma
