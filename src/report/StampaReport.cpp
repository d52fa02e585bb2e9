#include "report/StampaReport.h"

#include <algorithm>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "ports/Disegno.h"

namespace ReportStampa {

namespace {

namespace L = LOADTXT2;
using Platform::Surface;

// One printed text, placed: its top-left corner in cm and its font.
struct Voce {
  double x = 0, y = 0;
  std::string testo;
  float corpo = 12;
  bool grassetto = false;
};

// A tab's page at one scale: the texts in printing order (the title first, the exhaust
// sketch drawn after it) and how far they reach.
struct Pagina {
  std::vector<Voce> voci;
  double schema = 0;     // the exhaust sketch's size against its own, 0 without it
  double fondo = 0;      // the bottom of the lowest text, cm
  bool larga = false;    // a text passes the printable width, or a name runs into its value
  double serve = 0;      // the least printable width that holds every text, cm
};

// The plan of a tab: its sections (rows and heading panel) and whether it has the sketch.
struct Sezione {
  int prima = 0, ultima = -1, pannello = 0;
};
struct Piano {
  std::vector<Sezione> sezioni;
  bool scarico = false;
};

// Gap kept between a row's name and its value, cm.
constexpr double SpazioNomeValore = 0.2;
// The value column's distance from the right edge of the printable area, cm.
constexpr double ColonnaValori = 3.5;
// The sketch at its own size and the rows under it, which start at 15 cm: set smaller,
// the sketch keeps its shape (its radii and its caption's type too) and the rows follow it
// up at the same scale.
constexpr double ScalaSchema = Disegno::ScalaPropriaSchemaScarico;
constexpr double CimaRigheScarico = 15;
constexpr double LarghezzaSchemaCm = Disegno::LarghezzaSchemaScarico * ScalaSchema / 72 * 2.54;
// Smaller than this, the page would not read: it prints at this scale, whatever is lost.
constexpr double ScalaMinima = 0.3;

double Altezza(Surface& s, float corpo, bool grassetto) {
  s.FontSize = corpo;
  s.FontBold = grassetto;
  return s.TextHeight("A");
}
double Larghezza(Surface& s, const Voce& v) {
  s.FontSize = v.corpo;
  s.FontBold = v.grassetto;
  return s.TextWidth(v.testo);
}

const std::string& Pannello(const Contenuto& c, int p) {
  static const std::string vuoto;
  return p >= 0 && p < int(c.Pannelli.size()) ? c.Pannelli[size_t(p)] : vuoto;
}

bool Stampata(const Contenuto& c, int n) {
  return n >= 0 && n < RigheReport::NumeroRighe && c.Valori[size_t(n)] != "-";
}
bool Vuota(const Contenuto& c, int n) { return c.Nomi[size_t(n)].empty() && c.Valori[size_t(n)].empty(); }

// The tab's page W wide at scale k: every font size times k, the exhaust sketch k times its
// own size (smaller where the paper is narrower), its rows moving up with it.
Pagina Impagina(Surface& s, const std::string& titolo, const Piano& piano, const Contenuto& c, double k, double W) {
  Pagina pg;
  const float kf = static_cast<float>(k);
  const float corpoTitolo = 14 * kf, corpo = (piano.scarico ? 8 : 12) * kf;
  auto aggiungi = [&](double x, double y, const std::string& t, float dimensione, bool grassetto) {
    pg.voci.push_back(Voce{x, y, t, dimensione, grassetto});
    const Voce& v = pg.voci.back();
    const double w = Larghezza(s, v);
    pg.fondo = std::max(pg.fondo, y + Altezza(s, dimensione, grassetto));
    if (x < 0 || x + w > W + 1e-9) pg.larga = true;
    return w;
  };
  // A centred text needs its own width.
  auto centrata = [&](double y, const std::string& t, float dimensione) {
    const double w = Larghezza(s, Voce{0, 0, t, dimensione, true});
    pg.serve = std::max(pg.serve, w);
    aggiungi(W / 2 - w / 2, y, t, dimensione, true);
  };
  centrata(0.5, titolo, corpoTitolo);
  double y = 1.0;
  if (piano.scarico) {
    // The sketch's top, the chamber's crown, is as far below the page's top as its size
    // makes it, and a title in type of k times its own stays above it: the paper's width
    // that keeps the sketch small keeps the title small too.
    pg.schema = std::min(k, W / LarghezzaSchemaCm);
    y = CimaRigheScarico * pg.schema;
  }
  for (size_t i = 0; i < piano.sezioni.size(); ++i) {
    const Sezione& sez = piano.sezioni[i];
    // Rows that print nothing at the end of the tab take no line: they would only push
    // the page down.
    int ultima = sez.ultima;
    while (ultima >= sez.prima && (!Stampata(c, ultima) || Vuota(c, ultima))) --ultima;
    y += (i == 0 ? 1 : 2) * Altezza(s, corpo, true);
    centrata(y, Pannello(c, sez.pannello), corpo);
    for (int n = sez.prima; n <= ultima; ++n) {
      if (!Stampata(c, n)) continue;
      y += Altezza(s, corpo, false);
      const double nome = aggiungi(0.5, y, c.Nomi[size_t(n)], corpo, false);
      aggiungi(W - ColonnaValori, y, c.Valori[size_t(n)], corpo, false);
      // The value column stands its width from the right edge, the name clear of it.
      const bool conValore = !c.Valori[size_t(n)].empty();
      pg.serve = std::max({pg.serve, 0.5 + nome, ColonnaValori,
                           conValore ? 0.5 + nome + SpazioNomeValore + ColonnaValori : 0.0});
      if (conValore && 0.5 + nome + SpazioNomeValore > W - ColonnaValori) pg.larga = true;
    }
  }
  return pg;
}

} // namespace

std::string TitoloStampa(int scheda) {
  std::string testo;
  switch (scheda) {
  case RigheReport::SchedaManovellismo:
    testo = L::Testo(L::FrmMANOV, 1);
    break;
  case RigheReport::SchedaLuci:
    testo = L::Testo(L::Common, 12);
    break;
  case RigheReport::SchedaLamelle:
    testo = L::Testo(L::FrmLamelle, 2);
    break;
  case RigheReport::SchedaAlimentazione:
    testo = L::Testo(L::FrmAlimentazione, 1);
    break;
  case RigheReport::SchedaCombustione:
    testo = L::Testo(L::FrmCombustione, 1);
    break;
  case RigheReport::SchedaScarico:
    testo = L::Testo(L::FrmSCARICO, 1);
    break;
  default:
    break;
  }
  return Platform::UCase(App::ProductName + " " + std::to_string(App::Major) + "." + std::to_string(App::Minor) +
                         " - " + L::Testo(L::Common, 4) + " " + testo);
}

namespace {
// The sections of tab `scheda` (none for a tab that prints nothing).
Piano PianoScheda(int scheda, int misura) {
  Piano piano;
  switch (scheda) {
  case RigheReport::SchedaManovellismo:
    piano.sezioni = {{0, 3, 0}, {4, 6, 1}};
    break;
  case RigheReport::SchedaLuci:
    piano.sezioni = {{87, 99, 7}};
    if (misura == RigheReport::MisuraAreaMedia) piano.sezioni.push_back({100, 110, 7});
    break;
  case RigheReport::SchedaLamelle:
    piano.sezioni = {{25, 36, 5}, {37, 37, 6}};
    break;
  case RigheReport::SchedaAlimentazione:
    piano.sezioni = {{7, 18, 2}, {19, 19, 3}};
    break;
  case RigheReport::SchedaCombustione:
    piano.sezioni = {{20, 24, 4}};
    break;
  case RigheReport::SchedaScarico:
    piano.sezioni = {{38, 79, 8}};
    piano.scarico = true;
    break;
  default:
    break;
  }
  return piano;
}
} // namespace

QSizeF CartaMinima(Surface& s, int scheda, int misura, const Contenuto& c, double larghezza) {
  const Piano piano = PianoScheda(scheda, misura);
  if (piano.sezioni.empty()) return {};
  s.SetScaleMode(Platform::vbCentimeters);
  s.FontName = "Times New Roman";
  // The page at its smallest: the least width that holds its texts; laid out on a page of
  // the width asked (no narrower), the bottom of its last.
  const double serve = Impagina(s, TitoloStampa(scheda), piano, c, ScalaMinima, larghezza).serve;
  const Pagina pg = Impagina(s, TitoloStampa(scheda), piano, c, ScalaMinima, std::max(serve, larghezza));
  s.FontBold = false;
  return QSizeF(serve, pg.fondo);
}

double StampaScheda(Surface& s, int scheda, int misura, const Contenuto& c, float lunghezzaTotale) {
  const Piano piano = PianoScheda(scheda, misura);
  if (piano.sezioni.empty()) return 1;
  s.SetScaleMode(Platform::vbCentimeters);
  s.FontName = "Times New Roman";
  const std::string titolo = TitoloStampa(scheda);
  // The largest scale at which the page fits the paper, its own sizes where they do; a paper
  // that cannot hold it at the smallest is refused before printing (CartaMinima).
  double k = 1;
  Pagina pg = Impagina(s, titolo, piano, c, k, s.ScaleWidth());
  while ((pg.fondo > s.ScaleHeight() + 1e-9 || pg.larga) && k > ScalaMinima) {
    k = std::max(ScalaMinima, k * 0.98);
    pg = Impagina(s, titolo, piano, c, k, s.ScaleWidth());
  }
  for (size_t i = 0; i < pg.voci.size(); ++i) {
    const Voce& v = pg.voci[i];
    s.FontSize = v.corpo;
    s.FontBold = v.grassetto;
    s.CurrentX = v.x;
    s.CurrentY = v.y;
    s.Print(v.testo, true);
    if (i == 0 && piano.scarico) {
      // In points; its radii and its caption scale with it.
      s.FontBold = false;
      s.SetScaleMode(Platform::vbPoints);
      const auto scala = static_cast<float>(ScalaSchema * pg.schema);
      Disegno::DisegnaSchemaScarico(s, scala, scala, lunghezzaTotale);
      s.SetScaleMode(Platform::vbCentimeters);
    }
  }
  s.FontBold = false;
  return k;
}

} // namespace ReportStampa
