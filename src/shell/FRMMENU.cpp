#include "shell/FRMMENU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "core/GeneraleFinestre.h"
#include "core/GeneraleFinestreForm.h"
#include "core/LOADTXT2.h"
#include "core/Percorsi.h"
#include "core/SuggerimentiStato.h"
#include "entry/PaginaDati.h"
#include "entry/PercorsoDati.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "platform/ChiaviAccesso.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portlayout/SviluppoLuci.h"
#include "project/AbilitaMenu.h"
#include "project/AzzeraProve.h"
#include "project/CommonDialog.h"
#include "project/CommonDialogForm.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "project/PathHelpers.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/RecentFiles.h"
#include "project/StatoEsecuzione.h"
#include "project/Titoli.h"
#include "project/TitoliForm.h"
#include "report/CartaMinima.h"
#include "report/FRMREPORT.h"
#include "report/PREVIEW.h"
#include "report/Stampante.h"
#include "shell/ABOUT_BOX.h"
#include "shell/Artwork.h"
#include "shell/Avvio.h"
#include "shell/CollegamentiStampa.h"
#include "shell/ControlloProva.h"
#include "shell/GeneraleLogo.h"
#include "shell/GeneraleProgrammi.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"
#include "simulation/FrmPrestazioni.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "tables/TabelleStato.h"
#include "tables/TabelleVie.h"
#include "timing/FRMDISTR.h"

namespace {

FRMMENU* g_istanza = nullptr;
const QColor VerdeBordo(0, 255, 0);
constexpr int LatoIcona = Platform::Pixels(3945);

// The main window's background: the tile repeated below the toolbar; a click on it
// opens the about box.
class Sfondo : public QWidget {
public:
  explicit Sfondo(QWidget* parent) : QWidget(parent), tile_(Artwork::TileSfondo()) { setMouseTracking(true); }
  std::function<void()> Click;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawTiledPixmap(rect(), tile_);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && Click) Click();
  }

private:
  QPixmap tile_;
};

// Item count of each menu with items (menu index, items).
struct VociMenu {
  int menu;
  int voci;
};
constexpr std::array<VociMenu, 6> NumeroVoci{{{0, 23}, {1, 15}, {3, 5}, {4, 3}, {5, 7}, {7, 3}}};

} // namespace

FRMMENU* FRMMENU::Istanza() { return g_istanza; }

namespace {
// One printout on the program's printer: the check with the no-printer message, a job at
// the given resolution (0 the printer's own), its end; false when nothing was printed.
// A PDF file is proposed under the name of the test printed (`prova`; 0 the current one).
bool StampaSuStampante(int risoluzione, const std::function<void(Platform::Surface&)>& componi, int16_t prova = 0,
                       const Grafici::MisuraMinima& minima = {}) {
  if (!Grafici::ControllaStampante(LOADTXT2::Testo(LOADTXT2::MsgBox, 11))) return false;
  // A paper too small for the printout is refused before its file is named or a sheet printed.
  if (!Grafici::CartaBasta(minima, risoluzione)) return false;
  Grafici::LavoroStampa lavoro(risoluzione, prova);
  componi(lavoro.Pagina());
  return lavoro.Fine();
}
// A visible top-level window of the given name: a window open beneath a modal one.
QWidget* FinestraAperta(const char* nome) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(nome) && w->isVisible()) return w;
  return nullptr;
}
// A window already open beneath is shown again, never opened twice: in front, maximised
// where it is a maximised window; true when it was there.
bool MostraSeAperta(const char* nome, bool massimizzata = false) {
  QWidget* w = FinestraAperta(nome);
  if (!w) return false;
  if (massimizzata) w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  w->raise();
  w->activateWindow();
  return true;
}
} // namespace

void FRMMENU::Comando(QAction* a, std::function<void()> f) {
  a->setEnabled(true);
  connect(a, &QAction::triggered, this, [f = std::move(f)] { f(); });
}

