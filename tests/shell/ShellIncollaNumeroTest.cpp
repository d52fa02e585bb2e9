// A number pasted with blanks or a line end around it (as copied from a table or a message)
// is the number: a box takes " 1.2 " wherever it takes "1.2", by Ctrl+V and by its context
// menu, and stores 1.2; blanks inside a number, or alone, are refused and leave the box as
// it was. On the distances page and on the shape dialog, reached from the main window.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <string>

#include "../portlayout/StradeSviluppo.h"
#include "core/CasellaNumerica.h"
#include "platform/Text.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/Prove.h"

namespace {

// Pastes `appunti` over the whole box: by Ctrl+V, or by the entry of the box's context menu.
void Incolla(QLineEdit* box, const QString& appunti, bool menu) {
  QGuiApplication::clipboard()->setText(appunti);
  box->setFocus();
  box->selectAll();
  if (!menu) {
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    return;
  }
  bool trovata = false;
  QTimer::singleShot(0, [&] {
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!m) return;
    for (QAction* a : m->actions())
      if (a->text().startsWith("&Paste")) {
        trovata = true;
        a->trigger();
      }
    m->close();
  });
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(box, &e);
  EXPECT_TRUE(trovata) << "the context menu's Paste";
}

// Each pasted text into a box that held "0.5", and what the box then holds.
void Incollati(QLineEdit* box) {
  const struct {
    const char* appunti;
    const char* atteso;
  } casi[] = {{"1.2", "1.2"}, {" 1.2 ", "1.2"}, {"\t1.2\n", "1.2"}, {"1.2\r\n", "1.2"},
              {" 1 .2", "0.5"}, {"  ", "0.5"}, {" 1.2x ", "0.5"}};
  for (bool menu : {false, true})
    for (const auto& c : casi) {
      SCOPED_TRACE(std::string(menu ? "menu: \"" : "Ctrl+V: \"") + c.appunti + "\"");
      box->setText("0.5");
      Incolla(box, QString::fromLatin1(c.appunti), menu);
      EXPECT_EQ(Platform::ToLatin1(box->text()), c.atteso);
    }
  Incolla(box, " 1.2 ", false);
}

class IncollaNumero : public StradeSviluppo {};

TEST_F(IncollaNumero, ANumberPastedWithBlanksAroundIsTheNumber) {
  // The gap between the exhaust and the main transfers, stored by Next.
  ShellTest::QuandoAperta<AREE_DISPOLUCI>([&](AREE_DISPOLUCI& d) {
    Incollati(d.TxtDati[4]);
    ShellTest::QuandoAperta<AREE_FRMSVIL>([](AREE_FRMSVIL& s) { s.close(); });
    ShellTest::Clicca(d.CmdNext);
    if (d.isVisible()) {
      ADD_FAILURE() << "Next refused: " << Messaggi();
      d.close();
    }
  });
  ASSERT_TRUE(f_->InserimentoItem[9]->isEnabled());
  f_->InserimentoItem[9]->trigger();
  EXPECT_FLOAT_EQ(LUCI::DistanzeProva(1)[4], 1.2f);

  // The exhaust's first corner radius on the rounded template, stored by OK.
  VistaSviluppata([&](AREE_FRMSVIL& v) {
    TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
      ShellTest::Clicca(d.CmdForma[4]);
      Incollati(d.TxtRaccordi[4][0]);
      ShellTest::Clicca(d.CmdOK);
      if (d.isVisible()) {
        ADD_FAILURE() << "OK refused: " << Messaggi();
        d.close();
      }
    });
    CliccaLuce(v, LuceScaricoPrincipale);
  });
  EXPECT_FLOAT_EQ(Generale::Prove[1].Luci[LuceScaricoPrincipale].Raggi(1), 1.2f);
}

} // namespace
