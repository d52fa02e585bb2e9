#include "portshape/ProgettoLuce.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/VbVal.h"
#include "project/ValoriRifiutati.h"

namespace ProgettoLuce {

float Lunghezza(const Generale::Lettura& testo, float fattore) { return testo.Interno(fattore); }

AnteprimaForma::Caselle Lunghezze(const Maschera& m, float fattore) {
  AnteprimaForma::Caselle v{};
  for (size_t i = 0; i < v.size(); ++i) v[i] = Lunghezza(m.Dati[i], fattore);
  return v;
}

namespace {

// The values a store may change, to tell a real change from a store of the same values.
struct Impronta {
  float larghezza, altezza;
  int16_t forma;
  std::array<float, 11> misure;
  std::array<float, 5> x, y;
  int16_t specchioH, specchioV;
  bool operator==(const Impronta&) const = default;
};

Impronta ImprontaDi(const DatiLuce& l) {
  return {l.Larghezza,           l.AltezzaEffettiva, l.Forma, l.Misure, l.ScostamentiX, l.ScostamentiY,
          l.SpecchioOrizzontale, l.SpecchioVerticale};
}

// Radii R1..R4 from a template's boxes; a left-right mirror swaps them end for end.
void ScriviRaggi(DatiLuce& l, const std::array<Generale::Lettura, 4>& caselle, bool inverti, float f) {
  for (int k = 0; k < 4; ++k) {
    const int casella = inverti ? 3 - k : k;
    l.Raggi(AngoloRecord(k)) = Lunghezza(caselle[size_t(casella)], f);
  }
}

void ScriviScostamenti(DatiLuce& l, const AnteprimaForma::Scostamenti& sc) {
  for (int k = 0; k < 4; ++k) {
    l.ScostamentiX[size_t(AngoloRecord(k))] = sc.X[size_t(k)];
    l.ScostamentiY[size_t(AngoloRecord(k))] = sc.Y[size_t(k)];
  }
}

void ScriviSpecchi(DatiLuce& l, const Maschera& m) {
  l.SpecchioOrizzontale = m.SpecchioOrizzontale;
  l.SpecchioVerticale = m.SpecchioVerticale;
}

} // namespace

bool MemorizzaForma(DatiLuce& l, int16_t codice, const Maschera& m, float f) {
  if (l.Lato.empty()) return false;
  const Impronta prima = ImprontaDi(l);
  l.Larghezza = Lunghezza(m.Dati[0], f);
  l.AltezzaEffettiva = Lunghezza(m.Dati[1], f);
  l.Forma = codice;
  const bool specchio = m.SpecchioOrizzontale != 0;
  auto quota = [&](int k, int casella) { l.Quote(AngoloRecord(k)) = Lunghezza(m.Dati[size_t(casella)], f); };
  switch (codice) {
  case FormaTrapezioRettangolo:
    ScriviRaggi(l, m.Raccordi[0], specchio, f);
    quota(0, 2);
    ScriviScostamenti(l, m.Scostamenti);
    ScriviSpecchi(l, m);
    break;
  case FormaTrapezioIsoscele:
    ScriviRaggi(l, m.Raccordi[1], false, f);
    quota(0, 3);
    ScriviScostamenti(l, m.Scostamenti);
    // Its own left-right image: only the top-bottom mirror its preview showed turns it.
    l.SpecchioVerticale = m.SpecchioVerticale;
    break;
  case FormaSmussata:
    ScriviRaggi(l, m.Raccordi[2], specchio, f);
    quota(0, 4);
    quota(1, 5);
    ScriviScostamenti(l, m.Scostamenti);
    ScriviSpecchi(l, m);
    break;
  case FormaQuadrilatero:
    ScriviRaggi(l, m.Raccordi[3], specchio, f);
    for (int k = 0; k < 4; ++k) quota(k, 6 + k);
    ScriviScostamenti(l, m.Scostamenti);
    ScriviSpecchi(l, m);
    break;
  case FormaRaccordata:
    ScriviRaggi(l, m.Raccordi[4], false, f);
    ScriviScostamenti(l, {});
    break;
  case FormaOvale:
    for (int k = 0; k < 4; ++k) l.Raggi(AngoloRecord(k)) = 0;
    ScriviScostamenti(l, {});
    break;
  default:
    break; // the plain rectangle and the free outline keep the rest
  }
  return !(ImprontaDi(l) == prima);
}

namespace {
// Lengths typed to the display's last decimal in another unit come back a few ulps off
// their millimetres: a sum of radii equal to its side as typed must pass.
constexpr float TolleranzaLato = 1e-4f;
// Insets and radii are typed up to 15 mm.
constexpr float MassimoRaccordo = 15;

using Generale::Da;
using Generale::Oltre;

float Box(const Maschera& m, size_t k, float f) { return Lunghezza(m.Dati[k], f); }

Generale::ScalaCasella Scala(float f) {
  Generale::ScalaCasella s = Generale::ScalaDi(Generale::UnitaLunghezza);
  s.fattore = f;
  return s;
}

// The boxes of m's port (TxtDati(k) as k, the radius r as CasellaRaggi + r), as what a
// range follows names them; none for a dialog that names no port.
Generale::Seguite Caselle(const Maschera& m, std::initializer_list<int> caselle) {
  Generale::Seguite s;
  if (m.Luce < 0) return s;
  for (int k : caselle) s.push_back(Generale::CasellaLuce(m.Luce, k));
  return s;
}

// One side of the outline as the developed view draws it: how far it runs along its own
// direction (across for the top and bottom, down for the sides) between the two corners it
// joins, those corners' radii R1..R4 at 0..3, and the boxes its length is made of. The
// corner arcs take their radius off each end: two that pass each other make the outline
// loop back over itself.
struct Lato {
  float estensione;
  int inizio, fine;
  std::vector<int> caselle;
};
// Going round from the top left: left (R1, R2), bottom (R2, R3), right (R3, R4), top (R1, R4),
// for the template m stores with an effective height H.
std::array<Lato, 4> Lati(const Maschera& m, float f, float H) {
  const float B = Box(m, 0, f);
  float sotto = B, destra = H, sopra = B;
  std::vector<int> cSotto = {0}, cDestra = {1}, cSopra = {0};
  switch (m.FormaScelta) {
  case FormaTrapezioRettangolo:
    sopra = Box(m, 2, f);
    cSopra = {2};
    break;
  case FormaTrapezioIsoscele:
    sopra = Box(m, 3, f);
    cSopra = {3};
    break;
  case FormaSmussata:
    // The vertical mirror puts the short edge at the bottom.
    (m.SpecchioVerticale != 0 ? sotto : sopra) = B - Box(m, 4, f) - Box(m, 5, f);
    (m.SpecchioVerticale != 0 ? cSotto : cSopra) = {0, 4, 5};
    break;
  case FormaQuadrilatero:
    sopra = B - Box(m, 6, f) - Box(m, 7, f);
    destra = H - Box(m, 8, f) - Box(m, 9, f);
    cSopra = {0, 6, 7};
    cDestra = {1, 8, 9};
    break;
  default:
    break;
  }
  return {{{H, 0, 1, {1}}, {sotto, 1, 2, cSotto}, {destra, 2, 3, cDestra}, {sopra, 0, 3, cSopra}}};
}

bool ConRaggi(int16_t forma) { return forma >= FormaTrapezioRettangolo && forma <= FormaRaccordata; }

std::array<float, 4> Raggi(const Maschera& m, float f) {
  std::array<float, 4> r{};
  for (size_t i = 0; i < 4; ++i) r[i] = Lunghezza(m.Raccordi[size_t(m.FormaScelta - 1)][i], f);
  return r;
}

// The name of a dimension box as its row reads.
std::string NomeCasella(int k) {
  switch (k) {
  case 4:
  case 6:
    return "d1";
  case 5:
  case 7:
    return "d2";
  case 8:
    return "d3";
  case 9:
    return "d4";
  default:
    return "b";
  }
}
} // namespace

Generale::Ambito AmbitoAltezza(float corsa, float f, float spazzata, int luce) {
  // A stroke the crank page takes may be shorter than a millimetre, and so may the swept
  // height of a port opening near its dead centre: the range still holds them. A height
  // that close to the swept height is the swept height (as the dialog shows it, to the
  // hundredth), which the checks take as such: the range starts there.
  const Generale::Seguite laCorsa = luce >= 0 ? Generale::Seguite{Generale::Corsa} : Generale::Seguite{};
  Generale::Estremo minimo = Da(std::min(1.0f, corsa), {}, corsa < 1 ? laCorsa : Generale::Seguite{});
  if (spazzata > 0 && spazzata < minimo.limite)
    minimo = Da(spazzata > ScartoAltezzaSpazzata ? spazzata - ScartoAltezzaSpazzata : spazzata, {},
                luce >= 0 ? Generale::AltezzaSpazzataSegue(luce) : Generale::Seguite{});
  return {minimo, Da(corsa, {}, laCorsa), Scala(f)};
}

bool DentroAmbito(const Generale::Ambito& a, double v) { return Generale::AmmessoDa(a, static_cast<float>(v)); }

namespace {
// Inset boxes of a template, in pairs that share an edge: the edge each pair insets, and
// the box that gives it (the width or the height).
struct CoppiaInserti {
  size_t a, b;
  float intero;
  int lato;
};
std::vector<CoppiaInserti> Inserti(const Maschera& m, float f) {
  const float H = Box(m, 1, f);
  if (m.FormaScelta == FormaSmussata) return {{4, 5, Box(m, 0, f), 0}};
  if (m.FormaScelta == FormaQuadrilatero) return {{6, 7, Box(m, 0, f), 0}, {8, 9, H, 1}};
  return {};
}

// A length as a message names it: in the user's unit, with its symbol.
std::string Mostra(float v, const Generale::ScalaCasella& s) {
  return Generale::FormattaNumero(double(v) * s.fattore, s.formato) + (s.sigla.empty() ? "" : " " + s.sigla);
}

// A side's name and length as the message names the cause of an empty range: the box that
// holds it (H, B, b), or the edge the insets leave.
std::string NomeLato(const Maschera& m, float f, size_t lato, float estensione) {
  std::string nome = "B";
  if (lato == 0) nome = "H";
  else if (lato == 2) nome = m.FormaScelta == FormaQuadrilatero ? "H - d3 - d4" : "H";
  else if (lato == 3 && (m.FormaScelta == FormaTrapezioRettangolo || m.FormaScelta == FormaTrapezioIsoscele))
    nome = "b";
  else if (lato == 3 && m.FormaScelta == FormaQuadrilatero) nome = "LB - d1 - d2";
  else if (m.FormaScelta == FormaSmussata && (lato == 3) == (m.SpecchioVerticale == 0)) nome = "B - d1 - d2";
  else if (lato == 1 && m.FormaScelta == FormaQuadrilatero) nome = "LB";
  return nome + " = " + Mostra(estensione, Scala(f));
}

// The width's name as the dialog's messages give it.
const char* NomeLarghezza(int16_t forma) { return forma == FormaQuadrilatero ? "Lb" : forma == FormaOvale ? "D" : "B"; }
} // namespace

std::optional<AmbitoCasella> AmbitoDellaCasella(const Maschera& m, float f, int casella, int raggio) {
  const Generale::ScalaCasella scala = Scala(f);
  auto ambito = [&](Generale::Estremo a, Generale::Estremo b) { return AmbitoCasella{{a, b, scala}, {}}; };
  const Generale::Seguite alesaggio = m.Luce >= 0 ? Generale::Seguite{Generale::Alesaggio} : Generale::Seguite{};
  if (casella == 1) return AmbitoCasella{AmbitoAltezza(m.LimiteAltezza, f, m.AltezzaSpazzata, m.Luce), {}};
  // A bridged port's width is both its halves and the bridge: wider than the bridge.
  if (casella == 0 && m.Traversino >= 1) {
    const Generale::Seguite ponte = m.Luce >= 0 ? Generale::Seguite{Generale::CasellaProva(
                                                      Generale::PaginaDistanze, m.Luce == LuceBoost ? 0 : 6)}
                                                : Generale::Seguite{};
    return ambito(Oltre(m.Traversino, Generale::Origine(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 15), m.Traversino, scala),
                        ponte),
                  Da(m.LimiteLarghezza, {}, alesaggio));
  }
  if (casella == 0 || casella == 2 || casella == 3) return ambito(Da(1), Da(m.LimiteLarghezza, {}, alesaggio));
  // An inset leaves an edge with the other inset of its pair: up to 15 mm, short of the
  // edge less the other one. Where the other alone takes the whole edge, OK refuses that
  // one and takes this one short of the edge: the range is the edge's.
  for (const CoppiaInserti& c : Inserti(m, f)) {
    if (casella != int(c.a) && casella != int(c.b)) continue;
    const size_t altra = casella == int(c.a) ? c.b : c.a;
    float resto = c.intero - Box(m, altra, f);
    Generale::Seguite segue = Caselle(m, {c.lato, int(altra)});
    if (!(resto > 0)) {
      resto = c.intero;
      segue = Caselle(m, {c.lato});
    }
    if (!(resto > 0))
      return AmbitoCasella{{Da(0), Oltre(0, {}, Caselle(m, {c.lato, int(altra)})), scala},
                           NomeCasella(int(altra)) + " = " + Mostra(Box(m, altra, f), scala)};
    return ambito(Da(0), resto > MassimoRaccordo ? Da(MassimoRaccordo) : Oltre(resto, {}, segue));
  }
  if (casella >= 4 && casella < NumeroCaselleDati) return ambito(Da(0), Da(MassimoRaccordo));
  if (casella != CasellaRaggi || raggio < 0 || raggio > 3 || !ConRaggi(m.FormaScelta)) return std::nullopt;
  // A corner radius rounds two sides: on each, the room the other radius there leaves it.
  const std::array<float, 4> r = Raggi(m, f);
  float spazio = MassimoRaccordo;
  Generale::Seguite segue;
  std::string causa;
  const std::array<Lato, 4> lati = Lati(m, f, Box(m, 1, f));
  for (size_t i = 0; i < lati.size(); ++i) {
    const Lato& l = lati[i];
    if (l.inizio != raggio && l.fine != raggio) continue;
    const int altro = l.inizio == raggio ? l.fine : l.inizio;
    const float resto = l.estensione - r[size_t(altro)];
    if (resto < spazio) {
      spazio = resto;
      segue = Caselle(m, {CasellaRaggi + altro});
      for (int k : l.caselle)
        for (const Generale::Riferimento& c : Caselle(m, {k})) segue.push_back(c);
    }
    // Nothing but a radius of 0 fits beside the other, or not even that: the range is
    // that of the other radius and the side, which the message names.
    if (resto <= TolleranzaLato && causa.empty())
      causa = (r[size_t(altro)] > 0 ? "R" + std::to_string(altro + 1) + " = " + Mostra(r[size_t(altro)], scala) + ", "
                                    : std::string()) +
              NomeLato(m, f, i, l.estensione);
  }
  return AmbitoCasella{{Da(0), Da(std::max(0.0f, spazio), {}, segue), scala}, causa};
}

