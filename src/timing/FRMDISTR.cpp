#include "timing/FRMDISTR.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cfloat>
#include <memory>

#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/PaginaDati.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/Caricatori.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"

using namespace Entry;
using Platform::Pixels;

namespace {
const std::string& DD(int n) { return LOADTXT2::Testo(LOADTXT2::DiagrammaDistribuzione, n); }
const std::string& CO(int n) { return LOADTXT2::Testo(LOADTXT2::Common, n); }
const std::string& CL(int n) { return LOADTXT2::Testo(LOADTXT2::FrmConfLuci, n); }
QString Colore(int32_t c) {
  return QColor(Platform::ColorRed(c), Platform::ColorGreen(c), Platform::ColorBlue(c)).name();
}
DatiProva& Prova() { return Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)]; }
} // namespace

FRMDISTR::FRMDISTR() : QDialog(FinestraPrincipale) {
  setObjectName("FRMDISTR");
  setModal(true);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  setStyleSheet("#FRMDISTR { background: #C0C0C0; }");
  resize(Pixels(9570), Pixels(6570));
  setMinimumSize(Pixels(9690) - 8, Pixels(6705) - 30);

  PanelLaterale[0] = Platform::NewArrayControl<QWidget>(this, "PanelLaterale", 0);
  PanelLaterale[0]->resize(Pixels(3465), Pixels(4875));
  PanelLaterale[1] = Platform::NewArrayControl<QWidget>(this, "PanelLaterale", 1);
  PanelLaterale[1]->resize(Pixels(3465), Pixels(1005));
  const int altezze[3] = {1410, 1980, 1485}, cime[3] = {0, 1410, 3390};
  for (int i = 0; i < 3; ++i) {
    PanelDati[static_cast<size_t>(i)] = Platform::NewArrayControl<QGroupBox>(PanelLaterale[0], "PanelDati", i);
    Platform::PlaceTwips(PanelDati[static_cast<size_t>(i)], {0, cime[i], 3465, altezze[i]});
  }
  // Rows: panel, y in the panel, boxes (opening, full opening).
  struct Riga {
    int pannello, y, a, b;
  } righe[8] = {{0, 600, 0, 1},  {0, 1000, 2, 3},   {1, 570, 4, 5},   {1, 915, 6, 7},
                {1, 1260, 8, 9}, {1, 1605, 10, 11}, {2, 570, 12, 13}, {2, 1110, 14, -1}};
  // The four transfer rows sit closer so the last one stays inside its frame; the boost row sits
  // low enough for its own small head to fit between it and the valve row.
  for (int r = 0; r < 8; ++r) {
    QWidget* p = PanelDati[static_cast<size_t>(righe[r].pannello)];
    auto* l = Platform::NewArrayControl<QLabel>(p, "LblFasi", r);
    Platform::PlaceTwips(l, {60, righe[r].y, 1200, 330});
    l->setAlignment(Qt::AlignCenter);
    LblFasi[static_cast<size_t>(r)] = l;
    for (int k : {righe[r].a, righe[r].b}) {
      if (k < 0) continue;
      Generale::CasellaNumerica::Campo campo;
      campo.formato = "##0.0#";
      auto* c = new Generale::CasellaNumerica(p, "", campo);
      c->setObjectName(Platform::ControlName("TxtDati", k));
      Platform::PlaceTwips(c, {k == righe[r].a ? 1350 : 2400, righe[r].y, 960, 330});
      c->setAlignment(Qt::AlignCenter);
      c->installEventFilter(this);
      TxtDati[static_cast<size_t>(k)] = c;
    }
  }
  const int apertura[7][3] = {{0, 1350, 240}, {0, 2400, 240}, {1, 1350, 240}, {1, 2400, 240},
                              {2, 1350, 240}, {2, 2400, 240}, {2, 60, 1000}};
  for (int i = 0; i < 7; ++i) {
    auto* l = Platform::NewArrayControl<QLabel>(PanelDati[static_cast<size_t>(apertura[i][0])], "LblApertura", i);
    Platform::PlaceTwips(l, {apertura[i][1] - 30, apertura[i][2] - 60, i == 6 ? 1200 : 1020, 390});
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(Platform::RuntimeFont("MS Sans Serif", 6.75));
    LblApertura[static_cast<size_t>(i)] = l;
  }
  // Box 14's small head sits right above its box, clear of the valve row's box.
  Platform::PlaceTwips(LblApertura[6], {1320, 915, 1020, 195});
  auto bottone = [](QWidget* p, const char* nome, int x, int y) {
    auto* b = Platform::NewControlAt<QPushButton>(p, nome, Platform::Twips{x, y, 1485, 495});
    b->setAutoDefault(false);
    return b;
  };
  CmdOK = bottone(PanelLaterale[1], "CmdOK", 0, 0);
  CmdChiudi = bottone(PanelLaterale[1], "CmdChiudi", 1920, 0);
  CmdPrevious = bottone(PanelLaterale[1], "CmdPrevious", 0, 480);
  CmdNext = bottone(PanelLaterale[1], "CmdNext", 1920, 480);
  CmdPrevious->setText(QString::fromUtf8("\u25C0\u25C0"));
  CmdNext->setText(QString::fromUtf8("\u25B6\u25B6"));
  Panel = Platform::NewControl<QGroupBox>(this, "Panel");
  PicDiagramma = Platform::NewControl<Platform::PictureBox>(Panel, "PicDiagramma", 400, 300);
  PicDiagramma->Surface().BackColor = 0x808080;
  PicDiagramma->Surface().Cls();
  PicDiagramma->setMouseTracking(true);
  PicDiagramma->installEventFilter(this);
  CmdStampa = Platform::NewControl<QPushButton>(PicDiagramma, "CmdStampa");
  CmdSalva = Platform::NewControl<QPushButton>(PicDiagramma, "CmdSalva");
  for (auto* b : {CmdStampa, CmdSalva}) {
    b->resize(Pixels(1095), Pixels(375));
    b->setAutoDefault(false);
  }
  for (int i = 0; i < 2; ++i) {
    auto* l = Platform::NewArrayControl<QLabel>(PicDiagramma, "LblPuntiMorti", i);
    l->resize(Pixels(1815), Pixels(285));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(Platform::RuntimeFont("MS Sans Serif", 9.75, true));
    l->setStyleSheet("color: #FFFF00; background: transparent;");
    LblPuntiMorti[static_cast<size_t>(i)] = l;
  }
  StatusBar = Platform::NewControl<QStatusBar>(this, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  Pannello = Platform::NewControl<QLabel>(StatusBar, "Pannello1");
  StatusBar->addWidget(Pannello, 1);
  suggerimenti_ = new Generale::SuggerimentiStato(this, Pannello);
  // The side panels stack at the right edge above the status bar: the least height
  // keeps the buttons clear of the intake boxes whatever height the status bar takes.
  setMinimumHeight(std::max(minimumHeight(), Pixels(120) + PanelLaterale[0]->height() + PanelLaterale[1]->height() +
                                                 StatusBar->sizeHint().height() + Pixels(120)));

  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
  connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
  connect(CmdPrevious, &QPushButton::clicked, this, [this] { CmdPrevious_Click(); });
  connect(CmdSalva, &QPushButton::clicked, this, [this] { CmdSalva_Click(); });
  connect(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
  connect(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });

  const auto& sb = LOADTXT2::StatusBar;
  suggerimenti_->Aggiungi(this, sb, 119);
  for (auto* p : PanelDati) suggerimenti_->Aggiungi(p, sb, 119);
  for (auto* l : LblFasi) suggerimenti_->Aggiungi(l, sb, 122);
  suggerimenti_->Aggiungi(CmdOK, sb, 120);
  suggerimenti_->Aggiungi(CmdSalva, sb, 40);
  suggerimenti_->Aggiungi(CmdChiudi, sb, 11);
  suggerimenti_->Aggiungi(CmdNext, sb, 118);
  suggerimenti_->Aggiungi(CmdPrevious, sb, 116);
  suggerimenti_->Aggiungi(CmdStampa, sb, 121);
  for (int k = 0; k < 15; ++k)
    suggerimenti_->Aggiungi(TxtDati[static_cast<size_t>(k)], [this, k] {
      return Platform::FromLatin1(Distribuzione::IntervalloAmmesso(k, Testi(), Prova()));
    });
  ImpostaTesto();
  ColoraFasi();
}

void FRMDISTR::ImpostaTesto() {
  Platform::SetText(this, DD(1));
  Platform::SetText(CmdStampa, LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 1));
  Platform::SetText(CmdOK, "&" + CO(31));
  Platform::SetText(CmdChiudi, LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 3));
  Platform::SetText(CmdSalva, "&" + CO(15));
  Platform::SetText(PanelDati[0], Platform::UCase(CO(21)));
  Platform::SetText(PanelDati[1], Platform::UCase(CL(5)));
  Platform::SetText(PanelDati[2], Platform::UCase(CO(20)));
  Platform::SetText(LblFasi[0], DD(2));
  Platform::SetText(LblFasi[1], DD(3));
  Platform::SetText(LblFasi[2], DD(2));
  Platform::SetText(LblFasi[3], "2\xB0 " + DD(4));
  Platform::SetText(LblFasi[4], "3\xB0 " + DD(4));
  Platform::SetText(LblFasi[5], CL(6));
  Platform::SetText(LblFasi[6], DD(2));
  Platform::SetText(LblFasi[7], CL(6));
  for (int i : {0, 2, 4}) Platform::SetText(LblApertura[static_cast<size_t>(i)], DD(5) + " " + CO(i == 4 ? 27 : 28));
  for (int i : {1, 3}) Platform::SetText(LblApertura[static_cast<size_t>(i)], DD(6) + " " + CO(29));
  Platform::SetText(LblApertura[5], DD(6) + " " + CO(30));
  Platform::SetText(LblApertura[6], CO(28));
  Platform::SetText(LblPuntiMorti[0], CO(26) + " = 180\xB0");
  Platform::SetText(LblPuntiMorti[1], CO(25) + " = 0\xB0");
}

