#include "portshape/ProgettoLuce.h"

#include <algorithm>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/VbVal.h"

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

// One side of the outline as the developed view draws it: how far it runs along its own
// direction (across for the top and bottom, down for the sides) between the two corners it
// joins, and those corners' radii R1..R4 at 0..3. The corner arcs take their radius off
// each end: two that pass each other make the outline loop back over itself.
struct Lato {
  float estensione;
  int inizio, fine;
};
// Going round from the top left: left (R1, R2), bottom (R2, R3), right (R3, R4), top (R1, R4),
// for the template m stores with an effective height H.
std::array<Lato, 4> Lati(const Maschera& m, float f, float H) {
  const float B = Box(m, 0, f);
  float sotto = B, destra = H, sopra = B;
  switch (m.FormaScelta) {
  case FormaTrapezioRettangolo:
    sopra = Box(m, 2, f);
    break;
  case FormaTrapezioIsoscele:
    sopra = Box(m, 3, f);
    break;
  case FormaSmussata:
    // The vertical mirror puts the short edge at the bottom.
    (m.SpecchioVerticale != 0 ? sotto : sopra) = B - Box(m, 4, f) - Box(m, 5, f);
    break;
  case FormaQuadrilatero:
    sopra = B - Box(m, 6, f) - Box(m, 7, f);
    destra = H - Box(m, 8, f) - Box(m, 9, f);
    break;
  default:
    break;
  }
  return {{{H, 0, 1}, {sotto, 1, 2}, {destra, 2, 3}, {sopra, 0, 3}}};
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

Generale::Ambito AmbitoAltezza(float corsa, float f, float spazzata) {
  // A stroke the crank page takes may be shorter than a millimetre, and so may the swept
  // height of a port opening near its dead centre: the range still holds them.
  float minimo = std::min(1.0f, corsa);
  if (spazzata > 0) minimo = std::min(minimo, spazzata);
  return {Da(minimo), Da(corsa), Scala(f)};
}

bool DentroAmbito(const Generale::Ambito& a, double v) {
  const bool sopraMinimo = a.minimo.incluso ? v >= a.minimo.limite : v > a.minimo.limite;
  const bool sottoMassimo = a.massimo.incluso ? v <= a.massimo.limite : v < a.massimo.limite;
  return sopraMinimo && sottoMassimo;
}

std::optional<ErroreControllo> ControlloVariabili(const Maschera& m, float f) {
  const Generale::ScalaCasella scala = Scala(f);
  auto ambito = [&](Generale::Estremo a, Generale::Estremo b) { return Generale::Ambito{a, b, scala}; };
  const float H = Box(m, 1, f);
  if (const Generale::Ambito altezza = AmbitoAltezza(m.LimiteAltezza, f, m.AltezzaSpazzata); !DentroAmbito(altezza, H))
    return ErroreControllo{LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 23), false, 1, -1, altezza};
  const int16_t forma = m.FormaScelta;
  // Every template's width, the plain rectangle's (a port's own, with no picture shown) too.
  if (forma >= FormaRettangolo && forma <= FormaOvale) {
    const float B = Box(m, 0, f);
    if (B < 1 || B > m.LimiteLarghezza) {
      const char* nome = forma == FormaQuadrilatero ? "Lb" : forma == FormaOvale ? "D" : "B";
      return ErroreControllo{nome, false, 0, -1, ambito(Da(1), Da(m.LimiteLarghezza))};
    }
  }
  // The top width of the two trapezoids, to the nearest whole millimetre.
  if (forma == FormaTrapezioRettangolo || forma == FormaTrapezioIsoscele) {
    const size_t casella = forma == FormaTrapezioRettangolo ? 2 : 3;
    const double b = Platform::RoundHalfEven(Box(m, casella, f));
    if (b < 1 || b > m.LimiteLarghezza)
      return ErroreControllo{"b", true, int(casella), -1, ambito(Da(1), Da(m.LimiteLarghezza))};
  }
  // Insets that meet or pass each other leave no edge between them: the outline would
  // cross itself. The second inset is refused with the room the first leaves it, or the
  // first when it alone takes the whole edge.
  auto inserti = [&](size_t a, size_t b, float intero) -> std::optional<ErroreControllo> {
    const float da = Box(m, a, f);
    if (intero - da - Box(m, b, f) > 0) return std::nullopt;
    const bool primo = !(da < intero);
    const size_t k = primo ? a : b;
    const float resto = primo ? intero : intero - da;
    return ErroreControllo{NomeCasella(int(k)), true, int(k), -1,
                           ambito(Da(0), resto > MassimoRaccordo ? Da(MassimoRaccordo) : Oltre(resto))};
  };
  if (forma == FormaSmussata)
    if (auto e = inserti(4, 5, Box(m, 0, f))) return e;
  if (forma == FormaQuadrilatero) {
    if (auto e = inserti(6, 7, Box(m, 0, f))) return e;
    if (auto e = inserti(8, 9, H)) return e;
  }
  // Two radii that round one side may meet but not pass each other. Going round the
  // corners from the top left, each side is checked against the radius that ends it, which
  // the refusal names with the room the other leaves it; when the other alone passes the
  // side, that one is named.
  if (ConRaggi(forma)) {
    const std::array<float, 4> r = Raggi(m, f);
    for (const Lato& l : Lati(m, f, H)) {
      const float a = r[size_t(l.inizio)], b = r[size_t(l.fine)];
      if (a + b <= l.estensione + TolleranzaLato) continue;
      const bool primo = a > l.estensione + TolleranzaLato;
      const int k = primo ? l.inizio : l.fine;
      const float spazio = std::clamp(l.estensione - (primo ? b : a), 0.0f, MassimoRaccordo);
      return ErroreControllo{"R" + std::to_string(k + 1), false, -1, k, ambito(Da(0), Da(spazio))};
    }
  }
  return std::nullopt;
}