FRMMENU::FRMMENU() {
  g_istanza = this;
  chiavi_ = Platform::ChiaviDistinteInOgniFinestra();
  setWindowIcon(Artwork::IconaProgramma());
  setMinimumSize(800, 600); // the normal window state never gets smaller
  sfondo_ = new Sfondo(this);
  static_cast<Sfondo*>(sfondo_)->Click = [this] { Form_Click(); };
  sfondo_->installEventFilter(this);
  setCentralWidget(sfondo_);

  // Menus by position: every item exists (disabled, without action) until given one.
  QMenuBar* barra = menuBar();
  for (size_t k : {0u, 1u, 2u, 3u, 4u, 5u, 7u}) {
    if (k == 2) {
      MenuItem[k] = barra->addAction(QString());
      continue;
    }
    menu_[k] = barra->addMenu(QString());
    MenuItem[k] = menu_[k]->menuAction();
  }
  auto riempi = [this](size_t menu, auto& voci, size_t n) {
    for (size_t i = 1; i <= n; ++i) {
      QAction* a = menu_[menu]->addAction(QString());
      a->setEnabled(false);
      voci[i] = a;
    }
  };
  riempi(0, FileItem, 23);
  riempi(1, InserimentoItem, 15);
  riempi(3, FunzioniItem, 5);
  riempi(4, GraficiItem, 3);
  riempi(5, TabelleItem, 7);
  riempi(7, GuidaItem, 3);
  MenuItem[2]->setEnabled(false);
  for (QAction* a : {FileItem[12], FunzioniItem[1], FunzioniItem[2], FunzioniItem[4], FunzioniItem[5], TabelleItem[6]})
    a->setVisible(false);
  FileItem[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  FileItem[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  FileItem[3]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  FileItem[7]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  FileItem[8]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  FileItem[10]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  FileItem[23]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  InserimentoItem[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  InserimentoItem[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  InserimentoItem[3]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  InserimentoItem[4]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  TabelleItem[1]->setShortcut(QKeySequence(Qt::Key_F6));
  TabelleItem[7]->setShortcut(QKeySequence(Qt::Key_F8));
  GuidaItem[3]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

  // The menus' commands; the enabling rules then grey those whose pages lack their data.
  for (int16_t i : {1, 2, 3, 4, 6, 7, 8, 10, 11, 14, 16, 17, 18, 19, 20, 21, 23})
    Comando(FileItem[i], [this, i] { FileItem_Click(i); });
  for (int16_t i : {1, 3, 4, 7}) Comando(TabelleItem[i], [this, i] { TabelleItem_Click(i); });
  FunzioniItem[3]->setCheckable(true);
  Comando(FunzioniItem[3], [this] {
    // The menu has already flipped the check: the command decides it, from the state before.
    FunzioniItem[3]->setChecked(!FunzioniItem[3]->isChecked());
    FunzioniItem_Click(3);
  });
  for (int16_t i : {1, 2, 3, 4, 6, 9, 10, 15}) Comando(InserimentoItem[i], [this, i] { InserimentoItem_Click(i); });
  Comando(GraficiItem[1], [this] { GraficiItem_Click(1); });
  Entry::FinestraPrincipale = this;
  Entry::LanciaProgramma = [](const std::string& nome) { Generale::LanciaProgramma(nome); };
  Entry::Servizi.SalvaCome = [this] { ChiamaSalvaCome(this); };
  Entry::Servizi.ApriRiepilogo = [] { Grafici::ChiamaRiepilogo(); };
  Entry::AlTermine = [this] { Form_Activate(); };
  Entry::RegistraPagineDati();
  Entry::RegistraPagina(Entry::Pagina::Distribuzione, [] { return FRMDISTR::ChiamaDistribuzione(1); });
  Entry::RegistraPagina(Entry::Pagina::Configurazione, [] { return AREE_CONFIGURAZIONE_LUCI::Apri(); });
  Entry::RegistraPagina(Entry::Pagina::DistanzeLuci, [] { return AREE_DISPOLUCI::Apri(); });
  Entry::RegistraPagina(Entry::Pagina::SviluppoLuci, [] { return AREE_FRMSVIL::Apri(); });
  // The developed view's tools that open windows of other folders.
  SviluppoLuci::ApriGrafici = [this] { ChiamaGrafici(); };
  SviluppoLuci::ApriRiepilogo = [] { Grafici::ChiamaRiepilogo(); };
  // The calibration page follows the exhaust page; its Previous leads back to it.
  Entry::RegistraPagina(Entry::Pagina::Taratura, [] {
    return FrmDatiTaratura::Apri(Entry::FinestraPrincipale) == FrmDatiTaratura::Uscita::Previous
               ? Entry::Pagina::Scarico
               : Entry::Pagina::Nessuna;
  });
  FRMDISTR::StampaPagina = [](int risoluzione, const std::function<void(Platform::Surface&)>& componi) {
    return StampaSuStampante(risoluzione, componi);
  };
  FRMDISTR::CartaBasta = [](const Grafici::MisuraMinima& minima, int risoluzione) {
    return Grafici::CartaBasta(minima, risoluzione);
  };
  Tabelle::Vie.Stampa = [](const std::function<void(Platform::Surface&)>& componi, int16_t prova,
                           const Grafici::MisuraMinima& minima) {
    return StampaSuStampante(0, componi, prova, minima);
  };
  Tabelle::Vie.Pagina.Marchio = [](Platform::Surface& s) { return Grafici::StampaMarchio(s); };
  Tabelle::Vie.Pagina.Riquadro = Grafici::StampaRiquadro;
  // The developed view's tools that open the port tables.
  SviluppoLuci::ApriTabellaAltezze = [this] { ChiamaTabellaAltezzeLuci(); };
  SviluppoLuci::ApriTabellaAree = [this] { ChiamaTabellaAreeLuci(); };
  // The simulation diagram prints as every other printout: no printer dialog of its own.
  FrmPrestazioni::Stampante.Stampa = [](const std::function<void(Platform::Surface&)>& componi) {
    return StampaSuStampante(0, componi);
  };
  FrmPrestazioni::Stampante.Marchio = [](Platform::Surface& s) { return Grafici::StampaMarchio(s); };
  FrmPrestazioni::Stampante.CartaBasta = [](const Grafici::MisuraMinima& minima) {
    return Grafici::CartaBasta(minima);
  };
  Comando(InserimentoItem[7], [this] { ChiamaManovellismo(); });
  Comando(InserimentoItem[8], [this] { ChiamaDistribuzione(1); });
  Comando(GraficiItem[3], [this] { ChiamaDistribuzione(0); });
  Comando(InserimentoItem[11], [this] { ChiamaPaccoLamellare(); });
  Comando(InserimentoItem[12], [this] { ChiamaAlimentazione(); });
  Comando(InserimentoItem[13], [this] { ChiamaCombustione(); });
  Comando(InserimentoItem[14], [this] { ChiamaScarico(); });
  Comando(MenuItem[2], [this] { MenuItem_Click(2); });
  Comando(GuidaItem[1], [this] { GuidaItem_Click(1); });
  Comando(GuidaItem[3], [this] { GuidaItem_Click(3); });

  // Toolbar: 16 buttons, the placeholders as gaps.
  Toolbar1 = addToolBar(QString());
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setMovable(false);
  Toolbar1->setIconSize(QSize(24, 24));
  Toolbar1->installEventFilter(this);
  Toolbar1->setMouseTracking(true);
  for (int16_t i = 1; i <= 16; ++i) {
    if (Artwork::ChiaveToolbar(i).isEmpty()) {
      Toolbar1->addSeparator();
      continue;
    }
    QAction* a = Toolbar1->addAction(QString());
    a->setEnabled(false);
    Pulsanti[static_cast<size_t>(i)] = a;
  }
  // "Setup" and "Tabella dec." have no command: not shown rather than dead.
  Pulsanti[9]->setVisible(false);
  Pulsanti[14]->setVisible(false);
  // The buttons that stand for a menu item; the placeholders and the two inert keys have none.
  for (int16_t i : {1, 2, 3, 4, 5, 7, 8, 11, 13, 16})
    Comando(Pulsanti[static_cast<size_t>(i)], [this, i] { Toolbar1_ButtonClick(i); });
  // Buttons 2 and 3 drop down the recent files, also while their own command waits
  // for its dialog.
  for (size_t k : {2u, 3u}) {
    auto* b = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(Pulsanti[k]));
    if (!b) continue;
    b->setMenu(new QMenu(b));
    b->setPopupMode(QToolButton::MenuButtonPopup);
    // The menu takes the mouse while it is open, so the button never hears the pointer
    // leave and would keep its hover frame: once the menu has closed, a button no longer
    // under the pointer drops it.
    connect(b->menu(), &QMenu::aboutToHide, b, [b] {
      QTimer::singleShot(0, b, [b] {
        if (!b->underMouse() || b->rect().contains(b->mapFromGlobal(QCursor::pos()))) return;
        QEvent uscita(QEvent::Leave);
        QApplication::sendEvent(b, &uscita);
        b->setAttribute(Qt::WA_UnderMouse, false);
        b->update();
      });
    });
    // Six fixed entries, renamed as the list changes: an entry is never deleted while
    // its own click runs (a file that fails to open leaves the list at once).
    for (int16_t n = 1; n <= LoadSaveFile::NumeroRecenti; ++n) {
      QAction* a = b->menu()->addAction(QString());
      a->setVisible(false);
      if (k == 2) connect(a, &QAction::triggered, this, [this, n] { ApriRecente(n); });
      else connect(a, &QAction::triggered, this, [this, n] { ComparaRecente(n); });
    }
  }

  // Large icon buttons and their highlight frame.
  Bordo_Picture = new QFrame(sfondo_);
  Bordo_Picture->hide();
  constexpr int lato = LatoIcona;
  for (int16_t i = 0; i < 4; ++i) {
    auto* b = new QToolButton(sfondo_);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(lato, lato);
    b->setIcon(QIcon(Artwork::ImmagineIcona(i, 200)));
    b->setIconSize(QSize(200, 200));
    b->setMouseTracking(true);
    b->installEventFilter(this);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    IcnMenu[static_cast<size_t>(i)] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { IcnMenu_Click(i); });
  }

  // Status bar: hints, date, time.
  StatusBar = statusBar();
  for (size_t k = 1; k <= 3; ++k) {
    Pannelli[k] = new QLabel(this);
    Pannelli[k]->setMargin(2);
  }
  StatusBar->addWidget(Pannelli[1], 1);
  StatusBar->addPermanentWidget(Pannelli[2]);
  StatusBar->addPermanentWidget(Pannelli[3]);
  connect(&orologio_, &QTimer::timeout, this, &FRMMENU::AggiornaOra);
  orologio_.start(1000);
  AggiornaOra();

  Form_Load();
}

FRMMENU::~FRMMENU() {
  if (g_istanza != this) return;
  g_istanza = nullptr;
  // The hooks point at this window.
  LoadSaveFile::AvvisoMenuRecenti = nullptr;
  Entry::FinestraPrincipale = nullptr;
  Entry::Servizi.SalvaCome = nullptr;
  Entry::Servizi.ApriRiepilogo = nullptr;
  Entry::AlTermine = nullptr;
  SviluppoLuci::ApriGrafici = nullptr;
  SviluppoLuci::ApriRiepilogo = nullptr;
  Generale::AvvisoAbilitaMenu = nullptr;
  Generale::SalvaComeDaPrompt = nullptr;
  Generale::ControlloPagine = nullptr;
  Generale::ControlloCorsa = nullptr;
  AREE_LUCIQUALSIASI::SalvaCome = nullptr;
  Grafici::Comandi = Grafici::ComandiGrafici{};
  Grafici::ServiziAnteprima.ScegliLogo = nullptr;
  Grafici::ServiziAnteprima.TogliSpuntaLogo = nullptr;
  Grafici::MostraGraficiDaReport = nullptr;
  Grafici::MostraTabellaManovellismoDaReport = nullptr;
  Grafici::MostraTabellaAreeLuciDaReport = nullptr;
  Tabelle::Vie = Tabelle::VieTabelle{};
  SviluppoLuci::ApriTabellaAltezze = nullptr;
  SviluppoLuci::ApriTabellaAree = nullptr;
  FRMDISTR::StampaPagina = nullptr;
  FRMDISTR::CartaBasta = nullptr;
  Generale::PannelloPrincipale = nullptr;
}

void FRMMENU::AggiornaOra() {
  const QDateTime t = QDateTime::currentDateTime();
  Pannelli[2]->setText(QLocale::system().toString(t.date(), QLocale::ShortFormat));
  Pannelli[3]->setText(t.time().toString(QStringLiteral("HH:mm")));
}

void FRMMENU::Form_Load() {
  // Without a window manager the maximized state alone does not size the window.
  if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  InizializzaPulsanti();
  LOADTXT2::LeggiMenu("MnuMain");
  ApplicaMenuPrincipale(LOADTXT2::MenuLetti());
  AggiornaMenuRecenti();
  LoadSaveFile::AvvisoMenuRecenti = [this] { AggiornaMenuRecenti(); };
  Generale::AvvisoAbilitaMenu = [] { Generale::AbilitaMenuPrincipale(); };
  // The graph window's file and help commands are the main window's.
  Grafici::Comandi.Nuovo = [this] { ChiamaNuovoFile(); };
  Grafici::Comandi.Apri = [this] { ChiamaApri(0); };
  Grafici::Comandi.Compara = [this](QWidget* w) { ChiamaCompara(w, 0); };
  Grafici::Comandi.Salva = [this] { ChiamaSalva(); };
  Grafici::Comandi.SalvaCome = [this](QWidget* w) { ChiamaSalvaCome(w); };
  Grafici::Comandi.Guida = [this](QWidget* w) { ChiamaHelp(w); };
  Grafici::Comandi.Informazioni = [this] { ChiamaAboutBox(); };
  Grafici::Comandi.Riepilogo = [] { Grafici::ChiamaRiepilogo(); };
  Shell::CollegaStampa(*this);
  // Tests closed from the graph window: the caption here follows the count at once.
  Grafici::Comandi.Funzioni = [this](int16_t pagina) {
    Grafici::ChiamaFunzioni(pagina);
    Generale::ImpostaTitoloFinestra(LOADTXT2::Testo(LOADTXT2::Menu, 1), this);
  };
  Grafici::Comandi.Dati = [this] { ChiamaManovellismo(); };
  Grafici::Comandi.Variazione = [this] { ChiamaVariazione(); };
  Grafici::Comandi.Simulazione = [this] { ChiamaSimulazione(); };
  Grafici::Comandi.Distribuzione = [this] { ChiamaDistribuzione(0); };
  // The report's Graph button: the graph window, unless the report was opened from it
  // and the window is still open beneath.
  Grafici::MostraGraficiDaReport = [this] { ChiamaGrafici(); };
  Grafici::Comandi.Tabella = [this](int16_t tipo) { ChiamaTabella(tipo); };
  Grafici::Comandi.TabellaAltezze = [this] { ChiamaTabellaAltezzeLuci(); };
  Grafici::Comandi.TabellaAree = [this] { ChiamaTabellaAreeLuci(); };
  Grafici::MostraTabellaManovellismoDaReport = [this] { ChiamaTabella(Generale::TabellaGrandezzeCalcolate); };
  Grafici::MostraTabellaAreeLuciDaReport = [this] { ChiamaTabellaAreeLuci(); };
  // The port tables lead on to the graph window and the developed view. A table opened
  // from the graph window (or from the report opened there) closes onto it, and the
  // graph window comes to the front maximised.
  Tabelle::Vie.ApriGrafici = [this] {
    if (!MostraSeAperta("CURVE", true)) ChiamaGrafici();
  };
  // Closing the table is the way back to a developed view open beneath it; from
  // elsewhere the button opens the view, as input item 10 does.
  Tabelle::Vie.ApriSviluppo = [this] { ChiamaProgettoLuci(); };
  Generale::SalvaComeDaPrompt = [this] { ChiamaSalvaCome(this); };
  // The outline editor's store-and-save tool: Save As in front of the editor.
  AREE_LUCIQUALSIASI::SalvaCome = [this](QWidget* w) { ChiamaSalvaCome(w); };
  // Pages without a status bar of their own show their hints here.
  Generale::PannelloPrincipale = [this](const QString& testo) { SuggerimentoAltrui(testo); };
  // Opening, importing and every run ask the pages' own checks of a test.
  Generale::ControlloPagine = ControlloProva::ValoriRifiutati;
  Generale::ControlloCorsa = ControlloProva::ValoriRifiutatiCorsa;
}

void FRMMENU::InizializzaPulsanti() {
  for (size_t i = 0; i < 4; ++i)
    Platform::SetText(IcnMenu[i], Platform::UCase(LOADTXT2::Testo(LOADTXT2::Common, static_cast<int>(7 + i))));
  for (int i = 1; i <= 16; ++i) {
    QAction* a = Pulsanti[static_cast<size_t>(i)];
    if (!a) continue;
    a->setIcon(Artwork::ImmagineToolbar(i));
    a->setData(Artwork::ChiaveToolbar(i));
    a->setToolTip(Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::LabelsMenu, i)));
  }
}

