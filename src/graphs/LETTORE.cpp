/*
 * A tool dialog that reads values off the graph in CURVE. The slider and the X box drive each
 * other. Each change of the box interpolates every visible test's curve at that X, writes the
 * values into coloured labels and places one marker per test in the plot's LineInfo. Clicking two
 * value labels starts a comparison, whose difference and ratio follow each later reading. The memo
 * box stores the current values and draws a vertical line. State lives in the shared Grafici
 * globals, and done clears the markers and that state.
 */
#include "graphs/LETTORE.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "core/CasellaNumerica.h"
#include "core/GeneraleFinestre.h"
#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "graphs/CURVE.h"
#include "graphs/GraficiCurve.h"
#include "graphs/GraficiStatistiche.h"
#include "platform/FormsKit.h"
#include "platform/OrdineTab.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"

using namespace Grafici;

namespace {
// Twips per pixel; every position here is given in twips.
constexpr double Tw = 15.0;
int Px(double t) { return static_cast<int>(std::lround(t / Tw)); }
const std::string& L(int n) { return LOADTXT2::Testo(LOADTXT2::Lettore, n); }
constexpr int32_t Grigio = 0x808080;
// Room for a window manager's title bar and frame around the reader.
constexpr int MargineCornice = 40;
} // namespace

