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

void Titolo(Surface& s, const std::string& titolo) {
  s.FontSize = 14;
  s.FontBold = true;
  s.CurrentX = s.ScaleWidth() / 2 - s.TextWidth(titolo) / 2;
  s.CurrentY = 0.5;
  s.Print(titolo, true);
}

// Moves y down one line; a line that would pass the printable area goes to the top of a new page.
double RigaSuccessiva(Surface& s, double y, double passi) {
  const double h = s.TextHeight("A");
  y += passi * h;
  if (y + h > s.ScaleHeight() && y > 0) {
    s.NewPage();
    y = 0;
  }
  return y;
}

double Intestazione(Surface& s, double y, double passi, const std::string& testo) {
  s.FontBold = true;
  y = RigaSuccessiva(s, y, passi);
  s.CurrentX = s.ScaleWidth() / 2 - s.TextWidth(testo) / 2;
  s.CurrentY = y;
  s.Print(testo, true);
  s.FontBold = false;
  return y;
}

double Righe(Surface& s, double y, int prima, int ultima, const Contenuto& c) {
  for (int n = prima; n <= ultima; ++n) {
    if (n < 0 || n >= RigheReport::NumeroRighe || c.Valori[size_t(n)] == "-") continue;
    y = RigaSuccessiva(s, y, 1);
    s.CurrentX = 0.5;
    s.CurrentY = y;
    s.Print(c.Nomi[size_t(n)]);
    s.CurrentX = s.ScaleWidth() - 3.5;
    s.CurrentY = y;
    s.Print(c.Valori[size_t(n)], true);
  }
  return y;
}

const std::string& Pannello(const Contenuto& c, int p) {
  static const std::string vuoto;
  return p >= 0 && p < int(c.Pannelli.size()) ? c.Pannelli[size_t(p)] : vuoto;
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

void StampaReport(Surface& s, const std::string& titolo, int primaRiga1, int ultimaRiga1, int primaRiga2,
                  int ultimaRiga2, int pannello1, int pannello2, bool secondaSezione, const Contenuto& c) {
  Titolo(s, titolo);
  s.FontSize = 12;
  double y = Intestazione(s, 1.0, 1, Pannello(c, pannello1));
  y = Righe(s, y, primaRiga1, ultimaRiga1, c);
  if (!secondaSezione) return;
  y = Intestazione(s, y, 2, Pannello(c, pannello2));
  Righe(s, y, primaRiga2, ultimaRiga2, c);
}

void StampaReportScarico(Surface& s, const std::string& titolo, int primaRiga, int ultimaRiga, int pannello,
                         const Contenuto& c, float lunghezzaTotale) {
  Titolo(s, titolo);
  s.FontSize = 12;
  s.FontBold = false;
  s.SetScaleMode(Platform::vbPoints);
  // The sketch is drawn at 0.95 of its size where the paper has room, and smaller, in
  // proportion, where the printable width is narrower (A4 is): its tail pipe stays on paper.
  const float scala = static_cast<float>(std::min(0.95, s.ScaleWidth() / Disegno::LarghezzaSchemaScarico));
  Disegno::DisegnaSchemaScarico(s, scala, scala, lunghezzaTotale);
  s.SetScaleMode(Platform::vbCentimeters);
  // Heading and rows keep the 8 points the sketch leaves.
  const double y = Intestazione(s, 15, 1, Pannello(c, pannello));
  Righe(s, y, primaRiga, ultimaRiga, c);
}

void StampaScheda(Surface& s, int scheda, int misura, const Contenuto& c, float lunghezzaTotale) {
  s.SetScaleMode(Platform::vbCentimeters);
  s.FontName = "Times New Roman";
  const std::string titolo = TitoloStampa(scheda);
  switch (scheda) {
  case RigheReport::SchedaManovellismo:
    StampaReport(s, titolo, 0, 3, 4, 6, 0, 1, true, c);
    break;
  case RigheReport::SchedaLuci:
    StampaReport(s, titolo, 87, 99, 100, 110, 7, 7, misura == RigheReport::MisuraAreaMedia, c);
    break;
  case RigheReport::SchedaLamelle:
    StampaReport(s, titolo, 25, 36, 37, 37, 5, 6, true, c);
    break;
  case RigheReport::SchedaAlimentazione:
    StampaReport(s, titolo, 7, 18, 19, 19, 2, 3, true, c);
    break;
  case RigheReport::SchedaCombustione:
    StampaReport(s, titolo, 20, 24, 0, 0, 4, 0, false, c);
    break;
  case RigheReport::SchedaScarico:
    StampaReportScarico(s, titolo, 38, 79, 8, c, lunghezzaTotale);
    break;
  default:
    break;
  }
}

} // namespace ReportStampa
