#include "report/FRMREPORT.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <string>

#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleReport.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "platform/FormsKit.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "report/CartaMinima.h"
#include "report/Stampante.h"

namespace {

namespace L = LOADTXT2;
using Platform::Twips;

// A caption too wide for its button, broken at the space nearest its middle.
std::string SuDueRighe(std::string testo, const QPushButton& b) {
  const QFontMetrics fm(b.font());
  if (fm.horizontalAdvance(Platform::FromLatin1(testo)) <= b.width() - 2 * fm.averageCharWidth()) return testo;
  const auto meta = static_cast<std::ptrdiff_t>(testo.size() / 2);
  size_t taglio = std::string::npos;
  for (size_t i = testo.find(' '); i != std::string::npos; i = testo.find(' ', i + 1))
    if (taglio == std::string::npos ||
        std::abs(static_cast<std::ptrdiff_t>(i) - meta) < std::abs(static_cast<std::ptrdiff_t>(taglio) - meta))
      taglio = i;
  if (taglio != std::string::npos) testo[taglio] = '\n';
  return testo;
}
using namespace RigheReport;

// Rows are placed in the tab's page, whose top lies this far below the tab control's.
constexpr int AltezzaLinguette = 420;
constexpr int PassoRighe = 330;

QString Colore(int32_t c) {
  return QStringLiteral("#%1%2%3")
      .arg(Platform::ColorRed(c), 2, 16, QLatin1Char('0'))
      .arg(Platform::ColorGreen(c), 2, 16, QLatin1Char('0'))
      .arg(Platform::ColorBlue(c), 2, 16, QLatin1Char('0'));
}

// The window every modal window of the program is centred over.
QWidget* FinestraPrincipale() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("FRMMENU") && w->isVisible()) return w;
  return QApplication::activeWindow();
}

struct Pannello {
  int scheda;
  int top;
  int altezza;
};
constexpr std::array<Pannello, 10> Pannelli{{{0, 960, 1905},
                                             {0, 3150, 1605},
                                             {3, 960, 4515},
                                             {3, 5790, 885},
                                             {4, 960, 2265},
                                             {2, 960, 4575},
                                             {2, 5790, 945},
                                             {1, 960, 5025},
                                             {5, 960, 7485},
                                             {5, 960, 7485}}};

} // namespace