LETTORE::LETTORE(CURVE& curve) : QDialog(&curve), curve_(curve) {
  setObjectName("LETTORE");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto etichetta = [this](const char* nome, int x, int y, int w, int h, int indice = -1) {
    QLabel* l =
        indice < 0 ? Platform::NewControl<QLabel>(this, nome) : Platform::NewArrayControl<QLabel>(this, nome, indice);
    Platform::PlaceTwips(l, {x, y, w, h});
    return l;
  };
  const QFont f = Platform::RuntimeFont("MS Sans Serif", 8.25, true);
  HScroll1 = Platform::NewControlAt<QScrollBar>(this, "HScroll1", {30, 60, 5955, 255}, Qt::Horizontal);
  // The reader moves along the curve by keyboard too: Tab reaches it, the arrows step it.
  HScroll1->setFocusPolicy(Qt::StrongFocus);
  // The X box: a plain number from 0 to the axis end, with the X quantity's decimals.
  const int m = ArrotondamentoX;
  // Example: ArrotondamentoX 100 gives 2 decimals; a value that is not 1, 10, 100 or 1000 gives
  // none.
  const int16_t decimali = m == 1 ? 0 : m == 10 ? 1 : m == 100 ? 2 : m == 1000 ? 3 : 0;
  auto* casella = new Generale::CasellaNumerica(
      this, "TxTInfoCurva",
      {0, 0, Opzioni.ColoriScale.XMax, decimali, false, "0.###", LOADTXT2::Testo(LOADTXT2::StatusBar, 26)});
  TxTInfoCurva = casella;
  Platform::PlaceTwips(TxTInfoCurva, {6000, 30, 1200, 285});
  TxTInfoCurva->setFont(f);
  // The graph's title on the second row reaches the right edge: the whole title reads.
  for (int i = 0; i < 2; ++i) {
    LblEtich[static_cast<size_t>(i)] = etichetta("LblEtich", 7320, i == 0 ? 60 : 360, i == 0 ? 2450 : 4260, 255, i);
    LblEtich[static_cast<size_t>(i)]->setFont(f);
  }
  ChkMemo = Platform::NewControlAt<QCheckBox>(this, "ChkMemo", {9810, 30, 1725, 285});
  for (int i = 1; i <= 12; ++i) {
    // Value labels 1..6 fill the first row right to left, with test 1 at x 6030. Labels 7..12 hold
    // the differences from the memorised reading, in the same columns one row lower.
    const int x = i <= 6 ? (6 - i) * 1200 : (12 - i) * 1200;
    QLabel* l = etichetta("LblInfoCurva", x + 30, i <= 6 ? 330 : 600, 1170, 255, i);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(f);
    // The filter turns a mouse release on a value label into LblInfoCurva_Click.
    l->installEventFilter(this);
    l->hide();
    LblInfoCurva[static_cast<size_t>(i)] = l;
  }
  LblDiff = etichetta("LblDiff", 30, 1170, 1800, 255);
  for (QLabel* l : {LblDiff}) l->setFont(f);
  LblDifference = etichetta("LblDifference", 2430, 1170, 1200, 255);
  LblRapp = etichetta("LblRapp", 30, 1500, 1800, 255);
  LblRatio = etichetta("LblRatio", 2430, 1500, 1200, 255);
  // Colour bars 0 and 1 sit beside the difference and 2 and 3 beside the ratio, one bar per chosen
  // test.
  const int yLinee[4] = {1230, 1380, 1560, 1740};
  for (int i = 0; i < 4; ++i) {
    auto* ln = Platform::NewArrayControl<QFrame>(this, "LineEtich", i);
    Platform::PlaceTwips(ln, {1860, yLinee[i], 390, 90});
    ln->setAutoFillBackground(true);
    LineEtich[static_cast<size_t>(i)] = ln;
  }
  LblNote = etichetta("LblNote", 3690, 1170, 2325, 645);
  LblNote->setAlignment(Qt::AlignCenter);
  LblNote->setWordWrap(true);
  LblNote->setFrameShape(QFrame::Box);
  Colora(LblNote, 0xC0FFFF, true);
  // Hints go to the graph window's status bar.
  auto* suggerimenti = new Generale::SuggerimentiStato(this, curve_.Pannello);
  suggerimenti->Aggiungi(this, LOADTXT2::StatusBar, 83);
  suggerimenti->Aggiungi(TxTInfoCurva, [] {
    const ColoriScale& c = Opzioni.ColoriScale;
    return Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [" +
                                Generale::FormattaNumero(c.XMin, FormatoX) + "; " +
                                Generale::FormattaNumero(c.XMax, FormatoX) + "] " + SimboloAsseX);
  });
  for (QLabel* l : LblEtich)
    suggerimenti->Aggiungi(l, [] {
      return Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [1; " +
                                  std::to_string(Elemento(ArchivioCurve, Generale::ProvaCorrente, 1).NumeroCicli) +
                                  "]");
    });

  // Moving the slider writes the box, and the box's textChanged then runs LeggiCurve.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this] { ScorriLettore(); });
  connect(TxTInfoCurva, &QLineEdit::textChanged, this, [this] { LeggiCurve(); });
  connect(ChkMemo, &QCheckBox::clicked, this, [this](bool on) {
    MemorizzaLettura(on);
    HScroll1->setFocus();
  });

  ImpostaTesto();
  // Opening.
  LettoreAttivo = 0;
  ImpostaScorrimento();
  LettoreAttivo = -1;
  AzzeraConfronto();
  // A reader opened from a click starts at the zoom window's left edge. Slider units are X times
  // Tag times FattoreX, clamped into the range.
  const float inizio = LettoreDaClick != 0 ? ZoomXMin : Opzioni.ColoriScale.XMin;
  const int valore = Platform::NInt(static_cast<double>(inizio) * Tag * FattoreX);
  HScroll1->setValue(std::clamp(valore, HScroll1->minimum(), HScroll1->maximum()));
  ScorriLettore(); // the box shows the start even when the slider did not move
  Platform::SetText(LblDiff, L(4) + " " + UnitaY + ":");
  for (int i = 1; i <= 6; ++i) LblInfoCurva[static_cast<size_t>(i)]->setVisible(i <= Generale::ProvaCorrente);
  // 1380 twips for a single test and 2460 for more; the fixed height is 450 twips less.
  altezzaTwips_ = Generale::ProvaCorrente < 2 ? 1380 : 2460;
  setFixedSize(Px(11610), Px(altezzaTwips_ - 450));
  Platform::OrdinaTab(this); // the X box takes the first focus
  // Over the foot of the plot, centred on it: the window's own buttons and strips below
  // the plot stay in view and reachable. Inside the screen however small.
  const QRect piano(curve.PicGrafico->mapToGlobal(QPoint(0, 0)), curve.PicGrafico->size());
  QPoint posto(piano.center().x() - width() / 2, piano.bottom() - height() - MargineCornice);
  if (QScreen* s = curve.screen()) {
    const QRect r = s->availableGeometry();
    // std::max keeps each clamp's bounds ordered when the dialog is larger than the screen.
    posto.setX(std::clamp(posto.x(), r.left(), std::max(r.left(), r.right() - width())));
    posto.setY(std::clamp(posto.y(), r.top(), std::max(r.top(), r.bottom() - height() - MargineCornice)));
  }
  move(posto);
}

