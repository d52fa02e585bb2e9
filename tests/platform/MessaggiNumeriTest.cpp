// A message box keeps every number on one line, however narrow the box lays its text out:
// the line breaking would split "[179.81" after its point.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/MessageService.h"
#include "platform/WidgetMessageService.h"

namespace {

// Where the lines of `testo` at width w in font f begin, past the first: each as a count
// of the characters before it that are not word joiners.
std::vector<int> InizioRighe(const QString& testo, const QFont& f, int w) {
  QTextLayout l(testo, f);
  QTextOption o;
  o.setWrapMode(QTextOption::WordWrap);
  l.setTextOption(o);
  l.beginLayout();
  std::vector<int> inizi;
  for (QTextLine riga = l.createLine(); riga.isValid(); riga = l.createLine()) {
    riga.setLineWidth(w);
    if (riga.textStart() > 0)
      inizi.push_back(static_cast<int>(testo.left(riga.textStart()).remove(QChar(0x2060)).size()));
  }
  l.endLayout();
  return inizi;
}

} // namespace

TEST(MessaggiNumeri, AMessageBoxSplitsNoNumberAcrossLines) {
  const std::string messaggio = "Value out of range: OPENING OF THE EXHAUST. Allowed: [179.81; 180.0] \xB0, "
                                "[0.01; 179.99] \xB0, -0.5 mm, 1,234.5 mm, 1E+30, 21.011 mm.";
  QString mostrato;
  QFont carattere;
  QTimer::singleShot(0, [&] {
    const auto attesa = TestSupport::AttendiChe(
        [] { return dynamic_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }, "the message box");
    auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!attesa) {
      ADD_FAILURE() << attesa.message();
      return;
    }
    auto* etichetta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    mostrato = etichetta->text();
    carattere = etichetta->font();
    box->button(QMessageBox::Ok)->click();
  });
  Platform::InstallWidgetServices("Test");
  Platform::MsgBox(messaggio, Platform::vbOKOnly);
  Platform::SetMessagePresenter(nullptr);
  ASSERT_FALSE(mostrato.isEmpty()) << "no message box shown";
  QString senzaUnioni = mostrato;
  senzaUnioni.remove(QChar(0x2060));
  EXPECT_EQ(senzaUnioni, QString::fromLatin1(messaggio.c_str())) << "the text shown is the message's";
  // The numbers of the message: sign, digits, separators between digits, exponent.
  const QRegularExpression numero(QStringLiteral("[-+]?\\d+(?:[.,]\\d+)*(?:E[-+]?\\d+)?"));
  std::vector<std::pair<int, int>> numeri;
  for (auto m = numero.globalMatch(senzaUnioni); m.hasNext();) {
    const auto t = m.next();
    numeri.emplace_back(static_cast<int>(t.capturedStart()), static_cast<int>(t.capturedEnd()));
  }
  ASSERT_EQ(numeri.size(), 8u);
  for (int w = 30; w <= 600; ++w)
    for (int inizio : InizioRighe(mostrato, carattere, w))
      for (const auto& [a, b] : numeri)
        ASSERT_FALSE(a < inizio && inizio < b)
            << "width " << w << ": \"" << senzaUnioni.mid(a, b - a).toStdString() << "\" split after \""
            << senzaUnioni.mid(a, inizio - a).toStdString() << "\"";
}