FRMREPORT::FRMREPORT(QWidget* parent) : QDialog(parent) {
  using Platform::NewArrayControl;
  using Platform::NewControlAt;
  setObjectName(QStringLiteral("FRMREPORT"));
  setFixedSize(Platform::Pixels(10860), Platform::Pixels(10770));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25));

  auto* striscia = NewControlAt<QFrame>(this, "SSLegendaToolBar", Twips{0, 0, 10860, 525});
  striscia->setFrameShape(QFrame::Panel);
  striscia->setFrameShadow(QFrame::Raised);
  const int sinistre[] = {1020, 2430, 3840, 5250, 6660, 8070};
  for (int i = 1; i <= 6; ++i) {
    auto* b = NewArrayControl<QPushButton>(this, "ChkSceltaTest", i);
    Platform::PlaceTwips(b, Twips{sinistre[i - 1], 90, 1400, 315});
    b->setCheckable(true);
    b->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
    // Only the user's clicks choose a test; states set by the program choose nothing.
    connect(b, &QPushButton::clicked, this, [this, i] { ChkSceltaTest_Click(int16_t(i)); });
    ChkSceltaTest[size_t(i)] = b;
  }

  SSTab = NewControlAt<QTabWidget>(this, "SSTab", Twips{150, 630, 10575, 8715});
  std::array<QWidget*, NumeroSchede> pagine{};
  for (int s = 0; s < NumeroSchede; ++s) {
    pagine[size_t(s)] = new QWidget;
    SSTab->addTab(pagine[size_t(s)], QString());
  }
  SSTab->tabBar()->installEventFilter(this);
  for (QWidget* p : pagine) p->installEventFilter(this);
  connect(SSTab, &QTabWidget::currentChanged, this, [this] { AbilitaGraficoTabella(); });

  for (size_t p = 0; p < PanelDati.size(); ++p) {
    const Pannello& d = Pannelli[p];
    PanelDati[p] = NewArrayControl<QGroupBox>(pagine[size_t(d.scheda)], "PanelDati", int(p));
    Platform::PlaceTwips(PanelDati[p], Twips{180, d.top - AltezzaLinguette, p >= 8 ? 10035 : 10065, d.altezza});
  }
  CreaRighe(0, {0, 1, 2, 3});
  CreaRighe(1, {4, 5, 6});
  CreaRighe(2, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  CreaRighe(3, {19});
  CreaRighe(4, {20, 21, 22, 23, 24});
  CreaRighe(5, {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36});
  CreaRighe(6, {37});
  CreaRighe(7, {89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 87, 88});
  std::vector<int> pagina1, pagina2;
  for (int r = 38; r <= 58; ++r) pagina1.push_back(r);
  for (int r = 59; r <= 79; ++r) pagina2.push_back(r);
  for (size_t i = 0; i < pagina1.size(); ++i) CreaRighe(8, {pagina1[i]}, int(i));
  for (size_t i = 0; i < pagina2.size(); ++i) CreaRighe(9, {pagina2[i]}, int(i));
  // Mean column of the ports tab and the hidden plain names of rows 89 to 99.
  for (int r = 100; r <= 110; ++r) {
    LblDati[size_t(r)] = Platform::NewArrayControl<QLabel>(PanelDati[7], "LblDati", r);
    LblDati[size_t(r)]->hide();
    auto* v = NewArrayControl<QLabel>(PanelDati[7], "LblValori", r);
    Platform::PlaceTwips(v, Twips{7500, 420 + PassoRighe * (r - 100), 1215, 315});
    v->setAlignment(Qt::AlignCenter);
    v->setFrameShape(QFrame::Box);
    v->setStyleSheet(QStringLiteral("color:#0000c0;background:white"));
    v->hide();
    LblValori[size_t(r)] = v;
  }
  LblRapportoAree = NewControlAt<QLabel>(PanelDati[7], "LblRapportoAree", Twips{8460, 90, 1575, 315});
  LblRapportoAree->setAlignment(Qt::AlignCenter);
  LblRapportoAree->hide();

  const int opzioni[] = {180, 1830, 3510, 5190, 6870, 8550};
  for (int m = 0; m < NumeroMisure; ++m) {
    auto* o = NewArrayControl<QPushButton>(pagine[SchedaLuci], "OptSceltaArea", m);
    Platform::PlaceTwips(o, Twips{opzioni[m], 6210 - AltezzaLinguette, 1665, 585});
    o->setCheckable(true);
    o->setAutoExclusive(true);
    o->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
    o->setStyleSheet(QStringLiteral("QPushButton{background:#0000c0;color:white;border:2px outset #4040e0}"
                                    "QPushButton:checked{border:2px inset #000060;background:#000090}"
                                    "QPushButton:focus{border:2px dotted white}"));
    connect(o, &QPushButton::clicked, this, [this, m] { OptSceltaArea_Click(int16_t(m)); });
    OptSceltaArea[size_t(m)] = o;
  }

  CmdPrev = NewControlAt<QPushButton>(pagine[SchedaScarico], "CmdPrev", Twips{210, 630 - AltezzaLinguette, 1275, 315});
  CmdNext = NewControlAt<QPushButton>(pagine[SchedaScarico], "CmdNext", Twips{8940, 630 - AltezzaLinguette, 1275, 315});
  CmdPrev->setText(QStringLiteral("<<<<<"));
  CmdNext->setText(QStringLiteral(">>>>>"));
  connect(CmdPrev, &QPushButton::clicked, this, [this] { CmdPrev_Click(); });
  connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
  // The exhaust tab's arrows stand above its panels.
  CmdPrev->raise();
  CmdNext->raise();

  CmdGrafico = NewControlAt<QPushButton>(this, "CmdGrafico", Twips{450, 9480, 1755, 585});
  CmdTabulato = NewControlAt<QPushButton>(this, "CmdTabulato", Twips{3150, 9480, 1755, 585});
  CmdStampa = NewControlAt<QPushButton>(this, "CmdStampa", Twips{5880, 9480, 1755, 585});
  CmdChiudi = NewControlAt<QPushButton>(this, "CmdChiudi", Twips{8640, 9480, 1755, 585});
  connect(CmdGrafico, &QPushButton::clicked, this, [this] { CmdGrafico_Click(); });
  connect(CmdTabulato, &QPushButton::clicked, this, [this] { CmdTabulato_Click(); });
  connect(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
  connect(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  Platform::PlaceTwips(StatusBar, Twips{0, 10770 - 375, 10860, 375});
  // Hints, date and time; the kit's clock keeps the last two current.
  PannelloStato = Platform::PannelliStato(StatusBar)[0];

  suggerimenti_ = new Generale::SuggerimentiStato(this, PannelloStato);
  suggerimenti_->Aggiungi(CmdChiudi, L::StatusBar, 9);
  suggerimenti_->Aggiungi(CmdTabulato, L::StatusBar, 77);
  suggerimenti_->Aggiungi(CmdStampa, L::StatusBar, 88);
  suggerimenti_->Aggiungi(CmdGrafico, L::StatusBar, 91);
  for (QPushButton* o : OptSceltaArea) suggerimenti_->Aggiungi(o, L::StatusBar, 136);

  ImpostaTesto();
}

void FRMREPORT::CreaRighe(int pannello, std::initializer_list<int> righe, int inizio) {
  int i = inizio;
  for (int r : righe) {
    const int top = 420 + PassoRighe * i;
    auto* n = Platform::NewArrayControl<QLabel>(PanelDati[size_t(pannello)], "LblDati", r);
    auto* v = Platform::NewArrayControl<QLabel>(PanelDati[size_t(pannello)], "LblValori", r);
    const bool larga = r == 26;
    Platform::PlaceTwips(n, Twips{r == 37 ? 120 : 150, top, larga ? 8145 : 8535, 315});
    Platform::PlaceTwips(v, Twips{larga ? 8340 : r == 37 ? 8730 : 8760, top, larga ? 1635 : 1215, 315});
    const bool rossa = r >= 97 && r <= 99;
    n->setStyleSheet(QStringLiteral("background:%1;color:%2;padding-left:3px")
                         .arg(i % 2 == 0 ? QStringLiteral("#e0e0e0") : QStringLiteral("white"),
                              rossa ? QStringLiteral("red") : QStringLiteral("black")));
    v->setAlignment(Qt::AlignCenter);
    v->setFrameShape(QFrame::Box);
    v->setStyleSheet(QStringLiteral("color:#0000c0;background:white"));
    LblDati[size_t(r)] = n;
    LblValori[size_t(r)] = v;
    ++i;
  }
}

RigheReport::Testi FRMREPORT::Nomi() const {
  RigheReport::Testi t;
  for (size_t r = 0; r < t.size(); ++r)
    if (LblDati[r]) t[r] = Platform::ToLatin1(LblDati[r]->text());
  return t;
}

void FRMREPORT::ImpostaTesto() {
  Platform::SetText(this, Platform::UCase(L::Testo(L::FrmMANOV, 33)));
  for (int i = 1; i <= 6; ++i)
    Platform::SetText(ChkSceltaTest[size_t(i)], L::Testo(L::Tab, 3) + " " + std::to_string(i));
  for (int s = 0; s < NumeroSchede; ++s) SSTab->setTabText(s, Platform::FromLatin1(TitoloScheda(s)));
  const std::string dati = Platform::UCase(L::Testo(L::Common, 22));
  const std::string derivati = Platform::UCase(L::Testo(L::Common, 23));
  for (int p : {0, 2, 4, 5, 8}) Platform::SetText(PanelDati[size_t(p)], dati);
  for (int p : {1, 3, 6}) Platform::SetText(PanelDati[size_t(p)], derivati);
  Platform::SetText(CmdGrafico, L::Testo(L::LabelsMenu, 11));
  // The table button's caption is long: it goes on two lines, as the button's own text
  // so that it takes an access key like every button.
  Platform::SetText(CmdTabulato, SuDueRighe(L::Testo(L::LabelsMenu, 13), *CmdTabulato));
  Platform::SetText(CmdStampa, L::Testo(L::Common, 4));
  Platform::SetText(CmdChiudi, L::Testo(L::Common, 3));
  for (int m = 0; m < NumeroMisure; ++m) Platform::SetText(OptSceltaArea[size_t(m)], L::Testo(L::FrmConfLuci, 56 + m));
  Platform::SetText(LblRapportoAree, IntestazioneRapporto());
  const RigheReport::Testi nomi = NomiRighe();
  for (size_t r = 0; r < nomi.size(); ++r)
    if (LblDati[r]) Platform::SetText(LblDati[r], nomi[r]);
}

void FRMREPORT::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!attivato_) {
    attivato_ = true;
    Form_Activate();
  }
}