std::optional<ErroreControllo> ControlloVariabili(const Maschera& m, float f, std::vector<ErroreControllo>* tutti) {
  std::optional<ErroreControllo> primo;
  // Records a refusal (a box refused already is not named again); true when the check stops.
  auto ferma = [&](ErroreControllo e) {
    if (!primo) primo = e;
    if (!tutti) return true;
    const bool detto = std::any_of(tutti->begin(), tutti->end(), [&e](const ErroreControllo& d) {
      return d.Casella == e.Casella && d.Raggio == e.Raggio;
    });
    if (!detto) tutti->push_back(std::move(e));
    return false;
  };
  // The refusal of value v of a box against range a, naming what the end it passes follows.
  auto errore = [](std::string nome, bool scritto, int casella, int raggio, const Generale::Ambito& a, float v,
                   std::string causa = {}) {
    return ErroreControllo{std::move(nome), scritto, casella, raggio, a, std::move(causa), v,
                           Generale::SeguiteDa(a, v)};
  };
  const float H = Box(m, 1, f);
  // The swept height as the dialog shows it (to the hundredth) is the swept height, as the
  // run's check takes it.
  const bool spazzata = m.AltezzaSpazzata > 0 && std::fabs(H - m.AltezzaSpazzata) <= ScartoAltezzaSpazzata;
  if (const Generale::Ambito altezza = AmbitoAltezza(m.LimiteAltezza, f, m.AltezzaSpazzata, m.Luce);
      !spazzata && !DentroAmbito(altezza, H) &&
      ferma(errore(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 23), false, 1, -1, altezza, H)))
    return primo;
  const int16_t forma = m.FormaScelta;
  // Every template's width, the plain rectangle's (a port's own, with no picture shown) too:
  // within the bore, and wider than the bridge of a bridged port.
  if (forma >= FormaRettangolo && forma <= FormaOvale) {
    const float B = Box(m, 0, f);
    const Generale::Ambito larghezza = AmbitoDellaCasella(m, f, 0)->Ambito;
    if (!DentroAmbito(larghezza, B) && ferma(errore(NomeLarghezza(forma), false, 0, -1, larghezza, B))) return primo;
  }
  // The top width of the two trapezoids, as typed: the range its hint shows (a width
  // rounded to the millimetre first took half a millimetre either side of it).
  if (forma == FormaTrapezioRettangolo || forma == FormaTrapezioIsoscele) {
    const int casella = forma == FormaTrapezioRettangolo ? 2 : 3;
    const Generale::Ambito b = AmbitoDellaCasella(m, f, casella)->Ambito;
    const float v = Box(m, size_t(casella), f);
    if (!DentroAmbito(b, v) && ferma(errore("b", true, casella, -1, b, v))) return primo;
  }
  // Insets and radii are typed from 0 to 15 mm, and stored so: one beyond is refused with
  // the room its hint shows, the other boxes as they stand.
  const std::vector<CoppiaInserti> inserti = Inserti(m, f);
  for (const CoppiaInserti& c : inserti)
    for (size_t k : {c.a, c.b})
      if (const float d = Box(m, k, f); d < 0 || d > MassimoRaccordo) {
        const auto a = AmbitoDellaCasella(m, f, int(k));
        if (ferma(errore(NomeCasella(int(k)), true, int(k), -1, a->Ambito, d, a->Causa))) return primo;
      }
  if (ConRaggi(forma)) {
    const std::array<float, 4> r = Raggi(m, f);
    for (int k = 0; k < 4; ++k)
      if (r[size_t(k)] < 0 || r[size_t(k)] > MassimoRaccordo) {
        const auto a = AmbitoDellaCasella(m, f, CasellaRaggi, k);
        if (ferma(errore("R" + std::to_string(k + 1), false, -1, k, a->Ambito, r[size_t(k)], a->Causa))) return primo;
      }
  }
  // Insets that meet or pass each other leave no edge between them: the outline would
  // cross itself. The second inset is refused with the room the first leaves it, or the
  // first when it alone takes the whole edge.
  for (const CoppiaInserti& c : inserti) {
    const float da = Box(m, c.a, f);
    if (c.intero - da - Box(m, c.b, f) > 0) continue;
    const size_t k = !(da < c.intero) ? c.a : c.b;
    const auto a = AmbitoDellaCasella(m, f, int(k), -1);
    const float resto = k == c.a ? c.intero : c.intero - da;
    const Generale::Seguite segue = k == c.a ? Caselle(m, {c.lato}) : Caselle(m, {c.lato, int(c.a)});
    const Generale::Ambito ambito{Da(0), resto > MassimoRaccordo ? Da(MassimoRaccordo) : Oltre(resto, {}, segue),
                                  Scala(f)};
    if (ferma(errore(NomeCasella(int(k)), true, int(k), -1, ambito, Box(m, k, f), k == c.a ? std::string() : a->Causa)))
      return primo;
  }
  // Two radii that round one side may meet but not pass each other. Going round the
  // corners from the top left, each side is checked against the radius that ends it, which
  // the refusal names with the room the other radii leave it; when the other alone passes
  // the side, that one is named. Where another radius leaves it no room, the refusal names
  // that radius and the side, never an empty range.
  if (ConRaggi(forma)) {
    const std::array<float, 4> r = Raggi(m, f);
    for (const Lato& l : Lati(m, f, H)) {
      const float a = r[size_t(l.inizio)], b = r[size_t(l.fine)];
      if (a + b <= l.estensione + TolleranzaLato) continue;
      const int k = a > l.estensione + TolleranzaLato ? l.inizio : l.fine;
      const auto c = AmbitoDellaCasella(m, f, CasellaRaggi, k);
      if (ferma(errore("R" + std::to_string(k + 1), false, -1, k, c->Ambito, r[size_t(k)], c->Causa))) return primo;
    }
  }
  return primo;
}