void LETTORE::Colora(QWidget* w, int32_t c, bool sfondo) {
  QPalette p = w->palette();
  const QColor q(Platform::ColorRed(c), Platform::ColorGreen(c), Platform::ColorBlue(c));
  p.setColor(sfondo ? QPalette::Window : QPalette::WindowText, q);
  // A text colour leaves an earlier background fill in place; only a background call turns filling
  // on.
  w->setAutoFillBackground(sfondo || w->autoFillBackground());
  w->setPalette(p);
}

void LETTORE::ImpostaTesto() {
  Platform::SetText(this, L(1));
  Platform::SetText(LblNote, L(2));
  Platform::SetText(LblRapp, L(3) + " [%]:");
  Platform::SetText(ChkMemo, L(6));
}

void LETTORE::AzzeraConfronto() {
  ConfrontoAttivo = 0;
  ProveScelte.fill(0);
  NumeroScelte = 0;
  PrimaProvaScelta = 0;
  Colora(LblDiff, Grigio, false);
  Colora(LblRapp, Grigio, false);
  for (QFrame* l : LineEtich) Colora(l, Grigio, true);
  LblDifference->clear();
  // The comparison hint shows only when at least two tests are visible.
  LblNote->setVisible(ContaProveVisibili() > 1);
  for (int i = 7; i <= 12; ++i) LblInfoCurva[static_cast<size_t>(i)]->hide();
}

void LETTORE::ImpostaScorrimento() {
  Platform::SetText(LblEtich[0], Generale::AbbreviaTesto(TitoloAsseX, 25));
  Platform::SetText(LblEtich[1], TitoloGrafico);
  Tag = 1;
  HScroll1->setSingleStep(1);
  HScroll1->setPageStep(10);
  const IntervalloCursore c = CalcolaIntervalloCursore();
  QSignalBlocker b(HScroll1);
  // Signals are blocked while the range is set, and a maximum below the minimum collapses onto the
  // minimum.
  HScroll1->setRange(c.Minimo, std::max(c.Minimo, c.Massimo));
}

void LETTORE::ScorriLettore() {
  if (LettoreAttivo == 0) return;
  const double v = static_cast<double>(HScroll1->value()) / Tag;
  Platform::SetText(TxTInfoCurva, Platform::Trim(Generale::FormattaNumero(v, "0.###")));
}