void FRMREPORT::Form_Activate() {
  ChkSceltaTest[1]->setChecked(true);
  const int pagina = Generale::PaginaReport;
  SSTab->setCurrentIndex(pagina);
  // The ports tab always shows a measure, the maximum areas first, so that neither the
  // screen nor its printout is ever without the port rows.
  OptSceltaArea[0]->setChecked(true);
  OptSceltaArea_Click(0);
  AbilitaGraficoTabella();
  CmdPrev_Click();
  ChkSceltaTest_Click(1);
}

void FRMREPORT::AbilitaGraficoTabella() {
  const bool si = SSTab->currentIndex() == SchedaManovellismo || SSTab->currentIndex() == SchedaLuci;
  CmdGrafico->setEnabled(si);
  CmdTabulato->setEnabled(si);
}

bool FRMREPORT::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) SSTab_MouseDown();
  return QDialog::eventFilter(o, e);
}

void FRMREPORT::SSTab_MouseDown() { AbilitaGraficoTabella(); }

void FRMREPORT::ChkSceltaTest_Click(int16_t index) {
  if (index < 1 || index > 6) return;
  ProvaMostrata = index;
  for (int i = 1; i <= 6; ++i)
    if (i != index) ChkSceltaTest[size_t(i)]->setChecked(false);
  const DatiProva& p = Generale::Prove[size_t(index)];
  // The current tab stays while the test shown has its group; a tab the test lacks is
  // never left current (its rows would be empty and the tab bar's keys dead): the first
  // tab the test has takes its place.
  int corrente = SSTab->currentIndex();
  {
    const QSignalBlocker blocco(SSTab);
    for (int s = 0; s < NumeroSchede; ++s) SSTab->setTabEnabled(s, SchedaAbilitata(p, s));
    if (!SchedaAbilitata(p, corrente))
      for (int s = NumeroSchede - 1; s >= 0; --s)
        if (SchedaAbilitata(p, s)) corrente = s;
    SSTab->setCurrentIndex(corrente);
  }
  AbilitaGraficoTabella();
  RigheReport::Testi valori;
  for (size_t r = 0; r < valori.size(); ++r)
    if (LblValori[r]) valori[r] = Platform::ToLatin1(LblValori[r]->text());
  RiempiValori(p, valori);
  for (int r = 0; r <= 88; ++r)
    if (LblValori[size_t(r)] && !(r >= 71 && r <= 79)) Platform::SetText(LblValori[size_t(r)], valori[size_t(r)]);
  // The measure on show belongs to the test shown.
  if (OptSceltaArea[size_t(MisuraScelta)]->isChecked()) OptSceltaArea_Click(MisuraScelta);
}

