#include "portlayout/AREE_FRMSVIL.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "entry/PaginaDati.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "portlayout/SviluppoLuci.h"
#include "ports/Disegno.h"
#include "project/Calcoli.h"
#include "project/Caricatori.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"

using Platform::Pixels;

namespace {
// The command strip under the picture (twips): its width, its buttons' width and left
// edges (the symmetry switch, then tools 2 to 5).
constexpr int LarghezzaComandi = 10995;
constexpr int LarghezzaComando = 2145;
constexpr int PostoSimmetria = 30;
constexpr int PostoTools[6] = {0, 0, 6630, 2250, 4440, 8820};

AREE_FRMSVIL* g_aperta = nullptr;
const std::string& CL(int n) { return LOADTXT2::Testo(LOADTXT2::FrmConfLuci, n); }
const std::string& SB(int n) { return LOADTXT2::Testo(LOADTXT2::StatusBar, n); }
DatiProva& Prova() { return Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)]; }

} // namespace

AREE_FRMSVIL* AREE_FRMSVIL::Aperta() { return g_aperta; }

AREE_FRMSVIL::AREE_FRMSVIL() : QDialog(Entry::FinestraPrincipale) {
  setObjectName("AREE_FRMSVIL");
  setModal(true);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  setStyleSheet("#AREE_FRMSVIL { background: #C0C0C0; }");
  resize(Pixels(13200), Pixels(9780));
  setMouseTracking(true);

  Panel = Platform::NewControl<QFrame>(this, "Panel");
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PicSviluppo = Platform::NewControl<Platform::PictureBox>(Panel, "PicSviluppo", 400, 300);
  auto& s = PicSviluppo->Surface();
  s.SetScaleMode(Platform::vbMillimeters);
  s.BackColor = 0xFFC0C0;
  s.ForeColor = 0;
  s.FontName = "MS Sans Serif";
  s.FontSize = 8.25f;
  s.FontBold = true;
  PicSviluppo->setMouseTracking(true);
  // The ports are picked by keyboard too: the picture is in the Tab order.
  PicSviluppo->setFocusPolicy(Qt::StrongFocus);
  PicSviluppo->installEventFilter(this);

  LblInfo = Platform::NewControlAt<QLabel>(this, "LblInfo", Platform::Twips{750, 7650, 11565, 315});
  LblInfo->setAlignment(Qt::AlignCenter);
  LblInfo->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25));
  LblInfo->setStyleSheet("background: transparent;");
  CmdValvolaRotante =
      Platform::NewControlAt<QPushButton>(this, "CmdValvolaRotante", Platform::Twips{5430, 8070, 2565, 555});
  CmdSalva = Platform::NewControlAt<QPushButton>(this, "CmdSalva", Platform::Twips{11490, 8070, 1575, 555});

  PanelTools = Platform::NewControl<QFrame>(this, "PanelTools");
  PanelTools->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelTools->setMouseTracking(true);
  PanelTools->installEventFilter(this);
  CmdTools[0] = Platform::NewArrayControl<QPushButton>(PanelTools, "CmdTools", 0);
  Platform::PlaceTwips(CmdTools[0], {150, 120, 855, 555});
  CmdTools[1] = Platform::NewArrayControl<QPushButton>(PanelTools, "CmdTools", 1);
  Platform::PlaceTwips(CmdTools[1], {12150, 120, 885, 555});
  CmdTools[0]->setText(QString::fromUtf8("\u25C0\u25C0"));
  CmdTools[1]->setText(QString::fromUtf8("\u25B6\u25B6"));
  PicCommands =
      Platform::NewControlAt<QWidget>(PanelTools, "PicCommands", Platform::Twips{1110, 120, LarghezzaComandi, 615});
  ChkConfSimmetria = Platform::NewControlAt<QPushButton>(PicCommands, "ChkConfSimmetria",
                                                         Platform::Twips{PostoSimmetria, 0, LarghezzaComando, 555});
  ChkConfSimmetria->setCheckable(true);
  ChkConfSimmetria->setStyleSheet("QPushButton { background: #FF8000; color: #FFFF00; border: 2px outset #FFB060; }"
                                  "QPushButton:checked { border: 2px inset #A05000; }");
  for (int i = 2; i <= 5; ++i) {
    CmdTools[static_cast<size_t>(i)] = Platform::NewArrayControl<QPushButton>(PicCommands, "CmdTools", i);
    Platform::PlaceTwips(CmdTools[static_cast<size_t>(i)], {PostoTools[i], 0, LarghezzaComando, 555});
  }
  CmdTools[2]->setEnabled(static_cast<bool>(SviluppoLuci::ApriGrafici));
  CmdTools[3]->setEnabled(static_cast<bool>(SviluppoLuci::ApriTabellaAltezze));
  CmdTools[4]->setEnabled(static_cast<bool>(SviluppoLuci::ApriTabellaAree));
  CmdTools[5]->setEnabled(static_cast<bool>(SviluppoLuci::ApriRiepilogo));

  StatusBar = Platform::NewControl<QStatusBar>(this, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  // Hints, date and time; the kit's clock keeps the last two current.
  Pannelli = Platform::PannelliStato(StatusBar);

  for (size_t i = 0; i < CmdTools.size(); ++i) {
    CmdTools[i]->setAutoDefault(false);
    connect(CmdTools[i], &QPushButton::clicked, this, [this, i] { CmdTools_Click(static_cast<int>(i)); });
  }
  for (auto* b : {CmdSalva, CmdValvolaRotante, ChkConfSimmetria}) b->setAutoDefault(false);
  connect(ChkConfSimmetria, &QPushButton::clicked, this, [this] { ChkConfSimmetria_Click(); });
  connect(CmdSalva, &QPushButton::clicked, this, [this] { CmdSalva_Click(); });
  connect(CmdValvolaRotante, &QPushButton::clicked, this, [this] { CmdValvolaRotante_Click(); });

  auto* hint = new Generale::SuggerimentiStato(this, Pannelli[0]);
  const auto& sb = LOADTXT2::StatusBar;
  const QString info = Platform::FromLatin1(SB(128) + " " + SB(129));
  hint->Aggiungi(this, [info] { return info; });
  hint->Aggiungi(PanelTools, [info] { return info; });
  hint->Aggiungi(CmdSalva, sb, 40);
  hint->Aggiungi(CmdValvolaRotante, LOADTXT2::ValvolaRotante, 1);
  hint->Aggiungi(ChkConfSimmetria,
                 [this] { return Platform::FromLatin1(SB(ChkConfSimmetria->isChecked() ? 130 : 131)); });
  hint->Aggiungi(CmdTools[0], sb, 116);
  hint->Aggiungi(CmdTools[1], sb, 125);
  hint->Aggiungi(CmdTools[2], sb, 126);
  hint->Aggiungi(CmdTools[3], [] { return Platform::FromLatin1(SB(127) + " " + Platform::LCase(CL(23))); });
  hint->Aggiungi(CmdTools[4], [] {
    return Platform::FromLatin1(SB(127) + " " + Platform::LCase(LOADTXT2::Testo(LOADTXT2::Quantity, 31)));
  });
  hint->Aggiungi(CmdTools[5], sb, 76);
  ImpostaTesto();

  g_aperta = this;
  SviluppoLuci::RidisegnaSviluppo = [] {
    if (g_aperta) g_aperta->PicSviluppo_Paint();
  };
}

