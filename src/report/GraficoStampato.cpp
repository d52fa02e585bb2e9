#include "report/GraficoStampato.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/Colori.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "project/Titoli.h"
#include "report/PaginaStampaLayout.h"

namespace Grafici {

namespace {

PaginaStampa& PS() { return Opzioni.Stampa; }

double Dots(double cm, double dpi) { return Platform::NInt(cm / 2.54 * dpi); }

// A page font whose family is installed; a missing "... CE" family falls back to the
// family without " CE", so Slovenian pages keep the chosen face where the CE variant
// does not exist on this system.
std::string FamigliaInstallata(std::string nome) {
  const std::string ce = " CE";
  if (nome.size() > ce.size() && nome.compare(nome.size() - ce.size(), ce.size(), ce) == 0 &&
      !QFontDatabase::hasFamily(Platform::FromLatin1(nome)))
    nome.resize(nome.size() - ce.size());
  return nome;
}

bool Slovena() { return Platform::UCase(LOADTXT2::Testo(LOADTXT2::Lingua, 1)) == "SLOVENO"; }

// The page's company logo or header text in area 0, printed whatever the area's flag.
void StampaTestataPagina(FinestraStampaGrafico& f, Platform::Surface& s) {
  const PaginaStampa& p = PS();
  if (p.LogoPresente != -1) {
    StampaTestoIntestazione(s);
    return;
  }
  // The field is the path's Latin-1 text, whole (a path it cannot hold is never set).
  const std::string percorso = Platform::RTrim(p.FileLogo);
  // Only a regular file is read: a pipe in the picture's place would never end.
  QImageReader lettore(Platform::FromLatin1(percorso));
  const QImage logo =
      percorso.empty() || !QFileInfo(Platform::FromLatin1(percorso)).isFile() ? QImage() : lettore.read();
  if (logo.isNull()) {
    Platform::MsgBox(percorso + LOADTXT2::Testo(LOADTXT2::MsgBox, 13), Platform::vbExclamation);
    StampaTestoIntestazione(s);
    return;
  }
  f.ConservaLogoDitta(logo);
  StampaLogoDitta(s, logo);
}

// Area 5: a heading, then bore, stroke and connecting-rod length in the user's length
// unit, and the engine speed as stored.
std::array<std::string, 5> RigheDatiGenerali(const DatiManovellismo& m) {
  using namespace Generale;
  auto lunghezza = [](float v) {
    return FormattaNumero(v * FattoreUnita[UnitaLunghezza], FormatoUnita[UnitaLunghezza]);
  };
  return {Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmMANOV, 29)),
          LOADTXT2::Testo(LOADTXT2::FrmMANOV, 3) + " " + EtichettaUnita[UnitaLunghezza] + ": " + lunghezza(m.Alesaggio),
          LOADTXT2::Testo(LOADTXT2::FrmMANOV, 4) + " " + EtichettaUnita[UnitaLunghezza] + ": " + lunghezza(m.Corsa),
          LOADTXT2::Testo(LOADTXT2::FrmMANOV, 5) + " " + EtichettaUnita[UnitaLunghezza] + ": " +
              lunghezza(m.LunghezzaBiella),
          LOADTXT2::Testo(LOADTXT2::FrmMANOV, 6) + " " + LOADTXT2::Testo(LOADTXT2::Unita, 1) + ": " +
              FormattaNumero(m.RegimeStudio, FormatoUnita[UnitaAdimensionale])};
}

// The least type the general data take, points.
constexpr float CorpoMinimoDati = 5;

// The type in which the general data's lines fit area 5 (and the paper), line under line
// and each within the area's width: the surface's own or smaller, down to CorpoMinimoDati;
// false where not even that does.
bool AdattaDatiGenerali(Platform::Surface& s, const std::array<std::string, 5>& righe, double larghezzaCarta,
                        double altezzaCarta) {
  const PaginaStampa& p = PS();
  const double spazio = std::min<double>(p.Inferiore[AreaDatiGenerali], altezzaCarta) - p.Superiore[AreaDatiGenerali];
  const double larghezza =
      std::min<double>(p.Destro[AreaDatiGenerali], larghezzaCarta) - p.Sinistro[AreaDatiGenerali] - 0.2;
  auto entra = [&] {
    if (static_cast<double>(righe.size()) * s.TextHeight("A") > spazio) return false;
    for (const std::string& r : righe)
      if (s.TextWidth(r) > larghezza) return false;
    return true;
  };
  while (s.FontSize > CorpoMinimoDati && !entra()) s.FontSize = std::max(CorpoMinimoDati, s.FontSize - 0.5f);
  return entra();
}