namespace {
// The caption colour of each row: yellow for the exhausts, cyan for transfers and boost,
// blue for the intake.
constexpr int32_t TestoFasi[8] = {0x00FFFF, 0x00FFFF, 0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFF0000, 0xFF0000};
} // namespace

void FRMDISTR::ColoraFasi() {
  // A caption that would not read on its ring's colour is written in black or white.
  for (size_t r = 0; r < 8; ++r)
    LblFasi[r]->setStyleSheet(
        QString("background: %1; color: %2;")
            .arg(Colore(Disegno::ColoriFasi[r]), Colore(Platform::TestoLeggibile(TestoFasi[r], Disegno::ColoriFasi[r]))));
}

void FRMDISTR::AttivaDati(int16_t modo) {
  Modo = modo;
  const Distribuzione::Gruppi g = Distribuzione::GruppiDi(Prova());
  auto casella = [this](int k, bool acceso) {
    auto* c = TxtDati[static_cast<size_t>(k)];
    c->setEnabled(acceso);
    if (!acceso) c->clear();
    c->setStyleSheet(acceso ? "background: #FFFFFF;" : "background: #C0C0C0;");
  };
  // A caption that would not read on its ring's colour (the boost row's cyan on its pale
  // blue) is written in black or white, as ColoraFasi writes it. An absent group's grey
  // reads faintly on every ring's colour: on the second pair's deep blue the light grey
  // would read as well as a present caption.
  auto riga = [this](int r, bool acceso, int32_t colore) {
    const int32_t fondo = Disegno::ColoriFasi[static_cast<size_t>(r)];
    LblFasi[static_cast<size_t>(r)]->setEnabled(acceso);
    LblFasi[static_cast<size_t>(r)]->setStyleSheet(
        QString("background: %1; color: %2;")
            .arg(Colore(fondo),
                 Colore(acceso ? Platform::TestoLeggibile(colore, fondo) : Platform::TestoSpento(0xC0C0C0, fondo))));
  };
  if (modo == 1) {
    riga(1, g.ausiliario, TestoFasi[1]);
    casella(2, g.ausiliario), casella(3, g.ausiliario);
    riga(3, g.travaso2 || g.travaso3, TestoFasi[3]);
    riga(4, g.travaso3, TestoFasi[4]);
    for (int k : {6, 7}) casella(k, g.travaso2 || g.travaso3);
    for (int k : {8, 9}) casella(k, g.travaso3);
    riga(5, g.boost, TestoFasi[5]);
    casella(10, g.boost), casella(11, g.boost);
    Platform::SetText(LblFasi[6], g.valvola ? CL(7) : DD(2));
    const bool asp = g.valvola || g.aspirazione || g.prolungata;
    riga(6, asp, TestoFasi[6]);
    riga(7, g.prolungata, TestoFasi[7]);
    casella(12, asp), casella(13, asp), casella(14, g.prolungata);
    if (g.prolungata) {
      Platform::SetText(LblFasi[7], CL(6));
      // Box 13 shows the intake port's full opening, not edited while the extended intake exists.
      TxtDati[13]->setEnabled(false);
      TxtDati[13]->setStyleSheet("background: #E0E0E0;");
    }
    CmdOK->setEnabled(true);
    CmdPrevious->setVisible(true);
    CmdNext->setVisible(true);
  } else if (modo == 0) {
    for (auto* c : TxtDati) {
      c->setEnabled(false);
      c->setStyleSheet("background: #E0E0E0; color: black;");
    }
    const bool esiste[8] = {
        true, g.ausiliario, true, g.travaso2, g.travaso3, g.boost, g.valvola || g.aspirazione, g.prolungata};
    // An absent group's caption is greyed as in edit mode: its style sheet would
    // otherwise keep the colour of a present one.
    for (int r : {1, 3, 4, 5, 6, 7}) riga(r, esiste[r], TestoFasi[r]);
    const int caselle[8][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, -1}};
    for (int r = 0; r < 8; ++r)
      if (!esiste[r])
        for (int k : caselle[r])
          if (k >= 0) TxtDati[static_cast<size_t>(k)]->clear();
    CmdOK->setEnabled(false);
    CmdPrevious->setVisible(false);
    CmdNext->setVisible(false);
  }
}

