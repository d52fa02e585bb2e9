#pragma once
// Message boxes with numeric style codes and return values, and the beep.
// Model code calls MsgBox(); the forms library installs a presenter that shows a real
// dialog; tests install one that answers from a script.
#include <functional>
#include <string>

namespace Platform {

enum MsgStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MessageRequest {
  std::string prompt; // Latin-1
  int style = 0;
  std::string title; // Latin-1; empty gives the application title
};

using MessagePresenter = std::function<int(const MessageRequest&)>;

// Shows a message and returns the button pressed (vbOK, vbYes, ...).
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = "");
// Replaces the presenter; returns the previous one. With none, MsgBox writes the
// message to stderr and answers with the default button.
MessagePresenter SetMessagePresenter(MessagePresenter p);
// The answer a dialog of this style gives by default (first button unless a default flag says otherwise).
int DefaultAnswer(int style);

void Beep();
using BeepHandler = std::function<void()>;
BeepHandler SetBeepHandler(BeepHandler h);
int BeepCount(); // beeps so far in this process (for tests)

// Yield to the event loop (DoEvents); a no-op without a handler.
void DoEvents();
using YieldHandler = std::function<void()>;
YieldHandler SetYieldHandler(YieldHandler h);

} // namespace Platform

namespace Platform {
// Ends the program (after a fatal message such as a language-file failure). The
// handler runs first; tests install one that throws ProgramEnded so the end can be
// observed. Without a handler the process exits with the code.
struct ProgramEnded {
  int code;
};
using EndHandler = std::function<void(int)>;
EndHandler SetEndHandler(EndHandler h);
[[noreturn]] void EndProgram(int code = 0);
} // namespace Platform
