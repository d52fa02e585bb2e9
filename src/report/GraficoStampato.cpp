#include "report/GraficoStampato.h"

#include <QFontDatabase>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>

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
void StampaDatiGenerali(Platform::Surface& s, const DatiManovellismo& m) {
  const PaginaStampa& p = PS();
  const double x0 = p.Sinistro[AreaDatiGenerali] + 0.1;
  double y = p.Superiore[AreaDatiGenerali];
  using namespace Generale;
  auto lunghezza = [](float v) {
    return FormattaNumero(v * FattoreUnita[UnitaLunghezza], FormatoUnita[UnitaLunghezza]);
  };
  const std::array<std::string, 4> righe{
      LOADTXT2::Testo(LOADTXT2::FrmMANOV, 3) + " " + EtichettaUnita[UnitaLunghezza] + ": " + lunghezza(m.Alesaggio),
      LOADTXT2::Testo(LOADTXT2::FrmMANOV, 4) + " " + EtichettaUnita[UnitaLunghezza] + ": " + lunghezza(m.Corsa),
      LOADTXT2::Testo(LOADTXT2::FrmMANOV, 5) + " " + EtichettaUnita[UnitaLunghezza] + ": " +
          lunghezza(m.LunghezzaBiella),
      LOADTXT2::Testo(LOADTXT2::FrmMANOV, 6) + " " + LOADTXT2::Testo(LOADTXT2::Unita, 1) + ": " +
          FormattaNumero(m.RegimeStudio, FormatoUnita[UnitaAdimensionale])};
  // The heading and the four lines fit the area (and the paper): a tenth of a centimetre
  // apart where there is room, closer where there is not, and in smaller type where even
  // line under line they would not; a line past the paper's end would start a sheet of its own.
  const Platform::FontSalvato salvato(s);
  const double fondo = std::min<double>(p.Inferiore[AreaDatiGenerali], s.ScaleHeight());
  const double spazio = fondo - y;
  const int linee = 1 + static_cast<int>(righe.size());
  while (s.FontSize > 4 && linee * s.TextHeight("A") > spazio) s.FontSize -= 0.5f;
  const double h = s.TextHeight("A");
  const double passo = h + std::clamp((spazio - linee * h) / (linee - 1), 0.0, 0.1);
  s.CurrentX = x0;
  s.CurrentY = y;
  s.Print(Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmMANOV, 29)), true);
  for (const std::string& r : righe) {
    y += passo;
    s.CurrentX = x0;
    s.CurrentY = y;
    s.Print(r, true);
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
  s.CurrentY = (p.Superiore[AreaCodiceProgetto] + p.Inferiore[AreaCodiceProgetto]) / 2.0 - s.TextHeight("Regime") / 2.0;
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

} // namespace Grafici