Distribuzione::Testi FRMDISTR::Testi() const {
  Distribuzione::Testi t;
  for (size_t k = 0; k < t.size(); ++k) t[k] = Platform::ToLatin1(TxtDati[k]->text());
  return t;
}

void FRMDISTR::CaricaDati() {
  const auto testi = Distribuzione::TestiCaricati(Prova(), Testi());
  // A box already showing its text is left alone: a new size reloads the angles, and
  // setting the same text again would drop the selection the page opened with.
  for (size_t k = 0; k < testi.size(); ++k)
    if (testi[k] && TxtDati[k]->text() != Platform::FromLatin1(*testi[k]))
      TxtDati[k]->setText(Platform::FromLatin1(*testi[k]));
}

bool FRMDISTR::ControlloVariabili() {
  const auto e = Distribuzione::Controlla(Testi(), Prova());
  if (const auto* r = std::get_if<Rifiuto>(&e)) {
    MostraRifiuto(*r);
    if (r->casella >= 0) Platform::TornaAllaCasella(TxtDati[static_cast<size_t>(r->casella)]);
    return false;
  }
  const QByteArray prima = Impronta(Generale::ProvaCorrente);
  const auto record = std::make_unique<DatiProva>(Prova());
  Prova().Luci = std::get<1>(e);
  Calcoli::CaricaFasatureLuci(Generale::ProvaCorrente);
  // Every store (OK, Previous, a new size too) leaves the port figures those of the
  // angles stored.
  Calcoli::AggiornaLuci(Generale::ProvaCorrente);
  // Storing unchanged angles leaves a saved test saved.
  SegnaSeCambiata(Generale::ProvaCorrente, prima);
  // The values of other pages whose range follows an angle just stored (the exhaust page's
  // minimum phase, the port heights) and that their pages now refuse are listed at once, as
  // the crank page lists them.
  Generale::SegnalaNuoviValoriRifiutati(Generale::ProvaCorrente, *record);
  return true;
}