void FRMMENU::ApplicaMenuPrincipale(const std::vector<LOADTXT2::MenuLetto>& menu) {
  static const std::array<size_t, 7> ordine{0, 1, 2, 3, 4, 5, 7};
  auto voci = [this](size_t k) -> QAction* const* {
    switch (k) {
    case 0:
      return FileItem.data();
    case 1:
      return InserimentoItem.data();
    case 3:
      return FunzioniItem.data();
    case 4:
      return GraficiItem.data();
    case 5:
      return TabelleItem.data();
    case 7:
      return GuidaItem.data();
    default:
      return nullptr;
    }
  };
  // menu[0] is unused: the window's menus follow the section's menus in order.
  for (size_t m = 0; m < ordine.size() && m + 1 < menu.size(); ++m) {
    const LOADTXT2::MenuLetto& letto = menu[m + 1];
    const size_t k = ordine[m];
    Platform::SetText(MenuItem[k], letto.Titolo);
    QAction* const* arr = voci(k);
    if (!arr) continue;
    int n = 0;
    for (const VociMenu& p : NumeroVoci)
      if (static_cast<size_t>(p.menu) == k) n = p.voci;
    for (int i = 1; i <= n && static_cast<size_t>(i) < letto.Voci.size(); ++i) {
      const std::string& c = letto.Voci[static_cast<size_t>(i)];
      QAction* a = arr[i];
      if (c == "-") {
        a->setSeparator(true);
        a->setText(QString()); // a caption would be drawn beside the line
      } else {
        a->setSeparator(false);
        Platform::SetText(a, c);
      }
    }
  }
}