AREE_FRMSVIL::~AREE_FRMSVIL() {
  if (g_aperta == this) {
    g_aperta = nullptr;
    SviluppoLuci::RidisegnaSviluppo = nullptr;
  }
}

void AREE_FRMSVIL::ImpostaTesto() {
  Platform::SetText(this, Platform::UCase(CL(17)));
  Platform::SetText(CmdTools[2], LOADTXT2::Testo(LOADTXT2::LabelsMenu, 11));
  Platform::SetText(CmdTools[3], CL(18));
  Platform::SetText(CmdTools[4], CL(63));
  Platform::SetText(CmdTools[5], LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 5));
  Platform::SetText(CmdValvolaRotante, CL(7));
  Platform::SetText(CmdSalva, "&" + LOADTXT2::Testo(LOADTXT2::Common, 15));
  Platform::SetText(ChkConfSimmetria, CL(20));
  Platform::SetText(LblInfo, SB(128) + " " + SB(129));
}

bool AREE_FRMSVIL::ValvolaRotante() const { return Prova().Luci[LuceAspirazione].ValvolaRotante == -1; }
// The guard and the button wait for the rotary-valve page: without it a rotary-valve
// engine could never leave the view.
bool AREE_FRMSVIL::GuardiaAttiva() const { return static_cast<bool>(SviluppoLuci::ApriValvolaRotante); }