void FRMDISTR::Attiva() {
  Platform::SetText(LblApertura[5],
                    Distribuzione::GruppiDi(Prova()).valvola ? CL(11) + " " + CL(12) : DD(6) + " " + CO(30));
  RichiestaSalvataggio = 0;
  CmdStampa->setEnabled(true);
  CmdSalva->setEnabled(true);
}

void FRMDISTR::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!attivata_) {
    attivata_ = true;
    Attiva();
    Platform::OrdinaTab(this);
  }
}

// Showing and maximizing deliver several resize events: the step runs once per new
// size, after the events, so a failing rule's message is shown once.
void FRMDISTR::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Layout();
  if (size() == ultimaDimensione_ || inRidimensiona_) return;
  ultimaDimensione_ = size();
  QTimer::singleShot(0, this, [this] {
    if (!inRidimensiona_) Form_Resize();
  });
}

void FRMDISTR::Layout() {
  const int W = width(), H = height(), S = StatusBar->sizeHint().height();
  StatusBar->setGeometry(0, H - S, W, S);
  PanelLaterale[0]->move(W - PanelLaterale[0]->width(), Pixels(120));
  PanelLaterale[1]->move(W - PanelLaterale[1]->width(), H - PanelLaterale[1]->height() - S - Pixels(120));
  Panel->setGeometry(Pixels(120), Pixels(120), std::max(10, W - PanelLaterale[0]->width() - Pixels(240)),
                     std::max(10, H - S - Pixels(240)));
  const int pw = std::max(10, Panel->width() - Pixels(240)), ph = std::max(10, Panel->height() - Pixels(240));
  if (PicDiagramma->width() != pw || PicDiagramma->height() != ph) {
    PicDiagramma->setFixedSize(pw, ph);
    PicDiagramma->Surface().Resize(pw, ph);
    PicDiagramma->Surface().Cls();
  }
  PicDiagramma->move(Pixels(120), Pixels(120));
  CmdStampa->move(6, ph - CmdStampa->height() - 6);
  CmdSalva->move(pw - CmdSalva->width() - 6, ph - CmdSalva->height() - 6);
  LblPuntiMorti[0]->move(pw / 2 - LblPuntiMorti[0]->width() / 2, ph - LblPuntiMorti[0]->height());
  LblPuntiMorti[1]->move(pw / 2 - LblPuntiMorti[1]->width() / 2, 0);
  DisegnaFrecce();
}

