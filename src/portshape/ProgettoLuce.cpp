#include "portshape/ProgettoLuce.h"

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

std::array<float, 4> RaggiRaccordata(const Maschera& m, float f) {
  std::array<float, 4> r{};
  for (size_t i = 0; i < 4; ++i) r[i] = Lunghezza(m.Raccordi[size_t(FormaRaccordata - 1)][i], f);
  return r;
}
} // namespace

std::optional<ErroreControllo> ControlloVariabili(const Maschera& m, float f) {
  const float H = Lunghezza(m.Dati[1], f);
  if (H < 1 || H > m.LimiteAltezza) return ErroreControllo{LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 23), false, 1};
  const int16_t forma = m.FormaScelta;
  if (forma >= 1 && forma <= 6) {
    const float B = Lunghezza(m.Dati[0], f);
    if (B < 1 || B > m.LimiteLarghezza) {
      const char* nome = forma == FormaQuadrilatero ? "Lb" : forma == FormaOvale ? "D" : "B";
      return ErroreControllo{nome, false, 0};
    }
  }
  if (forma >= 1 && forma <= 4) {
    // Both top widths, whatever the template, to the nearest whole millimetre.
    for (size_t casella : {size_t(2), size_t(3)}) {
      const double b = Platform::RoundHalfEven(Lunghezza(m.Dati[casella], f));
      if (b < 1 || b > m.LimiteLarghezza)
        return ErroreControllo{forma == FormaQuadrilatero ? "" : "b", true, static_cast<int>(casella)};
    }
  }
  // The insets leave an edge of the outline: insets that meet or pass each other would
  // store a port that crosses itself. The refusal names the edge the preview letters and
  // gives the focus to the inset typed last.
  auto lato = [&](size_t a, size_t b, float intero) { return intero - Lunghezza(m.Dati[a], f) - Lunghezza(m.Dati[b], f); };
  if (forma == FormaSmussata && !(lato(4, 5, Lunghezza(m.Dati[0], f)) > 0))
    return ErroreControllo{"b", true, 5};
  if (forma == FormaQuadrilatero) {
    if (!(lato(6, 7, Lunghezza(m.Dati[0], f)) > 0)) return ErroreControllo{"b", true, 7};
    if (!(lato(8, 9, H) > 0)) return ErroreControllo{"L2", false, 9};
  }
  // Two radii that round one side may meet but not pass each other: the arcs of a side
  // shorter than their sum would cross. Going round the corners from the top left, each
  // side is checked against the radius that ends it, which the refusal names and focuses.
  if (forma == FormaRaccordata) {
    const std::array<float, 4> r = RaggiRaccordata(m, f);
    const float B = Lunghezza(m.Dati[0], f);
    const float lati[4] = {H, B, H, B}; // left, bottom, right, top
    for (int k = 0; k < 4; ++k) {
      const int fine = k == 3 ? 3 : k + 1, inizio = k == 3 ? 0 : k;
      if (r[size_t(inizio)] + r[size_t(fine)] > lati[k] + TolleranzaLato)
        return ErroreControllo{"R" + std::to_string(fine + 1), false, -1, fine};
    }
  }
  return std::nullopt;
}

void SegnalaErrore(const ErroreControllo& e) {
  if (!e.LarghezzaSuperiore) {
    Generale::SegnalaValoreErrato(e.Nome);
    return;
  }
  Platform::Beep();
  Platform::MsgBox(Generale::MessaggioValoreErrato(e.Nome, {}, false), Platform::vbCritical | Platform::vbOKOnly);
}

std::optional<ErroreControllo> ControlloVariabiliSegnalato(const Maschera& m, float f) {
  const auto errore = ControlloVariabili(m, f);
  if (errore) SegnalaErrore(*errore);
  return errore;
}

std::string TestoIntervallo(int k, float limiteAltezza, float limiteLarghezza) {
  float minimo = 0, massimo = 15;
  if (k == 0 || k == 2 || k == 3) {
    minimo = 1;
    massimo = limiteLarghezza;
  } else if (k == 1) {
    minimo = 1;
    massimo = limiteAltezza;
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

Caricamento CaricaDati(std::array<DatiLuce, 8>& luci, int16_t forma, float f, const std::string& formato, float corsa) {
  Caricamento c;
  // valore in millimetres; the box shows it x f, or the fallback (in the unit) for a 0.
  auto scrivi = [&](int casella, int modello, int raggio, float valore, float riserva) {
    c.Scritture.push_back({casella, modello, raggio, Generale::LetturaNumero(valore * f, valore, formato, riserva)});
  };
  struct Quota {
    int casella, elemento;
    float difetto;
  };
  std::vector<Quota> quote;
  switch (forma) {
  case FormaTrapezioRettangolo:
    quote = {{2, 0, 20}};
    break;
  case FormaTrapezioIsoscele:
    quote = {{3, 0, 20}};
    break;
  case FormaSmussata:
    quote = {{4, 0, 3}, {5, 1, 4}};
    break;
  case FormaQuadrilatero:
    quote = {{6, 0, 3}, {7, 1, 4}, {8, 2, 3}, {9, 3, 4}};
    break;
  default:
    break;
  }
  for (int k = 0; k < 8; ++k) {
    DatiLuce& l = luci[size_t(k)];
    if (l.AltezzaEffettiva == 0) l.AltezzaEffettiva = l.AltezzaSpazzata;
    if (k == LuceAspirazione && l.AltezzaEffettiva == -corsa) l.AltezzaEffettiva = l.AltezzaSpazzata;
    if (auto titolo = TitoloLuce(k, l.Lato)) {
      c.Titolo = std::move(titolo);
      scrivi(0, 0, 0, l.Larghezza, 0);
      scrivi(1, 0, 0, l.AltezzaEffettiva, 0);
      c.AltezzaSpazzata = Generale::FormattaNumero(double(l.AltezzaSpazzata * f), formato);
    }
    if (l.Lato.empty()) continue;
    if (forma >= FormaTrapezioRettangolo && forma <= FormaRaccordata)
      for (int i = 0; i < 4; ++i) scrivi(CasellaRaggi, forma - 1, i, l.Raggi(AngoloRecord(i)), 2 * f);
    for (const Quota& q : quote) scrivi(q.casella, 0, 0, l.Quote(AngoloRecord(q.elemento)), q.difetto * f);
  }
  return c;
}

} // namespace ProgettoLuce