void AREE_FRMSVIL::Attiva() {
  if (!ChkConfSimmetria->isChecked()) {
    ChkConfSimmetria->setChecked(true);
    ChkConfSimmetria_Click();
  } else {
    // A window that closed over the view may have changed the ports.
    PicSviluppo_Paint();
  }
  RichiestaSalvataggio = 0;
}

void AREE_FRMSVIL::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (attivata_) return;
  attivata_ = true;
  Form_Resize();
  Attiva();
  Platform::OrdinaTab(this);
}

// Showing maximized delivers several resize events: the layout runs once per new size.
void AREE_FRMSVIL::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (size() == ultimaDimensione_) return;
  ultimaDimensione_ = size();
  Form_Resize();
}

void AREE_FRMSVIL::Form_Resize() {
  // The least size; a maximized or minimized window cannot take it.
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
    const int w = std::max(width(), Pixels(13320)), h = std::max(height(), Pixels(10290));
    if (w != width() || h != height()) {
      resize(w, h); // its own resize event lays the window out
      return;
    }
  }
  const int W = width(), H = height();
  const int S = Pixels(375), T = Pixels(735);
  StatusBar->setGeometry(0, H - S, W, S);
  PanelTools->setGeometry(0, H - S - T, W, T);
  Panel->setGeometry(Pixels(30), Pixels(30), W - Pixels(60), static_cast<int>(H * 0.7464455));
  const int pw = std::max(10, Panel->width() - Pixels(120)), ph = std::max(10, Panel->height() - Pixels(120));
  PicSviluppo->move(Pixels(60), Pixels(60));
  const bool nuova = PicSviluppo->width() != pw || PicSviluppo->height() != ph;
  if (nuova) {
    PicSviluppo->setFixedSize(pw, ph);
    PicSviluppo->Surface().Resize(pw, ph);
  }
  const int margine = static_cast<int>(W * 0.01584);
  const int top = T / 2 - CmdTools[0]->height() / 2;
  CmdTools[0]->move(margine, top);
  CmdTools[1]->setGeometry(W - margine - CmdTools[1]->width(), top, CmdTools[0]->width(), CmdTools[0]->height());
  // The command row between the two arrows: at its design places where the window is
  // wide enough, otherwise its five buttons share the room left, so that neither arrow
  // lies under it.
  const int gap = 4;
  const int daSinistra = margine + CmdTools[0]->width() + gap;
  const int spazio = std::max(0, W - margine - CmdTools[1]->width() - gap - daSinistra);
  QPushButton* riga[5] = {ChkConfSimmetria, CmdTools[3], CmdTools[4], CmdTools[2], CmdTools[5]};
  if (spazio >= Pixels(LarghezzaComandi)) {
    PicCommands->setGeometry((W - Pixels(LarghezzaComandi)) / 2, top, Pixels(LarghezzaComandi), CmdTools[0]->height());
    const int sinistre[5] = {30, 2250, 4440, 6630, 8820}; // twips, as the window is designed
    for (int k = 0; k < 5; ++k) Platform::PlaceTwips(riga[k], {sinistre[k], 0, LarghezzaComando, 555});
  } else {
    PicCommands->setGeometry(daSinistra, top, spazio, CmdTools[0]->height());
    const int larghezza = std::max(1, (spazio - 4 * gap) / 5);
    for (int k = 0; k < 5; ++k) riga[k]->setGeometry(k * (larghezza + gap), 0, larghezza, Pixels(555));
  }
  const int sotto = Panel->y() + Panel->height();
  // Half a line higher than one line below the panel, so the rotary-valve button under
  // it leaves the information line clear.
  LblInfo->move(W / 2 - LblInfo->width() / 2, sotto + LblInfo->height() / 2);
  CmdValvolaRotante->move(W / 2 - CmdValvolaRotante->width() / 2, sotto + CmdValvolaRotante->height());
  CmdValvolaRotante->setVisible(ValvolaRotante() && GuardiaAttiva());
  CmdSalva->move(W - margine - CmdSalva->width(), sotto + CmdSalva->height());
  ValvolaRotanteInserita = 0;
  if (nuova) PicSviluppo_Paint();
}

