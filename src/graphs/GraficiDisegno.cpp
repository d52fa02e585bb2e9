#include "graphs/GraficiDisegno.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "graphs/GraficiCostruttori.h"
#include "graphs/GraficiFinestra.h"
#include "graphs/GraficiScala.h"
#include "graphs/GraficiStatistiche.h"
#include "platform/Rounding.h"
#include "platform/Surface.h"
#include "platform/VbVal.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"

namespace Grafici {

namespace {

ColoriScale& CS() { return Opzioni.ColoriScale; }
PaginaStampa& PS() { return Opzioni.Stampa; }
bool SuStampante() { return DestinazioneDisegno == DisegnoSuStampante; }

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

int ProveCaricate() { return std::clamp<int>(Generale::ProvaCorrente, 0, 6); }

// The element the titles and unit globals come from: the last loaded test's, or on the
// preview the one curve it built (the other elements may never have been built).
const DatiCurva& ElementoTitoli() {
  const int t = DestinazioneDisegno == DisegnoSuAnteprimaFile ? 1 : std::max(ProveCaricate(), 1);
  return Elemento(ArchivioCurve, t, 1);
}

// Least minimum and greatest maximum of channel k over the loaded tests whose curve has
// points; 0 and 0 when none has.
void LimitiCanale(int k, float& minimo, float& massimo) {
  bool primo = true;
  minimo = massimo = 0.0f;
  for (int i = 1; i <= ProveCaricate(); ++i)
    for (int j = 1; j <= std::clamp<int>(CurvePerProva, 1, MassimoCurvePerProva); ++j) {
      const DatiCurva& e = Elemento(ArchivioCurve, i, j);
      if (e.NumeroPunti <= 0) continue;
      // The axes span what is drawn: a hidden test's curve is not (the file preview draws
      // its one test whatever the flag).
      if (DestinazioneDisegno != DisegnoSuAnteprimaFile && Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0)
        continue;
      const CanaleCurva& c = e.Canali[static_cast<size_t>(std::clamp(k, 1, NumeroCanali))];
      if (primo || c.Minimo < minimo) minimo = c.Minimo;
      if (primo || c.Massimo > massimo) massimo = c.Massimo;
      primo = false;
    }
}

// Y slot and unit quantity of a drawable kind; slot 0 for kinds that draw nothing.
struct Genere {
  int16_t slot = 0;
  int q = 0;
};
Genere GenereDi(int16_t tipo) {
  using namespace Generale;
  static constexpr int cinematica[7] = {
      0, UnitaLunghezza, UnitaVelocita, UnitaAccelerazione, UnitaAccelerazione, UnitaAccelerazione, UnitaCilindrata};
  if (tipo >= 1 && tipo <= 6) return {tipo, cinematica[tipo]};
  if (tipo == GraficoPotenza) return {1, UnitaPotenza};
  if (tipo == GraficoCoppia) return {2, UnitaCoppia};
  if (tipo >= GraficoAreaScarico1 && tipo <= GraficoAreaAspirazione) return {TrovaCanaleY(tipo), UnitaSuperficie};
  return {};
}

// Pixel-or-cm position of a value, guarded: a frame that cannot be formed yields false.
struct Mappa {
  float xmin, inizio, ux, uy, sinistra, basso;
  bool Valida() const { return std::isfinite(ux) && ux > 0.0f && std::isfinite(uy) && uy >= 0.0f; }
  double X(float x) const { return static_cast<double>((x - xmin) / ux + sinistra); }
  // A zero Y span puts every visible point on the axis start line.
  double Y(float yd) const { return uy == 0.0f ? basso : static_cast<double>(basso - (yd - inizio) / uy); }
};

} // namespace

std::string FontTitoli() {
  std::string lingua = LOADTXT2::Testo(LOADTXT2::Lingua, 1);
  std::transform(lingua.begin(), lingua.end(), lingua.begin(), [](unsigned char c) { return std::toupper(c); });
  return lingua == "SLOVENO" ? "Times New Roman CE" : "Times New Roman";
}

namespace {
// Decimals a scale value really has, at most massimo: single precision leaves a few units
// in its seventh figure (a start of -15000 held as -14999.992), which are not decimals.
int DecimaliScala(float v, int massimo) {
  double s = v;
  for (int d = 0; d < massimo; ++d, s *= 10)
    if (std::fabs(s - std::round(s)) <= 1e-5 * std::fabs(s)) return d;
  return massimo;
}
} // namespace

double ValoreTacca(int i, float inizio, float passo, int arrotondamento) {
  const int m = arrotondamento >= 1 ? arrotondamento : 1;
  // The ticks carry the decimals of the start and the step, never more than the
  // quantity's own, so the noise of single precision never reaches the labels.
  const int massimo = static_cast<int>(std::lround(std::log10(static_cast<double>(m))));
  const int d = std::max(DecimaliScala(inizio, massimo), DecimaliScala(passo, massimo));
  const double scala = std::pow(10.0, d);
  const double v = static_cast<double>(i) * static_cast<double>(passo) + static_cast<double>(inizio);
  return std::floor(v * scala + 0.5) / scala;
}

void ClippaCurva(const float* x, const float* yd, int n, const FinestraCurva& w, std::vector<PrimitivaCurva>& out) {
  enum Lato { Dentro, Sinistra, Sotto, Sopra, Destra };
  auto lato = [&w](float px, float py) {
    if (px < w.XMin) return Sinistra;
    if (py < w.YMin) return Sotto;
    if (py > w.YMax) return Sopra;
    if (px > w.XMax) return Destra;
    return Dentro;
  };
  // Where the segment from point k-1 to point k crosses the window's edge, its outside end
  // lying on side `fuori`. A curve runs left to right: entering, it comes in over the left
  // edge (cut with the corners in mind) and a crossing of the bottom or the top beyond the
  // right edge is cut at the right edge; leaving, the same with left and right exchanged.
  auto taglio = [&w](float PX, float PY, float X, float Y, Lato fuori, bool entra) {
    auto ycut = [&](float a) { return Generale::InterpolaLineare(PX, PY, X, Y, a); };
    auto xcut = [&](float b) { return Generale::InterpolaLineare(PY, PX, Y, X, b); };
    const float vicino = entra ? w.XMin : w.XMax, lontano = entra ? w.XMax : w.XMin;
    auto oltre = [&](float xc) { return entra ? xc > w.XMax : xc < w.XMin; };
    if (fuori == (entra ? Sinistra : Destra)) {
      const float yc = ycut(vicino);
      if (yc > w.YMax) return std::pair{xcut(w.YMax), w.YMax};
      if (yc < w.YMin) return std::pair{xcut(w.YMin), w.YMin};
      return std::pair{vicino, yc};
    }
    if (fuori == Sotto || fuori == Sopra) {
      const float bordo = fuori == Sotto ? w.YMin : w.YMax;
      const float xc = xcut(bordo);
      if (oltre(xc)) return std::pair{lontano, ycut(lontano)};
      return std::pair{xc, bordo};
    }
    return std::pair{lontano, ycut(lontano)};
  };
  bool penna = false;
  float cx = 0, cy = 0; // current drawing position
  for (int k = 0; k < n; ++k) {
    const float X = x[k], Y = yd[k];
    const Lato lc = lato(X, Y);
    if (!penna && lc == Dentro && k == 0) {
      out.push_back({true, X, Y, X, Y});
      cx = X, cy = Y;
      penna = true;
      continue;
    }
    if (!penna && lc == Dentro) {
      const float PX = x[k - 1], PY = yd[k - 1];
      const auto [nx, ny] = taglio(PX, PY, X, Y, lato(PX, PY), true);
      out.push_back({true, nx, ny, nx, ny});
      out.push_back({false, nx, ny, X, Y});
      cx = X, cy = Y;
      penna = true;
      continue;
    }
    if (penna && lc == Dentro) {
      out.push_back({false, cx, cy, X, Y});
      cx = X, cy = Y;
      continue;
    }
    if (penna) {
      const auto [qx, qy] = taglio(x[k - 1], yd[k - 1], X, Y, lc, false);
      out.push_back({false, cx, cy, qx, qy});
      penna = false;
    }
  }
}

namespace {
// Text of X tick i of the axis drawn, p being its step.
std::string EtichettaX(int i, float p) {
  return Generale::FormattaNumero((static_cast<float>(i) * p + CS().XMin) * FattoreX, FormatoX);
}
} // namespace

void DisegnaAsseX(BersaglioGrafico& form, Platform::Surface& target) {
  form.ImpostaFontTitolo(Titolo::Bottom, FontTitoli());
  form.MostraStriscia(Striscia::TitoloGrafico);
  form.MostraStriscia(Striscia::TitoloBottom);
  const int nx = std::max<int>(DivisioniX, 1);
  const float p = (CS().XMax - CS().XMin) / static_cast<float>(nx);
  const PaginaStampa& ps = PS();
  if (SuStampante()) {
    target.FontSize = 10;
    target.FontBold = true;
    const std::string T = Trim(form.TestoTitolo(Titolo::Bottom));
    // Centred on the graph area, under the figures, and never below the area: the frame
    // of the area under it (the general data) stays clear.
    const double h = target.TextHeight(T);
    const double yTitolo = std::min(2.0 * h + ps.BassoStampa, ps.Inferiore[AreaGrafico] - h);
    target.CurrentX = (ps.Sinistro[AreaGrafico] + ps.Destro[AreaGrafico]) / 2.0 - target.TextWidth(T) / 2.0;
    target.CurrentY = yTitolo;
    target.Print(T);
    // The labels of the axis this page draws: a page that shows one test of several is
    // scaled to that test alone, so the screen's labels would name another scale. Where
    // the frame is too narrow for them side by side, every second one prints (every
    // fourth, ...), the first and last always.
    double largo = 0;
    for (int i = 0; i <= nx; ++i) largo = std::max(largo, target.TextWidth(EtichettaX(i, p)));
    int ogni = 1;
    while (ogni < nx && ps.LarghezzaStampa / nx * ogni < largo + 0.1) ogni *= 2;
    for (int i = 0; i <= nx; ++i) {
      if (i != nx && (i % ogni != 0 || nx - i < ogni)) continue;
      const double x = ps.LarghezzaStampa / static_cast<double>(nx) * i + ps.MargineSinistroStampa;
      const std::string t = EtichettaX(i, p);
      target.CurrentX = x - target.TextWidth(t) / 2.0;
      target.CurrentY =
          std::min(target.TextHeight(t) / 2.0, yTitolo - ps.BassoStampa - target.TextHeight(t)) + ps.BassoStampa;
      target.Print(t);
    }
    return;
  }
  const int asse = std::clamp<int>(CS().AsseX, 1, 3);
  for (int i = 1; i <= ProveCaricate(); ++i)
    for (int j = 1; j <= std::clamp<int>(CurvePerProva, 1, MassimoCurvePerProva); ++j) {
      if (DestinazioneDisegno == DisegnoSuAnteprimaFile && i > 1) continue;
      form.ImpostaTitolo(Titolo::Bottom,
                         Elemento(ArchivioCurve, i, j).Canali[static_cast<size_t>(asse)].Nome + " " + UnitaX);
    }
  static const char* const simboli[4] = {"", "\xB0", "RPM", "s"};
  SimboloAsseX = simboli[asse];
  const MisureGrafico m = form.Misure();
  const double h = m.AltezzaEtichettaX, w = m.LarghezzaEtichettaX;
  for (int i = 0; i <= nx; ++i) {
    EtichettaAsse e;
    e.Grassetto = true;
    e.Testo = EtichettaX(i, p);
    e.Sinistra = i == 0 ? 90.0 : i * m.LarghezzaGrafico / nx + 30.0 - w / 2.0;
    e.Alto = 0;
    e.Altezza = h;
    e.Larghezza = w;
    e.Visibile = true;
    form.ImpostaEtichetta(Asse::X, i, e);
  }
  for (int i = nx + 1; i < NumeroEtichette; ++i) form.NascondiEtichetta(Asse::X, i);
  form.MostraStriscia(Striscia::AsseX);
}

void DisegnaGriglia(Platform::Surface& target, float s0, float ps_) {
  const int nx = std::max<int>(DivisioniX, 1), ny = std::max<int>(DivisioniY, 1);
  const bool fitta = PS().GrigliaFitta == -1;
  if (SuStampante()) {
    const PaginaStampa& p = PS();
    target.FontBold = false;
    target.SetDrawStyle(Platform::vbDot);
    int32_t colore = p.ColoreGriglia;
    target.SetDrawWidth(p.SpessoreGriglia + 1);
    if (fitta) {
      for (int i = 1; i <= 5 * nx; ++i) {
        if (i % 5 == 0) continue;
        const double x = p.LarghezzaStampa / (5.0 * nx) * i + p.MargineSinistroStampa;
        target.Line(x, p.MargineAltoStampa, x, p.BassoStampa, colore);
      }
      for (int i = 1; i <= 5 * ny; ++i) {
        if (i % 5 == 0) continue;
        const double y = p.BassoStampa - p.AltezzaStampa / (5.0 * ny) * i;
        target.Line(p.MargineSinistroStampa, y, p.DestraStampa, y, colore);
      }
      colore = 0;
      // A width setting of 0 still draws the division lines one printer pixel wide.
      target.SetDrawWidth(std::max<int>(p.SpessoreGriglia, 1));
    }
    for (int i = 1; i <= nx; ++i) {
      const double x = p.LarghezzaStampa / static_cast<double>(nx) * i + p.MargineSinistroStampa;
      target.Line(x, p.MargineAltoStampa, x, p.BassoStampa, colore);
    }
    for (int i = 1; i <= ny; ++i) {
      const double y = p.BassoStampa - p.AltezzaStampa / static_cast<double>(ny) * i;
      target.Line(p.MargineSinistroStampa, y, p.DestraStampa, y, colore);
    }
    target.SetDrawWidth(4);
    target.SetDrawStyle(Platform::vbSolid);
    target.Line(p.MargineSinistroStampa, p.BassoStampa, p.DestraStampa, p.BassoStampa, 0);
    target.Line(p.MargineSinistroStampa, p.MargineAltoStampa, p.MargineSinistroStampa, p.BassoStampa, 0);
    return;
  }
  const ColoriScale& c = CS();
  target.SetDrawWidth(2);
  target.Line(c.MargineSinistro, c.Basso, c.Destra, c.Basso, c.ColoreAssi);
  target.Line(c.MargineSinistro, c.MargineAlto, c.MargineSinistro, c.Basso, c.ColoreAssi);
  target.SetDrawStyle(Platform::vbDot);
  if (Opzioni.Flag.Griglia == -1) {
    const int fx = fitta ? 5 * nx : nx, fy = fitta ? 5 * ny : ny;
    for (int i = 1; i <= fx; ++i) {
      target.SetDrawWidth(fitta && i % 5 == 0 ? 2 : 1);
      const double x = c.Larghezza / static_cast<double>(fx) * i + c.MargineSinistro;
      target.Line(x, c.MargineAlto, x, c.Basso, c.ColoreGriglia);
    }
    for (int i = 1; i <= fy; ++i) {
      target.SetDrawWidth(fitta && i % 5 == 0 ? 2 : 1);
      const double y = c.Basso - c.Altezza / static_cast<double>(fy) * i;
      target.Line(c.MargineSinistro, y, c.Destra, y, c.ColoreGriglia);
    }
    target.SetDrawWidth(2);
    target.SetDrawStyle(Platform::vbSolid);
    // A step of 0 has no zero position: the zero line then lies on the axis line.
    float f = (0.0f - s0) / (static_cast<float>(ny) * ps_);
    if (!std::isfinite(f)) f = 0.0f;
    const double y0 = c.Basso - f * c.Altezza;
    target.Line(c.MargineSinistro, y0, c.Destra, y0, c.ColoreAssi);
    float g = (0.0f - c.XMin) / (static_cast<float>(nx) * PassoX);
    if (!std::isfinite(g)) g = 0.0f;
    const double x0 = g * c.Larghezza + c.MargineSinistro;
    target.Line(x0, c.MargineAlto, x0, c.Basso, c.ColoreAssi);
  }
  target.SetDrawStyle(Platform::vbSolid);
}

void DisegnaAsseY(float s0, float ps_, const std::string& formato, BersaglioGrafico& form, Platform::Surface& target) {
  const int ny = std::max<int>(DivisioniY, 1);
  if (SuStampante()) {
    const PaginaStampa& p = PS();
    target.FontBold = true;
    target.FontSize = 14;
    const std::string T = Trim(TitoloGrafico);
    target.CurrentX = (p.Sinistro[AreaGrafico] + p.Destro[AreaGrafico]) / 2.0 - target.TextWidth(T) / 2.0;
    // Never above the paper: a line begun above it would be cut.
    target.CurrentY = std::max(0.0, p.MargineAltoStampa - 2.0 * target.TextHeight(T));
    target.Print(T);
    target.FontSize = 10;
    // Every second figure (every fourth, ...) where a frame too short would set them over
    // each other; the bottom one always.
    int ogni = 1;
    while (ogni < ny && p.AltezzaStampa / ny * ogni < target.TextHeight("0")) ogni *= 2;
    for (int i = 0; i <= ny; ++i) {
      if (i % ogni != 0) continue;
      const std::string t = Generale::FormattaNumero(ValoreTacca(i, s0, ps_, ArrotondamentoY), formato);
      target.CurrentX = p.MargineSinistroStampa - target.TextWidth(t) / 2.0 - 1.5;
      target.CurrentY = p.BassoStampa - i * (p.AltezzaStampa / static_cast<double>(ny)) - target.TextHeight(t) / 2.0;
      target.Print(t);
    }
    return;
  }
  const MisureGrafico m = form.Misure();
  for (int i = 0; i <= ny; ++i) {
    EtichettaAsse e;
    e.Grassetto = true;
    e.Testo = Generale::FormattaNumero(ValoreTacca(i, s0, ps_, ArrotondamentoY), formato);
    e.Sinistra = m.LarghezzaAsseY * 0.092;
    e.Alto = i == 0 ? m.AltezzaAsseY - m.AltezzaEtichettaY : (ny - i) * m.AltezzaGrafico / ny;
    e.Altezza = m.AltezzaEtichettaY;
    e.Larghezza = m.LarghezzaEtichettaY;
    e.Visibile = true;
    form.ImpostaEtichetta(Asse::Y, i, e);
  }
  for (int i = ny + 1; i < NumeroEtichette; ++i) form.NascondiEtichetta(Asse::Y, i);
  form.MostraStriscia(Striscia::AsseY);
}

void ScalaAsseX(BersaglioGrafico& form, Platform::Surface& target, int16_t& primo, int16_t& ultimo) {
  primo = 1;
  ultimo = PuntiGrafico;
  ColoriScale& c = CS();
  LimitiCanale(std::clamp<int>(c.AsseX, 1, 3), c.XMin, c.XMax);
  // A range the designer typed is drawn as typed; data and zoom windows get round ends.
  if (!Zoom && ScalaXApplicata(c.AsseX))
    ScalaEsatta(c.XMin, c.XMax, static_cast<float>(ArrotondamentoX), InizioScala, PassoX, DivisioniX);
  else ArrotondaScalaX(c.XMin, c.XMax, InizioScala, PassoX, DivisioniX);
  c.XMin = InizioScala;
  c.MargineAlto = 0;
  c.XMax = static_cast<float>(DivisioniX) * PassoX + InizioScala;
  c.MargineSinistro = 1;
  c.Destra = static_cast<float>(target.ScaleWidth()) - 1.0f;
  c.Larghezza = c.Destra - c.MargineSinistro;
  c.Basso = static_cast<float>(target.ScaleHeight()) - c.MargineAlto;
  c.Altezza = c.Basso - c.MargineAlto;
  DisegnaAsseX(form, target);
}

void ScalaAsseY(BersaglioGrafico& form, Platform::Surface& target, int16_t slot) {
  ColoriScale& c = CS();
  const int s = std::clamp<int>(TrovaCanaleY(slot), 1, 6);
  LimitiCanale(s + 3, c.YMin, c.YMax);
  if (!Zoom && ScalaYApplicata(s, GruppoDi(c.UltimoGrafico)))
    ScalaEsatta(c.YMin, c.YMax, static_cast<float>(ArrotondamentoY), InizioScala, PassoY, DivisioniY);
  else ArrotondaScalaY(c.YMax, c.YMin, InizioScala, PassoY, DivisioniY);
  c.YMin = InizioScala;
  c.YMax = static_cast<float>(DivisioniY) * PassoY + InizioScala;
  DisegnaGriglia(target, InizioScala, PassoY);
  DisegnaAsseY(InizioScala, PassoY, FormatoY, form, target);
}

void TracciaCurva(BersaglioGrafico&, Platform::Surface& target, int16_t prova, int16_t curva, int16_t slot,
                  int16_t asseX) {
  DatiCurva& e = Elemento(ArchivioCurve, prova, curva);
  if (e.Colore == 0) e.Colore = 255;
  const int32_t colore = e.Colore;
  const ColoriScale& c = CS();
  Mappa m{};
  m.xmin = c.XMin;
  m.inizio = InizioScala;
  const float spanY = static_cast<float>(DivisioniY) * PassoY;
  float larghezza, altezza;
  if (SuStampante()) {
    PaginaStampa& p = PS();
    const float alto = p.Superiore[AreaGrafico] + 0.5f;
    const float sinistra = p.Sinistro[AreaGrafico] + 2.0f;
    const float destra = p.Destro[AreaGrafico] - sinistra / 2.0f;
    larghezza = destra - sinistra;
    const float basso = p.Inferiore[AreaGrafico] - 1.0f;
    altezza = basso - alto;
    target.FontSize = 10;
    p.UnitaPerCmX = (c.XMax - c.XMin) / larghezza;
    p.UnitaPerCmY = spanY / altezza;
    m.ux = p.UnitaPerCmX;
    m.uy = p.UnitaPerCmY;
    m.sinistra = sinistra;
    m.basso = basso;
    target.SetDrawWidth(p.SpessoreCurve + 8);
  } else {
    larghezza = c.Larghezza;
    altezza = c.Altezza;
    Opzioni.ColoriScale.UnitaPerPixelX = (c.XMax - c.XMin) / larghezza;
    Opzioni.ColoriScale.UnitaPerPixelY = spanY / altezza;
    m.ux = c.UnitaPerPixelX;
    m.uy = c.UnitaPerPixelY;
    m.sinistra = c.MargineSinistro;
    m.basso = c.Basso;
  }
  PrimoPunto = 1;
  // Without a frame or an X span there is no scale: axes and labels stay, no curve.
  if (!(larghezza > 0.0f) || !(altezza > 0.0f) || !m.Valida()) return;
  const int n = std::clamp<int>(e.NumeroPunti, 0, MassimoPuntiCurva);
  if (n == 0) return;
  const CanaleCurva& cx = e.Canali[static_cast<size_t>(std::clamp<int>(asseX, 1, 3))];
  const CanaleCurva& cy = e.Canali[static_cast<size_t>(std::clamp<int>(slot, 1, 6) + 3)];
  static thread_local std::array<float, MassimoPuntiCurva> yd;
  for (int i = 0; i < n; ++i) yd[static_cast<size_t>(i)] = cy.Valori[static_cast<size_t>(i + 1)] * FattoreY;
  static thread_local std::vector<PrimitivaCurva> primitive;
  primitive.clear();
  ClippaCurva(&cx.Valori[1], yd.data(), n, FinestraCurva{c.XMin, c.XMax, InizioScala, c.YMax}, primitive);
  for (const PrimitivaCurva& p : primitive) {
    const double x1 = m.X(p.x1), y1 = m.Y(p.y1);
    if (!std::isfinite(x1) || !std::isfinite(y1)) continue;
    if (p.Punto) {
      target.PSet(x1, y1, colore);
      continue;
    }
    const double x2 = m.X(p.x2), y2 = m.Y(p.y2);
    if (!std::isfinite(x2) || !std::isfinite(y2)) continue;
    target.Line(x1, y1, x2, y2, colore);
  }
}

void DisegnaGrafico(BersaglioGrafico& form, int16_t& puntoIniziale, int16_t& puntoFinale, int16_t& asseX,
                    Platform::Surface* stampante) {
  ColoriScale& c = CS();
  const int16_t destinazione = DestinazioneDisegno;
  if (destinazione == DisegnoSuStampante && !stampante) return;
  Platform::Surface& target = destinazione == DisegnoSuStampante ? *stampante : form.Grafico();
  switch (destinazione) {
  case DisegnoSuFinestra:
    AzzeraCurve();
    c.UltimoGrafico = GraficoCorrente;
    c.AsseX = GraficoCorrente == GraficoPotenza || GraficoCorrente == GraficoCoppia ? AsseRegime : AsseAngolo;
    form.AbilitaComandiGrafico();
    CurvePerProva = 1;
    PuntiGrafico = 720;
    for (int16_t i = 1; i <= ProveCaricate(); ++i) Generale::CalcolaCurve(&form, i, 1);
    form.Grafico().Cls();
    break;
  case DisegnoSuAnteprimaFile:
    for (int t = 1; t <= 6; ++t) Elemento(ArchivioCurve, t, 1).NumeroPunti = 0;
    CurvePerProva = 1;
    PuntiGrafico = 360;
    Generale::CalcolaCurvaAnteprima(&form, 1, 1);
    break;
  case DisegnoSuStampante:
    CurvePerProva = 1;
    PuntiGrafico = 720;
    c.UltimoGrafico = GraficoCorrente;
    Generale::ImpostaRiquadroStampa();
    break;
  default:
    return;
  }
  if (ProveCaricate() < 1) return;
  form.Attesa(true);
  form.ImpostaFontTitolo(Titolo::Grafico, FontTitoli());
  const Genere g = GenereDi(GraficoCorrente);
  if (g.slot != 0) {
    const DatiCurva& E = ElementoTitoli();
    const CanaleCurva& x = E.Canali[static_cast<size_t>(std::clamp<int>(c.AsseX, 1, 3))];
    const CanaleCurva& y = E.Canali[static_cast<size_t>(g.slot + 3)];
    FattoreX = x.FattoreUnita;
    FattoreY = y.FattoreUnita;
    UnitaX = x.Unita;
    UnitaY = y.Unita;
    FormatoX = x.Formato;
    FormatoY = y.Formato;
    ArrotondamentoX = Platform::ToInt16Checked(Platform::Val(x.Arrotondamento)).value_or(1);
    ArrotondamentoY = Platform::ToInt16Checked(Platform::Val(y.Arrotondamento)).value_or(1);
    TitoloGrafico = y.Nome + " " + UnitaY;
    if (destinazione != DisegnoSuStampante) form.ImpostaTitolo(Titolo::Grafico, TitoloGrafico);
    SimboloAsseY = Generale::SiglaUnita[static_cast<size_t>(g.q)];
    // Curves: axes first, then every visible test in ascending order (higher on top).
    ScalaAsseX(form, target, puntoIniziale, puntoFinale);
    ScalaAsseY(form, target, g.slot);
    for (int16_t i = 1; i <= ProveCaricate(); ++i)
      for (int16_t j = 1; j <= CurvePerProva; ++j) {
        if (Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0 && destinazione != DisegnoSuAnteprimaFile) continue;
        if (destinazione == DisegnoSuAnteprimaFile && i > 1) continue;
        target.SetDrawWidth(2);
        TracciaCurva(form, target, i, j, g.slot, asseX);
        target.SetDrawWidth(1);
      }
    TitoloAsseX = form.TestoTitolo(Titolo::Bottom);
  }
  form.Attesa(false);
}

} // namespace Grafici

