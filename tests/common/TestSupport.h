#pragma once
// Helpers shared by the tests: scripted message boxes, the program folder, temp files.
#include <QString>
#include <deque>
#include <string>
#include <vector>

#include "platform/MessageService.h"

namespace TestSupport {

// Called by the test main: message boxes answer with their default button and are logged.
void InstallDefaults();
// Folder holding the built program and its generated data files.
QString ProgramDir();
QString SourceDir();
// Sets the path globals as the start-up does, with the build's program folder.
void UseProgramFolder();

// Records every message box and answers from a queue (default answer when empty).
class ScriptedMessages {
public:
  ScriptedMessages();
  ~ScriptedMessages();
  void Answer(int result) { answers_.push_back(result); }
  const std::vector<Platform::MessageRequest>& Shown() const { return shown_; }
  void Clear() { shown_.clear(); }

private:
  std::deque<int> answers_;
  std::vector<Platform::MessageRequest> shown_;
  Platform::MessagePresenter previous_;
};

} // namespace TestSupport
