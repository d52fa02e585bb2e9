/*
 * A small progress window stands in for the simulation window during a driver run. Esegui creates
 * it, shows it over the owner and passes it to Prest::EseguiSimulazione, which writes the speed,
 * revolution and power into its three value labels. Close, Esc and the close box all end in
 * reject, which sets the shared Prest::Interrompi flag to -1 and hides the window. When the driver
 * asks for the calibration or speed-range page, the window hides for as long as the page is open
 * and comes back only if the run goes on.
 */
#include "simulation/FrmAvanzamentoSimulazione.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/Testo.h"
#include "platform/FormsKit.h"
#include "platform/Text.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"
#include "simulation/PagineSimulazione.h"
#include "simulation/PrestSimulazione.h"
#include "simulation/PrestStato.h"

namespace {

// Each value sits in a box, centred, in blue, at least 90 pixels wide, beside its caption in
// column 0.
QLabel* Valore(QWidget* parent, const char* nome) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(nome));
  l->setFrameShape(QFrame::Box);
  l->setAlignment(Qt::AlignCenter);
  l->setMinimumWidth(90);
  l->setStyleSheet(QStringLiteral("color: #0000FF;"));
  return l;
}
} // namespace

FrmAvanzamentoSimulazione::FrmAvanzamentoSimulazione(QWidget* owner) : QDialog(owner), owner_(owner) {
  setObjectName(QStringLiteral("FrmAvanzamentoSimulazione"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowModality(Qt::ApplicationModal);
  Platform::SetText(this, Platform::UCase(LOADTXT2::Testo(LOADTXT2::Simulazione, 2)));
  auto* griglia = new QGridLayout(this);
  // The captions in row order: calculation speed with its rpm label, revolution, then power with
  // the current power unit. Their order must match the valori array below.
  const std::string testi[3] = {
      LOADTXT2::Testo(LOADTXT2::FrmPrestazioni, 1) + " " + LOADTXT2::Testo(LOADTXT2::Etichette, 1),
      LOADTXT2::Testo(LOADTXT2::FrmPrestazioni, 3),
      LOADTXT2::Testo(LOADTXT2::Quantity, 43) + " " + Generale::EtichettaUnita[Generale::UnitaPotenza]};
  LblGiriCalcolo = Valore(this, "LblGiriCalcolo");
  LblCicloData = Valore(this, "LblCicloData");
  LblPotenzaData = Valore(this, "LblPotenzaData");
  QLabel* valori[3] = {LblGiriCalcolo, LblCicloData, LblPotenzaData};
  for (int i = 0; i < 3; ++i) {
    griglia->addWidget(new QLabel(Platform::FromLatin1(testi[i] + ":"), this), i, 0);
    griglia->addWidget(valori[i], i, 1);
  }
  CmdChiudi = new QPushButton(Testo(LOADTXT2::FrmTastiComuni, 3), this);
  CmdChiudi->setObjectName(QStringLiteral("CmdChiudi"));
  CmdChiudi->setAutoDefault(false);
  griglia->addWidget(CmdChiudi, 3, 0, 1, 2, Qt::AlignHCenter);
  // Close is wired to reject, the same slot Esc and the title-bar close reach, so every way of
  // closing aborts the run.
  connect(CmdChiudi, &QPushButton::clicked, this, &FrmAvanzamentoSimulazione::reject);
  setMinimumWidth(320);
}

void FrmAvanzamentoSimulazione::Esegui(QWidget* owner) {
  // This object lives until the driver has returned, so the whole run and every page it opens fall
  // inside one EsecuzioneInCorso scope.
  Prest::EsecuzioneInCorso esecuzione;
  // Owned here, not by the owner window: released after the driver has returned, even
  // when the user closed it mid-run.
  auto finestra = std::make_unique<FrmAvanzamentoSimulazione>(owner);
  finestra->adjustSize();
  Generale::CentraForm(owner, finestra.get());
  finestra->show();
  // The window is shown, not exec'd: this call blocks only while the driver runs, and reject
  // merely hides the window and flags the abort.
  Prest::EseguiSimulazione(finestra.get());
  finestra.reset();
}

void FrmAvanzamentoSimulazione::MostraCiclo(int16_t ciclo, float regime) {
  LblCicloData->setText(QString::number(ciclo));
  // The speed is truncated to whole rpm, so 5999.7 shows as 5999.
  LblGiriCalcolo->setText(QString::number(static_cast<long>(regime)));
}

void FrmAvanzamentoSimulazione::MostraPotenza(float potenzaKW) {
  Platform::SetText(LblPotenzaData, Prest::TestoPotenza(potenzaKW));
}

// The follow-up pages take the place of this window while they are open. When they
// return having neither run a sweep nor closed, the driver goes on with this window,
// which shows again so the run can be watched and stopped.
void FrmAvanzamentoSimulazione::PaginaSeguente(void (*mostra)(QWidget*)) {
  const int avviate = Prest::EsecuzioneInCorso::Avviate();
  hide();
  mostra(owner_);
  // Example: if avviate was 3 and the page's OK started a sweep, Avviate() now returns 4 and the
  // window stays hidden. The same happens when the page's Close left Interrompi at -1.
  if (Prest::Interrompi != -1 && Prest::EsecuzioneInCorso::Avviate() == avviate) show();
}

void FrmAvanzamentoSimulazione::MostraDatiTaratura() { PaginaSeguente(&FrmDatiTaratura::Mostra); }
void FrmAvanzamentoSimulazione::MostraDatiSimulazione() { PaginaSeguente(&FRMDATISIMULAZIONE::Mostra); }

// Only hides the window: Esegui releases it after the driver returns, so the driver can still call
// it after Chiudi.
void FrmAvanzamentoSimulazione::Chiudi() { hide(); }

void FrmAvanzamentoSimulazione::reject() {
  // -1 is the abort value the driver and the pages share. Because the override never calls
  // QDialog::reject, the dialog is only hidden and ends with no result.
  Prest::Interrompi = -1;
  hide();
}
