/*
 * A base dialog for the simulation data pages: it gives them a fixed size from twips, a status bar
 * whose panel shows each control's hint, and helpers that make labels, numeric boxes and buttons
 * set up alike. Closing goes through Esci, which records the outcome and maps only Chiudi to
 * Rejected. A Previous leaves a file-scope flag set for the caller, read through
 * IndietroRichiesto; the next page's constructor clears it.
 */
#include "simulation/PaginaDatiSimulazione.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

#include "core/CasellaNumerica.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleReport.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "simulation/PrestStato.h"

namespace {
// Set only by EsciConPrevious, so after a page closes the caller can tell a Previous from the
// other exits.
bool g_indietro = false; // a Previous waiting for the exhaust page
} // namespace

bool PaginaDatiSimulazione::IndietroRichiesto() { return g_indietro; }

PaginaDatiSimulazione::PaginaDatiSimulazione(QWidget* parent, const char* nome, int larghezzaTwip, int altezzaTwip)
    : QDialog(parent) {
  // A page opens on its own: no earlier Previous is still waiting.
  g_indietro = false;
  setObjectName(QString::fromLatin1(nome));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  setMouseTracking(true);
  StatusBar = Platform::NewControl<QStatusBar>(this, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  Pannello = new QLabel(StatusBar);
  Pannello->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25));
  StatusBar->addWidget(Pannello, 1);
  suggerimenti_ = new Generale::SuggerimentiStato(this, Pannello);
  // The dialog height adds the bar's height, so the whole twip area stays free for the controls.
  const int altezzaBarra = StatusBar->sizeHint().height();
  // The controls' area, then the status bar below it.
  const QRect area = Platform::Twips{0, 0, larghezzaTwip, altezzaTwip}.Pixels();
  setFixedSize(area.width(), area.height() + altezzaBarra);
  StatusBar->setGeometry(0, height() - altezzaBarra, width(), altezzaBarra);
}

void PaginaDatiSimulazione::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Tab order is set once, on the first show; later shows leave it as the page has it.
  if (mostrata_) return;
  mostrata_ = true;
  // The values were loaded when the page was made: typing replaces the first at once.
  Platform::OrdinaTab(this);
}

QLabel* PaginaDatiSimulazione::Etichetta(QWidget* parent, int i, const Platform::Twips& r) {
  auto* l = Platform::NewArrayControl<QLabel>(parent, "LblDatiSimulazione", i);
  Platform::PlaceTwips(l, r);
  l->setMouseTracking(true);
  return l;
}

Generale::CasellaNumerica* PaginaDatiSimulazione::Casella(QWidget* parent, int i, const Platform::Twips& r,
                                                          const Prest::RegolaCasellaSimulazione& regola) {
  // Range and decimals come from the rule, narrowed from its fields to the box's float limits.
  Generale::CasellaNumerica::Campo campo;
  campo.minimo = static_cast<float>(regola.minimo);
  campo.massimo = static_cast<float>(regola.massimo);
  campo.decimali = regola.decimali;
  auto* c = new Generale::CasellaNumerica(parent, Platform::ToLatin1(Platform::ControlName("TxtDati", i)), campo);
  c->setProperty("Index", i);
  Platform::PlaceTwips(c, r);
  c->setAlignment(Qt::AlignCenter);
  c->setStyleSheet(QStringLiteral("color: #0000FF;"));
  c->setMouseTracking(true);
  return c;
}

QPushButton* PaginaDatiSimulazione::Pulsante(const char* nome, const Platform::Twips& r) {
  auto* b = Platform::NewControlAt<QPushButton>(this, nome, r);
  // Not auto-default, so a focused button does not become the dialog's default.
  b->setAutoDefault(false);
  b->setMouseTracking(true);
  return b;
}

QPushButton* PaginaDatiSimulazione::PulsantePrevious(const Platform::Twips& r) {
  auto* b = Platform::NewArrayControl<QPushButton>(this, "CmdPrevious", 0);
  Platform::PlaceTwips(b, r);
  b->setAutoDefault(false);
  b->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  b->setIconSize(QSize(32, 32));
  return b;
}

void PaginaDatiSimulazione::EsciConPrevious() {
  DatiProva& prova = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  // The test is marked modified only if this step really changes it: Inserito was not already -1,
  // or a name had to be given.
  bool cambiato = prova.Simulazione.Inserito != -1;
  prova.Simulazione.Inserito = -1;
  Generale::PaginaReport = 2;
  if (prova.NomeFile.empty()) {
    // An unnamed test gets a caption followed by its number in two digits, e.g. test 3 ends in "
    // 03".
    prova.NomeFile = LOADTXT2::Testo(LOADTXT2::Tab, 3) + " " + Generale::FormattaNumero(Generale::ProvaCorrente, "00");
    cambiato = true;
  }
  if (cambiato) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  Generale::AbilitaMenu();
  // A calibration run that opened this page ends here: going back starts no sweep.
  Prest::Interrompi = -1;
  g_indietro = true;
  Esci(Uscita::Previous);
}

void PaginaDatiSimulazione::Suggerimento(QWidget* w, std::function<std::string()> testo) {
  suggerimenti_->Aggiungi(w, [testo = std::move(testo)] { return Platform::FromLatin1(testo()); });
}

void PaginaDatiSimulazione::Esci(Uscita u) {
  // The outcome is stored before done() so the caller can read which exit closed the page;
  // uscendo_ stops reject from running Chiudi again.
  esito_ = u;
  uscendo_ = true;
  done(u == Uscita::Chiudi ? QDialog::Rejected : QDialog::Accepted);
}

void PaginaDatiSimulazione::reject() {
  // Escape or the title-bar close goes through CmdChiudi_Click unless an exit is already under
  // way.
  if (uscendo_) return;
  CmdChiudi_Click();
}