void FRMREPORT::OptSceltaArea_Click(int16_t index) {
  if (index >= 0 && index < NumeroMisure && OptSceltaArea[size_t(index)]->isChecked()) MisuraScelta = index;
  for (int r = 100; r <= 110; ++r) LblValori[size_t(r)]->hide();
  LblRapportoAree->hide();
  RigheReport::Testi nomi = Nomi(), valori;
  const int16_t t = ProvaMostrata >= 1 && ProvaMostrata <= 6 ? ProvaMostrata : int16_t(1);
  const DatiProva& p = Generale::Prove[size_t(t)];
  const VistaMisura vista =
      MostraMisura(MisuraScelta, p, BlowdownProva(t), VolumeProva(t), p.Manovellismo.RegimeStudio, nomi, valori);
  Platform::SetText(PanelDati[7], vista.Titolo);
  for (int r = 89; r <= 99; ++r) {
    Platform::SetText(LblDati[size_t(r)], nomi[size_t(r)]);
    Platform::SetText(LblValori[size_t(r)], valori[size_t(r)]);
  }
  if (vista.SecondaColonna) {
    for (int r = 100; r <= 110; ++r) {
      Platform::SetText(LblValori[size_t(r)], valori[size_t(r)]);
      LblValori[size_t(r)]->show();
    }
    LblRapportoAree->show();
  }
}

void FRMREPORT::ChiudiPoi(const std::function<void()>& apri) {
  // The report leaves first; the next window opens over the one the report came from.
  hide();
  if (apri) apri();
  done(QDialog::Accepted);
}

void FRMREPORT::CmdGrafico_Click() {
  const int s = SSTab->currentIndex();
  ChiudiPoi(s == SchedaManovellismo || s == SchedaLuci ? Grafici::MostraGraficiDaReport : nullptr);
}

