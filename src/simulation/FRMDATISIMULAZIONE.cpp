#include "simulation/FRMDATISIMULAZIONE.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "project/ProveNonSalvate.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/Prove.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PrestStato.h"

namespace {
QString T(const std::string& s) { return Platform::FromLatin1(s); }
const std::string& Sim(int n) { return LOADTXT2::Testo(LOADTXT2::Simulazione, n); }
DatiSimulazione& Record() { return Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)].Simulazione; }
} // namespace

FRMDATISIMULAZIONE::FRMDATISIMULAZIONE(QWidget* parent)
    : PaginaDatiSimulazione(parent, "FRMDATISIMULAZIONE", 7545, 2415) {
  for (int i = 0; i < 3; ++i) {
    const int top = 150 + 420 * i;
    LblDatiSimulazione[static_cast<size_t>(i)] = Etichetta(this, Twip(120, top, 6195, 345));
    QLineEdit* c = Casella(this, Twip(6330, top, 1065, 375), [this, i] { return Prest::RegolaRegimi(i, limiti_); });
    c->setObjectName(QStringLiteral("TxtDati%1").arg(i));
    TxtDati[static_cast<size_t>(i)] = c;
    connect(c, &QLineEdit::textChanged, this, [this, i] { TxtDati_Change(static_cast<int16_t>(i)); });
    Suggerimento(c, [this, i] { return Prest::IntervalloRegimi(i, limiti_); });
    Suggerimento(LblDatiSimulazione[static_cast<size_t>(i)], [this, i] { return Prest::IntervalloRegimi(i, limiti_); });
  }
  CmdPrevious[0] = PulsantePrevious(Twip(60, 1620, 1035, 675));
  CmdOK = Pulsante(Twip(2730, 1650, 2295, 675));
  CmdOK->setObjectName(QStringLiteral("CmdOK"));
  CmdChiudi = Pulsante(Twip(6510, 1650, 1005, 675));
  CmdChiudi->setObjectName(QStringLiteral("CmdChiudi"));
  connect(CmdOK, &QPushButton::clicked, this, &FRMDATISIMULAZIONE::CmdOK_Click);
  connect(CmdPrevious[0], &QPushButton::clicked, this, &FRMDATISIMULAZIONE::CmdPrevious_Click);
  connect(CmdChiudi, &QPushButton::clicked, this, &FRMDATISIMULAZIONE::CmdChiudi_Click);
  auto barra = [](int n) { return [n] { return LOADTXT2::Testo(LOADTXT2::StatusBar, n); }; };
  Suggerimento(this, barra(8));
  Suggerimento(CmdPrevious[0], barra(116));
  Suggerimento(CmdOK, barra(141));
  Suggerimento(CmdChiudi, barra(11));
  // Created for each showing: the activation's work is done once, here.
  ImpostaTesto();
  InitDati();
}

void FRMDATISIMULAZIONE::ImpostaTesto() {
  setWindowTitle(T(Platform::UCase(Sim(1))));
  CmdOK->setText(T(Platform::UCase(LOADTXT2::Testo(LOADTXT2::Common, 1) + "! " + Sim(2) + "!")));
  CmdChiudi->setText(T(LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 3)));
  for (int i = 0; i < 3; ++i)
    LblDatiSimulazione[static_cast<size_t>(i)]->setText(
        T(Sim(3 + i) + " " + Sim(15) + " " + LOADTXT2::Testo(LOADTXT2::Etichette, 1) + ":"));
}

void FRMDATISIMULAZIONE::InitDati() {
  Prest::Interrompi = 0;
  CaricaDati();
}

void FRMDATISIMULAZIONE::CaricaDati() {
  // Box 0, then 1, then 2: each change recomputes the limits from the boxes filled so far.
  const std::array<std::string, 3> testi = Prest::TestiRegimi(Record());
  for (size_t i = 0; i < 3; ++i) TxtDati[i]->setText(T(testi[i]));
}

void FRMDATISIMULAZIONE::TxtDati_Change(int16_t index) {
  const std::string a = Platform::ToLatin1(TxtDati[0]->text());
  if (index == 0) limiti_.RegimeFinaleMinimo = Prest::RegimeFinaleMinimo(a);
  if (index == 0 || index == 1) Prest::LimitiPasso(a, Platform::ToLatin1(TxtDati[1]->text()), limiti_);
}

void FRMDATISIMULAZIONE::MostraIntervallo(int16_t index) {
  Pannello->setText(T(Prest::IntervalloRegimi(index, limiti_)));
}

int16_t FRMDATISIMULAZIONE::ControlloVariabili() {
  std::array<std::string, 3> testi;
  for (size_t i = 0; i < 3; ++i) testi[i] = Platform::ToLatin1(TxtDati[i]->text());
  const Prest::EsitoRegimi e = Prest::ControllaRegimi(testi, limiti_);
  if (!e.Valido()) {
    Generale::SegnalaValoreErrato(e.nome);
    return 0;
  }
  if (Prest::MemorizzaRegimi(Record(), e)) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  Calcoli::CaricaDatiSimulazione(Generale::ProvaCorrente);
  return -1;
}

void FRMDATISIMULAZIONE::CmdOK_Click() {
  if (ControlloVariabili() != -1) return;
  Esci(Uscita::OK);
}

void FRMDATISIMULAZIONE::CmdPrevious_Click() {
  if (ControlloVariabili() != -1) return;
  EsciConPrevious();
}

void FRMDATISIMULAZIONE::CmdChiudi_Click() {
  Prest::Interrompi = -1;
  Esci(Uscita::Chiudi);
}

void FRMDATISIMULAZIONE::Mostra(QWidget* owner) {
  Uscita esito;
  {
    FRMDATISIMULAZIONE pagina(owner);
    Generale::CentraForm(owner, &pagina);
    pagina.exec();
    esito = pagina.Esito();
  }
  if (esito == Uscita::OK) {
    QCoreApplication::processEvents();
    AvviaSimulazione(owner);
  }
}

void FRMDATISIMULAZIONE::AvviaSimulazione(QWidget* owner) {
  Prest::StatoSimulazione = 2;
  Prest::SimulazioneNascosta = 0;
  FrmPrestazioni::Esegui(owner);
}
