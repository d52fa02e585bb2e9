/*
 * Builds and drives the ambient and calibration page of the current test record. The constructor
 * places seven numeric boxes with their captions in two group frames, plus two options that choose
 * power or torque for the bench figure, and the bottom buttons. InitDati reads the record's
 * ConfrontoBanco to pick mode 1 or mode 2 and enables the matching half of the page.
 * ControlloVariabili validates the boxes through Prest::ControllaTaratura, stores them in the
 * record and reloads the test's simulation data, and OK and Previous leave only after it succeeds.
 * Apri runs the page modally; after OK it either runs a hidden calibration point (mode 1) or
 * clears the comparison flag and opens the speed-range page (mode 2).
 */
#include "simulation/FrmDatiTaratura.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/CasellaNumerica.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/FormsKit.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/CorsaNascosta.h"
#include "simulation/PrestStato.h"

namespace {
const std::string& Sim(int n) { return LOADTXT2::Testo(LOADTXT2::Simulazione, n); }
// Every read and write on this page goes straight to the current test's simulation record. The
// page keeps no copy of its own; the only copy is the snapshot Apri takes.
DatiSimulazione& Record() { return Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)].Simulazione; }
const std::string& UnitaDi(int q) { return Generale::EtichettaUnita[static_cast<size_t>(q)]; }
} // namespace