void FRMDISTR::DisegnaFrecce() {
  auto& s = PicDiagramma->Surface();
  s.SetDrawWidth(1);
  for (const QLineF& l : Distribuzione::Frecce(s.ScaleWidth(), s.ScaleHeight()))
    s.Line(l.x1(), l.y1(), l.x2(), l.y2(), 0xFFFFFF);
  PicDiagramma->Refresh();
}

void FRMDISTR::Form_Resize() {
  inRidimensiona_ = true;
  Layout();
  CaricaDati();
  // The angles come in after the page was shown: once they have, typing replaces the
  // first at once.
  if (!caricata_) {
    caricata_ = true;
    Platform::OrdinaTab(this);
  }
  const auto t = Testi();
  if (Entry::Numero(t[0]) != 0 && Entry::Numero(t[1]) != 0) {
    ControlloVariabili();
    Disegna();
    CmdStampa->setEnabled(true);
  } else {
    CmdStampa->setEnabled(false);
  }
  inRidimensiona_ = false;
}

void FRMDISTR::Disegna() {
  auto& s = PicDiagramma->Surface();
  const float r = static_cast<float>(std::min(s.ScaleWidth(), s.ScaleHeight()) * 5 / 375);
  Disegno::DisegnaDiagrammaDistribuzione(s, 0, 0, r, r / 10, 30, 30, -1, -1, -1);
  DisegnaFrecce();
}

void FRMDISTR::CmdOK_Click() {
  if (!ControlloVariabili()) return;
  CmdStampa->setEnabled(true);
  Disegna();
}

void FRMDISTR::Passo(Entry::Passo s) {
  const auto dopo = EseguiPasso(Pagina::Distribuzione, s, [this] { return ControlloVariabili(); });
  if (!dopo) return;
  prossima_ = *dopo;
  accept();
}

void FRMDISTR::CmdSalva_Click() {
  RichiestaSalvataggio = -1;
  Passo(Entry::Passo::Salva);
  RichiestaSalvataggio = 0;
  // The Save As dialog closed over the page.
  Attiva();
}

void FRMDISTR::CmdChiudi_Click() {
  prossima_ = Pagina::Nessuna;
  reject();
}