void FRMREPORT::CmdTabulato_Click() {
  const int s = SSTab->currentIndex();
  ChiudiPoi(s == SchedaManovellismo ? Grafici::MostraTabellaManovellismoDaReport
            : s == SchedaLuci       ? Grafici::MostraTabellaAreeLuciDaReport
                                    : nullptr);
}

ReportStampa::Contenuto FRMREPORT::ContenutoMostrato() const {
  ReportStampa::Contenuto c;
  c.Nomi = Nomi();
  for (size_t r = 0; r < c.Valori.size(); ++r)
    if (LblValori[r]) c.Valori[r] = Platform::ToLatin1(LblValori[r]->text());
  for (size_t p = 0; p < c.Pannelli.size(); ++p) c.Pannelli[p] = Platform::ToLatin1(PanelDati[p]->title());
  return c;
}

void FRMREPORT::CmdStampa_Click() {
  if (!Grafici::ControllaStampante(L::Testo(L::MsgBox, 11))) return;
  const int16_t t = ProvaMostrata >= 1 && ProvaMostrata <= 6 ? ProvaMostrata : int16_t(1);
  const ReportStampa::Contenuto contenuto = ContenutoMostrato();
  // A paper too small for the tab is refused before its file is named or a sheet printed.
  if (!Grafici::CartaBasta([&](Platform::Surface& s, double larghezza) {
        return ReportStampa::CartaMinima(s, SSTab->currentIndex(), MisuraScelta, contenuto, larghezza);
      }))
    return;
  // A PDF file is proposed under the name of the test the report shows.
  Grafici::LavoroStampa lavoro(0, t);
  ReportStampa::StampaScheda(lavoro.Pagina(), SSTab->currentIndex(), MisuraScelta, contenuto,
                             Generale::Prove[size_t(t)].Scarico.LunghezzaTotale);
  lavoro.Fine();
}

void FRMREPORT::CmdChiudi_Click() { reject(); }

void FRMREPORT::CmdNext_Click() {
  PanelDati[8]->hide();
  PanelDati[9]->show();
  CmdPrev->setEnabled(true);
  CmdNext->setEnabled(false);
}

void FRMREPORT::CmdPrev_Click() {
  PanelDati[8]->show();
  PanelDati[9]->hide();
  CmdPrev->setEnabled(false);
  CmdNext->setEnabled(true);
}

namespace Grafici {

void ChiamaRiepilogo() {
  // A report open beneath (the graph window opened from it) is not opened twice.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("FRMREPORT") && w->isVisible()) return;
  QWidget* principale = FinestraPrincipale();
  FRMREPORT report(principale);
  for (int i = 1; i <= 6; ++i) {
    QPushButton* b = report.ChkSceltaTest[size_t(i)];
    b->setEnabled(false);
    b->setChecked(false);
    // A test colour that would not read on the grey tab gets a tab it reads on.
    const int32_t colore = Opzioni.ColoriScale.ColoriProve[size_t(i)];
    const int32_t sfondo = Platform::SfondoLeggibile(colore, 0xC0C0C0);
    // Pressed, the button fills with its test's colour, the caption in black or white,
    // whichever reads on it: down is plain to see whatever the colour.
    const int32_t premuto = colore;
    const int32_t testoPremuto = Platform::TestoLeggibile(0x000000, colore);
    // A test that is not loaded looks flat and greyed on the strip, whatever its colour, so
    // that no loaded test's button (some sit on a dark tab to read) is taken for it. The
    // button with the keyboard focus has a dotted border in its test's colour.
    b->setStyleSheet(QStringLiteral("QPushButton{background:%2;color:%1;border:2px outset #e0e0e0}"
                                    "QPushButton:checked{background:%3;color:%4;border:3px inset #000000}"
                                    "QPushButton:focus{border-style:dotted;border-color:%1}"
                                    "QPushButton:checked:focus{border-color:%4}"
                                    "QPushButton:disabled{background:transparent;color:#a0a0a0;"
                                    "border:1px solid #b8b8b8}")
                         .arg(Colore(colore), Colore(sfondo), Colore(premuto), Colore(testoPremuto)));
  }
  for (int i = 1; i <= Generale::ProvaCorrente && i <= 6; ++i) report.ChkSceltaTest[size_t(i)]->setEnabled(true);
  report.ChkSceltaTest_Click(1);
  Generale::CentraForm(principale, &report);
  report.exec();
}

} // namespace Grafici