void LETTORE::LeggiCurve() {
  if (FattoreX == 0.0f) return;
  // The box shows X times FattoreX, and dividing gives the stored X. The slider follows only when
  // in range, with its signals blocked, so it does not rewrite the text being typed.
  const float X = static_cast<float>(Platform::Val(Platform::ToLatin1(TxTInfoCurva->text())) / FattoreX);
  {
    QSignalBlocker b(HScroll1);
    const double s = static_cast<double>(X) * FattoreX * Tag;
    if (s >= HScroll1->minimum() && s <= HScroll1->maximum()) HScroll1->setValue(Platform::NInt(s));
  }
  const ColoriScale& c = Opzioni.ColoriScale;
  const int16_t slot = TrovaCanaleY(c.UltimoGrafico);
  std::array<float, 7> Y{};
  for (int16_t i = 1; i <= Generale::ProvaCorrente && i <= 6; ++i) {
    if (Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0) continue;
    int16_t indice = 0;
    Y[static_cast<size_t>(i)] = Generale::InterpolaCurva(ArchivioCurve, X, indice, i, 1, slot, c.AsseX);
  }
  // The mark's pixel uses the plot's stored scale, with Y flipped against Basso. A zero
  // UnitaPerPixelY puts it on the bottom line, and a non-finite position hides it.
  const double px = (X - c.XMin) / c.UnitaPerPixelX + c.MargineSinistro;
  for (int i = 1; i <= Generale::ProvaCorrente && i <= 6; ++i) {
    const bool nascosta = Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0;
    const float mostrato = FattoreY * Y[static_cast<size_t>(i)];
    const double py = c.UnitaPerPixelY != 0.0f ? c.Basso - (mostrato - InizioScala) / c.UnitaPerPixelY : c.Basso;
    auto& segno = curve_.PicGrafico->LineInfo[static_cast<size_t>(i)];
    segno.Colore = Elemento(ArchivioCurve, i, 1).Colore;
    segno.Spessore = 10;
    segno.a = segno.b = QPointF(px, py);
    segno.Visibile = !nascosta && std::isfinite(px) && std::isfinite(py);
    const int32_t colore = nascosta ? 0xC0C0C0 : Elemento(ArchivioCurve, i, 1).Colore;
    QLabel* v = LblInfoCurva[static_cast<size_t>(i)];
    QLabel* d = LblInfoCurva[static_cast<size_t>(i + 6)];
    Platform::SetText(v, Generale::FormattaNumero(mostrato, FormatoY));
    // With the memo off, ValoriMemorizzati is zero, so this row repeats the value.
    Platform::SetText(d, Generale::FormattaNumero(mostrato - ValoriMemorizzati[static_cast<size_t>(i)], FormatoY));
    Colora(v, colore, false);
    Colora(d, colore, false);
    // A test colour that would not read on the window's grey gets a background it reads on.
    const int32_t sfondo = Platform::SfondoLeggibile(colore, 0xEFEFEF);
    Colora(v, sfondo, true);
    Colora(d, sfondo, true);
  }
  curve_.PicGrafico->update();
  // An active comparison is recomputed on every reading.
  if (ConfrontoAttivo == -1) {
    CalcolaDifferenza();
    CalcolaRapporto();
  }
}

void LETTORE::LblInfoCurva_Click(int index) {
  if (index < 1 || index > 6) return;
  if (Opzioni.Flag.ProveNascoste[static_cast<size_t>(index)] != 0) return;
  ScegliProvaConfronto(static_cast<int16_t>(index));
}

void LETTORE::ScegliProvaConfronto(int16_t t) {
  // NumeroScelte counts clicks. The first marks test t and colours bars 0 and 2. A second click on
  // another test starts the comparison, while a repeat on the first is ignored. A third click
  // starts over with t as the first.
  if (ContaProveVisibili() <= 1) return;
  ++NumeroScelte;
  auto azzera = [this, t] {
    LblDifference->clear();
    LblRatio->clear();
    ConfrontoAttivo = 0;
    Colora(LblDiff, Grigio, false);
    Colora(LblRapp, Grigio, false);
    Colora(LineEtich[0], Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(t)], true);
    Colora(LineEtich[2], Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(t)], true);
    Colora(LineEtich[1], Grigio, true);
    Colora(LineEtich[3], Grigio, true);
  };
  if (NumeroScelte == 1) {
    ProveScelte[static_cast<size_t>(t)] = -1;
    PrimaProvaScelta = t;
    azzera();
  } else if (NumeroScelte == 2) {
    if (t == PrimaProvaScelta) {
      NumeroScelte = 1;
      return;
    }
    ConfrontoAttivo = -1;
    ProveScelte[static_cast<size_t>(t)] = -1;
    Colora(LblDiff, 0, false);
    Colora(LblRapp, 0, false);
    CalcolaDifferenza();
    CalcolaRapporto();
  } else {
    ProveScelte.fill(0);
    NumeroScelte = 1;
    PrimaProvaScelta = t;
    ProveScelte[static_cast<size_t>(t)] = -1;
    azzera();
  }
}

namespace {
// The chosen pair, the first clicked first; false without two marked tests.
bool Coppia(int& primo, int& secondo) {
  // The scan by number finds the lower test first, and the swap restores the click order.
  primo = secondo = 0;
  for (int i = 1; i <= 6; ++i)
    if (ProveScelte[static_cast<size_t>(i)] != 0) {
      if (primo == 0) primo = i;
      else if (secondo == 0) secondo = i;
    }
  if (secondo == 0) return false;
  if (primo != PrimaProvaScelta) std::swap(primo, secondo);
  return true;
}
} // namespace