bool FRMDISTR::eventFilter(QObject* o, QEvent* e) {
  if (o == PicDiagramma && e->type() == QEvent::MouseMove) {
    const auto* m = static_cast<QMouseEvent*>(e);
    PicDiagramma->setCursor(Qt::CrossCursor);
    PicDiagramma_MouseMove(m->position().x(), m->position().y());
  }
  // The box's limits for this very key, before its filter judges it.
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    for (int k = 0; k < 15; ++k) {
      auto* c = TxtDati[static_cast<size_t>(k)];
      if (o != c) continue;
      // The filter lets through what the hint shows and the check takes; an empty range
      // filters nothing, and the check names the box to put right.
      const auto m = Distribuzione::Digitabile(k, Testi(), Prova());
      auto campo = c->Dati();
      campo.minimo = m ? static_cast<float>(m->minimo) : 0;
      campo.massimo = m ? static_cast<float>(m->massimo) : FLT_MAX;
      campo.decimali = m ? Generale::DecimaliUnita[Generale::UnitaAdimensionale] : 9;
      c->ImpostaCampo(campo);
    }
  }
  return QDialog::eventFilter(o, e);
}

void FRMDISTR::PicDiagramma_MouseMove(double x, double y) {
  const auto& s = PicDiagramma->Surface();
  suggerimenti_->Mostra(
      Platform::FromLatin1(Distribuzione::LetturaAngolo(x, y, s.ScaleWidth(), s.ScaleHeight()).testo));
}

void FRMDISTR::CmdStampa_Click() {
  const DatiProva& p = Prova();
  const Distribuzione::Gruppi g = Distribuzione::GruppiDi(p);
  auto T = [](const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return Platform::ToLatin1(l->text());
    if (auto* b = qobject_cast<const QGroupBox*>(w)) return Platform::ToLatin1(b->title());
    return std::string();
  };
  auto testo = [this](int k) { return Platform::ToLatin1(TxtDati[static_cast<size_t>(k)]->text()); };
  std::vector<Distribuzione::RigaStampa> righe;
  auto riga = [&](int r, int pannello, int a, int b, int k1, int k2) {
    Distribuzione::RigaStampa x;
    x.colore = Disegno::ColoriFasi[static_cast<size_t>(r)];
    x.colonna1 = T(PanelDati[static_cast<size_t>(pannello)]) + " " + T(LblFasi[static_cast<size_t>(r)]);
    x.colonna2 = T(LblApertura[static_cast<size_t>(a)]) + " = " + testo(k1) + "\xB0";
    if (k2 >= 0) x.colonna3 = T(LblApertura[static_cast<size_t>(b)]) + " = " + testo(k2) + "\xB0";
    righe.push_back(x);
  };
  riga(0, 0, 0, 1, 0, 1);
  if (g.ausiliario) riga(1, 0, 0, 1, 2, 3);
  riga(2, 1, 0, 1, 4, 5);
  if (g.travaso2) riga(3, 1, 0, 1, 6, 7);
  if (g.travaso3) riga(4, 1, 0, 1, 8, 9);
  if (g.boost) riga(5, 1, 0, 1, 10, 11);
  if (g.aspirazione || g.valvola) riga(6, 2, 4, 5, 12, 13);
  if (g.prolungata) riga(7, 2, 4, 5, 14, -1);
  const std::string titolo = "MORDAX:    " + Platform::ToLatin1(windowTitle());
  if (!StampaPagina) {
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 11) + ".", Platform::vbCritical);
    return;
  }
  // A paper too small for the page is refused before any sheet.
  if (CartaBasta &&
      !CartaBasta([&](Platform::Surface& s,
                      double larghezza) { return Distribuzione::CartaMinimaStampa(s, titolo, righe, larghezza); },
                  300))
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  StampaPagina(300, [&](Platform::Surface& s) { Distribuzione::ComponiStampa(s, titolo, righe); });
  QApplication::restoreOverrideCursor();
}

Pagina FRMDISTR::ChiamaDistribuzione(int16_t modo) {
  FRMDISTR pagina;
  pagina.AttivaDati(modo);
  if (FinestraPrincipale) Generale::CentraForm(FinestraPrincipale, &pagina);
  pagina.setWindowState(Qt::WindowMaximized);
  pagina.exec();
  return pagina.Prossima();
}
