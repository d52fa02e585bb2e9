/*
 * Shows message requests as QMessageBox dialogs and maps the button pressed back to the vb result
 * codes. InstallWidgetServices must run before any message: it stores the default title and hands
 * ShowMessage, a beep and an event-loop yield to the message service. NumeriInteri prepares the
 * prompt the box shows, so that line wrapping never splits a number.
 */
#include "platform/WidgetMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace Platform {
namespace {

// Title of a message box that names none: the product name handed in at start-up.
QString g_titoloPredefinito;

// A bounds-checked digit test, so callers can look at i - 1 and i + 1 at either end of the text
// without checking first.
bool Cifra(const QString& t, qsizetype i) { return i >= 0 && i < t.size() && t[i].isDigit(); }

int ShowMessage(const MessageRequest& r) {
  QMessageBox box(QApplication::activeWindow());
  box.setText(NumeriInteri(ShownText(r.prompt)));
  box.setWindowTitle(r.title.empty() ? g_titoloPredefinito : ShownText(r.title));
  // Bits 0x70 of the style choose the icon; a value matching none of the four icon constants
  // leaves the box without an icon.
  switch (r.style & 0x70) {
  case vbCritical:
    box.setIcon(QMessageBox::Critical);
    break;
  case vbQuestion:
    box.setIcon(QMessageBox::Question);
    break;
  case vbExclamation:
    box.setIcon(QMessageBox::Warning);
    break;
  case vbInformation:
    box.setIcon(QMessageBox::Information);
    break;
  default:
    break;
  }
  // Each Qt button is paired with the code returned when it is clicked; the order of the list
  // gives the default-button index.
  struct B {
    QMessageBox::StandardButton sb;
    int result;
  };
  std::vector<B> buttons;
  // The low three bits choose the button set; any value not listed shows OK alone.
  switch (r.style & 7) {
  case vbOKCancel:
    buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    break;
  case vbAbortRetryIgnore:
    buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    break;
  case vbYesNoCancel:
    buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    break;
  case vbYesNo:
    buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    break;
  case vbRetryCancel:
    buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    break;
  default:
    buttons = {{QMessageBox::Ok, vbOK}};
    break;
  }
  QMessageBox::StandardButtons set;
  for (auto& b : buttons) set |= b.sb;
  box.setStandardButtons(set);
  // Button 3 is tested before button 2, so a style with both bits takes the third; an index past
  // the set, such as button 3 on a two-button set, falls back to the first.
  size_t def = (r.style & vbDefaultButton3) ? 2 : (r.style & vbDefaultButton2) ? 1 : 0;
  if (def >= buttons.size()) def = 0;
  box.setDefaultButton(buttons[def].sb);
  box.exec();
  // A box closed without a button matches no entry in the list, so the fallbacks below decide the
  // result.
  auto clicked = box.standardButton(box.clickedButton());
  for (auto& b : buttons)
    if (b.sb == clicked) return b.result;
  // Closed by Escape or the title bar: Cancel where there is one, else the default.
  for (auto& b : buttons)
    if (b.result == vbCancel) return vbCancel;
  return DefaultAnswer(r.style);
}

} // namespace

QString NumeriInteri(const QString& testo) {
  // U+2060 is the word joiner, a zero-width character that forbids a line break on either side of
  // it.
  const QChar unione(0x2060);
  QString r;
  r.reserve(testo.size() + testo.size() / 4);
  for (qsizetype i = 0; i < testo.size(); ++i) {
    const QChar c = testo[i];
    // A point or comma between digits, a sign before a digit (its exponent's too).
    const bool separatore = (c == u'.' || c == u',') && Cifra(testo, i - 1) && Cifra(testo, i + 1);
    const bool segno = (c == u'-' || c == u'+') && Cifra(testo, i + 1);
    // A sign in an exponent is one that follows E or e, which itself follows a digit, as in
    // "1.5E-3"; it also gets a joiner before it, which binds it to the E.
    const bool esponente = segno && i >= 2 && (testo[i - 1] == u'E' || testo[i - 1] == u'e') && Cifra(testo, i - 2);
    if (separatore || esponente) r += unione;
    r += c;
    // Example: "-12.5" becomes "-", joiner, "12", joiner, ".", joiner, "5": a joiner follows the
    // sign, and one stands on each side of the point.
    if (separatore || segno) r += unione;
  }
  return r;
}

void InstallWidgetServices(const std::string& titoloPredefinito) {
  // The title is converted from Latin-1 once here; ShowMessage uses it for every request whose
  // title is empty.
  g_titoloPredefinito = FromLatin1(titoloPredefinito);
  SetMessagePresenter(ShowMessage);
  SetBeepHandler([] { QApplication::beep(); });
  SetYieldHandler([] { QCoreApplication::processEvents(); });
}

} // namespace Platform