std::string CondizioneErrore(const ErroreControllo& e) {
  if (!e.Causa.empty()) return LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 91) + " " + e.Causa;
  // A width at or below its bridge names the bridge.
  return Generale::CondizioneIntervallo(e.Ambito, e.Valore);
}

std::string TestoIntervalloCasella(const Maschera& m, float f, int casella, int raggio) {
  const auto a = AmbitoDellaCasella(m, f, casella, raggio);
  if (!a) return {};
  if (!a->Causa.empty()) return LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 91) + " " + a->Causa;
  return Generale::TestoIntervalloAmmesso(LOADTXT2::Testo(LOADTXT2::StatusBar, 26), a->Ambito);
}

void SegnalaErrore(const ErroreControllo& e) {
  Platform::Beep();
  Platform::MsgBox(Generale::MessaggioValoreErrato(e.Nome, CondizioneErrore(e), !e.NomeComeScritto),
                   Platform::vbCritical | Platform::vbOKOnly);
}

std::optional<ErroreControllo> ControlloVariabiliSegnalato(const Maschera& m, float f) {
  const auto errore = ControlloVariabili(m, f);
  if (errore) SegnalaErrore(*errore);
  return errore;
}

Maschera MascheraDellaLuce(const DatiLuce& l, const Maschera& m, float f) {
  Maschera r = m;
  r.FormaScelta = l.Forma;
  r.SpecchioOrizzontale = l.SpecchioOrizzontale;
  r.SpecchioVerticale = l.SpecchioVerticale;
  for (int k = 0; k < 4; ++k) {
    r.Scostamenti.X[size_t(k)] = l.ScostamentiX[size_t(AngoloRecord(k))];
    r.Scostamenti.Y[size_t(k)] = l.ScostamentiY[size_t(AngoloRecord(k))];
  }
  // Each box holds the stored length itself (a 0 too, which a loaded box shows as its default).
  auto esatto = [f](float v) { return Generale::Lettura(Generale::TestoEsatto(v * f), v); };
  auto quota = [&](int casella, int elemento) { r.Dati[size_t(casella)] = esatto(l.Quote(AngoloRecord(elemento))); };
  switch (l.Forma) {
  case FormaTrapezioRettangolo:
    quota(2, 0);
    break;
  case FormaTrapezioIsoscele:
    quota(3, 0);
    break;
  case FormaSmussata:
    quota(4, 0);
    quota(5, 1);
    break;
  case FormaQuadrilatero:
    for (int k = 0; k < 4; ++k) quota(6 + k, k);
    break;
  default:
    break;
  }
  if (ConRaggi(l.Forma)) {
    // A left-right mirror stored the radii end for end: back into the order typed.
    const bool inverti = l.SpecchioOrizzontale != 0 && ConSpecchio(l.Forma);
    for (int k = 0; k < 4; ++k)
      r.Raccordi[size_t(l.Forma - 1)][size_t(inverti ? 3 - k : k)] = esatto(l.Raggi(AngoloRecord(k)));
  }
  return r;
}