void FRMMENU::AggiornaMenuRecenti() {
  const auto elenco = LoadSaveFile::ElencoRecenti();
  bool qualcuno = false;
  for (int16_t n = 1; n <= LoadSaveFile::NumeroRecenti; ++n) {
    const std::string& p = elenco[static_cast<size_t>(n)];
    QAction* a = FileItem[static_cast<size_t>(n + 15)];
    Platform::SetText(a, Platform::PathInText(p));
    a->setVisible(!p.empty());
    qualcuno |= !p.empty();
  }
  FileItem[15]->setVisible(qualcuno);
  for (size_t k : {2u, 3u}) {
    auto* b = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(Pulsanti[k]));
    if (!b || !b->menu()) continue;
    const QList<QAction*> voci = b->menu()->actions();
    for (int16_t n = 1; n <= LoadSaveFile::NumeroRecenti && n <= voci.size(); ++n) {
      const std::string& p = elenco[static_cast<size_t>(n)];
      Platform::SetText(voci[n - 1], Platform::PathInText(p));
      voci[n - 1]->setVisible(!p.empty());
    }
  }
}

void FRMMENU::Form_Activate() {
  Generale::ImpostaTitoloFinestra(LOADTXT2::Testo(LOADTXT2::Menu, 1), this);
  QCoreApplication::processEvents();
  Generale::AbilitaMenu();
}