FrmDatiTaratura::FrmDatiTaratura(QWidget* parent) : PaginaDatiSimulazione(parent, "FrmDatiTaratura", 7545, 5445) {
  FrmDatiAmbientali =
      Platform::NewControlAt<QGroupBox>(this, "FrmDatiAmbientali", Platform::Twips{60, 180, 7455, 1605});
  FrmDatiAmbientali->setStyleSheet(QStringLiteral("QGroupBox { color: #FF0000; }"));
  FrmDatiTaraturaFrame =
      Platform::NewControlAt<QGroupBox>(this, "FrmDatiTaratura", Platform::Twips{60, 2040, 7455, 2445});
  FrmDatiTaraturaFrame->setStyleSheet(QStringLiteral("QGroupBox { color: #0000FF; }"));

  struct Posto {
    QGroupBox* cornice;
    int sinistraEtichetta, top;
  };
  // Indices 0-2 sit in the ambient frame and 3-6 in the calibration frame. Tops are in twips
  // inside each frame, so the bench rows 5 and 6 lie below LblCorrezione at 1290.
  const Posto posti[7] = {{FrmDatiAmbientali, 120, 270},    {FrmDatiAmbientali, 120, 690},
                          {FrmDatiAmbientali, 120, 1110},   {FrmDatiTaraturaFrame, 150, 240},
                          {FrmDatiTaraturaFrame, 150, 630}, {FrmDatiTaraturaFrame, 120, 1560},
                          {FrmDatiTaraturaFrame, 120, 1890}};
  for (int i = 0; i < 7; ++i) {
    const Posto& p = posti[i];
    const size_t k = static_cast<size_t>(i);
    // Bench captions (5, 6) end where their option buttons start.
    const int larghezza = i >= 5 ? 2300 : 6000;
    LblDatiSimulazione[k] = PaginaDatiSimulazione::Etichetta(
        p.cornice, i, Platform::Twips{p.sinistraEtichetta, p.top + 30, larghezza, 315});
    // The bench boxes 5 and 6 get their own tops so they sit beside the option buttons placed
    // further down, instead of level with their captions.
    const int topCasella = i == 5 ? 1500 : i == 6 ? 1920 : p.top;
    Generale::CasellaNumerica* c =
        Casella(p.cornice, i, Platform::Twips{6270, topCasella, 1065, 375}, Prest::RegolaTaratura(i));
    TxtDati[k] = c;
    // The range is captured by index and read when the hint is shown, not at construction; i is
    // captured by value so each box keeps its own index.
    Suggerimento(c, [i] { return Prest::IntervalloTaratura(i); });
    Suggerimento(LblDatiSimulazione[k], [i] { return Prest::IntervalloTaratura(i); });
  }
  LblCorrezione =
      Platform::NewControlAt<QLabel>(FrmDatiTaraturaFrame, "LblCorrezione", Platform::Twips{150, 1290, 7155, 255});
  LblCorrezione->setAlignment(Qt::AlignCenter);
  LblCorrezione->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  LblCorrezione->setStyleSheet(QStringLiteral("QLabel { color: #FF0000; } QLabel:disabled { color: #A0A0A0; }"));
  auto valore = [this](int top, const char* nome) {
    QLabel* l = Platform::NewControlAt<QLabel>(FrmDatiTaraturaFrame, nome, Platform::Twips{2460, top, 900, 285});
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  LblPotenzaSimulata = valore(1590, "LblPotenzaSimulata");
  LblCoppiaSimulata = valore(1920, "LblCoppiaSimulata");
  for (int i = 0; i < 2; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(FrmDatiTaraturaFrame, "OptTaratura", i);
    Platform::PlaceTwips(o, Platform::Twips{3450, i == 0 ? 1560 : 1950, 2760, 315});
    // Both buttons in the frame emit toggled on a change, one unchecking and one checking, so
    // OptTaratura_Click runs twice and yields the same enabled states each time.
    connect(o, &QRadioButton::toggled, this, [this] { OptTaratura_Click(); });
    OptTaratura[static_cast<size_t>(i)] = o;
  }
  CmdPrevious[0] = PulsantePrevious(Platform::Twips{60, 4650, 1035, 675});
  CmdOK = Pulsante("CmdOK", Platform::Twips{2430, 4680, 2895, 675});
  CmdChiudi = Pulsante("CmdChiudi", Platform::Twips{6510, 4680, 1005, 675});
  connect(CmdOK, &QPushButton::clicked, this, &FrmDatiTaratura::CmdOK_Click);
  connect(CmdPrevious[0], &QPushButton::clicked, this, &FrmDatiTaratura::CmdPrevious_Click);
  connect(CmdChiudi, &QPushButton::clicked, this, &FrmDatiTaratura::CmdChiudi_Click);
  // barra returns a lambda per status-bar text number, so each hint looks up its text when it is
  // shown.
  auto barra = [](int n) { return [n] { return LOADTXT2::Testo(LOADTXT2::StatusBar, n); }; };
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(FrmDatiAmbientali),
                     static_cast<QWidget*>(FrmDatiTaraturaFrame)})
    Suggerimento(w, barra(8));
  Suggerimento(CmdPrevious[0], barra(116));
  Suggerimento(CmdOK, barra(141));
  Suggerimento(CmdChiudi, barra(11));
  ImpostaTesto();
  InitDati();
  // The activation ends with every box enabled but the bench figure not taken (another
  // mode's, or the other option's), which OK would drop.
  for (size_t i = 0; i < 5; ++i) TxtDati[i]->setEnabled(true);
  // Boxes 0-4 stay enabled in both modes (only their captions grey); only 5 and 6 follow the mode
  // and the chosen option.
  OptTaratura_Click();
  // Tab in reading order: in bench mode each option before the box it enables.
  Platform::OrdinaTab(this, false);
}

