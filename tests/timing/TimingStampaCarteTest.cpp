// The timing printout through the timing window's Print button, reached from the main
// window, on papers from the least the program names up to A3, either way up, read back
// from the PDF where its words stand and drawn: every ring's "Opening" and "Closing" stands
// on the paper outside the circle's rim (so clear of every ring's end, which lie inside
// it), on the side of the end it names, and clear of every other word of the page; the
// quarter labels clear of every other word too.
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "../tables/TabelleStampateSupport.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "platform/SurfacePrinter.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "report/CartaMinima.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "timing/FRMDISTR.h"

namespace {

using TabelleStampate::PaginaPdf;
using TabelleStampate::ParolaPdf;

// The margin of the PDF file's paper on every side, mm.
constexpr double MargineMm = 3.5;

// A reference engine (bench/motori), changed by `modifica` where given.
struct Motore {
  const char* nome;
  int k;
  std::function<void(DatiProva&)> modifica;
};

// Every further BDC-side ring: an auxiliary exhaust, the second and third transfer pairs,
// and the boost port where asked.
void OgniTravaso(DatiProva& p, bool boost) {
  p.Luci[LuceScaricoAusiliario] = p.Luci[LuceScaricoPrincipale];
  p.Luci[LuceScaricoAusiliario].AngoloApertura = 80;
  p.Luci[LuceScaricoAusiliario].AngoloMassimaApertura = 170;
  for (auto [luce, angolo] : {std::pair{LuceTravaso2, 60.0f}, {LuceTravaso3, 58.0f}, {LuceBoost, 56.0f}}) {
    if (luce == LuceBoost && !boost) continue;
    p.Luci[size_t(luce)] = p.Luci[LuceTravaso1];
    p.Luci[size_t(luce)].AngoloApertura = angolo;
  }
}

const Motore Motori[] = {
    {"PortIntake", 0, {}},
    {"ReedValve", 1, {}},
    {"RotaryValve", 2, {}},
    {"AuxiliaryExhaustThreeTransfers", 0, [](DatiProva& p) { OgniTravaso(p, false); }},
    // The valve opening late: its opening end low on the left, near BDC.
    {"LateRotaryValveEveryBdcRing", 2,
     [](DatiProva& p) {
       OgniTravaso(p, true);
       p.Luci[LuceAspirazione].AperturaValvolaRotante() = 155;
       p.Luci[LuceAspirazione].DurataValvolaRotante() = 225;
     }},
    // Eight rings: sixteen labels, eight a side.
    {"EveryRingWithTheExtendedIntake", 0,
     [](DatiProva& p) {
       OgniTravaso(p, true);
       p.Luci[LuceAspirazioneProlungata] = p.Luci[LuceTravaso1];
       p.Luci[LuceAspirazioneProlungata].AngoloApertura = 70;
       p.Luci[LuceAspirazioneProlungata].AngoloMassimaApertura = 180;
     }},
};

// A paper: its page size and way up.
struct Foglio {
  std::string nome;
  QPageSize formato;
  bool orizzontale;
};

// A custom paper whose printable area, with the margins, is w x h cm either way up
// (across: the same sheet turned).
Foglio FoglioPerArea(const std::string& nome, QSizeF cm, bool orizzontale) {
  const QSizeF mm(cm.width() * 10 + 2 * MargineMm, cm.height() * 10 + 2 * MargineMm);
  return {nome, QPageSize(orizzontale ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
          orizzontale};
}

// From now on the printer writes `pdf` on this paper.
void Carta(const QString& pdf, const Foglio& f) {
  Grafici::StampaSuFilePdf(pdf, MargineMm, 600, f.orizzontale);
  Grafici::Stampante().setPageLayout(QPageLayout(f.formato,
                                                 f.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                                                 QMarginsF(MargineMm, MargineMm, MargineMm, MargineMm),
                                                 QPageLayout::Millimeter));
}

// Where a word stands on the page, points: its box without the upper fifth, which spans
// the font's ascent above the capitals' ink.
QRectF Scatola(const ParolaPdf& w) {
  return QRectF(QPointF(w.sinistra, w.alto + (w.basso - w.alto) / 5), QPointF(w.destra, w.basso));
}
std::string Dove(const ParolaPdf& w) {
  return "\"" + w.testo.toStdString() + "\" at " + std::to_string(w.sinistra) + ".." + std::to_string(w.destra) + ", " +
         std::to_string(w.alto) + ".." + std::to_string(w.basso) + " pt";
}

// The circle's rim near (cx, cy), in the image's pixels: the largest circle drawn almost
// all round (the rim, grey or under a ring's outline; a text meets a circle over a short
// arc only), its centre found within a few pixels of the one given.
struct Cerchio {
  double cx = 0, cy = 0, raggio = 0;
};
Cerchio CerchioDisegnato(const QImage& img, double cx, double cy) {
  // A pixel or one beside it drawn: a ray slips between the steps of a thin diagonal line.
  auto segnato = [&](double x, double y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
      if (qGray(img.pixel(px + d.x(), py + d.y())) < 245) return true;
    return false;
  };
  // The rays (of 720 round the circle) that meet a drawn pixel; the count stops, short of
  // the truth, once more rays than `bastano` leaves have missed.
  auto pieni = [&](double x0, double y0, double r, int bastano = 0) {
    int n = 0;
    for (int k = 0; k < 720 && k - n <= 720 - bastano; ++k) {
      const double a = k * M_PI / 360, c = std::cos(a), sn = std::sin(a);
      if (segnato(x0 + r * c, y0 - r * sn)) ++n;
    }
    return n;
  };
  // The paper's size in whole points leaves the printable area a point or two off the
  // page's middle: the rim is looked for round centres a few pixels from the one given,
  // first on a coarse grid (which may pass a ring only two pixels wide a little off its
  // middle), then closely round what that found.
  const double massimo = std::min({cx, cy, img.width() - cx, img.height() - cy}) - 16;
  double r0 = 0, x0 = cx, y0 = cy;
  for (double r = massimo; r > 10 && r0 == 0; r -= 0.5)
    for (double dx = -8; dx <= 8 && r0 == 0; dx += 2)
      for (double dy = -8; dy <= 8 && r0 == 0; dy += 2)
        if (pieni(cx + dx, cy + dy, r, 600) >= 600) {
          r0 = r;
          x0 = cx + dx;
          y0 = cy + dy;
        }
  Cerchio migliore;
  int meglio = 0;
  for (double dx = -2; dx <= 2; dx += 1)
    for (double dy = -2; dy <= 2; dy += 1)
      for (double r = r0 - 3; r <= r0 + 3; r += 0.5) {
        const int n = pieni(x0 + dx, y0 + dy, r);
        if (n > meglio || (n == meglio && r > migliore.raggio)) {
          meglio = n;
          migliore = {x0 + dx, y0 + dy, r};
        }
      }
  return meglio >= 710 ? migliore : Cerchio{};
}

// The checks on the one page of `pdf`, printed for test p.
void Verifica(const QString& pdf, const DatiProva& p) {
  EXPECT_TRUE(TestSupport::PdfIntegro(pdf, 1));
  const std::vector<PaginaPdf> pagine = TabelleStampate::PaginePdf(pdf);
  ASSERT_EQ(pagine.size(), 1u);
  const PaginaPdf& pagina = pagine[0];
  // Drawn at about 1,600 pixels on its longer side, 300 dpi at most.
  const int dpi = std::min(300, static_cast<int>(1600 * 72 / std::max(pagina.larghezza, pagina.altezza)));
  const QImage img = TestSupport::PaginaPdf(pdf, dpi).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(img.isNull());
  const double px = dpi / 72.0; // pixels per point
  // The circle is centred on the printable area, whose margins are equal.
  const Cerchio cerchio = CerchioDisegnato(img, pagina.larghezza / 2 * px, pagina.altezza / 2 * px);
  const double cx = cerchio.cx / px, cy = cerchio.cy / px, raggio = cerchio.raggio / px;
  ASSERT_GT(raggio, 20) << "the circle's rim found";
  const QString apre = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Common, 32));
  const QString chiude = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Common, 33));
  // One opening and one closing a ring: a BDC-side ring opens on the right, the intake
  // (port or rotary valve) on the left.
  int bdc = 2, aspirazione = 0;
  for (int l : {LuceScaricoAusiliario, LuceTravaso2, LuceTravaso3, LuceBoost, LuceAspirazioneProlungata})
    if (p.Luci[size_t(l)].Presente == -1) ++bdc;
  if (p.Luci[LuceAspirazione].Presente == -1 || p.Luci[LuceAspirazione].ValvolaRotante == -1) ++aspirazione;
  int apreDestra = 0, apreSinistra = 0, chiudeDestra = 0, chiudeSinistra = 0;
  const double margine = MargineMm / 25.4 * 72;
  // The printable area, half a point spare for a glyph's side bearing.
  const QRectF area = QRectF(margine, margine, pagina.larghezza - 2 * margine, pagina.altezza - 2 * margine)
                          .adjusted(-0.5, -0.5, 0.5, 0.5);
  for (const ParolaPdf& w : pagina.parole) {
    const bool anello = w.testo == apre || w.testo == chiude;
    if (!anello && w.testo != QStringLiteral("90\u00b0") && w.testo != QStringLiteral("270\u00b0")) continue;
    const QRectF b = Scatola(w);
    EXPECT_TRUE(area.contains(QRectF(QPointF(w.sinistra, w.alto), QPointF(w.destra, w.basso))))
        << Dove(w) << " off the printable area";
    for (const ParolaPdf& altra : pagina.parole) {
      if (&altra == &w || !Scatola(altra).adjusted(0.25, 0.25, -0.25, -0.25).intersects(b)) continue;
      ADD_FAILURE() << Dove(w) << " over " << Dove(altra);
    }
    if (!anello) continue;
    const bool destra = b.center().x() > cx;
    (w.testo == apre ? (destra ? apreDestra : apreSinistra) : (destra ? chiudeDestra : chiudeSinistra))++;
    // Outside the rim, a line's width (half a point) to spare.
    const double nx = std::clamp(cx, b.left(), b.right()), ny = std::clamp(cy, b.top(), b.bottom());
    EXPECT_GT(std::hypot(nx - cx, ny - cy), raggio + 0.5) << Dove(w) << " over the circle of radius " << raggio << " pt";
    // A BDC-side ring's end lies below the circle's top: its label stands beside the circle
    // or below it, not over it. The intake's labels are the ones in its full cyan.
    bool ciano = false;
    for (int y = int(b.top() * px); y < int(b.bottom() * px) && !ciano; ++y)
      for (int x = int(b.left() * px); x < int(b.right() * px) && !ciano; ++x) {
        const QRgb c = img.pixel(x, y);
        ciano = qRed(c) < 60 && qGreen(c) > 200 && qBlue(c) > 200;
      }
    if (!ciano) {
      EXPECT_GT(b.bottom(), cy - raggio) << Dove(w) << ", a BDC-side ring's, above the circle";
    }
  }
  EXPECT_EQ(apreDestra, bdc) << "a BDC-side ring's opening on the right";
  EXPECT_EQ(chiudeSinistra, bdc) << "a BDC-side ring's closing on the left";
  EXPECT_EQ(apreSinistra, aspirazione) << "the intake's opening on the left";
  EXPECT_EQ(chiudeDestra, aspirazione) << "the intake's closing on the right";
}