void FRMMENU::Form_Resize() {
  Bordo_Picture->hide();
  const int H = sfondo_->height(), W = sfondo_->width();
  const int T = Toolbar1->height();
  // Icon buttons keep their size unless the window is too small for two rows and two
  // columns of them; then they shrink rather than overlap.
  const int lato = std::clamp(std::min({LatoIcona, (H - 24) / 2, (W - 24) / 2}), 64, LatoIcona);
  for (QToolButton* b : IcnMenu) {
    b->setFixedSize(lato, lato);
    b->setIconSize(QSize(lato * 3 / 4, lato * 3 / 4));
  }
  const int w = IcnMenu[0]->width(), h = IcnMenu[0]->height();
  const int gx = (W - 2 * w) / 3;
  const int x1 = gx, x2 = w + 2 * gx;
  const int gy = (H - 2 * h) / 3;
  // Rows in the background's own coordinates (the toolbar is above it).
  int y1 = gy;
  if (T + gy < 0) y1 = H / 2 - h - T;
  int y2 = (y1 + H) / 2;
  if (y1 + IcnMenu[2]->height() > y2) y2 = y1 + IcnMenu[2]->height();
  IcnMenu[0]->move(x1, y1);
  IcnMenu[1]->move(x2, y1);
  IcnMenu[2]->move(x1, y2);
  IcnMenu[3]->move(x2, y2);
  const QVariant tag = Bordo_Picture->property("tag");
  if (tag.isValid()) {
    const int i = tag.toInt();
    if (i >= 0 && i < 4)
      Generale::MostraBordoIcona(IcnMenu[static_cast<size_t>(i)], static_cast<int16_t>(i), Bordo_Picture, VerdeBordo);
  }
}

void FRMMENU::Form_Unload(int16_t& cancel) {
  if (Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 7), Platform::vbYesNoCancel | Platform::vbQuestion) !=
      Platform::vbYes) {
    cancel = -1;
    return;
  }
  cancel = Generale::ChiediSalvataggio(-1, LOADTXT2::Testo(LOADTXT2::MsgBox, 5),
                                       Platform::vbYesNoCancel | Platform::vbQuestion);
  if (cancel == 0) Generale::ChiudiProgramma();
}

void FRMMENU::Form_Click() { ChiamaAboutBox(); }

void FRMMENU::closeEvent(QCloseEvent* e) {
  int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0) e->ignore();
}

bool FRMMENU::event(QEvent* e) {
  const bool r = QMainWindow::event(e);
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return r;
}

void FRMMENU::SuggerimentoAltrui(const QString& testo) {
  Pannelli[1]->setText(testo);
  // The window whose control gave the hint: the one the user works, in front.
  QWidget* autore = QApplication::activeModalWidget();
  if (!autore) autore = QApplication::activeWindow();
  if (autore == this) autore = nullptr;
  if (autore != autoreSuggerimento_) {
    if (autoreSuggerimento_) autoreSuggerimento_->removeEventFilter(this);
    autoreSuggerimento_ = autore;
    if (autore) autore->installEventFilter(this);
  }
  suggerimentoAltrui_ = testo;
}

void FRMMENU::SuggerimentoProprio() {
  // The hint of what lies under the pointer, as a move of the mouse there would give it.
  const QWidget* sotto = QApplication::widgetAt(QCursor::pos());
  auto in = [sotto](const QWidget* w) { return sotto && w && (sotto == w || w->isAncestorOf(sotto)); };
  int n = 1;
  if (in(Toolbar1)) n = 84;
  for (int i = 0; i < 4; ++i)
    if (in(IcnMenu[static_cast<size_t>(i)])) n = 2 + i;
  Platform::SetText(Pannelli[1], LOADTXT2::Testo(LOADTXT2::StatusBar, n));
}

bool FRMMENU::eventFilter(QObject* o, QEvent* e) {
  // A window that put its hint here closes: its hint goes with it, unless the panel has
  // shown another since.
  if (o == autoreSuggerimento_.data() && (e->type() == QEvent::Hide || e->type() == QEvent::Destroy)) {
    autoreSuggerimento_->removeEventFilter(this);
    autoreSuggerimento_ = nullptr;
    if (Pannelli[1]->text() == suggerimentoAltrui_) SuggerimentoProprio();
    return QMainWindow::eventFilter(o, e);
  }
  if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
    if (o == sfondo_) Platform::SetText(Pannelli[1], LOADTXT2::Testo(LOADTXT2::StatusBar, 1));
    else if (o == Toolbar1) Platform::SetText(Pannelli[1], LOADTXT2::Testo(LOADTXT2::StatusBar, 84));
    for (int16_t i = 0; i < 4; ++i)
      if (o == IcnMenu[static_cast<size_t>(i)]) {
        IcnMenu_MouseMove(i);
        // A button passes a move without a pressed button on to the background beneath,
        // whose hint would replace the icon's: the move ends at the icon.
        if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton) return true;
      }
  } else if (e->type() == QEvent::Resize && o == sfondo_) {
    Form_Resize();
  }
  return QMainWindow::eventFilter(o, e);
}

void FRMMENU::IcnMenu_MouseMove(int16_t index) {
  Generale::MostraBordoIcona(IcnMenu[static_cast<size_t>(index)], index, Bordo_Picture, VerdeBordo);
  Platform::SetText(Pannelli[1], LOADTXT2::Testo(LOADTXT2::StatusBar, 2 + index));
}

void FRMMENU::IcnMenu_Click(int16_t index) {
  static const char* programmi[] = {"", "Mordax", "Fenta", "Drel"};
  if (index == 0) ChiamaConfigurazioneLuci();
  else if (index >= 1 && index <= 3) Generale::LanciaProgramma(programmi[index]);
}

void FRMMENU::FileItem_Click(int16_t index) {
  switch (index) {
  case 1:
    ChiamaNuovoFile();
    break;
  case 2:
    ChiamaApri(-1);
    break;
  case 3:
    ChiamaCompara(this, -1);
    break;
  case 6:
    ChiamaSalva();
    break;
  case 7:
    ChiamaSalvaCome(this);
    break;
  case 8:
    ChiamaElimina();
    break;
  case 10: {
    int16_t risultato = 0;
    Grafici::ImpostaStampante(risultato);
    break;
  }
  case 11:
    Grafici::AnteprimaDaGrafici = 0;
    Grafici::ChiamaAnteprima(nullptr);
    break;
  case 4:
  case 14:
    // Close tests, units: from here no graph is on screen to redraw.
    Grafici::ChiamaFunzioni(index == 4 ? Grafici::PaginaChiudiProve : Grafici::PaginaUnita, nullptr);
    Form_Activate();
    break;
  case 23:
    close();
    break;
  default:
    if (index >= 16 && index <= 21) ApriRecente(static_cast<int16_t>(index - 15));
    break;
  }
}

void FRMMENU::InserimentoItem_Click(int16_t index) {
  if (index == 1 || index == 6) ChiamaConfigurazioneLuci();
  else if (index >= 2 && index <= 4) IcnMenu_Click(static_cast<int16_t>(index - 1));
  else if (index == 9) ChiamaDistanzaLuci();
  else if (index == 10) ChiamaProgettoLuci();
  else if (index == 15) ChiamaTaratura();
}

