#pragma once
// The header inlet's hint as the user reads it on the exhaust page.
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "ShellTestSupport.h"
#include "entry/FRMINS_SCARICO.h"

namespace ShellTest {

// The header inlet's hint on the exhaust page, opened from the main window's Input menu and
// left by Escape.
inline std::string SuggerimentoIngresso(FRMMENU& f) {
  std::string hint;
  QuandoAperta<FRMINS_SCARICO>([&hint](FRMINS_SCARICO& w) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, TestSupport::Attesa())) << "the exhaust page in front";
    w.Pannello->clear();
    TestSupport::CliccaDove(w.TxtDI_iniz);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.Pannello->text().contains('['); }, TestSupport::Attesa()))
        << "the inlet's hint";
    hint = Platform::ToLatin1(w.Pannello->text());
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  EXPECT_TRUE(f.InserimentoItem[14]->isEnabled());
  f.InserimentoItem[14]->trigger();
  return hint;
}

} // namespace ShellTest
