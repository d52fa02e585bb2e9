#include "timing/DiagrammaDistribuzione.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/PrestCostanti.h"
#include "platform/SurfaceImage.h"
#include "platform/Text.h"
#include "ports/AltezzeLuci.h"
#include "ports/Disegno.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"

namespace Calcoli {

float ConvertiAngoloDiagramma(float a, std::string_view riferimento) {
  const std::string r = Platform::UCase(riferimento);
  float d = 0;
  if (r == "PPMI") d = a + 270;
  else if (r == "PPMS") d = a + 90;
  else if (r == "DPMI") d = 270 - a;
  else if (r == "DPMS") d = 90 - a;
  if (d < 0) d += 360;
  else if (d > 360) d -= 360;
  return d;
}

} // namespace Calcoli

namespace Disegno {

namespace {

struct Anello {
  int luce;
  bool lato; // BDC side
  float inizio, fine;
  int32_t colore;
};

// A text beside the circle, in the surface's scale: a ring's label, which moves sideways
// clear of the circle and of the boxes to avoid, or a text of the page's own (Campo::accanto),
// which keeps its x.
struct Voce {
  double x, y, w, h;
  bool anello;
  double Centro() const { return y + h / 2; }
};

// Stacks the texts of one group down a column between `alto` and `basso` without touching,
// in their order down the page: those above the centre line `cy` move up from where they
// stand, those below it down, and a stack that passes an end slides back as a whole. A
// hair apart, so that writing them in single precision leaves them apart.
void Impila(std::vector<Voce*>& v, double cy, double alto, double basso) {
  constexpr double capello = 1e-3;
  std::stable_sort(v.begin(), v.end(), [](const Voce* a, const Voce* b) { return a->y < b->y; });
  const auto sopra = static_cast<size_t>(
      std::count_if(v.begin(), v.end(), [cy](const Voce* e) { return e->Centro() <= cy; }));
  auto sotto = [&](size_t k) { return v[k]->y + v[k]->h + capello; };
  for (size_t k = sopra; k-- > 0;)
    if (k + 1 < sopra) v[k]->y = std::min(v[k]->y, v[k + 1]->y - v[k]->h - capello);
  for (size_t k = std::max<size_t>(sopra, 1); k < v.size(); ++k) v[k]->y = std::max(v[k]->y, sotto(k - 1));
  for (size_t k = 0; k < v.size(); ++k) v[k]->y = std::max(v[k]->y, k ? sotto(k - 1) : alto);
  for (size_t k = v.size(); k-- > 0;)
    v[k]->y = std::min(v[k]->y, (k + 1 < v.size() ? v[k + 1]->y - capello : basso) - v[k]->h);
}

double Altezze(const std::vector<Voce*>& v) {
  double h = 0;
  for (const Voce* e : v) h += e->h;
  return h;
}

// Places the texts on one side of the circle (centre cx, cy; labels kept raggio away from
// it) within the target's width w and between alto and basso. Where the side leaves a
// label no room beside the circle, the labels stand above or below the band of the circle
// that is too wide; a group that has no room there gives its texts nearest the centre line
// to the other. Each label then stands beside the circle and beside every box to avoid
// that it meets in height, inside the target.
void PosaLato(std::vector<Voce*> v, bool destra, double cx, double cy, double raggio, double w, double alto,
              double basso, const std::vector<QRectF>& evitare) {
  double larga = 0;
  for (const Voce* e : v)
    if (e->anello) larga = std::max(larga, e->w);
  const double spazio = (destra ? w - cx : cx) - larga - 1;
  const double banda = spazio >= raggio ? 0 : std::sqrt(raggio * raggio - std::max(0.0, spazio) * spazio);
  if (banda == 0) Impila(v, cy, alto, basso);
  else {
    std::vector<Voce*> su, giu;
    for (Voce* e : v) (e->Centro() <= cy ? su : giu).push_back(e);
    auto piuBasso = [](const std::vector<Voce*>& g) {
      return std::max_element(g.begin(), g.end(), [](const Voce* a, const Voce* b) { return a->y < b->y; });
    };
    auto piuAlto = [](const std::vector<Voce*>& g) {
      return std::min_element(g.begin(), g.end(), [](const Voce* a, const Voce* b) { return a->y < b->y; });
    };
    const double spazioSu = cy - banda - alto, spazioGiu = basso - cy - banda;
    while (!su.empty() && Altezze(su) > spazioSu && Altezze(giu) + (*piuBasso(su))->h <= spazioGiu) {
      const auto e = piuBasso(su);
      giu.push_back(*e);
      su.erase(e);
    }
    while (!giu.empty() && Altezze(giu) > spazioGiu && Altezze(su) + (*piuAlto(giu))->h <= spazioSu) {
      const auto e = piuAlto(giu);
      su.push_back(*e);
      giu.erase(e);
    }
    // Moved across, a text starts from the near end of its new band.
    for (Voce* e : su) e->y = std::min(e->y, cy - banda - e->h);
    for (Voce* e : giu) e->y = std::max(e->y, cy + banda);
    Impila(su, cy, alto, cy - banda);
    Impila(giu, cy, cy + banda, basso);
  }
  for (Voce* e : v) {
    if (!e->anello) continue;
    const double dy = std::max({0.0, e->y - cy, cy - (e->y + e->h)});
    const double semicorda = dy < raggio ? std::sqrt(raggio * raggio - dy * dy) : 0;
    if (destra) e->x = std::max(e->x, cx + semicorda);
    else e->x = std::min(e->x, cx - semicorda - e->w);
    for (const QRectF& b : evitare) {
      if (e->y >= b.bottom() || e->y + e->h <= b.top()) continue;
      if (destra) e->x = std::max(e->x, b.right() + e->h / 3);
      else e->x = std::min(e->x, b.left() - e->h / 3 - e->w);
    }
    e->x = std::clamp(e->x, 0.0, std::max(0.0, w - e->w));
  }
}

} // namespace

QSizeF EtichettaPiuLarga(Platform::Surface& s, float kx, float ky) {
  const Platform::FontSalvato salvato(s);
  s.FontName = "MS Sans Serif";
  s.FontSize = 10 / ky * kx;
  s.FontBold = true;
  s.FontItalic = false;
  s.FontStrikethru = false;
  const std::string& apertura = LOADTXT2::Testo(LOADTXT2::Common, 32);
  const std::string& chiusura = LOADTXT2::Testo(LOADTXT2::Common, 33);
  return QSizeF(std::max(s.TextWidth(apertura), s.TextWidth(chiusura)), s.TextHeight(apertura));
}

void DisegnaDiagrammaDistribuzione(Platform::Surface& s, float x, float y, float r, float w, float kx, float ky,
                                   int16_t etichette, int16_t riempi, int16_t centrato, CampoEtichette* campo) {
  if (dynamic_cast<Platform::ImageSurface*>(&s)) s.Cls();
  const float dimensione = 10 / ky;
  DisegnaArco(s, x, y, r, 1, 0, 0, kx, ky, 1, 0xC0C0C0, 0x000000, 0, riempi, centrato);

  const int16_t t = Generale::ProvaCorrente;
  if (t < 1 || t > Generale::MassimoProve) return;
  const DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  const double cx = centrato == -1 ? s.ScaleWidth() / 2 + x : x;
  const double cy = centrato == -1 ? s.ScaleHeight() / 2 + y : y;
  const std::string& apertura = LOADTXT2::Testo(LOADTXT2::Common, 32);
  const std::string& chiusura = LOADTXT2::Testo(LOADTXT2::Common, 33);

  auto pmi = [&](int luce, int colore) {
    const float a = p.Luci[static_cast<size_t>(luce)].AngoloApertura;
    return Anello{luce, true, Calcoli::ConvertiAngoloDiagramma(a, "DPMI"), Calcoli::ConvertiAngoloDiagramma(a, "PPMI"),
                  ColoriFasi[static_cast<size_t>(colore)]};
  };
  std::vector<Anello> anelli;
  anelli.push_back(pmi(LuceScaricoPrincipale, 0));
  if (p.Luci[LuceScaricoAusiliario].Presente == -1) anelli.push_back(pmi(LuceScaricoAusiliario, 1));
  anelli.push_back(pmi(LuceTravaso1, 2));
  if (p.Luci[LuceTravaso2].Presente == -1) anelli.push_back(pmi(LuceTravaso2, 3));
  if (p.Luci[LuceTravaso3].Presente == -1) anelli.push_back(pmi(LuceTravaso3, 4));
  if (p.Luci[LuceBoost].Presente == -1) anelli.push_back(pmi(LuceBoost, 5));
  const DatiLuce& asp = p.Luci[LuceAspirazione];
  if (asp.ValvolaRotante == -1) {
    const float o = asp.AperturaValvolaRotante(), d = asp.DurataValvolaRotante();
    anelli.push_back(Anello{LuceAspirazione, false, Calcoli::ConvertiAngoloDiagramma(d - o, "DPMS"),
                            Calcoli::ConvertiAngoloDiagramma(o, "PPMS"), ColoriFasi[6]});
  }
  if (asp.Presente == -1)
    anelli.push_back(Anello{LuceAspirazione, false, Calcoli::ConvertiAngoloDiagramma(asp.AngoloApertura, "DPMS"),
                            Calcoli::ConvertiAngoloDiagramma(asp.AngoloApertura, "PPMS"), ColoriFasi[6]});
  if (p.Luci[LuceAspirazioneProlungata].Presente == -1) anelli.push_back(pmi(LuceAspirazioneProlungata, 7));

  // The labels go outside the base circle, beside the ends they name, each whole inside
  // the target (or the band of it the page leaves them) and clear of the others; they are
  // placed once every ring is known.
  const double W = s.ScaleWidth(), H = s.ScaleHeight();
  const double alto = 0.0, basso = campo ? std::min(H, campo->basso) : H;
  struct Etichetta {
    const std::string* testo;
    int32_t colore;
  };
  std::vector<Etichetta> scritte;
  std::vector<Voce> voci;
  const Platform::FontSalvato fontPrima(s);
  s.FontName = "MS Sans Serif";
  s.FontSize = dimensione * kx;
  s.FontBold = true;
  s.FontItalic = false;
  s.FontStrikethru = false;
  const double th = s.TextHeight(apertura);
  const double raggioEsterno = r * kx + th / 3;
  auto etichetta = [&](const std::string& testo, double angolo, int32_t colore) {
    const double tw = s.TextWidth(testo), c = std::cos(angolo), sn = std::sin(angolo);
    const double ax = cx + raggioEsterno * c, ay = cy - raggioEsterno * sn;
    // The box leans away from the circle: right of a right-hand end, above an upper one.
    double bx = ax + (c - 1) * tw / 2, by = ay - (sn + 1) * th / 2;
    bx = std::clamp(bx, 0.0, std::max(0.0, W - tw));
    by = std::clamp(by, alto, std::max(alto, basso - th));
    scritte.push_back({&testo, colore});
    voci.push_back({bx, by, tw, th, true});
  };

  float rho = r - w;
  for (const Anello& a : anelli) {
    float esterno, interno;
    if (a.lato) {
      esterno = rho;
      interno = rho - w;
      rho -= w;
    } else {
      esterno = r;
      interno = r - w;
    }
    DisegnaSettoreAnello(s, x, y, esterno, interno, a.inizio, a.fine, kx, ky, 1, a.colore, a.colore, -1, riempi,
                         centrato);
    if (etichette != -1) continue;
    etichetta(apertura, a.fine * Prest::GradoRadianti, a.colore);
    etichetta(chiusura, a.inizio * Prest::GradoRadianti, a.colore);
  }
  // The page's texts at the sides join the labels of their side where they stand within
  // the labels' reach from the circle; the others stay where they are.
  const size_t etichetteAnelli = voci.size();
  std::vector<size_t> unite; // by their place in campo->accanto
  if (campo) {
    double larga = 0;
    for (const Voce& e : voci) larga = std::max(larga, e.w);
    for (size_t k = 0; k < campo->accanto.size(); ++k) {
      const QRectF& b = campo->accanto[k];
      const bool raggiunta = b.center().x() >= cx ? b.left() < cx + raggioEsterno + larga
                                                  : b.right() > cx - raggioEsterno - larga;
      if (!raggiunta) continue;
      unite.push_back(k);
      voci.push_back({b.x(), b.y(), b.width(), b.height(), false});
    }
  }
  for (const bool destra : {false, true}) {
    std::vector<Voce*> lato;
    for (Voce& e : voci)
      if ((e.x + e.w / 2 >= cx) == destra) lato.push_back(&e);
    PosaLato(lato, destra, cx, cy, raggioEsterno, W, alto, basso, campo ? campo->evitare : std::vector<QRectF>());
  }
  for (size_t k = 0; k < etichetteAnelli; ++k)
    ScriviTesto(s, static_cast<float>(voci[k].x / kx), static_cast<float>(voci[k].y / ky), *scritte[k].testo, kx, ky,
                scritte[k].colore, "MS Sans Serif", dimensione, -1, 0, 0, 0, 0);
  for (size_t k = 0; k < unite.size(); ++k) campo->accanto[unite[k]].moveTop(voci[etichetteAnelli + k].y);
}

} // namespace Disegno