void FrmDatiTaratura::ImpostaTesto() {
  using namespace Generale;
  Platform::SetText(this, Platform::UCase(Sim(14) + " " + Sim(2)));
  Platform::SetText(CmdChiudi, LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 3));
  Platform::SetText(FrmDatiAmbientali, Sim(17) + " (" + Sim(19) + ")");
  Platform::SetText(FrmDatiTaraturaFrame, Sim(18) + " (" + Sim(20) + ")");
  Platform::SetText(LblCorrezione, Platform::UCase(Sim(21)));
  const std::string nomi[7] = {Sim(6),  Sim(7), Sim(8), Sim(9), LOADTXT2::Testo(LOADTXT2::Quantity, 42) + " " + Sim(16),
                               Sim(12), Sim(13)};
  const std::string unita[7] = {
      UnitaDi(UnitaTemperatura), UnitaDi(UnitaPressione), "[%]", "[RPM]", UnitaDi(UnitaTemperatura),
      UnitaDi(UnitaPotenza),     UnitaDi(UnitaCoppia)};
  for (size_t i = 0; i < 7; ++i) Platform::SetText(LblDatiSimulazione[i], nomi[i] + " " + unita[i] + ":");
  Platform::SetText(OptTaratura[0], Sim(10) + " " + UnitaDi(UnitaPotenza) + ":");
  Platform::SetText(OptTaratura[1], Sim(11) + " " + UnitaDi(UnitaCoppia) + ":");
}

void FrmDatiTaratura::InitDati() {
  // The shared abort flag is cleared before the page is used; only this page's Close, or code run
  // after it, sets it back to -1.
  Prest::Interrompi = 0;
  CaricaDati();
  // ConfrontoBanco == -1 is bench mode; any other value, 0 included, is ambient mode.
  const bool banco = Record().ConfrontoBanco == -1;
  for (size_t i = 0; i < 5; ++i) LblDatiSimulazione[i]->setEnabled(!banco);
  for (size_t i = 5; i < 7; ++i) LblDatiSimulazione[i]->setEnabled(banco);
  for (QWidget* w : {static_cast<QWidget*>(OptTaratura[0]), static_cast<QWidget*>(OptTaratura[1]),
                     static_cast<QWidget*>(LblPotenzaSimulata), static_cast<QWidget*>(LblCoppiaSimulata)})
    w->setEnabled(banco);
  const std::string azione = banco ? LOADTXT2::Testo(LOADTXT2::Quantity, 46) : Sim(14);
  Platform::SetText(CmdOK, Platform::UCase(LOADTXT2::Testo(LOADTXT2::Common, 1) + "! " + azione + "!"));
  // Apri reads this after OK: 1 runs a hidden calibration point, 2 opens the speed-range page.
  ModoTaratura = banco ? 2 : 1;
}

void FrmDatiTaratura::CaricaDati() {
  const DatiSimulazione& d = Record();
  // TxtDati is indexed up to CaselleTaratura, so that count can be at most the seven boxes; the
  // same holds in ControlloVariabili.
  const std::array<Generale::Lettura, Prest::CaselleTaratura> testi = Prest::TestiTaratura(d);
  for (size_t i = 0; i < testi.size(); ++i) TxtDati[i]->Imposta(testi[i]);
  // Exactly one option ends up checked: a nonzero TaraturaSuPotenza picks power (option 0), zero
  // picks torque (option 1).
  OptTaratura[0]->setChecked(d.TaraturaSuPotenza != 0);
  OptTaratura[1]->setChecked(d.TaraturaSuPotenza == 0);
  Platform::SetText(LblPotenzaSimulata, Prest::TestoPotenzaSimulata(d));
  Platform::SetText(LblCoppiaSimulata, Prest::TestoCoppiaSimulata(d));
}

void FrmDatiTaratura::OptTaratura_Click() {
  // A bench figure is taken only to compare with a calibration point already simulated
  // (bench mode): before that the bench boxes are greyed with their options, or a figure
  // typed there would be dropped by OK without a word.
  const bool banco = Record().ConfrontoBanco == -1;
  TxtDati[5]->setEnabled(banco && OptTaratura[0]->isChecked());
  TxtDati[6]->setEnabled(banco && OptTaratura[1]->isChecked());
}

void FrmDatiTaratura::MostraIntervallo(int16_t index) { Platform::SetText(Pannello, Prest::IntervalloTaratura(index)); }