void AREE_FRMSVIL::PicSviluppo_Paint() {
  auto& s = PicSviluppo->Surface();
  s.Cls();
  const Sviluppo::Dati d = Sviluppo::DatiCorrenti();
  Sviluppo::DisegnaSviluppo(s, Vista, d);
  Sviluppo::DisegnaLuci(s, Vista, d);
  cornice_ = false;
  if (marca_) DisegnaMarca();
  PicSviluppo->Refresh();
}

// The keyboard's mark: a dashed frame around the marked port, a little outside it, so it
// reads apart from the frame of a port being edited.
void AREE_FRMSVIL::DisegnaMarca() {
  const auto regioni = Sviluppo::Regioni(Vista, Sviluppo::DatiCorrenti());
  if (regioni.empty()) return;
  marcata_ = std::clamp(marcata_, 0, static_cast<int>(regioni.size()) - 1);
  const Sviluppo::Regione& r = regioni[static_cast<size_t>(marcata_)];
  auto& s = PicSviluppo->Surface();
  const float margine = 1.0f; // picture mm
  const float x1 = r.x1 * Vista.ScalaX - margine, x2 = r.x2 * Vista.ScalaX + margine;
  const float y1 = r.y1 * Vista.ScalaY - margine, y2 = r.y2 * Vista.ScalaY + margine;
  const int16_t stile = s.DrawStyle(), spessore = s.DrawWidth();
  s.SetDrawStyle(Platform::vbDash);
  s.SetDrawWidth(2);
  s.Line(x1, y1, x2, y2, 0x000000, Platform::LineBox::Box);
  s.SetDrawStyle(stile);
  s.SetDrawWidth(spessore);
}

void AREE_FRMSVIL::PicSviluppo_KeyDown(int tasto) {
  const auto regioni = Sviluppo::Regioni(Vista, Sviluppo::DatiCorrenti());
  if (regioni.empty()) return;
  const int n = static_cast<int>(regioni.size());
  switch (tasto) {
  case Qt::Key_Right:
  case Qt::Key_Down:
    marcata_ = marcata_ < 0 ? 0 : (marcata_ + 1) % n;
    break;
  case Qt::Key_Left:
  case Qt::Key_Up:
    marcata_ = marcata_ <= 0 ? n - 1 : marcata_ - 1;
    break;
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    // As a click on the marked port alone.
    ApriRegione(regioni[static_cast<size_t>(std::clamp(marcata_, 0, n - 1))]);
    return;
  default:
    return;
  }
  marca_ = true;
  PicSviluppo_Paint();
}

void AREE_FRMSVIL::ChkConfSimmetria_Click() {
  Vista.LuciSimmetriche = ChkConfSimmetria->isChecked() ? -1 : 0;
  PicSviluppo_Paint();
}

void AREE_FRMSVIL::Suggerisci(const QString& testo) { Pannelli[0]->setText(testo); }

void AREE_FRMSVIL::PicSviluppo_MouseMove(double x, double y) {
  PicSviluppo->setCursor(Qt::CrossCursor);
  Vista.MouseX = static_cast<float>(x);
  Vista.MouseY = static_cast<float>(y);
  const auto& s = PicSviluppo->Surface();
  Suggerisci(Platform::FromLatin1(Sviluppo::LetturaPuntatore(x, y, s.ScaleWidth(), s.ScaleHeight())));
}

void AREE_FRMSVIL::PicSviluppo_Click() {
  PicSviluppo->setCursor(Qt::ArrowCursor);
  if (cornice_) PicSviluppo_Paint(); // only the current selection is framed
  // The regions are those of the click's moment: a dialog that changes a port in the
  // middle of the scan does not move the regions still to test.
  const auto colpite = Sviluppo::RegioniColpite(Vista, Sviluppo::DatiCorrenti());
  for (const auto& r : colpite) ApriRegione(r);
}

