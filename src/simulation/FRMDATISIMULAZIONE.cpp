/*
 * Page for the three speed values of the current test's simulation record: it checks them against
 * limits that change as the boxes are edited, stores them, and on OK starts the run. The
 * constructor lays out three label-and-box rows and the buttons, sets the texts, sets
 * Prest::Interrompi to 0 and fills the boxes from the record. Each edit updates limiti_, which the
 * boxes' key rules and hints read. OK and Previous go on only when ControlloVariabili accepts all
 * three values; Close sets Interrompi to -1. Mostra shows the page modally and, only after OK,
 * starts the run over owner.
 */
#include "simulation/FRMDATISIMULAZIONE.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "core/CasellaNumerica.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "platform/FormsKit.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PrestStato.h"

namespace {
const std::string& Sim(int n) { return LOADTXT2::Testo(LOADTXT2::Simulazione, n); }
// Returned by reference, so storing through it changes Generale::Prove directly; ProvaCorrente is
// used as an index with no range check.
DatiSimulazione& Record() { return Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)].Simulazione; }
} // namespace

FRMDATISIMULAZIONE::FRMDATISIMULAZIONE(QWidget* parent)
    : PaginaDatiSimulazione(parent, "FRMDATISIMULAZIONE", 7545, 2415) {
  for (int i = 0; i < 3; ++i) {
    // Rows are 420 twips apart from 150, so rows 0, 1 and 2 start at 150, 570 and 990.
    const int top = 150 + 420 * i;
    LblDatiSimulazione[static_cast<size_t>(i)] = Etichetta(this, i, Platform::Twips{120, top, 6195, 345});
    Generale::CasellaNumerica* c =
        Casella(this, i, Platform::Twips{6330, top, 1065, 375}, Prest::RegolaRegimi(i, limiti_));
    TxtDati[static_cast<size_t>(i)] = c;
    // Each edit passes its box's index, so the limit update knows which box changed.
    connect(c, &QLineEdit::textChanged, this, [this, i] { TxtDati_Change(static_cast<int16_t>(i)); });
    // The hint is built by a function each time, so it shows the limits as they are when asked,
    // not as they were at construction.
    Suggerimento(c, [this, i] { return Prest::IntervalloRegimi(i, limiti_); });
    Suggerimento(LblDatiSimulazione[static_cast<size_t>(i)], [this, i] { return Prest::IntervalloRegimi(i, limiti_); });
  }
  CmdPrevious[0] = PulsantePrevious(Platform::Twips{60, 1620, 1035, 675});
  CmdOK = Pulsante("CmdOK", Platform::Twips{2730, 1650, 2295, 675});
  CmdChiudi = Pulsante("CmdChiudi", Platform::Twips{6510, 1650, 1005, 675});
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
  Platform::SetText(this, Platform::UCase(Sim(1)));
  Platform::SetText(CmdOK, Platform::UCase(LOADTXT2::Testo(LOADTXT2::Common, 1) + "! " + Sim(2) + "!"));
  Platform::SetText(CmdChiudi, LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 3));
  for (int i = 0; i < 3; ++i)
    Platform::SetText(LblDatiSimulazione[static_cast<size_t>(i)],
                      Sim(3 + i) + " " + Sim(15) + " " + LOADTXT2::Testo(LOADTXT2::Etichette, 1) + ":");
}

void FRMDATISIMULAZIONE::InitDati() {
  Prest::Interrompi = 0;
  CaricaDati();
}

void FRMDATISIMULAZIONE::CaricaDati() {
  // Box 0, then 1, then 2: each change recomputes the limits from the boxes filled so far.
  const std::array<std::string, 3> testi = Prest::TestiRegimi(Record());
  for (size_t i = 0; i < 3; ++i) Platform::SetText(TxtDati[i], testi[i]);
}

void FRMDATISIMULAZIONE::TxtDati_Change(int16_t index) {
  const std::string a = Platform::ToLatin1(TxtDati[0]->text());
  // Only box 0 changes the least final speed. Boxes 0 and 1 both change the step limits. An edit
  // of box 2 leaves the limits as they are.
  if (index == 0) limiti_.RegimeFinaleMinimo = Prest::RegimeFinaleMinimo(a);
  if (index == 0 || index == 1) Prest::LimitiPasso(a, Platform::ToLatin1(TxtDati[1]->text()), limiti_);
  // The step box's key rule follows its limits.
  if (TxtDati[2]) TxtDati[2]->ImpostaIntervallo(0, limiti_.PassoMassimo);
}

void FRMDATISIMULAZIONE::MostraIntervallo(int16_t index) {
  Platform::SetText(Pannello, Prest::IntervalloRegimi(index, limiti_));
}

// Returns -1 when all three values pass and are stored, and 0 when one fails; callers test for -1.
int16_t FRMDATISIMULAZIONE::ControlloVariabili() {
  std::array<std::string, 3> testi;
  for (size_t i = 0; i < 3; ++i) testi[i] = Platform::ToLatin1(TxtDati[i]->text());
  const Prest::EsitoRegimi e = Prest::ControllaRegimi(testi, limiti_);
  if (!e.Valido()) {
    Generale::SegnalaValoreErrato(e.nome, e.condizione);
    // The box the message names takes the focus back, not the OK that ran the check.
    Platform::TornaAllaCasella(TxtDati[static_cast<size_t>(e.casella)]);
    return 0;
  }
  // The test is marked modified only when storing changed the record; the simulation data are
  // reloaded either way.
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
  // Interrompi stays at -1 after the page closes; InitDati had set it to 0 when the page was
  // created.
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
  // Driver state is set before FrmPrestazioni::Esegui runs the simulation over owner.
  Prest::StatoSimulazione = 2;
  Prest::SimulazioneNascosta = 0;
  FrmPrestazioni::Esegui(owner);
}