bool MemorizzaAltezza(DatiLuce& l, const Maschera& m, float f) {
  if (l.Lato.empty()) return false;
  const float larghezza = Lunghezza(m.Dati[0], f), altezza = Lunghezza(m.Dati[1], f);
  const bool cambiata = l.Larghezza != larghezza || l.AltezzaEffettiva != altezza;
  l.Larghezza = larghezza;
  l.AltezzaEffettiva = altezza;
  return cambiata;
}

std::optional<ErroreControllo> AltezzaFuori(const Maschera& m, float f) {
  // The left and right sides shorten with the height: each takes at least its insets and
  // the radii at its ends, and more than its insets.
  const Generale::Ambito altezza = AmbitoAltezza(m.LimiteAltezza, f, m.AltezzaSpazzata);
  float minimo = float(altezza.minimo.limite);
  bool incluso = true;
  auto alza = [&](float v, bool compreso) {
    if (v > minimo || (v == minimo && !compreso)) {
      minimo = v;
      incluso = compreso;
    }
  };
  if (ConRaggi(m.FormaScelta)) {
    const std::array<float, 4> r = Raggi(m, f);
    const std::array<Lato, 4> lati = Lati(m, f, 0);
    for (size_t i : {size_t(0), size_t(2)}) {
      const float inserti = -lati[i].estensione;
      alza(inserti + r[size_t(lati[i].inizio)] + r[size_t(lati[i].fine)], true);
      alza(inserti, false);
    }
  }
  const float H = Box(m, 1, f);
  const bool basso = incluso ? H + TolleranzaLato < minimo : !(H > minimo);
  if (!basso && !(H > altezza.massimo.limite)) return std::nullopt;
  return ErroreControllo{LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 23), false, 1, -1,
                         {incluso ? Da(minimo) : Oltre(minimo), altezza.massimo, Scala(f)}};
}