namespace Distribuzione {

namespace {

using LOADTXT2::Testo;
const std::string& DD(int n) { return Testo(LOADTXT2::DiagrammaDistribuzione, n); }

float B(const Testi& t, int k) { return Entry::Numero(t[static_cast<size_t>(k)]); }

} // namespace

Gruppi GruppiDi(const DatiProva& p) {
  Gruppi g;
  g.ausiliario = p.Luci[LuceScaricoAusiliario].Presente == -1;
  g.travaso2 = p.Luci[LuceTravaso2].Presente == -1;
  g.travaso3 = p.Luci[LuceTravaso3].Presente == -1;
  g.boost = p.Luci[LuceBoost].Presente == -1;
  g.valvola = p.Luci[LuceAspirazione].ValvolaRotante == -1;
  g.aspirazione = p.Luci[LuceAspirazione].Presente == -1;
  g.prolungata = p.Luci[LuceAspirazioneProlungata].Presente == -1;
  return g;
}

namespace {
// The piston's travel from TDC (mm) at crank angle a of the record's crank, and the crank
// angle at a travel (the inverse, over half a turn); none for a crank that cannot turn.
struct Manovella {
  float S, L;
  bool gira;
  explicit Manovella(const DatiManovellismo& m)
      : S(m.Corsa), L(m.LunghezzaBiella), gira(std::isfinite(S) && std::isfinite(L) && S > 0 && L > 0 && S / 2 <= L) {}
  double x(double a) const { return Grafici::CorsaPistone(S, L, static_cast<float>(std::clamp(a, 0.0, 180.0))); }
  double angolo(double corsa) const {
    double da = 0, a = 180;
    for (int i = 0; i < 60; ++i) {
      const double m = (da + a) / 2;
      (x(m) < corsa ? da : a) = m;
    }
    return a;
  }
};
// A port's window height as its timing gives it: the travel from where it opens to where it is
// fully open (the calculation takes the full opening to the nearest quarter degree, so the
// least it may take is read an eighth of a degree early). An opening's least angle is where a
// port fully open at the dead centre has the window AltezzaSpazzataMinima; the full
// opening's least, for the opening as typed, where the window is that high.
constexpr double QuartoDiGrado = 0.125;
// Up to the typing grid of the angles, so that the end a box shows is one the check takes
// and a box that must lie above it (the exhaust above the transfers) has a value left.
double PassoGriglia() {
  // Hundredths of a degree until the unit tables are built (a bare model).
  const int decimali = Generale::DecimaliUnita[Generale::UnitaAdimensionale];
  return std::pow(10.0, -(decimali > 0 ? decimali : 2));
}
double SullaGriglia(double a) {
  const double passo = PassoGriglia();
  return std::ceil(a / passo - 1e-6) * passo;
}
// What an angle typed on the grid leaves of half a turn, on the same grid: a typed 175.99
// leaves 4.01 as typed, not the 4.00999 its single precision gives, so that the angle typed
// there (the intake extension's least opening beside an intake port closing that late)
// passes.
double Meno180(double angolo) {
  const double passo = PassoGriglia();
  return std::round((180.0 - angolo) / passo) * passo;
}
double AperturaMinima(const Manovella& c, double piena) {
  if (!c.gira) return 0;
  return SullaGriglia(180 - c.angolo(c.x(std::min(180.0, piena) - QuartoDiGrado) - AltezzaSpazzataMinima));
}
double PienaMinima(const Manovella& c, double apertura) {
  if (!c.gira) return 0;
  return SullaGriglia(c.angolo(c.x(180 - apertura) + AltezzaSpazzataMinima) + QuartoDiGrado);
}
// The intake port's window: from its opening F before TDC to its full opening M7.
double AperturaAspirazioneMinima(const Manovella& c, double piena) {
  if (!c.gira) return 0;
  return SullaGriglia(c.angolo(c.x(180 - piena) + AltezzaSpazzataMinima));
}
double PienaAspirazioneMinima(const Manovella& c, double apertura) {
  if (!c.gira) return 0;
  return SullaGriglia(180 - c.angolo(c.x(apertura) - AltezzaSpazzataMinima));
}
} // namespace

namespace {
using E = Generale::Estremo;
// The scale every angle box is typed and shown in.
Generale::ScalaCasella Gradi() { return Generale::ScalaNumero("\xB0"); }
// The tighter of two lower ends, and of two upper ends (at one limit the excluding one,
// the origin of the one that holds).
E Piu(const E& x, const E& y, bool minimo) {
  if (x.limite != y.limite) return (x.limite > y.limite) == minimo ? x : y;
  return x.incluso ? y : x;
}
// A limit the crank gives (a window's least height at an angle): it follows the stroke and
// the connecting rod, and with `casella` that box too.
Generale::Seguite SegueManovella(int casella = -1) {
  Generale::Seguite s = {Generale::Corsa, Generale::LunghezzaBiella};
  if (casella >= 0) s.push_back(Generale::CasellaProva(Generale::PaginaFasatura, casella));
  return s;
}
// What two rules on one box take together.
Generale::Ambito Entrambi(const Generale::Ambito& a, const Generale::Ambito& b) {
  return {Piu(a.minimo, b.minimo, true), Piu(a.massimo, b.massimo, false), a.scala};
}
// The intake groups, in the order the check names them, whose rules box 12 takes.
enum GruppoAspirazione { Valvola = 0, Porta = 1, Prolungata = 2 };
bool Presente(const Gruppi& g, int gruppo) {
  return gruppo == Valvola ? g.valvola : gruppo == Porta ? g.aspirazione : g.prolungata;
}

// The boxes as the check reads them, and each box's rules.
struct Regole {
  const Testi& t;
  const Gruppi g;
  const Manovella c;
  Regole(const Testi& testi, const DatiProva& p) : t(testi), g(GruppiDi(p)), c(p.Manovellismo) {}
  // Whether the check reads box j: a group the record lacks counts as 0.
  bool Letta(int j) const {
    return j <= 1 || j == 4 || j == 5 || ((j == 2 || j == 3) && g.ausiliario) || ((j == 6 || j == 7) && g.travaso2) ||
           ((j == 8 || j == 9) && g.travaso3) || ((j == 10 || j == 11) && g.boost) ||
           ((j == 12 || j == 13) && (g.valvola || g.aspirazione || g.prolungata)) || (j == 14 && g.prolungata);
  }
  double b(int j) const { return Letta(j) ? static_cast<double>(B(t, j)) : 0.0; }
  // Box j's intake group, as its name gives it.
  int Aspirazione() const { return g.valvola ? Valvola : g.aspirazione ? Porta : Prolungata; }
  // An end that follows box j's value names it.
  std::string Origine(int j) const {
    return Generale::Origine(Entry::NomeFasatura(j, j == 12 || j == 13 ? Aspirazione() : Porta), b(j), Gradi());
  }
  Generale::Seguite Segue(int j) const { return {Generale::CasellaProva(Generale::PaginaFasatura, j)}; }
  E Su(int j, bool incluso) const { return E{b(j), incluso, Origine(j), Segue(j)}; }
  E Meno180Di(int j, bool incluso) const { return E{Meno180(b(j)), incluso, Origine(j), Segue(j)}; }
  // An opening: above 0, up to a limit; a port's opening no earlier than gives its window
  // the least height fully open at BDC (the exhausts', the transfers', the boost's and the
  // intake extension's, which is fully open there).
  Generale::Ambito Apre(int k, E massimo) const {
    const double minimo = (k <= 11 && k % 2 == 0) || k == 14 ? AperturaMinima(c, 180) : 0;
    return {minimo > 0 ? E{minimo, true, {}, SegueManovella()} : E{0, false}, std::move(massimo), Gradi()};
  }
  // A full opening after opening a: beyond a and beyond 180 less a, up to 180, and late
  // enough for the window's least height.
  Generale::Ambito Piena(int a, bool fino180) const {
    const double finestra = PienaMinima(c, b(a));
    E minimo = Piu(Su(a, false), Meno180Di(a, false), true);
    if (finestra > minimo.limite) minimo = E{finestra, true, Origine(a), SegueManovella(a)};
    return {minimo, E{180, fino180}, Gradi()};
  }
  // Box 12 under one intake group's own rule.
  Generale::Ambito Aspirazione12(int gruppo) const {
    if (gruppo == Valvola) return Apre(12, E{200, true});
    if (gruppo == Porta) {
      // Closing before the boost opens; the intake port's window runs from its opening to
      // its full opening (box 13).
      const E meno = Meno180Di(10, true);
      Generale::Ambito a = Apre(12, meno.limite < 180 ? meno : E{180, true});
      if (const double minimo = AperturaAspirazioneMinima(c, 180); minimo > 0) a.minimo = E{minimo, true, {}, SegueManovella()};
      return a;
    }
    // The intake port closes early enough to leave its extension the least opening it takes.
    const double estensione = AperturaMinima(c, 180);
    return estensione > 0 ? Apre(12, E{Meno180(estensione), true, {}, SegueManovella()}) : Apre(12, E{180, false});
  }
  Generale::Ambito Ambito(int k) const {
    switch (k) {
    case 0: {
      // The first transfer pair opens after the exhaust, at its own least opening at the
      // earliest: the exhaust's range leaves it one.
      auto e = Apre(0, E{150, false});
      if (e.minimo.limite > 0) e.minimo.incluso = false;
      return e;
    }
    case 2:
      return Apre(2, E{150, false});
    case 1:
      return Piena(0, true);
    case 3:
      return Piena(2, false);
    case 4:
      return Apre(4, Su(0, false));
    case 5:
    case 7:
    case 9:
    case 11:
      return Piena(k - 1, true);
    case 6:
    case 8:
    case 10:
      return Apre(k, Su(0, true));
    case 12: {
      // Every intake group present has its rule, and the check applies each of them.
      std::optional<Generale::Ambito> e;
      for (int gruppo : {Valvola, Porta, Prolungata})
        if (Presente(g, gruppo)) e = e ? Entrambi(*e, Aspirazione12(gruppo)) : Aspirazione12(gruppo);
      return e.value_or(Apre(12, E{180, false}));
    }
    case 13: {
      Generale::Ambito e{E{0, true}, E{180, true}, Gradi()}; // an extended intake alone: no rule reads it
      if (g.valvola) e = {Su(12, true), E{300, true}, Gradi()};
      if (g.aspirazione) {
        const double finestra = PienaAspirazioneMinima(c, b(12));
        const E meno = Meno180Di(12, false);
        e = Entrambi(e, {finestra > meno.limite ? E{finestra, true, Origine(12), SegueManovella(12)} : meno, E{180, true},
                         Gradi()});
      }
      return e;
    }
    case 14:
      return b(0) <= Meno180(b(12)) ? Apre(14, Su(0, false)) : Apre(14, Meno180Di(12, true));
    default:
      return {E{0, false}, E{0, false}, Gradi()};
    }
  }
};
} // namespace

Generale::Ambito AmbitoFasatura(int k, const Testi& t, const DatiProva& p) { return Regole(t, p).Ambito(k); }

std::string IntervalloAmmesso(int k, const Testi& t, const DatiProva& p) {
  if (k < 0 || k >= NumeroCaselle) return {};
  return Generale::TestoIntervalloAmmesso(Testo(LOADTXT2::StatusBar, 26), AmbitoFasatura(k, t, p));
}

std::optional<Generale::Digitabile> Digitabile(int k, const Testi& t, const DatiProva& p) {
  if (k < 0 || k >= NumeroCaselle) return std::nullopt;
  return Generale::DigitabileDa(AmbitoFasatura(k, t, p));
}

std::array<std::optional<std::string>, NumeroCaselle> TestiCaricati(const DatiProva& p, const Testi& attuali,
                                                                     bool memorizzati) {
  std::array<std::optional<std::string>, NumeroCaselle> out;
  const std::string& formato = Generale::FormatoUnita[Generale::UnitaAdimensionale];
  auto metti = [&](int k, float valore, double riserva) {
    out[static_cast<size_t>(k)] = memorizzati ? Generale::TestoEsatto(valore)
                                              : Generale::TestoNumero(attuali[static_cast<size_t>(k)], valore, formato,
                                                                      0, riserva);
  };
  auto coppia = [&](int k, int luce, double d1, double d2) {
    metti(k, p.Luci[static_cast<size_t>(luce)].AngoloApertura, d1);
    metti(k + 1, p.Luci[static_cast<size_t>(luce)].AngoloMassimaApertura, d2);
  };
  const Gruppi g = GruppiDi(p);
  coppia(0, LuceScaricoPrincipale, 90, 180);
  if (g.ausiliario) coppia(2, LuceScaricoAusiliario, 60, 160);
  coppia(4, LuceTravaso1, 70, 170);
  if (g.travaso2) coppia(6, LuceTravaso2, 70, 170);
  if (g.travaso3) coppia(8, LuceTravaso3, 70, 170);
  if (g.boost) coppia(10, LuceBoost, 70, 170);
  const DatiLuce& asp = p.Luci[LuceAspirazione];
  if (g.valvola) {
    metti(12, asp.AperturaValvolaRotante(), 80);
    metti(13, asp.DurataValvolaRotante(), 160);
  }
  if (g.aspirazione) coppia(12, LuceAspirazione, 80, 160);
  if (g.prolungata) {
    coppia(12, LuceAspirazione, 80, 180);
    metti(14, p.Luci[LuceAspirazioneProlungata].AngoloApertura, 70);
  }
  return out;
}

Entry::Esito<std::array<DatiLuce, NumeroTipiLuce>> Controlla(const Testi& t, const DatiProva& p,
                                                             std::vector<Entry::Rifiuto>* tutti) {
  Entry::Rifiuti rifiuti(tutti);
  const Regole r(t, p);
  const Gruppi& g = r.g;
  std::array<float, NumeroCaselle> b{};
  for (int k = 0; k < NumeroCaselle; ++k) b[static_cast<size_t>(k)] = static_cast<float>(r.b(k));

  // Each box the record's groups hold, in the order of the page, against the range its
  // hint shows and its key filter takes (AmbitoFasatura, the other boxes as typed), refused
  // with that range and named with its angle. Box 12 takes the rules of every intake group
  // present: the refusal names the first group whose own rule refuses it.
  auto errore = [&](int k, int aspirazione = Porta) {
    return Entry::ValoreFuori(Entry::NomeFasatura(k, aspirazione), k, r.Ambito(k), b[static_cast<size_t>(k)]);
  };
  auto fuori = [&](int k) { return !Generale::AmmessoDa(r.Ambito(k), b[static_cast<size_t>(k)]); };
  for (int k = 0; k <= 11; ++k)
    if (r.Letta(k) && fuori(k) && rifiuti(errore(k))) return rifiuti.Primo();
  // A box the intake groups share is named once, by the first group that refuses it.
  std::array<bool, NumeroCaselle> detta{};
  auto rifiuta = [&](int k, int gruppo) {
    if (detta[static_cast<size_t>(k)]) return false;
    detta[static_cast<size_t>(k)] = true;
    return rifiuti(errore(k, gruppo));
  };
  for (int gruppo : {Valvola, Porta, Prolungata}) {
    if (!Presente(g, gruppo)) continue;
    if (!Generale::AmmessoDa(r.Aspirazione12(gruppo), b[12]) && rifiuta(12, gruppo)) return rifiuti.Primo();
    if (gruppo != Prolungata && fuori(13) && rifiuta(13, gruppo)) return rifiuti.Primo();
    if (gruppo == Prolungata && fuori(14) && rifiuta(14, gruppo)) return rifiuti.Primo();
  }
  if (rifiuti.Alcuno()) return rifiuti.Primo();

  std::array<DatiLuce, NumeroTipiLuce> l = p.Luci;
  auto metti = [&](int luce, int k) {
    l[static_cast<size_t>(luce)].AngoloApertura = b[static_cast<size_t>(k)];
    l[static_cast<size_t>(luce)].AngoloMassimaApertura = b[static_cast<size_t>(k + 1)];
  };
  metti(LuceScaricoPrincipale, 0);
  metti(LuceTravaso1, 4);
  if (g.ausiliario) metti(LuceScaricoAusiliario, 2);
  if (g.travaso2) metti(LuceTravaso2, 6);
  if (g.travaso3) metti(LuceTravaso3, 8);
  if (g.boost) metti(LuceBoost, 10);
  if (g.valvola) {
    l[LuceAspirazione].AperturaValvolaRotante() = b[12];
    l[LuceAspirazione].DurataValvolaRotante() = b[13];
  }
  if (g.aspirazione) metti(LuceAspirazione, 12);
  if (g.prolungata) {
    l[LuceAspirazioneProlungata].AngoloApertura = b[14];
    l[LuceAspirazioneProlungata].AngoloMassimaApertura = 180;
  }
  return l;
}

Lettura LetturaAngolo(double x, double y, double w, double h) {
  Lettura l;
  const double dx = x - w / 2, dy = y - h / 2;
  auto atanGradi = [](double v) { return std::atan(v) / Prest::GradoRadianti; };
  if (dx != 0 && dy != 0) {
    if (dy < 0 && dx > 0) l.fi = 90 - atanGradi(-dy / dx), l.riferimento = "DPMS";
    else if (dy > 0 && dx > 0) l.fi = 90 + atanGradi(dy / dx), l.riferimento = "PPMI";
    else if (dy > 0 && dx < 0) l.fi = 270 - std::abs(atanGradi(dy / dx)), l.riferimento = "DPMI";
    else l.fi = 270 + atanGradi(dy / dx), l.riferimento = "PPMS";
    l.rho = 90 - Calcoli::ConvertiAngoloDiagramma(static_cast<float>(l.fi), l.riferimento);
  }
  l.testo = DD(10) + ": " + Generale::FormattaNumero(l.fi, "0.0") + " \xB0;    " + DD(9) + ": " +
            Generale::FormattaNumero(l.rho, "0.0") + " \xB0  " + l.riferimento;
  return l;
}

std::array<QLineF, 16> Frecce(double W, double H) {
  const double cx = W / 2, cy = H / 2;
  std::array<QLineF, 16> f;
  f[0] = {cx, 18, cx + 42, 18};
  f[4] = {cx + 36, 12, cx + 36, 24};
  f[8] = {cx + 36, 12, cx + 42, 18};
  f[12] = {cx + 36, 24, cx + 42, 18};
  f[3] = {W - 10, cy, W - 10, cy + 42};
  f[7] = {W - 16, cy + 36, W - 4, cy + 36};
  f[11] = {W - 16, cy + 36, W - 10, cy + 42};
  f[15] = {W - 4, cy + 36, W - 10, cy + 42};
  f[1] = {cx, H - 24, cx - 42, H - 24};
  f[5] = {cx - 36, H - 30, cx - 36, H - 18};
  f[9] = {cx - 36, H - 18, cx - 42, H - 24};
  f[14] = {cx - 36, H - 30, cx - 42, H - 24};
  f[2] = {10, cy, 10, cy - 42};
  f[6] = {4, cy - 36, 16, cy - 36};
  f[13] = {4, cy - 36, 10, cy - 42};
  f[10] = {16, cy - 36, 10, cy - 42};
  return f;
}

} // namespace Distribuzione

