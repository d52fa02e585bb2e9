#pragma once
// A reference engine in the main window with its developed view opened from the Input
// menu, and a click on a port there: the road to the shape dialog, the outline editor and
// the rotary-valve page.
#include <QPoint>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "FigureLuciTest.h"
#include "TestSupport.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "portlayout/SviluppoDisegno.h"

class StradeSviluppo : public FigureLuciTest::Strade {
protected:
  // Input > Developed view: `f` on the view, which then is left by its close box.
  void VistaSviluppata(const std::function<void(AREE_FRMSVIL&)>& f) {
    bool aperta = false;
    ShellTest::QuandoAperta<AREE_FRMSVIL>([&](AREE_FRMSVIL& v) {
      aperta = true;
      f(v);
      v.close();
    });
    ASSERT_TRUE(f_->InserimentoItem[10]->isEnabled());
    f_->InserimentoItem[10]->trigger();
    EXPECT_TRUE(aperta);
  }
  // The messages shown since the last call, one a line.
  std::string Messaggi() {
    std::string t;
    for (const auto& m : msg_.Shown()) t += m.prompt + "\n";
    msg_.Clear();
    return t;
  }
  // A click on the view at the middle of port k's first region.
  static void CliccaLuce(AREE_FRMSVIL& v, int k) {
    const auto& s = v.PicSviluppo->Surface();
    for (const auto& r : Sviluppo::Regioni(v.Vista, Sviluppo::DatiCorrenti())) {
      if (r.luce != k) continue;
      const double x = s.ToDeviceX((r.x1 + r.x2) / 2 * v.Vista.ScalaX);
      const double y = s.ToDeviceY((r.y1 + r.y2) / 2 * v.Vista.ScalaY);
      ShellTest::Clicca(v.PicSviluppo, QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
      return;
    }
    ADD_FAILURE() << "port " << k << " is not drawn";
  }
};