bool LETTORE::ValoriCoppia(size_t barra, double& u, double& w) {
  int a, b;
  if (!Coppia(a, b)) return false;
  Colora(LineEtich[barra], Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(a)], true);
  Colora(LineEtich[barra + 1], Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(b)], true);
  // The values are read back from the labels' text, so they carry FormatoY's rounding.
  u = Platform::Val(Platform::ToLatin1(LblInfoCurva[static_cast<size_t>(a)]->text()));
  w = Platform::Val(Platform::ToLatin1(LblInfoCurva[static_cast<size_t>(b)]->text()));
  return true;
}

void LETTORE::CalcolaDifferenza() {
  double u, w;
  if (!ValoriCoppia(0, u, w)) return;
  // A zero on either side clears the result; for the ratio this also avoids dividing by u = 0.
  if (u != 0 && w != 0)
    Platform::SetText(LblDifference, Generale::FormattaNumero(DifferenzaLettura(u, w, ArrotondamentoY), FormatoY));
  else LblDifference->clear();
}

void LETTORE::CalcolaRapporto() {
  double u, w;
  if (!ValoriCoppia(2, u, w)) return;
  if (u == 0 || w == 0) LblRatio->clear();
  else Platform::SetText(LblRatio, Generale::FormattaNumero(RapportoLettura(u, w), "###.##"));
}

void LETTORE::MemorizzaLettura(bool on) {
  LetturaMemorizzata = on ? -1 : 0;
  // Difference labels are shown only for loaded tests, capped at six.
  for (int i = 7; i <= 6 + std::min<int>(Generale::ProvaCorrente, 6); ++i) {
    LblInfoCurva[static_cast<size_t>(i)]->setVisible(on);
    LblInfoCurva[static_cast<size_t>(i)]->clear();
  }
  auto& segno = curve_.PicGrafico->LineInfo[0];
  if (on) {
    const ColoriScale& c = Opzioni.ColoriScale;
    // The box holds the displayed X, so it is divided by FattoreX before the pixel mapping. The
    // line spans from MargineAlto to Basso.
    XMemorizzata = static_cast<float>(Platform::Val(Platform::ToLatin1(TxTInfoCurva->text())));
    for (int i = 1; i <= 6; ++i)
      ValoriMemorizzati[static_cast<size_t>(i)] =
          static_cast<float>(Platform::Val(Platform::ToLatin1(LblInfoCurva[static_cast<size_t>(i)]->text())));
    const double x = (XMemorizzata / FattoreX - c.XMin) / c.UnitaPerPixelX + c.MargineSinistro;
    segno.a = QPointF(x, c.MargineAlto);
    segno.b = QPointF(x, c.Basso);
    segno.Colore = 0x80FF;
    segno.Spessore = 2;
    segno.Visibile = std::isfinite(x);
  } else {
    segno.Visibile = false;
    // With the stored values cleared, the difference row equals the readings.
    ValoriMemorizzati.fill(0);
  }
  curve_.PicGrafico->update();
}

void LETTORE::done(int r) {
  // Closing by any route hides every marker and ends the memo and the comparison, so a new reader
  // opens with nothing chosen.
  for (auto& s : curve_.PicGrafico->LineInfo) s.Visibile = false;
  curve_.PicGrafico->update();
  LetturaMemorizzata = 0;
  ConfrontoAttivo = 0;
  NumeroScelte = 0;
  QDialog::done(r);
}

bool LETTORE::eventFilter(QObject* o, QEvent* e) {
  // Only labels whose name starts with LblInfoCurva and that carry an Index property count; the
  // event still passes on to QDialog.
  if (e->type() == QEvent::MouseButtonRelease)
    if (auto* l = qobject_cast<QLabel*>(o);
        l && l->property("Index").isValid() && l->objectName().startsWith("LblInfoCurva"))
      LblInfoCurva_Click(l->property("Index").toInt());
  return QDialog::eventFilter(o, e);
}