namespace Distribuzione {

namespace {

// The printed radius in centimetres is r / 3.913215 at 300 dpi.
constexpr double CmPerR = 1 / 3.913215;
// The gap between the circle and a quarter label beside it, cm.
constexpr double SpazioQuarti = 0.2;
// What a ring's label keeps clear of the page's edge beyond its own gap to the circle, cm.
constexpr double SpazioEtichette = 0.05;

// The page's measures at the surface's width: the title's type and text, the line of the
// labels, the widest quarter label.
struct MisureStampa {
  float corpoTitolo = 18;
  std::string titolo;
  double sottoTitolo = 0; // where the title ends
  double riga = 0;        // a line of the labels, Arial 10
  double quarto = 0;      // the wider of "90°" and "270°"
  QSizeF etichetta;       // the wider ring label and its height
};

MisureStampa Misure(Platform::Surface& s, const std::string& titolo, double larghezza) {
  const Platform::FontSalvato salvato(s);
  MisureStampa m;
  s.FontName = "Times New Roman";
  s.FontBold = true;
  // Smaller where the width is short, down to 10 points; then cut in its middle.
  for (m.corpoTitolo = 18; m.corpoTitolo > 10; m.corpoTitolo -= 1) {
    s.FontSize = m.corpoTitolo;
    if (s.TextWidth(titolo) <= larghezza) break;
  }
  s.FontSize = m.corpoTitolo;
  m.titolo = s.TextInWidth(titolo, larghezza);
  m.sottoTitolo = 0.5 + s.TextHeight(m.titolo);
  s.FontName = "Arial";
  s.FontSize = 10;
  s.FontBold = false;
  m.riga = s.TextHeight("A");
  m.quarto = std::max(s.TextWidth("90\xB0"), s.TextWidth("270\xB0"));
  m.etichetta = Disegno::EtichettaPiuLarga(s, 30, 30);
  return m;
}

// The room each side of the circle needs: a quarter label with its gaps, or a ring's
// label with its gap to the circle, whichever is wider.
double Accanto(const MisureStampa& m) {
  return std::max(0.5 + m.quarto + SpazioQuarti, m.etichetta.width() + m.etichetta.height() / 3 + SpazioEtichette);
}

// What stands round the circle, cm: above its top, the title and the label over it; under
// its bottom, the label there and the table of angles of `righe` rows; on either side, the
// quarter label and the gaps.
struct Attorno {
  double sopra = 0, sotto = 0, lato = 0;
};
Attorno IntornoCerchio(const MisureStampa& m, size_t righe, double rigaTabella) {
  return {m.riga + 0.5 + m.sottoTitolo, m.riga + 1 + static_cast<double>(righe + 1) * rigaTabella,
          0.5 + m.quarto + SpazioQuarti};
}

// The radius (cm) that leaves room round the middle of a page W x H for what stands round
// the circle.
double RaggioStampa(double W, double H, const Attorno& a) {
  return std::min(H / 2 - std::max(a.sopra, a.sotto), W / 2 - a.lato);
}

// The height of a row of the table in its type.
double RigaTabella(Platform::Surface& s, float corpo) {
  const Platform::FontSalvato salvato(s);
  s.FontName = "Arial";
  s.FontBold = false;
  s.FontSize = corpo;
  return s.TextHeight("A");
}

} // namespace

QSizeF CartaMinimaStampa(Platform::Surface& s, const std::string& titolo, const std::vector<RigaStampa>& righe,
                         double larghezzaPagina) {
  const Platform::FontSalvato salvato(s);
  s.SetScaleMode(Platform::vbCentimeters);
  s.FontName = "Arial";
  s.FontBold = false;
  // The width: the table side by side in its smallest type, the circle of the least radius
  // with its quarter labels, and the page whose 0.4 is that radius.
  s.FontSize = 5;
  std::array<double, 3> w{};
  for (const RigaStampa& r : righe) {
    w[0] = std::max(w[0], s.TextWidth(r.colonna1));
    w[1] = std::max(w[1], s.TextWidth(r.colonna2));
    w[2] = std::max(w[2], s.TextWidth(r.colonna3));
  }
  const double tabella = 0.5 + w[0] + 0.3 + w[1] + 0.3 + w[2];
  // The labels beside the circle are the same on any width.
  const double lato = Accanto(Misure(s, titolo, 0));
  const double larghezza = std::max({tabella, 2 * (RaggioMinimoStampa + lato), RaggioMinimoStampa / 0.4});
  // The height on a page of the width asked, laid out as there: the title's type and the
  // table's, and what stands above and below a circle of the least radius.
  const double W = std::max(larghezza, larghezzaPagina);
  const MisureStampa m = Misure(s, titolo, W);
  s.FontSize = 10;
  const Attorno a = IntornoCerchio(m, righe.size(), RigaTabella(s, PostiColonneAngoli(s, righe, W).corpo));
  return QSizeF(larghezza, 2 * (std::max(a.sopra, a.sotto) + RaggioMinimoStampa));
}

void ComponiStampa(Platform::Surface& s, const std::string& titolo, const std::vector<RigaStampa>& righe) {
  // The circle's diameter is 0.8 of the printable width, unless the paper is too short for
  // it (landscape paper): then it is as large as leaves room, round the page's middle, for
  // the title, the labels above and below it and the table of angles under it, so that
  // the page stays one page.
  s.SetScaleMode(Platform::vbCentimeters);
  const MisureStampa m = Misure(s, titolo, s.ScaleWidth());
  s.FontName = "Arial";
  s.FontSize = 10;
  s.FontBold = false;
  const ColonneAngoli c = PostiColonneAngoli(s, righe, s.ScaleWidth());
  const double raggioCm = std::max(
      0.1, RaggioStampa(s.ScaleWidth(), s.ScaleHeight(), IntornoCerchio(m, righe.size(), RigaTabella(s, c.corpo))));
  const double W = s.ScaleWidth(), mezzo = s.ScaleHeight() / 2, hA = s.TextHeight("A");
  const std::string pms = LOADTXT2::Testo(LOADTXT2::Common, 25) + " = 0\xB0";
  const std::string pmi = LOADTXT2::Testo(LOADTXT2::Common, 26) + " = 180\xB0";
  auto scatola = [&](const std::string& t, double x, double y) { return QRectF(x, y, s.TextWidth(t), s.TextHeight(t)); };
  s.SetScaleMode(Platform::vbPixels);
  // Its own size, 0.4 of the width, where the room allows.
  const float r = static_cast<float>(std::min(s.ScaleWidth() * 5 / 375, raggioCm / CmPerR));
  const double raggio = r * CmPerR;
  s.SetScaleMode(Platform::vbCentimeters);
  // The dead-centre labels above and below the circle, the quarter labels at the page's
  // edges with their tops at its middle, the table under the lower label: the rings' labels
  // stand between the title and the table, beside the dead-centre labels, and the quarter
  // labels move up or down among them where those could reach them.
  const QRectF sopra = scatola(pms, (W - s.TextWidth(pms)) / 2, mezzo - raggio - hA - 0.5);
  const double y0 = mezzo + raggio + hA;
  const QRectF sotto = scatola(pmi, (W - s.TextWidth(pmi)) / 2, y0);
  const double cima = y0 + 1;
  const double pxX = s.DpiX() / 2.54, pxY = s.DpiY() / 2.54;
  auto inPixel = [&](const QRectF& b) { return QRectF(b.x() * pxX, b.y() * pxY, b.width() * pxX, b.height() * pxY); };
  Disegno::CampoEtichette campo;
  campo.alto = m.sottoTitolo * pxY;
  campo.basso = cima * pxY;
  campo.evitare = {inPixel(sopra), inPixel(sotto)};
  campo.accanto = {inPixel(scatola("90\xB0", W - 0.5 - s.TextWidth("90\xB0"), mezzo)),
                   inPixel(scatola("270\xB0", 0.5, mezzo))};
  s.SetScaleMode(Platform::vbPixels);
  Disegno::DisegnaDiagrammaDistribuzione(s, 0, 0, r, r / 10, 30, 30, -1, 0, -1, &campo);
  s.SetScaleMode(Platform::vbCentimeters);
  s.FontName = "Times New Roman";
  s.FontBold = true;
  s.ForeColor = 0;
  s.FontSize = m.corpoTitolo;
  s.CurrentX = (s.ScaleWidth() - s.TextWidth(m.titolo)) / 2;
  s.CurrentY = 0.5;
  s.Print(m.titolo, true);
  s.FontName = "Arial";
  s.FontSize = 10;
  s.FontBold = false;
  auto stampa = [&](const std::string& t, double x, double y) {
    s.CurrentX = x;
    s.CurrentY = y;
    s.Print(t, true);
  };
  stampa(pms, sopra.x(), sopra.y());
  stampa("90\xB0", campo.accanto[0].x() / pxX, campo.accanto[0].y() / pxY);
  stampa(pmi, sotto.x(), sotto.y());
  stampa("270\xB0", campo.accanto[1].x() / pxX, campo.accanto[1].y() / pxY);
  // The table of angles: its columns at 0.5, 6 and 11 cm where their texts fit there;
  // closer together where a column would run into the next or the last pass the paper's
  // width; in smaller type where even then a line would pass it.
  s.FontSize = c.corpo;
  double y = cima;
  for (const RigaStampa& riga : righe) {
    s.ForeColor = riga.colore;
    stampa(riga.colonna1, c.x[0], y);
    stampa(riga.colonna2, c.x[1], y);
    if (!riga.colonna3.empty()) stampa(riga.colonna3, c.x[2], y);
    y = s.CurrentY;
  }
}

ColonneAngoli PostiColonneAngoli(Platform::Surface& s, const std::vector<RigaStampa>& righe, double larghezza) {
  constexpr double spazio = 0.3; // between one column's longest text and the next column
  const Platform::FontSalvato salvato(s);
  ColonneAngoli c;
  for (float corpo = s.FontSize; corpo >= 5; corpo -= 0.5f) {
    s.FontSize = corpo;
    std::array<double, 3> w{};
    for (const RigaStampa& r : righe) {
      w[0] = std::max(w[0], s.TextWidth(r.colonna1));
      w[1] = std::max(w[1], s.TextWidth(r.colonna2));
      w[2] = std::max(w[2], s.TextWidth(r.colonna3));
    }
    auto entra = [&](const std::array<double, 3>& x) {
      return x[0] + w[0] + spazio <= x[1] && x[1] + w[1] + spazio <= x[2] && x[2] + w[2] <= larghezza;
    };
    c.corpo = corpo;
    c.x = {0.5, 6, 11};
    if (entra(c.x)) return c;
    c.x = {0.5, 0.5 + w[0] + spazio, 0.5 + w[0] + w[1] + 2 * spazio};
    if (entra(c.x)) return c;
  }
  return c;
}

} // namespace Distribuzione