namespace Generale {

void ImpostaRiquadroStampa() {
  CalcolaRiquadroStampa(Grafici::Opzioni.Stampa);
  Grafici::Opzioni.Flag.Marcatori = 0;
  Grafici::CurvePerProva = 1;
}

} // namespace Generale

namespace Grafici {

bool DisegnaAnteprimaCorsa(BersaglioGrafico& panel, const DatiManovellismo& m) {
  if (!Calcoli::CalcolaTabelleCinematica(m.Alesaggio, m.Corsa, m.LunghezzaBiella, m.RegimeStudio, CinematicaAnteprima))
    return false;
  ColoriScale& c = Opzioni.ColoriScale;
  const int16_t asseX = c.AsseX, ultimo = c.UltimoGrafico;
  c.AsseX = AsseAngolo;
  c.UltimoGrafico = GraficoSpostamento;
  GraficoCorrente = GraficoSpostamento;
  DestinazioneDisegno = DisegnoSuAnteprimaFile;
  int16_t a = 0, z = 0;
  DisegnaGrafico(panel, a, z, c.AsseX);
  c.AsseX = asseX;
  c.UltimoGrafico = ultimo;
  GraficoCorrente = ultimo;
  DestinazioneDisegno = DisegnoSuFinestra;
  return true;
}

} // namespace Grafici