void StampaDatiGenerali(Platform::Surface& s, const DatiManovellismo& m) {
  const PaginaStampa& p = PS();
  const double x0 = p.Sinistro[AreaDatiGenerali] + 0.1;
  double y = p.Superiore[AreaDatiGenerali];
  const std::array<std::string, 5> righe = RigheDatiGenerali(m);
  // The heading and the four lines fit the area (and the paper): a tenth of a centimetre
  // apart where there is room, closer where there is not, and in smaller type where even
  // line under line, or across, they would not; a line past the paper's end would start a
  // sheet of its own.
  const Platform::FontSalvato salvato(s);
  const double fondo = std::min<double>(p.Inferiore[AreaDatiGenerali], s.ScaleHeight());
  const double spazio = fondo - y;
  AdattaDatiGenerali(s, righe, s.ScaleWidth(), s.ScaleHeight());
  const int linee = static_cast<int>(righe.size());
  const double h = s.TextHeight("A");
  const double passo = h + std::clamp((spazio - linee * h) / (linee - 1), 0.0, 0.1);
  for (size_t i = 0; i < righe.size(); ++i) {
    if (i > 0) y += passo;
    s.CurrentX = x0;
    s.CurrentY = y;
    s.Print(righe[i], true);
  }
}

} // namespace

std::string FontPagina(bool intestazione) {
  const std::string nome = Platform::RTrim(PS().FontNome);
  if (!Slovena()) return nome;
  return FamigliaInstallata(intestazione ? std::string("Times New Roman CE") : nome + " CE");
}

void StampaLogoDitta(Platform::Surface& s, const QImage& logo) {
  s.Print("", true);
  const PaginaStampa& p = PS();
  const QRectF r(Dots(p.Sinistro[AreaLogo], s.DpiX()), Dots(p.Superiore[AreaLogo], s.DpiY()), Dots(6, s.DpiX()),
                 Dots(2, s.DpiY()));
  s.StretchImage(logo, r);
}

void StampaTestoIntestazione(Platform::Surface& s) {
  const PaginaStampa& p = PS();
  s.FontSize = 24;
  s.CurrentX = p.Sinistro[AreaLogo];
  s.CurrentY = p.Superiore[AreaLogo];
  s.Print(Platform::RTrim(p.TestoIntestazione), true);
}

void StampaTestoACapo(Platform::Surface& s, const std::string& testo, double x, int n, double fondo) {
  std::vector<std::string> righe = TestoACapo(testo, n);
  // A line past the paper's end would start a sheet of its own: the text stops before.
  const double h = s.TextHeight("A"), limite = std::min(fondo, s.ScaleHeight());
  size_t entrano = 0;
  for (double y = s.CurrentY; entrano < righe.size() && y + h <= limite; y += h) ++entrano;
  if (entrano < righe.size()) {
    righe.resize(entrano);
    if (!righe.empty()) righe.back() = Platform::ShownChars(righe.back()).Left(std::max(0, n - 3)) + "...";
  }
  for (const std::string& riga : righe) {
    s.CurrentX = x;
    s.Print(riga, true);
  }
}

int32_t InchiostroProva(int16_t prova) {
  const int32_t colore = Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(std::clamp<int>(prova, 1, 6))];
  return Platform::TintaLeggibile(colore, 0xFFFFFF);
}

void StampaNomeProva(Platform::Surface& s, int16_t prova) {
  const PaginaStampa& p = PS();
  const double x = p.Sinistro[AreaCodiceProgetto] + 0.1;
  const double destra = std::min<double>(p.Destro[AreaCodiceProgetto], s.ScaleWidth()) - 0.1;
  s.ForeColor = InchiostroProva(prova);
  s.CurrentX = x;
  s.Print(s.TextInWidth(Generale::NomeFileMostrato(prova), destra - x), true);
  s.ForeColor = p.FontColore;
}