void AREE_FRMSVIL::ApriRegione(const Sviluppo::Regione& r) {
  if (cornice_) PicSviluppo_Paint();
  // The dialog edits the ports marked: each opening marks the port it shows alone, so a
  // click over two overlapping ports edits each apart, and an OK names and writes the
  // port it showed. The marks only hand the port over: once the dialog (and the editor it
  // opened) has closed they are as the record held them, so a port looked at and left
  // unchanged keeps every byte; unless the test was saved meanwhile (the editor's
  // store-and-save), when the record stays as its file holds it.
  const int16_t t = Generale::ProvaCorrente;
  auto& luci = Prova().Luci;
  std::vector<std::string> marche;
  for (DatiLuce& l : luci) marche.push_back(std::exchange(l.Lato, std::string()));
  luci[static_cast<size_t>(r.luce)].Lato = r.codice;
  const uint32_t scritture = LoadSaveFile::ScrittureProva[static_cast<size_t>(t)];
  float w = 0, h = 0;
  Disegno::DisegnaRettangolo(PicSviluppo->Surface(), r.x1, r.y1, r.x2, r.y2, w, h, Vista.ScalaX, Vista.ScalaY, 2,
                             0x000000, 0x000000, -1, 0);
  cornice_ = true;
  PicSviluppo->Refresh();
  if (SviluppoLuci::ApriProgettoLuce) {
    // Owned by this window: a window manager keeps the dialog over the view, with the port
    // picked in sight, instead of raising the main window under it.
    SviluppoLuci::ApriProgettoLuce(this);
    // A shape stored (or an outline, from the editor the dialog opened): its figures
    // follow before any tool, table or report reads them.
    Calcoli::AggiornaLuci(Generale::ProvaCorrente);
    Attiva();
  }
  if (LoadSaveFile::ScrittureProva[static_cast<size_t>(t)] == scritture)
    for (size_t k = 0; k < luci.size(); ++k) luci[k].Lato = std::move(marche[k]);
}

bool AREE_FRMSVIL::ControlloValvolaRotante() {
  if (!GuardiaAttiva() || !ValvolaRotante() || ValvolaRotanteInserita != 0) return true;
  Platform::Beep();
  Platform::MsgBox(MessaggioValvolaRotante(), Platform::vbOKOnly);
  return false;
}

std::string AREE_FRMSVIL::MessaggioValvolaRotante() {
  // No value is wrong yet: the page that holds the valve's values was not opened.
  return Platform::UCase(CL(7)) + ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 91);
}

void AREE_FRMSVIL::Ricalcola() {
  const int16_t t = Generale::ProvaCorrente;
  const QByteArray prima = Entry::Impronta(t);
  Prova().LuciInserite = -1;
  // The whole recomputation the reopening of the file runs: heights and widths too, from
  // this test's crank, not only the areas of whatever heights were computed last.
  Calcoli::RicalcolaLuci(t);
  Entry::SegnaSeCambiata(t, prima);
}

void AREE_FRMSVIL::CmdTools_Click(int i) {
  if (!ControlloValvolaRotante()) return;
  switch (i) {
  case 0:
    ChiamaPrecedente();
    break;
  case 1:
    ChiamaSuccessivo();
    break;
  case 2:
    if (!SviluppoLuci::ApriGrafici) return;
    Ricalcola();
    graficiDopo_ = true; // the graph window opens once this window has closed
    prossima_ = Entry::Pagina::Nessuna;
    accept();
    break;
  case 3:
    if (!SviluppoLuci::ApriTabellaAltezze) return;
    SviluppoLuci::ApriTabellaAltezze();
    Attiva();
    break;
  case 4:
    if (!SviluppoLuci::ApriTabellaAree) return;
    Ricalcola();
    SviluppoLuci::ApriTabellaAree();
    Attiva();
    break;
  case 5:
    if (!SviluppoLuci::ApriRiepilogo) return;
    Ricalcola();
    Generale::PaginaReport = 1;
    SviluppoLuci::ApriRiepilogo();
    Attiva();
    break;
  default:
    break;
  }
}

