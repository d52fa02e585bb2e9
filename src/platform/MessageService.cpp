/*
 * Holds the replaceable handlers behind message boxes, beeps, yielding and program end, each a
 * std::function in a function-local static. Each setter swaps in a new handler and returns the old
 * one, so a caller can put it back. Without a presenter, MsgBox writes to stderr and answers with
 * the default button.
 */
#include "platform/MessageService.h"

#include <cstdio>

namespace Platform {
namespace {
MessagePresenter& Presenter() {
  static MessagePresenter p;
  return p;
}
BeepHandler& Beeper() {
  static BeepHandler h;
  return h;
}
YieldHandler& Yielder() {
  static YieldHandler h;
  return h;
}
int g_beeps = 0;
} // namespace

int DefaultAnswer(int style) {
  int buttons = style & 7;
  // The third-button flag is tested first, so a style carrying both default flags picks the third
  // button.
  int def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
  // A row is a button set (style & 7) and a column the default button. Sets with fewer buttons
  // repeat their last one. For example, vbYesNo | vbDefaultButton2 is row 4, column 1, which gives
  // vbNo.
  static const int table[6][3] = {{vbOK, vbOK, vbOK},      {vbOK, vbCancel, vbCancel}, {vbAbort, vbRetry, vbIgnore},
                                  {vbYes, vbNo, vbCancel}, {vbYes, vbNo, vbNo},        {vbRetry, vbCancel, vbCancel}};
  // The values 6 and 7 fall back to the OK-only row.
  if (buttons > 5) buttons = 0;
  return table[buttons][def];
}

int MsgBox(const std::string& prompt, int style, const std::string& title) {
  MessageRequest r{prompt, style, title};
  if (Presenter()) return Presenter()(r);
  std::fprintf(stderr, "[message] %s: %s\n", title.c_str(), prompt.c_str());
  return DefaultAnswer(style);
}

MessagePresenter SetMessagePresenter(MessagePresenter p) {
  MessagePresenter old = std::move(Presenter());
  Presenter() = std::move(p);
  return old;
}

void Beep() {
  // Every call is counted, whether or not a handler is set.
  ++g_beeps;
  if (Beeper()) Beeper()();
}

BeepHandler SetBeepHandler(BeepHandler h) {
  BeepHandler old = std::move(Beeper());
  Beeper() = std::move(h);
  return old;
}

int BeepCount() { return g_beeps; }

void DoEvents() {
  if (Yielder()) Yielder()();
}

YieldHandler SetYieldHandler(YieldHandler h) {
  YieldHandler old = std::move(Yielder());
  Yielder() = std::move(h);
  return old;
}

} // namespace Platform

#include <cstdlib>

namespace Platform {
namespace {
EndHandler& Ender() {
  static EndHandler h;
  return h;
}
} // namespace
EndHandler SetEndHandler(EndHandler h) {
  EndHandler old = std::move(Ender());
  Ender() = std::move(h);
  return old;
}
void EndProgram(int code) {
  if (Ender()) Ender()(code);
  // The process exits even after a handler returns; only a handler that throws leaves before this
  // line.
  std::exit(code);
}
} // namespace Platform