void StampaLegendaProve(Platform::Surface& s, const std::vector<int16_t>& prove) {
  const PaginaStampa& p = PS();
  // The names one under the other from the middle of area 2; where the last would pass the
  // paper's end (a name alone on a sheet of its own), they start higher, at most at the area's top.
  const double h = s.TextHeight("Regime");
  const double meta = (p.Superiore[AreaCodiceProgetto] + p.Inferiore[AreaCodiceProgetto]) / 2.0 - h / 2.0;
  s.CurrentY = std::max<double>(std::min(meta, s.ScaleHeight() - static_cast<double>(prove.size()) * h),
                                p.Superiore[AreaCodiceProgetto]);
  for (int16_t h : prove)
    if (h >= 1 && h <= Generale::MassimoProve) StampaNomeProva(s, h);
}

void StampaPaginaGrafico(FinestraStampaGrafico& f, Platform::Surface& s, int16_t prova, bool conDati) {
  PaginaStampa& p = PS();
  prova = static_cast<int16_t>(std::clamp<int>(prova, 1, Generale::MassimoProve));
  const DatiProva& d = Generale::Prove[static_cast<size_t>(prova)];
  f.Attesa(true);
  s.SetDrawWidth(1);
  s.SetDrawStyle(Platform::vbSolid);
  s.FontName = FontPagina(true);
  s.ForeColor = p.FontColore;
  s.FontBold = p.FontGrassetto != 0;
  s.FontItalic = p.FontCorsivo != 0;
  s.FontSize = p.FontDimensione > 0 ? p.FontDimensione : 10;
  s.FontUnderline = p.FontSottolineato != 0;
  s.FontStrikethru = p.FontBarrato != 0;

  StampaTestataPagina(f, s);
  StampaMarchio(s, f.Marchio());

  // The graph, unless typed limits left the plot frame without width or height: the
  // renderer would scale by it, so such a page prints without the graph.
  CalcolaRiquadroStampa(p);
  const bool riquadro = std::isfinite(p.LarghezzaStampa) && std::isfinite(p.AltezzaStampa) && p.LarghezzaStampa > 0 &&
                        p.AltezzaStampa > 0;
  if (riquadro) f.DisegnaSuPagina(s);
  // The renderer leaves its own texts' font, 10 points bold: everything below uses it.
  s.FontSize = 10;
  s.FontBold = true;

  if (f.NoteVisibili()) {
    s.CurrentY = p.MargineAltoStampa;
    StampaTestoACapo(s, f.Note(), p.MargineSinistroStampa + 0.1, 30);
  }
  s.FontName = FontPagina(false);
  if (!conDati) return;

  s.CurrentY = (p.Superiore[AreaCodiceProgetto] + p.Inferiore[AreaCodiceProgetto]) / 2.0 - s.TextHeight("Regime") / 2.0;
  StampaNomeProva(s, prova);

  if (p.Visibile[AreaDatiGenerali] == -1) StampaDatiGenerali(s, d.Manovellismo);

  std::array<bool, NumeroAreeStampa> senzaRiquadro{};
  if (p.Visibile[AreaNoteLibere] == -1) {
    s.CurrentX = p.Sinistro[AreaNoteLibere] + 0.1;
    s.CurrentY = p.Superiore[AreaNoteLibere] + 0.1;
    StampaTestoACapo(s, d.Note, p.Sinistro[AreaNoteLibere] + 0.2, 30, p.Inferiore[AreaNoteLibere]);
    s.ForeColor = p.FontColore;
    if (d.Note.empty()) senzaRiquadro[AreaNoteLibere] = true;
  }

  s.ForeColor = p.FontColore;
  s.SetDrawWidth(2);
  for (int a = AreaIntestazione; a <= AreaNoteLibere; ++a)
    if (p.Visibile[static_cast<size_t>(a)] == -1 && !senzaRiquadro[static_cast<size_t>(a)])
      StampaRiquadro(s, p.Sinistro[static_cast<size_t>(a)], p.Superiore[static_cast<size_t>(a)],
                     p.Destro[static_cast<size_t>(a)], p.Inferiore[static_cast<size_t>(a)], ColoreRiquadroArea);
}