void FRMMENU::MenuItem_Click(int16_t index) {
  if (index == 2) ChiamaSimulazione();
}

void FRMMENU::ChiamaSimulazione() {
  if (Prest::EsecuzioneInCorso::Attiva()) return;
  FRMDATISIMULAZIONE::Mostra(this);
  // Previous on the speed-range page goes back along the road to the exhaust page.
  if (FRMDATISIMULAZIONE::IndietroRichiesto()) Entry::Percorri(Entry::Pagina::Scarico);
}

void FRMMENU::ChiamaTaratura() {
  if (Prest::EsecuzioneInCorso::Attiva()) return;
  Entry::Percorri(Entry::Pagina::Taratura);
}
void FRMMENU::FunzioniItem_Click(int16_t index) {
  if (index == 3) ChiamaImportaLogo();
}
void FRMMENU::GraficiItem_Click(int16_t index) {
  if (index == 1) ChiamaGrafici();
}

void FRMMENU::ChiamaGrafici() {
  if (MostraSeAperta("CURVE", true)) return;
  Grafici::ApriFinestraGrafici(this);
  Form_Activate();
}
void FRMMENU::TabelleItem_Click(int16_t index) {
  if (index == 1) ChiamaTabella(Generale::TabellaGrandezzeCalcolate);
  else if (index == 3) ChiamaTabellaAltezzeLuci();
  else if (index == 4) ChiamaTabellaAreeLuci();
  else if (index == 7) Grafici::ChiamaRiepilogo();
}

void FRMMENU::ChiamaTabella(int16_t tipo) {
  if (MostraSeAperta("FRMTAB")) return;
  FRMTAB::ChiamaTabella(this, tipo);
  Form_Activate();
}
void FRMMENU::ChiamaTabellaAltezzeLuci() {
  if (MostraSeAperta("AREE_TABALTEZZE")) return;
  FinestraTabellaLuci::Apri(this, Tabelle::GenereLuci::Altezze);
  Form_Activate();
}
void FRMMENU::ChiamaTabellaAreeLuci() {
  if (MostraSeAperta("AREE_TABAREE")) return;
  FinestraTabellaLuci::Apri(this, Tabelle::GenereLuci::Aree);
  Form_Activate();
}

void FRMMENU::GuidaItem_Click(int16_t index) {
  if (index == 1) ChiamaHelp(this);
  else if (index == 3) ChiamaAboutBox();
}

void FRMMENU::Toolbar1_ButtonClick(int16_t button) {
  const QString chiave = Artwork::ChiaveToolbar(button);
  if (chiave == QLatin1String("Nuovo")) FileItem_Click(1);
  else if (chiave == QLatin1String("Apri")) FileItem_Click(2);
  else if (chiave == QLatin1String("Compara")) FileItem_Click(3);
  else if (chiave == QLatin1String("Salva")) FileItem_Click(7);
  else if (chiave == QLatin1String("Esci")) FileItem_Click(23);
  else if (chiave == QLatin1String("Dati")) InserimentoItem_Click(1);
  else if (chiave == QLatin1String("Lancio")) InserimentoItem_Click(2);
  else if (chiave == QLatin1String("Grafici")) GraficiItem_Click(1);
  else if (chiave == QLatin1String("Tabella acc.")) TabelleItem_Click(1);
  else if (chiave == QLatin1String("Guida")) GuidaItem_Click(1);
}

void FRMMENU::ChiamaAboutBox() {
  ABOUT_BOX box(this);
  Generale::CentraForm(this, &box);
  box.exec();
  Form_Activate();
}

void FRMMENU::ChiamaHelp(QWidget*) { Generale::ApriManuale(); }

namespace {
// Hourglass for the length of a scope.
struct Clessidra {
  Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Clessidra() { QApplication::restoreOverrideCursor(); }
};

std::string ScegliFileConDialogo(QWidget* owner, const FRMMENU::SceltaFile& s) {
  QFileDialog d(owner, Platform::FromLatin1(s.titolo), Platform::PathToQString(s.cartella));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setNameFilters(s.filtri);
  if (!s.pulsante.isEmpty()) d.setLabelText(QFileDialog::Accept, s.pulsante);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return Platform::PathFromQString(QDir::toNativeSeparators(d.selectedFiles().first()));
}
} // namespace

void FRMMENU::ChiamaNuovoFile() {
  if (Generale::ChiediSalvataggio(-1, LOADTXT2::Testo(LOADTXT2::MsgBox, 5),
                                  Platform::vbYesNoCancel | Platform::vbQuestion) != 0)
    return;
  // The new project belongs to no file yet: Save must not write into the file opened
  // before, and the empty first test counts as saved, as at start-up.
  Avvio::AzzeraStatoProgramma(Avvio::Azzeramento::NuovoProgetto);
  Generale::AbilitaMenu();
  Generale::ImpostaTitoloFinestra(LOADTXT2::Testo(LOADTXT2::Menu, 1), this);
}

void FRMMENU::ChiamaSalva() {
  // The current test goes back into its own file. The last file name used may belong to
  // another test (Save As writes the test its selector names) or to a file that failed
  // to open, so it never chooses where Save writes. A test without a file of its own is
  // saved through Save As, which asks for its name.
  int16_t prova = Generale::ProvaCorrente;
  const std::string percorso =
      prova >= 1 && prova <= Generale::MassimoProve ? LoadSaveFile::PercorsoProva[static_cast<size_t>(prova)] : "";
  if (percorso.empty()) {
    ChiamaSalvaCome(this);
    return;
  }
  std::string cartella, nome;
  LUCI::DividiPercorso(percorso, cartella, nome);
  Clessidra c;
  LoadSaveFile::SalvaProva(cartella, nome, prova);
  Form_Activate();
}

void FRMMENU::ChiamaApri(int16_t mostraGrafico) {
  modoConfrontoSalvato_ = Generale::ModoConfronto;
  fileCaricatoSalvato_ = Generale::FileCaricato;
  Generale::ModoConfronto = 0;
  Generale::FileCaricato = 0;
  LUCI::ChiamaDialogoApri(this, "Apri");
  if (Generale::FileCaricato != -1) {
    Generale::ModoConfronto = modoConfrontoSalvato_ != 0 ? -1 : 0;
    Generale::FileCaricato = fileCaricatoSalvato_ != 0 ? -1 : 0;
    return;
  }
  DopoApertura(mostraGrafico);
}