void AREE_FRMSVIL::ChiamaPrecedente() {
  Generale::PaginaReport = 1;
  prossima_ = Entry::Pagina::DistanzeLuci;
  accept();
}

void AREE_FRMSVIL::ChiamaSuccessivo() {
  const int16_t t = Generale::ProvaCorrente;
  Ricalcola();
  Generale::PaginaReport = 1;
  Calcoli::CaricaDatiLuci(t);
  if (RichiestaSalvataggio != 0) {
    if (Entry::Servizi.SalvaCome) Entry::Servizi.SalvaCome();
    return;
  }
  if (Prova().Luci[LuceAspirazione].ValvolaRotante != 0) {
    // The intake page opens over this window, which stays open beneath its road.
    Entry::Percorri(Entry::Pagina::Alimentazione);
    const QByteArray prima = Entry::Impronta(t);
    Calcoli::SegnaAspirazioneNonLamellare(t);
    DatiLamelle& l = Prova().Lamelle;
    l.AspirazioneLamellare = 0;
    l.PresenzaStop = 0;
    l.Inserito = 0;
    Entry::SegnaSeCambiata(t, prima);
    Attiva();
    return;
  }
  prossima_ = Entry::Pagina::Lamelle;
  accept();
}

void AREE_FRMSVIL::CmdSalva_Click() {
  RichiestaSalvataggio = -1;
  ChiamaSuccessivo();
  RichiestaSalvataggio = 0;
  Attiva(); // the Save As dialog closed over the window
}

void AREE_FRMSVIL::CmdValvolaRotante_Click() {
  for (auto& l : Prova().Luci) l.Lato.clear();
  if (SviluppoLuci::ApriValvolaRotante) SviluppoLuci::ApriValvolaRotante(this);
  ValvolaRotanteInserita = -1;
  Attiva();
}

bool AREE_FRMSVIL::eventFilter(QObject* o, QEvent* e) {
  if (o == PicSviluppo) {
    if (e->type() == QEvent::KeyPress) {
      const int tasto = static_cast<QKeyEvent*>(e)->key();
      if (tasto != Qt::Key_Tab && tasto != Qt::Key_Backtab) {
        PicSviluppo_KeyDown(tasto);
        return true;
      }
    } else if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      // The mark shows while the keyboard works on the picture; a click picks by itself.
      const bool prima = marca_;
      marca_ = e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason;
      if (marca_ != prima) PicSviluppo_Paint();
    } else if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress) {
      // A click carries no position: the last one recorded is tested, so a press
      // records it too (a click can come without a move).
      const auto* m = static_cast<QMouseEvent*>(e);
      const auto& s = PicSviluppo->Surface();
      PicSviluppo_MouseMove(s.FromDeviceX(m->position().x()), s.FromDeviceY(m->position().y()));
    } else if (e->type() == QEvent::MouseButtonRelease) {
      const auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton && PicSviluppo->rect().contains(m->position().toPoint())) PicSviluppo_Click();
    }
  } else if (o == PanelTools && e->type() == QEvent::MouseMove) {
    setCursor(Qt::ArrowCursor);
  }
  return QDialog::eventFilter(o, e);
}

Entry::Pagina AREE_FRMSVIL::Apri() {
  bool grafici = false;
  Entry::Pagina dopo = Entry::Pagina::Nessuna;
  {
    AREE_FRMSVIL finestra;
    // Without a window manager a maximized state takes no size of its own: fill the screen.
    if (const QScreen* schermo = finestra.screen()) finestra.setGeometry(schermo->availableGeometry());
    finestra.setWindowState(Qt::WindowMaximized);
    finestra.exec();
    // However it was left (its close box too), the figures are those of the ports stored.
    Calcoli::AggiornaLuci(Generale::ProvaCorrente);
    dopo = finestra.Prossima();
    grafici = finestra.graficiDopo_;
  }
  if (grafici && SviluppoLuci::ApriGrafici) SviluppoLuci::ApriGrafici();
  return dopo;
}