namespace {
bool Sovrapposti(const QRectF& a, const QRectF& b) {
  // Touching edges are apart.
  return a.left() < b.right() - 1e-6 && b.left() < a.right() - 1e-6 && a.top() < b.bottom() - 1e-6 &&
         b.top() < a.bottom() - 1e-6;
}
QRectF RettangoloArea(const PaginaStampa& p, int a) {
  const size_t i = static_cast<size_t>(a);
  return QRectF(QPointF(p.Sinistro[i], p.Superiore[i]), QPointF(p.Destro[i], p.Inferiore[i]));
}
} // namespace

std::vector<DifettoPagina> DifettiPagina(const PaginaStampa& pagina, AreaStampabile carta, Platform::Surface& s,
                                         int prove) {
  std::vector<DifettoPagina> d;
  auto difetto = [&d](int a, DifettoPagina::Tipo t) {
    for (const DifettoPagina& x : d)
      if (x.area == a) return;
    d.push_back({a, t});
  };
  const Platform::FontSalvato salvato(s);
  PaginaStampa p = pagina;
  constexpr double tolleranza = 1e-4;
  for (int a : AreeFuoriCarta(p, carta)) difetto(a, DifettoPagina::FuoriCarta);
  const QRectF grafico = RettangoloArea(p, AreaGrafico);
  if (grafico.left() < -tolleranza || grafico.top() < -tolleranza || grafico.right() > carta.Larghezza + tolleranza ||
      grafico.bottom() > carta.Altezza + tolleranza)
    difetto(AreaGrafico, DifettoPagina::FuoriCarta);
  // The maker's logo at the paper's top right corner.
  const QRectF marchio(carta.Larghezza - 6.4, 0, 6.4, 2);
  if (carta.Larghezza < 6.4 - tolleranza) difetto(-1, DifettoPagina::TroppoPiccola);
  // The graph: its frame, and its title above it (14 points), clear of the logo.
  CalcolaRiquadroStampa(p);
  if (!(p.LarghezzaStampa >= LarghezzaMinimaGrafico) || !(p.AltezzaStampa >= AltezzaMinimaGrafico))
    difetto(AreaGrafico, DifettoPagina::TroppoPiccola);
  s.FontName = FontPagina(false);
  s.FontBold = true;
  if (Sovrapposti(grafico, marchio)) difetto(AreaGrafico, DifettoPagina::SulMarchio);
  // The file name's box holds its line (its ink: seven tenths of the font's height); the
  // summary page's legend stands on the paper from the box's top at the latest.
  s.FontSize = 10;
  const double riga = s.TextHeight("Regime");
  const QRectF nome = RettangoloArea(p, AreaCodiceProgetto);
  if (nome.height() < 0.7 * riga || nome.width() < 1 ||
      (prove > 1 && nome.top() + prove * riga > carta.Altezza + tolleranza))
    difetto(AreaCodiceProgetto, DifettoPagina::TroppoPiccola);
  if (Sovrapposti(nome, marchio)) difetto(AreaCodiceProgetto, DifettoPagina::SulMarchio);
  // The general data's five lines in the least type, at the longest values of the tests.
  if (p.Visibile[AreaDatiGenerali] == -1) {
    const int n = std::clamp(prove, 1, static_cast<int>(Generale::MassimoProve));
    for (int t = 1; t <= n; ++t) {
      s.FontSize = 10;
      const auto righe = RigheDatiGenerali(Generale::Prove[static_cast<size_t>(t)].Manovellismo);
      const PaginaStampa prima = PS();
      Opzioni.Stampa = p;
      const bool entra = AdattaDatiGenerali(s, righe, carta.Larghezza, carta.Altezza);
      Opzioni.Stampa = prima;
      if (!entra) difetto(AreaDatiGenerali, DifettoPagina::TroppoPiccola);
    }
  }
  s.FontSize = 10;
  if (p.Visibile[AreaNoteLibere] == -1 && RettangoloArea(p, AreaNoteLibere).height() < 0.1 + 0.7 * riga)
    difetto(AreaNoteLibere, DifettoPagina::TroppoPiccola);
  for (int a = AreaIntestazione; a <= AreaNoteLibere; ++a)
    if (p.Visibile[static_cast<size_t>(a)] == -1 && Sovrapposti(RettangoloArea(p, a), marchio))
      difetto(a, DifettoPagina::SulMarchio);
  // Area 0 holds the company logo (6 x 2 cm) or the header text (24 points) from its corner.
  const QPointF angolo(p.Sinistro[AreaLogo], p.Superiore[AreaLogo]);
  QSizeF testata(6, 2);
  if (p.LogoPresente != -1) {
    s.FontName = FontPagina(true);
    s.FontSize = 24;
    const std::string testo = Platform::RTrim(p.TestoIntestazione);
    testata = testo.empty() ? QSizeF() : QSizeF(s.TextWidth(testo), s.TextHeight(testo));
  }
  if (!testata.isEmpty() && Sovrapposti(QRectF(angolo, testata), marchio)) difetto(AreaLogo, DifettoPagina::SulMarchio);
  return d;
}