void FRMMENU::ChiamaCompara(QWidget* owner, int16_t mostraGrafico) {
  for (;;) {
    Generale::ModoConfronto = -1;
    if (LUCI::ChiamaDialogoApri(owner, "Compara") == 0 || Generale::FileCaricato != -1) return;
    if (Generale::ProvaCorrente >= Generale::MassimoProve) break;
    if (Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 6), Platform::vbYesNo) != Platform::vbYes) break;
  }
  DopoApertura(mostraGrafico);
}

void FRMMENU::ChiamaDistribuzione(int16_t modo) {
  if (modo == 1) Entry::Percorri(Entry::Pagina::Distribuzione);
  else Entry::Percorri(FRMDISTR::ChiamaDistribuzione(modo));
}
void FRMMENU::ChiamaManovellismo() { Entry::Percorri(Entry::Pagina::Manovellismo); }
void FRMMENU::ChiamaVariazione() {
  if (Generale::ProvaCorrente < 1 || Generale::ProvaCorrente >= Generale::MassimoProve) return;
  const int16_t t = ++Generale::ProvaCorrente;
  // A variation starts from the engine varied: the current test's data in the next slot.
  const auto slot = std::make_unique<DatiProva>(Generale::Prove[static_cast<size_t>(t)]);
  const auto distanzeSlot = LUCI::DistanzeProva(t);
  const int16_t salvataSlot = Generale::ProvaSalvata[static_cast<size_t>(t)];
  const std::string percorsoSlot = LoadSaveFile::PercorsoProva[static_cast<size_t>(t)];
  const std::string importatoSlot = LoadSaveFile::NomeImportato[static_cast<size_t>(t)];
  LUCI::CopiaVariazione(static_cast<int16_t>(t - 1), t);
  Entry::NomeFilePredefinito(t); // as the pages' steps name a new test's file
  const QByteArray prima = Entry::Impronta(t);
  const auto distanze = LUCI::DistanzeProva(t);
  ChiamaManovellismo();
  // Left with nothing changed: no copy of the same engine stays loaded, and the slot
  // holds what it held before.
  if (Generale::ProvaCorrente == t && Entry::Impronta(t) == prima && LUCI::DistanzeProva(t) == distanze) {
    Generale::Prove[static_cast<size_t>(t)] = *slot;
    LUCI::DistanzeProva(t) = distanzeSlot;
    Generale::ProvaSalvata[static_cast<size_t>(t)] = salvataSlot;
    LoadSaveFile::PercorsoProva[static_cast<size_t>(t)] = percorsoSlot;
    LoadSaveFile::NomeImportato[static_cast<size_t>(t)] = importatoSlot;
    // The working values are those of the copy, which are the varied test's.
    --Generale::ProvaCorrente;
    Form_Activate();
  }
}
void FRMMENU::ChiamaPaccoLamellare() { Entry::Percorri(Entry::Pagina::Lamelle); }
void FRMMENU::ChiamaAlimentazione() { Entry::Percorri(Entry::Pagina::Alimentazione); }
void FRMMENU::ChiamaCombustione() { Entry::Percorri(Entry::Pagina::Combustione); }
void FRMMENU::ChiamaScarico() { Entry::Percorri(Entry::Pagina::Scarico); }
void FRMMENU::ChiamaConfigurazioneLuci() { Entry::Percorri(Entry::Pagina::Configurazione); }
void FRMMENU::ChiamaDistanzaLuci() { Entry::Percorri(Entry::Pagina::DistanzeLuci); }
void FRMMENU::ChiamaProgettoLuci() {
  if (MostraSeAperta("AREE_FRMSVIL")) return;
  Entry::Percorri(Entry::Pagina::SviluppoLuci);
}

void FRMMENU::ChiamaSalvaCome(QWidget* owner) {
  CommonDialog::MostraSalvaCome(owner ? owner : this);
  Form_Activate();
}

void FRMMENU::ChiamaElimina() {
  // The button says what it does: the menu item's own word, without mnemonic and dots.
  const SceltaFile s{LOADTXT2::Testo(LOADTXT2::Common, 16),
                     Generale::CartellaOppureDocumenti(LoadSaveFile::CartellaCorrente),
                     {QStringLiteral("ZARVEL (*.zrv)")},
                     FileItem[8]->iconText()};
  const std::string percorso = ScegliFile ? ScegliFile(s) : ScegliFileConDialogo(this, s);
  if (!percorso.empty()) EliminaProgetto(percorso);
}

void FRMMENU::EliminaProgetto(std::string percorso) {
  Clessidra c;
  if (LUCI::ControllaEstensione(percorso, ".zrv", 0) == 0) {
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 10) + Platform::UCase(".zrv"), Platform::vbCritical);
    return;
  }
  if (Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 8) + ": " + Platform::PathInText(percorso) + ". " +
                           LOADTXT2::Testo(LOADTXT2::MsgBox, 9),
                       Platform::vbYesNo | Platform::vbExclamation) == Platform::vbYes)
    QFile::remove(Platform::PathToQString(percorso)); // a file in use simply stays
}

void FRMMENU::ChiamaImportaLogo() {
  QAction* voce = FunzioniItem[3];
  const bool prima = voce->isChecked();
  if (prima) {
    voce->setChecked(false);
    Generale::TogliLogo();
  } else {
    voce->setChecked(false); // checked only once a logo is really set
    ScegliLogo();
  }
  if (voce->isChecked() != prima) Generale::AggiornaLogoNelFileOpzioni();
}

void FRMMENU::ScegliLogo() {
  // Titled by the menu item's own words, in the program's language.
  const SceltaFile s{Platform::ToLatin1(FunzioniItem[3]->iconText()),
                     LoadSaveFile::CartellaProgramma,
                     {QStringLiteral("LOGO (*.bmp)"), QStringLiteral("LOGO (*.jpg)")},
                     {}};
  const std::string percorso = ScegliFile ? ScegliFile(s) : ScegliFileConDialogo(this, s);
  if (percorso.empty()) return;
  if (Generale::ImpostaLogo(percorso)) FunzioniItem[3]->setChecked(true);
}