std::string TestoIntervallo(int k, float limiteAltezza, float limiteLarghezza, float spazzata) {
  // The ranges the check takes (AmbitoDellaCasella's, the other boxes aside), their ends
  // shown inward: each is one the check takes.
  const float f = Generale::FattoreUnita[Generale::UnitaLunghezza] != 0 ? Generale::FattoreUnita[Generale::UnitaLunghezza]
                                                                         : 1.0f;
  Generale::Ambito a{Da(0), Da(MassimoRaccordo), Scala(f)};
  if (k == 0 || k == 2 || k == 3) a = {Da(1), Da(limiteLarghezza), Scala(f)};
  else if (k == 1) a = AmbitoAltezza(limiteAltezza, f, spazzata);
  else if (k < 4 || k > CasellaRaggi) return {};
  return Generale::TestoIntervalloAmmesso(LOADTXT2::Testo(LOADTXT2::StatusBar, 26), a);
}

std::optional<std::string> TitoloLuce(int k, const std::string& lato) {
  using LOADTXT2::Testo;
  const bool sx = lato == "SX", dx = lato == "DX";
  const std::string lati =
      " " + (sx || lato == "TSX" ? Testo(LOADTXT2::FrmConfLuci, 45) : Testo(LOADTXT2::FrmConfLuci, 46));
  const std::string inizio = Testo(LOADTXT2::Tab, 3) + ": ";
  const std::string luce = inizio + Testo(LOADTXT2::FrmConfLuci, 9) + " ";
  switch (k) {
  case LuceScaricoPrincipale:
    if (lato == "C") return luce + Testo(LOADTXT2::Common, 21) + " " + Testo(LOADTXT2::FrmConfLuci, 43);
    if (sx || dx) return luce + Testo(LOADTXT2::Common, 21) + " " + Testo(LOADTXT2::FrmConfLuci, 43) + lati;
    return std::nullopt;
  case LuceScaricoAusiliario:
    if (sx || dx) return luce + Testo(LOADTXT2::Common, 21) + " " + Testo(LOADTXT2::FrmConfLuci, 44) + lati;
    return std::nullopt;
  case LuceTravaso1:
  case LuceTravaso2:
  case LuceTravaso3: {
    if (!sx && !dx) return std::nullopt;
    const int coppia = k - LuceTravaso1 + 1;
    // The right port of the third pair has always read without the blank.
    const std::string ordinale = " " + std::to_string(coppia) + "\xB0" + (k == LuceTravaso3 && dx ? "" : " ");
    return luce + Testo(LOADTXT2::FrmConfLuci, 5) + ordinale + Testo(LOADTXT2::DiagrammaDistribuzione, 4) + lati;
  }
  case LuceBoost:
    if (sx || dx || lato == "TSX" || lato == "TDX")
      return inizio + Testo(LOADTXT2::FrmConfLuci, 6) + " " + Testo(LOADTXT2::FrmConfLuci, 47) + lati;
    return std::nullopt;
  case LuceAspirazione:
  case LuceAspirazioneProlungata:
    if (sx || dx)
      return luce + Testo(LOADTXT2::Common, 20) + " " +
             (k == LuceAspirazione ? Testo(LOADTXT2::FrmConfLuci, 43) : Testo(LOADTXT2::FrmConfLuci, 44)) + lati;
    return std::nullopt;
  default:
    return std::nullopt;
  }
}