int16_t FrmDatiTaratura::ControlloVariabili() {
  std::array<Generale::Lettura, Prest::CaselleTaratura> testi;
  // Every box is read, disabled ones too. ControllaTaratura is given the mode and the power/torque
  // choice, and from those it decides which readings count.
  for (size_t i = 0; i < testi.size(); ++i) testi[i] = TxtDati[i]->Leggi();
  DatiSimulazione& d = Record();
  const Prest::EsitoTaratura e = Prest::ControllaTaratura(testi, d.ConfrontoBanco, OptTaratura[0]->isChecked());
  if (!e.Valido()) {
    Generale::SegnalaValoreErrato(e.nome, e.condizione);
    // The box the message names takes the focus back, not the OK that ran the check.
    Platform::TornaAllaCasella(TxtDati[static_cast<size_t>(e.casella)]);
    // Returning 0 rather than -1 makes both OK and Previous stop here, so the page stays open on
    // the wrong value.
    return 0;
  }
  // The test is marked modified only when MemorizzaTaratura returns true; the reload on the next
  // line follows every valid store.
  if (Prest::MemorizzaTaratura(d, e, d.ConfrontoBanco)) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  Calcoli::CaricaDatiSimulazione(Generale::ProvaCorrente);
  return -1;
}

void FrmDatiTaratura::CmdOK_Click() {
  if (ControlloVariabili() != -1) return;
  // Esci ends the modal loop; Apri acts on the result only after the page object is gone.
  Esci(Uscita::OK);
}

void FrmDatiTaratura::CmdPrevious_Click() {
  if (ControlloVariabili() != -1) return;
  EsciConPrevious();
}

void FrmDatiTaratura::CmdChiudi_Click() {
  // The -1 also makes Apri report the page as left without a bench figure.
  Prest::Interrompi = -1;
  Esci(Uscita::Chiudi);
}

FrmDatiTaratura::Uscita FrmDatiTaratura::Apri(QWidget* owner, bool* bancoLasciato) {
  Uscita esito;
  int16_t modo;
  // The calibration as it stands before this page stores anything.
  const DatiSimulazione prima = Record();
  {
    // The page lives in an inner scope: everything needed afterwards (result, mode, bench flag) is
    // copied out, and the page is destroyed before the run or the next page opens.
    FrmDatiTaratura pagina(owner);
    Generale::CentraForm(owner, &pagina);
    pagina.exec();
    esito = pagina.Esito();
    modo = pagina.ModoTaratura;
    if (bancoLasciato) {
      // Only a figure the user typed in the bench box chosen is one measured at this speed.
      const auto* banco = pagina.TxtDati[pagina.OptTaratura[0]->isChecked() ? 5 : 6];
      *bancoLasciato = esito == Uscita::Chiudi || (esito != Uscita::OK && !banco->isModified());
    }
  }
  // Previous or Close leaves at once: no run and no next page.
  if (esito != Uscita::OK) return esito;
  if (modo == 1) {
    // Pending events are handled before the hidden run takes over.
    QCoreApplication::processEvents();
    Prest::SimulazioneNascosta = 1;
    Prest::StatoSimulazione = 0;
    // A comparison the user chose and then left without a bench value typed for it leaves
    // the calibration as it was: the earlier bench value never meets this run's point.
    if (CorsaNascosta::Esegui(owner) && Prest::RipristinaTaratura(Record(), prima)) {
      Generale::SegnaProvaModificata(Generale::ProvaCorrente);
      Calcoli::CaricaDatiSimulazione(Generale::ProvaCorrente);
    }
  } else {
    DatiSimulazione& d = Record();
    // Leaving bench mode here means the page next opens in ambient mode; the test is marked
    // modified only when the flag was actually set.
    if (d.ConfrontoBanco != 0) {
      d.ConfrontoBanco = 0;
      Generale::SegnaProvaModificata(Generale::ProvaCorrente);
    }
    // This call blocks until the speed-range page, and any sweep it starts, have ended.
    FRMDATISIMULAZIONE::Mostra(owner);
  }
  // A page the run or the OK opened was left with Previous: back along the road.
  return IndietroRichiesto() ? Uscita::Previous : esito;
}