void FRMMENU::DopoApertura(int16_t mostraGrafico) {
  {
    Clessidra c;
    Generale::ImpostaTitoloFinestra(LOADTXT2::Testo(LOADTXT2::Menu, 1), this);
    Generale::AbilitaMenu();
    repaint();
  }
  // The graphs of a test whose crank page is complete follow an open from here.
  const int16_t t = std::clamp<int16_t>(Generale::ProvaCorrente, 1, Generale::MassimoProve);
  if (mostraGrafico == -1 && Generale::Prove[static_cast<size_t>(t)].Manovellismo.Inserito == -1) ChiamaGrafici();
}

void FRMMENU::ApriRecente(int16_t n) {
  const std::string voce = LoadSaveFile::ElencoRecenti()[static_cast<size_t>(std::clamp<int16_t>(n, 1, 6))];
  if (voce.empty()) return;
  modoConfrontoSalvato_ = Generale::ModoConfronto;
  fileCaricatoSalvato_ = Generale::FileCaricato;
  Generale::ModoConfronto = 0;
  Generale::FileCaricato = 0;
  if (Generale::ChiediSalvataggio(-1, LOADTXT2::Testo(LOADTXT2::MsgBox, 5),
                                  Platform::vbYesNoCancel | Platform::vbQuestion) == 0) {
    std::string percorso = Platform::Trim(voce);
    LoadSaveFile::NomeFileCorrente = LUCI::EstraiNomeFile(percorso, LoadSaveFile::CartellaCorrente);
    Generale::ProvaCorrente = 1;
    LUCI::ApriProva(LoadSaveFile::CartellaCorrente, LoadSaveFile::NomeFileCorrente);
  }
  if (Generale::FileCaricato == -1) {
    DopoApertura();
    return;
  }
  Generale::ModoConfronto = modoConfrontoSalvato_ != 0 ? -1 : 0;
  Generale::FileCaricato = fileCaricatoSalvato_ != 0 ? -1 : 0;
}

void FRMMENU::ComparaRecente(int16_t n) {
  const std::string voce = LoadSaveFile::ElencoRecenti()[static_cast<size_t>(std::clamp<int16_t>(n, 1, 6))];
  if (voce.empty()) return;
  const int16_t conteggio = Generale::ProvaCorrente == 0 ? int16_t{1} : Generale::ProvaCorrente;
  const int16_t modo = Generale::ModoConfronto, caricato = Generale::FileCaricato;
  const int16_t destinazione = Generale::DatiPresenti == -1 ? static_cast<int16_t>(conteggio + 1) : conteggio;
  // The test array holds six: a seventh is refused.
  if (destinazione > Generale::MassimoProve) return;
  Generale::ModoConfronto = -1;
  Generale::FileCaricato = 0;
  std::string percorso = Platform::Trim(voce);
  LoadSaveFile::NomeFileCorrente = LUCI::EstraiNomeFile(percorso, LoadSaveFile::CartellaCorrente);
  Generale::ProvaCorrente = destinazione;
  LUCI::ApriProva(LoadSaveFile::CartellaCorrente, LoadSaveFile::NomeFileCorrente);
  if (Generale::FileCaricato != -1) {
    Generale::ProvaCorrente = conteggio;
    Generale::ModoConfronto = modo;
    Generale::FileCaricato = caricato;
    return;
  }
  DopoApertura();
}

namespace Generale {

namespace {
void Imposta(QAction* a, bool regola) {
  if (a) a->setEnabled(regola);
}
} // namespace

void AbilitaMenuPrincipale() {
  FRMMENU* f = FRMMENU::Istanza();
  if (!f) return;
  std::vector<PagineProva> prove;
  for (int i = 1; i <= ProvaCorrente && i <= MassimoProve; ++i) {
    const DatiProva& d = Prove[static_cast<size_t>(i)];
    PagineProva p;
    p.nascosta = Grafici::Opzioni.Flag.ProveNascoste[static_cast<size_t>(i)] != 0;
    p.manovellismo = d.Manovellismo.Inserito;
    p.distribuzione = d.DistribuzioneInserita;
    p.configurazione = d.ConfigurazioneInserita;
    p.distanze = d.DistanzeInserite;
    p.luci = d.LuciInserite;
    p.lamelle = d.Lamelle.Inserito;
    p.alimentazione = d.Alimentazione.Inserito;
    p.combustione = d.Combustione.Inserito;
    p.scarico = d.Scarico.Inserito;
    p.valvolaRotante = d.Luci[LuceAspirazione].ValvolaRotante;
    prove.push_back(p);
  }
  const Abilitazioni a = CalcolaAbilitazioni(prove, DatiPresenti);
  Imposta(f->MenuItem[2], a.simulazione);
  Imposta(f->MenuItem[4], a.menuGrafici);
  Imposta(f->MenuItem[5], a.menuTabelle);
  for (size_t i = 7; i <= 15; ++i) Imposta(f->InserimentoItem[i], a.inserimento[i]);
  Imposta(f->GraficiItem[1], a.finestraGrafici);
  Imposta(f->Pulsanti[11], a.finestraGrafici);
  Imposta(f->TabelleItem[1], a.tabellaGrandezze);
  Imposta(f->Pulsanti[13], a.tabellaGrandezze);
  for (size_t i : {1u, 2u, 3u, 5u}) Imposta(f->Pulsanti[i], true);
  for (size_t i : {2u, 3u, 4u, 8u, 10u, 16u, 17u, 18u, 19u, 20u, 21u}) Imposta(f->FileItem[i], true);
  for (QAction* x : {f->FileItem[6], f->FileItem[7], f->Pulsanti[4], f->Pulsanti[7]}) Imposta(x, a.salva);
  // Comparing adds a test: none beyond the sixth.
  const bool pieno = DatiPresenti == -1 && ProvaCorrente >= MassimoProve;
  Imposta(f->FileItem[3], !pieno);
  Imposta(f->Pulsanti[3], !pieno);
  if (auto* b = qobject_cast<QToolButton*>(f->Toolbar1->widgetForAction(f->Pulsanti[3])); b && b->menu())
    b->menu()->setEnabled(!pieno);
}

} // namespace Generale