std::vector<Quota> QuoteModello(int16_t forma) {
  switch (forma) {
  case FormaTrapezioRettangolo:
    return {{2, 0, 20}};
  case FormaTrapezioIsoscele:
    return {{3, 0, 20}};
  case FormaSmussata:
    return {{4, 0, 3}, {5, 1, 4}};
  case FormaQuadrilatero:
    return {{6, 0, 3}, {7, 1, 4}, {8, 2, 3}, {9, 3, 4}};
  default:
    return {};
  }
}

Generale::Lettura Proposta(float mm, float f, const std::string& formato) {
  return Generale::Lettura(Generale::FormattaNumero(double(mm) * f, formato), mm);
}

bool ConSpecchio(int16_t forma) {
  return forma == FormaTrapezioRettangolo || forma == FormaSmussata || forma == FormaQuadrilatero;
}

Caricamento CaricaDati(std::array<DatiLuce, 8>& luci, int16_t forma, float f, const std::string& formato, float corsa,
                       float alesaggio, int16_t specchioH, int16_t specchioV) {
  Caricamento c;
  c.SpecchioOrizzontale = specchioH;
  c.SpecchioVerticale = specchioV;
  // A stored length as its box shows it, carrying it (a 0 shows 0.0).
  auto esatta = [&](float valore) { return Generale::LetturaNumero(valore * f, valore, formato, 0); };
  // What the template's box (TxtDati(casella), or the radius `raggio` of set `modello`)
  // is offered: the record's value, or its default where that is no value of this template.
  struct Candidata {
    int casella, modello, raggio;
    float valore, difetto;
    bool altrui; // a value of another template: 0, or one this template refuses, is none
    bool Predefinita() const { return altrui && valore == 0; }
    Generale::Lettura Lettura(float f, const std::string& formato, const std::function<Generale::Lettura(float)>& e) const {
      return Predefinita() ? Proposta(difetto, f, formato) : e(valore);
    }
  };
  // The boxes as the loaded record leaves them, for the template's own check.
  Maschera m;
  m.FormaScelta = forma;
  m.LimiteAltezza = corsa;
  m.LimiteLarghezza = alesaggio;
  const std::vector<Quota> quote = QuoteModello(forma);
  for (int k = 0; k < 8; ++k) {
    DatiLuce& l = luci[size_t(k)];
    if (l.AltezzaEffettiva == 0) l.AltezzaEffettiva = l.AltezzaSpazzata;
    if (k == LuceAspirazione && l.AltezzaEffettiva == -corsa) l.AltezzaEffettiva = l.AltezzaSpazzata;
    if (auto titolo = TitoloLuce(k, l.Lato)) {
      // A click on overlapping ports marks each: the caption names every port OK writes.
      const std::string inizio = LOADTXT2::Testo(LOADTXT2::Tab, 3) + ": ";
      if (c.Titolo) *titolo = *c.Titolo + " + " + (titolo->rfind(inizio, 0) == 0 ? titolo->substr(inizio.size()) : *titolo);
      c.Titolo = std::move(titolo);
      c.Scritture.push_back({0, 0, 0, esatta(l.Larghezza)});
      c.Scritture.push_back({1, 0, 0, esatta(l.AltezzaEffettiva)});
      c.AltezzaSpazzata = Generale::FormattaNumero(double(l.AltezzaSpazzata * f), formato);
      c.AltezzaSpazzataMm = l.AltezzaSpazzata;
      c.Luce = m.Luce = k;
      c.Traversino = m.Traversino = TraversinoDi(k, l);
      m.Dati[0] = esatta(l.Larghezza);
      m.Dati[1] = esatta(l.AltezzaEffettiva);
      m.AltezzaSpazzata = l.AltezzaSpazzata;
    }
    if (l.Lato.empty()) continue;
    // The port's own template shows its values as stored, a 0 too, and its mirrors.
    const bool propria = l.Forma == forma;
    if (propria && ConSpecchio(forma)) {
      c.SpecchioOrizzontale = l.SpecchioOrizzontale;
      c.SpecchioVerticale = l.SpecchioVerticale;
    }
    // No box sets a trapezoid's top-bottom mirror: what its preview shows and OK stores is
    // the port's own, never one ticked on another template.
    if (forma == FormaTrapezioRettangolo || forma == FormaTrapezioIsoscele)
      c.SpecchioVerticale = propria ? l.SpecchioVerticale : int16_t(0);
    m.SpecchioOrizzontale = c.SpecchioOrizzontale;
    m.SpecchioVerticale = c.SpecchioVerticale;
    // OK stores the radii end for end under the left-right mirror: each box shows the one
    // OK puts back into the corner it came from.
    const bool inverti = ConSpecchio(forma) && c.SpecchioOrizzontale != 0;
    std::vector<Candidata> candidate;
    if (ConRaggi(forma))
      for (int i = 0; i < 4; ++i)
        candidate.push_back(
            {CasellaRaggi, forma - 1, i, l.Raggi(AngoloRecord(inverti ? 3 - i : i)), RaggioProposto, !propria});
    for (const Quota& q : quote)
      candidate.push_back({q.casella, 0, 0, l.Quote(AngoloRecord(q.elemento)), q.difetto, !propria});
    auto metti = [&] {
      for (const Candidata& q : candidate) {
        const float v = q.Predefinita() ? q.difetto : q.valore;
        (q.casella == CasellaRaggi ? m.Raccordi[size_t(q.modello)][size_t(q.raggio)] : m.Dati[size_t(q.casella)]) =
            Generale::Lettura(Generale::TestoEsatto(v * f), v);
      }
    };
    // Another template's values this one refuses with the rest as offered give way to the
    // defaults, until the template takes what is left of them.
    metti();
    for (size_t giro = 0; giro <= candidate.size(); ++giro) {
      std::vector<ErroreControllo> rifiuti;
      ControlloVariabili(m, f, &rifiuti);
      bool cambiata = false;
      for (const ErroreControllo& e : rifiuti)
        for (Candidata& q : candidate)
          if (q.altrui && !q.Predefinita() &&
              (q.casella == CasellaRaggi ? e.Raggio == q.raggio : e.Casella == q.casella)) {
            q.valore = 0;
            cambiata = true;
          }
      if (!cambiata) break;
      metti();
    }
    for (const Candidata& q : candidate)
      c.Scritture.push_back({q.casella, q.modello, q.raggio, q.Lettura(f, formato, esatta)});
  }
  return c;
}

} // namespace ProgettoLuce