class TimingStampaCarte : public ShellTest::Fixture, public ::testing::WithParamInterface<int> {};

TEST_P(TimingStampaCarte, RingLabelsStandClearOfTheCircleAndOfEveryTextOnEveryPaper) {
  const Motore& motore = Motori[GetParam()];
  ShellTest::ApriMotore(motore.k, motore.modifica);
  const DatiProva prova = Generale::Prove[1];
  FRMMENU m;
  Generale::AbilitaMenu();
  TestSupport::ScriptedMessages msgs;
  // The least paper the Print button names, measured as it measures it on the paper of
  // each click.
  QSizeF minima;
  const auto propria = FRMDISTR::CartaBasta;
  ASSERT_TRUE(propria);
  FRMDISTR::CartaBasta = [&](const Grafici::MisuraMinima& f, int dpi) {
    {
      Platform::PrinterSurface s(Grafici::Stampante(), dpi);
      s.SetScaleMode(Platform::vbCentimeters);
      minima = f(s, 0);
    }
    return propria(f, dpi);
  };
  const QString pdf = cartella->dir.filePath(QStringLiteral("fasatura.pdf"));
  bool aperta = false;
  ShellTest::QuandoAperta<FRMDISTR>([&](FRMDISTR& w) {
    aperta = true;
    ASSERT_TRUE(msgs.Shown().empty()) << msgs.Shown().front().prompt;
    // A10 upright: refused, naming the least it needs.
    Carta(pdf, {"A10", QPageSize(QPageSize::A10), false});
    ShellTest::Clicca(w.CmdStampa);
    ASSERT_EQ(msgs.Shown().size(), 1u) << "refused on A10";
    const QSizeF sottoA10 = minima;
    std::vector<Foglio> fogli;
    for (const bool across : {false, true}) {
      // The least: the area the refusal names, and where a paper of that area is refused in
      // turn (its width changes the measure), the one that refusal names.
      QSizeF l = sottoA10;
      for (int volta = 0; volta < 3; ++volta) {
        l = QSizeF(std::ceil(l.width() * 100 - 1e-6) / 100 + 0.002, std::ceil(l.height() * 100 - 1e-6) / 100 + 0.002);
        Carta(pdf, FoglioPerArea("least", l, across));
        msgs.Clear();
        ShellTest::Clicca(w.CmdStampa);
        if (msgs.Shown().empty()) break;
        l = l.expandedTo(minima);
      }
      const std::string verso = across ? " across" : " upright";
      fogli.push_back(FoglioPerArea("the least" + verso, l, across));
      fogli.push_back(FoglioPerArea("the least, 5 mm wider" + verso, l + QSizeF(0.5, 0), across));
      fogli.push_back(FoglioPerArea("the least, 5 mm taller" + verso, l + QSizeF(0, 0.5), across));
      fogli.push_back(FoglioPerArea("the least width, three times its height" + verso,
                                    QSizeF(l.width(), 3 * l.height()), across));
      const std::pair<const char*, QPageSize::PageSizeId> serie[] = {
          {"A7", QPageSize::A7}, {"A6", QPageSize::A6}, {"A5", QPageSize::A5}, {"A4", QPageSize::A4}, {"A3", QPageSize::A3}};
      for (const auto& [nome, formato] : serie) fogli.push_back({nome + verso, QPageSize(formato), across});
    }
    int stampati = 0;
    for (const Foglio& f : fogli) {
      SCOPED_TRACE(f.nome);
      TestSupport::CasoTabella caso;
      msgs.Clear();
      QFile::remove(pdf);
      Carta(pdf, f);
      ShellTest::Clicca(w.CmdStampa);
      if (!msgs.Shown().empty()) {
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(f.nome.rfind("the least", 0), std::string::npos)
            << "the least paper refused: " << msgs.Shown()[0].prompt;
        continue;
      }
      ++stampati;
      Verifica(pdf, prova);
    }
    EXPECT_GE(stampati, 14) << "the least papers, A6 to A3 either way up";
    w.close();
  });
  m.GraficiItem[3]->trigger();
  FRMDISTR::CartaBasta = propria;
  EXPECT_TRUE(aperta);
}

INSTANTIATE_TEST_SUITE_P(Motori, TimingStampaCarte, ::testing::Range(0, int(std::size(Motori))),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(Motori[i.param].nome); });

} // namespace