void SegnalaErrore(const ErroreControllo& e) {
  Platform::Beep();
  Platform::MsgBox(Generale::MessaggioValoreErrato(e.Nome, Generale::CondizioneIntervallo(e.Ambito), !e.NomeComeScritto),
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
    const bool inverti = l.SpecchioOrizzontale != 0 && l.Forma != FormaTrapezioIsoscele && l.Forma != FormaRaccordata;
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
  float minimo = 0, massimo = 15;
  if (k == 0 || k == 2 || k == 3) {
    minimo = 1;
    massimo = limiteLarghezza;
  } else if (k == 1) {
    const Generale::Ambito a = AmbitoAltezza(limiteAltezza, 1, spazzata);
    minimo = float(a.minimo.limite);
    massimo = float(a.massimo.limite);
  } else if (k < 4 || k > CasellaRaggi) {
    return {};
  }
  return Generale::TestoIntervallo(LOADTXT2::Testo(LOADTXT2::StatusBar, 26), Generale::UnitaLunghezza, minimo, massimo);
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

void QuoteMostrate(Maschera& m, float f) {
  for (const Quota& q : QuoteModello(m.FormaScelta)) {
    Generale::Lettura& box = m.Dati[size_t(q.casella)];
    if (box.Interno(f) == 0) box = Generale::Lettura(Generale::TestoEsatto(q.difetto * f), q.difetto);
  }
}

Caricamento CaricaDati(std::array<DatiLuce, 8>& luci, int16_t forma, float f, const std::string& formato, float corsa) {
  Caricamento c;
  // valore in millimetres; the box shows it x f, or the fallback (in the unit) for a 0.
  auto scrivi = [&](int casella, int modello, int raggio, float valore, float riserva) {
    c.Scritture.push_back({casella, modello, raggio, Generale::LetturaNumero(valore * f, valore, formato, riserva)});
  };
  const std::vector<Quota> quote = QuoteModello(forma);
  for (int k = 0; k < 8; ++k) {
    DatiLuce& l = luci[size_t(k)];
    if (l.AltezzaEffettiva == 0) l.AltezzaEffettiva = l.AltezzaSpazzata;
    if (k == LuceAspirazione && l.AltezzaEffettiva == -corsa) l.AltezzaEffettiva = l.AltezzaSpazzata;
    if (auto titolo = TitoloLuce(k, l.Lato)) {
      c.Titolo = std::move(titolo);
      scrivi(0, 0, 0, l.Larghezza, 0);
      scrivi(1, 0, 0, l.AltezzaEffettiva, 0);
      c.AltezzaSpazzata = Generale::FormattaNumero(double(l.AltezzaSpazzata * f), formato);
      c.AltezzaSpazzataMm = l.AltezzaSpazzata;
    }
    if (l.Lato.empty()) continue;
    if (forma >= FormaTrapezioRettangolo && forma <= FormaRaccordata)
      for (int i = 0; i < 4; ++i) scrivi(CasellaRaggi, forma - 1, i, l.Raggi(AngoloRecord(i)), 2 * f);
    for (const Quota& q : quote) scrivi(q.casella, 0, 0, l.Quote(AngoloRecord(q.elemento)), q.difetto * f);
  }
  return c;
}

} // namespace ProgettoLuce