std::string DomandaPaginaIlleggibile(const PaginaStampa& p, const std::vector<DifettoPagina>& difetti,
                                     AreaStampabile carta) {
  namespace L = LOADTXT2;
  // The areas off the paper with their edges, as the page layout names them; then what else
  // would not read, each by its area and why; last the paper's printable size.
  std::string altri;
  bool fuori = false;
  const std::vector<int> conBordi = AreeFuoriCarta(p, carta);
  for (const DifettoPagina& x : difetti) {
    // An area with an edge past the paper is named with its edges, the graph's too.
    if (x.tipo == DifettoPagina::FuoriCarta && std::find(conBordi.begin(), conBordi.end(), x.area) != conBordi.end()) {
      fuori = true;
      continue;
    }
    altri += "\n";
    if (x.area < 0) {
      altri += L::Testo(L::MsgBox, 131);
      continue;
    }
    const int motivo = x.tipo == DifettoPagina::FuoriCarta ? 128 : x.tipo == DifettoPagina::TroppoPiccola ? 129 : 130;
    altri += NomeArea(x.area) + ": " + L::Testo(L::MsgBox, motivo);
  }
  const std::string fine =
      "\n" + L::Testo(L::MsgBox, 90) + ": " + TestoLimite(carta.Larghezza) + " x " + TestoLimite(carta.Altezza) + " cm.";
  if (!fuori) return L::Testo(L::MsgBox, 14) + "\n" + altri + fine;
  std::string testo = DomandaAreeFuoriCarta(p, carta);
  const size_t qui = testo.rfind("\n" + L::Testo(L::MsgBox, 90) + ": ");
  return qui == std::string::npos ? testo + altri : testo.insert(qui, altri);
}

PaginaStampa PaginaPredefinitaPer(const PaginaStampa& p, AreaStampabile carta) {
  PaginaStampa q = p;
  PaginaPredefinita(q, carta);
  // The areas it does not place print nothing there: none lies anywhere.
  for (const int a : {AreaRiservata3, AreaRiservata4}) {
    const size_t i = static_cast<size_t>(a);
    q.Sinistro[i] = q.Destro[i] = q.Superiore[i] = q.Inferiore[i] = 0;
  }
  return q;
}

QSizeF CartaMinimaPagina(Platform::Surface& s, int prove) {
  // Whether the default layout reads on printable paper w x h, in hundredths of a centimetre.
  auto legge = [&](int w, int h) {
    const AreaStampabile c{w / 100.0, h / 100.0};
    return DifettiPagina(PaginaPredefinitaPer(PS(), c), c, s, prove).empty();
  };
  // The least measure that reads, between one that does not and one that does (the areas
  // grow with the paper); the measure returned is always one found to read.
  auto minimo = [](int no, int si, const std::function<bool(int)>& regge) {
    while (si - no > 1) {
      const int m = no + (si - no) / 2;
      (regge(m) ? si : no) = m;
    }
    return si;
  };
  // The width first, on upright paper tall enough that the default layout keeps its own
  // heights; then the least height at that width.
  auto alta = [](int w) { return std::max(3000, w + 100); };
  constexpr int massima = 100000;
  int larga = 100;
  while (larga < massima && !legge(larga, alta(larga))) larga *= 2;
  if (larga >= massima) return QSizeF(massima / 100.0, alta(massima) / 100.0);
  const int w = minimo(larga / 2, larga, [&](int m) { return legge(m, alta(m)); });
  const int h = minimo(0, alta(w), [&](int m) { return legge(w, m); });
  return QSizeF(w / 100.0, h / 100.0);
}

} // namespace Grafici
