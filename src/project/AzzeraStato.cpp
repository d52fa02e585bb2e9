/*
 * Puts the working state of three modules back to the values their declarations give. Scalars are
 * set to zero, and containers are replaced by a value-initialised object of their own type through
 * decltype. The fixed-size tables are rebuilt with their full element counts, so code that writes
 * into them by index still finds every slot. Generale::AzzeraStato finishes by calling
 * AzzeraStatoEsecuzione, so one call resets both the file state and the run state.
 */
#include "project/AzzeraStato.h"

#include "core/GeneraleReport.h"
#include "platform/Rounding.h"
#include "ports/AreeSagomaMisura.h"
#include "ports/LuciTabelle.h"
#include "project/CalcoliVariabili.h"
#include "project/CommonDialog.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"
#include "project/StatoEsecuzione.h"
#include "project/VersionePrecedente.h"

// The statements below restore each value its declaration gives; a test checks that
// every module value declared in these headers is named here.

namespace LUCI {

// Generale's port tables (AreaLuciAngolo, AltezzaLuciAngolo, AreaLuciGrado) are not touched here;
// Generale::AzzeraStato rebuilds them.
void AzzeraStato() {
  FasaturaScarico = 0.0f;
  MassimaAperturaScarico = 0.0f;
  FasaturaScaricoAusiliario = 0.0f;
  MassimaAperturaScaricoAusiliario = 0.0f;
  FasaturaTravaso1 = 0.0f;
  MassimaAperturaTravaso1 = 0.0f;
  // decltype(X){} value-initialises an object of X's own type, which zeroes fixed arrays and
  // empties growable containers. The line therefore stays right if the declaration's element type
  // or size changes.
  FasaturaTravasi = decltype(FasaturaTravasi){};
  MassimaAperturaTravasi = decltype(MassimaAperturaTravasi){};
  FasaturaBoost = 0.0f;
  MassimaAperturaBoost = 0.0f;
  AperturaValvolaRotante = 0.0f;
  DurataValvolaRotante = 0.0f;
  MassimaAperturaAspirazione = 0.0f;
  FasaturaAspirazioneProlungata = 0.0f;
  FasaturaAspirazione = 0.0f;
  AngoloInizioScarico = 0.0f;
  AngoloInizioScaricoAusiliario = 0.0f;
  AngoloInizioTravaso1 = 0.0f;
  AngoloInizioTravaso2 = 0.0f;
  AngoloInizioTravaso3 = 0.0f;
  AngoloInizioBoost = 0.0f;
  AngoloInizioAspirazioneProlungata = 0.0f;
  CorsaPistoneQuarti = decltype(CorsaPistoneQuarti){};
  AltezzaAperta = decltype(AltezzaAperta){};
  LarghezzaAperta = decltype(LarghezzaAperta){};
  AltezzaLuci = decltype(AltezzaLuci){};
  AltezzaEffettivaLuci = decltype(AltezzaEffettivaLuci){};
  NumeroLuciGruppo = decltype(NumeroLuciGruppo){};
  AreaMediaLuci = decltype(AreaMediaLuci){};
  AreaMediaScaricoLibero = decltype(AreaMediaScaricoLibero){};
  PassoAperturaScarico = 0.0f;
  PassoAperturaTravasi = 0.0f;
  GruppoInCalcolo = 0;
  ProvaCalcolo = 0;
  LarghezzaValvolaRotante = 0.0f;
  AltezzaValvolaRotante = 0.0f;
  DistanzaAsseValvolaRotante = 0.0f;
  // FormaVersionePrecedente, QuoteGruppoVersionePrecedente and ContorniVersionePrecedente are
  // written again by CaricaDatiLuci each time a test's ports are loaded.
  FormaVersionePrecedente = decltype(FormaVersionePrecedente){};
  PassoPuntiVersionePrecedente = decltype(PassoPuntiVersionePrecedente){};
  // This count is a float. CaricaDatiLuci rounds it with NInt and caps it at one less than
  // ::NumeroPuntiContorno before it reads any contour.
  NumeroPuntiContorno = 0.0f;
  ContorniVersionePrecedente = decltype(ContorniVersionePrecedente){};
  LarghezzaLuceScarico = 0.0f;
  LarghezzaLuceScaricoAusiliario = 0.0f;
  LarghezzaLuceTravaso1 = 0.0f;
  SecondaLarghezzaLuceTravaso1 = 0.0f;
  TerzaLarghezzaLuceTravaso1 = 0.0f;
  LarghezzaLuciTravasi = decltype(LarghezzaLuciTravasi){};
  SecondaLarghezzaLuciTravasi = decltype(SecondaLarghezzaLuciTravasi){};
  TerzaLarghezzaLuciTravasi = decltype(TerzaLarghezzaLuciTravasi){};
  LarghezzaLuceBoost = 0.0f;
  LarghezzaLuceAspirazione = 0.0f;
  QuoteGruppoVersionePrecedente = decltype(QuoteGruppoVersionePrecedente){};
  AngoloValvolaVersionePrecedente = 0;
  // These two Generale values are reset here, with the port computation state, and not in
  // Generale::AzzeraStato.
  Generale::StatoCalcoloLuci = decltype(Generale::StatoCalcoloLuci){};
  Generale::ImprontaCalcoloLuci = decltype(Generale::ImprontaCalcoloLuci){};
  // CaricaDatiLuci rebuilds the configuration words in full from a test's port records, so zero
  // here only lasts until the next load.
  ScaricoConTraversino = 0;
  ScarichiAusiliari = 0;
  ConfigTravasi = 0;
  ConfigBoost = 0;
  ConfigAspirazione = 0;
  ConfigValvolaRotante = 0;
  DistanzeLuci = decltype(DistanzeLuci){};
  ScostamentoAspirazione = 0.0f;
  // AreaLuci is rebuilt with PassiAreaLuci * GruppiAreaLuci zero entries instead of emptied,
  // because AzzeraProva fills each group's block by iterator from IndiceAreaLuci without checking
  // the size. An empty vector would make that fill write past its end.
  AreaLuci = decltype(AreaLuci)(PassiAreaLuci * GruppiAreaLuci);
  ScalaX = 0.0f;
  ScalaY = 0.0f;
  AspirazioneConTraversinoVersionePrecedente = 0;
  PuntiLettiVersionePrecedente = decltype(PuntiLettiVersionePrecedente){};
}

} // namespace LUCI

namespace Calcoli {

void AzzeraStato() {
  // Scalars such as Alesaggio hold only the last loaded test. The per-test arrays, indexed by test
  // number, are cleared whole.
  Alesaggio = 0.0f;
  Corsa = 0.0f;
  LunghezzaBiella = 0.0f;
  RegimeStudio = 0.0f;
  Cilindrata = 0.0f;
  MaterialePetali = decltype(MaterialePetali){};
  AspirazioneLamellare = decltype(AspirazioneLamellare){};
  PresenzaStop = decltype(PresenzaStop){};
  NumeroPetali = decltype(NumeroPetali){};
  NumeroLuciLamelle = decltype(NumeroLuciLamelle){};
  LunghezzaLiberaPetali = decltype(LunghezzaLiberaPetali){};
  LarghezzaPetali = decltype(LarghezzaPetali){};
  SpessorePetali = decltype(SpessorePetali){};
  LunghezzaLuciLamelle = decltype(LunghezzaLuciLamelle){};
  LarghezzaLuciLamelle = decltype(LarghezzaLuciLamelle){};
  RaggioLuciLamelle = decltype(RaggioLuciLamelle){};
  SemiangoloCuspide = decltype(SemiangoloCuspide){};
  RaggioStop = decltype(RaggioStop){};
  AltezzaStop = decltype(AltezzaStop){};
  DiametroVenturi = decltype(DiametroVenturi){};
  LunghezzaCondottoAspirazione = decltype(LunghezzaCondottoAspirazione){};
  VolumeCarter = decltype(VolumeCarter){};
  AnticipoValvolaRotante = decltype(AnticipoValvolaRotante){};
  RapportoCompressioneCarter = decltype(RapportoCompressioneCarter){};
  AngoloCondottoAspirazione = 0.0f;
  AngoloCondottoAspirazioneBoost = 0.0f;
  RapportoCompressione = decltype(RapportoCompressione){};
  AnticipoAccensione = decltype(AnticipoAccensione){};
  PotereCalorifico = 0.0;
  // "N" is the same text CaricaDatiScarico writes for a flag other than -1.
  FasaturaVariabile = std::string("N");
  AngoloFaseMinima = decltype(AngoloFaseMinima){};
  RegimeFaseMinima = decltype(RegimeFaseMinima){};
  RegimeFaseMassima = decltype(RegimeFaseMassima){};
  AngoloCondottoScarico = decltype(AngoloCondottoScarico){};
  PartizioniDivergente = decltype(PartizioniDivergente){};
  PartizioniConvergente = decltype(PartizioniConvergente){};
  DiametroInizialeIngresso = decltype(DiametroInizialeIngresso){};
  DiametroInizialeUscita = decltype(DiametroInizialeUscita){};
  DiametroDivergente1 = decltype(DiametroDivergente1){};
  DiametroDivergente2 = decltype(DiametroDivergente2){};
  DiametroDivergente3 = decltype(DiametroDivergente3){};
  DiametroDivergente4 = decltype(DiametroDivergente4){};
  DiametroDivergente5 = decltype(DiametroDivergente5){};
  DiametroDivergente6 = decltype(DiametroDivergente6){};
  DiametroDivergente7 = decltype(DiametroDivergente7){};
  DiametroDivergente8 = decltype(DiametroDivergente8){};
  DiametroUltimoDivergente = decltype(DiametroUltimoDivergente){};
  DiametroConvergente1 = decltype(DiametroConvergente1){};
  DiametroConvergente2 = decltype(DiametroConvergente2){};
  DiametroConvergente3 = decltype(DiametroConvergente3){};
  DiametroConvergente4 = decltype(DiametroConvergente4){};
  LunghezzaCondottoCilindro = decltype(LunghezzaCondottoCilindro){};
  LunghezzaIniziale = decltype(LunghezzaIniziale){};
  LunghezzaDivergente1 = decltype(LunghezzaDivergente1){};
  LunghezzaDivergente2 = decltype(LunghezzaDivergente2){};
  LunghezzaDivergente3 = decltype(LunghezzaDivergente3){};
  LunghezzaDivergente4 = decltype(LunghezzaDivergente4){};
  LunghezzaDivergente5 = decltype(LunghezzaDivergente5){};
  LunghezzaDivergente6 = decltype(LunghezzaDivergente6){};
  LunghezzaDivergente7 = decltype(LunghezzaDivergente7){};
  LunghezzaDivergente8 = decltype(LunghezzaDivergente8){};
  LunghezzaCentrale = decltype(LunghezzaCentrale){};
  LunghezzaConvergente1 = decltype(LunghezzaConvergente1){};
  LunghezzaConvergente2 = decltype(LunghezzaConvergente2){};
  LunghezzaConvergente3 = decltype(LunghezzaConvergente3){};
  LunghezzaConvergente4 = decltype(LunghezzaConvergente4){};
  LunghezzaFinale = decltype(LunghezzaFinale){};
  LunghezzaTotale = decltype(LunghezzaTotale){};
  LunghezzaTotaleScarico = 0.0f;
  RegimeIniziale = 0;
  RegimeFinale = 0;
  PassoRegime = 0;
  RegimeTaratura = 0;
}

} // namespace Calcoli

namespace Generale {

void AzzeraStato() {
  // The test records come back as value-initialised DatiProva. The per-test tables are rebuilt to
  // RigheTabella rows for each of MassimoProve tests, so IndiceProva can address any test's row.
  Prove = decltype(Prove){};
  // The crank angle table has 361 rows per test, one for each whole degree from 0 to 360 that
  // CalcolaCinematica writes.
  AngoloManovella = decltype(AngoloManovella)(361 * MassimoProve);
  SpostamentoPistone = decltype(SpostamentoPistone)(RigheTabella * MassimoProve);
  VelocitaPistone = decltype(VelocitaPistone)(RigheTabella * MassimoProve);
  AccelerazionePistone = decltype(AccelerazionePistone)(RigheTabella * MassimoProve);
  AccelerazionePrimoOrdine = decltype(AccelerazionePrimoOrdine)(RigheTabella * MassimoProve);
  AccelerazioneSecondoOrdine = decltype(AccelerazioneSecondoOrdine)(RigheTabella * MassimoProve);
  VolumeSpazzato = decltype(VolumeSpazzato)(RigheTabella * MassimoProve);
  // The port tables are sized by ColonneLuci rather than by the test count; IndiceLuci maps row,
  // group and test into them.
  AreaLuciAngolo = decltype(AreaLuciAngolo)(RigheTabella * ColonneLuci);
  AltezzaLuciAngolo = decltype(AltezzaLuciAngolo)(RigheTabella * ColonneLuci);
  AreaLuciGrado = decltype(AreaLuciGrado)(RigheTabella * ColonneLuci);
  RegimePrestazioni = decltype(RegimePrestazioni)(RigheTabella * MassimoProve);
  PotenzaPrestazioni = decltype(PotenzaPrestazioni)(RigheTabella * MassimoProve);
  CoppiaPrestazioni = decltype(CoppiaPrestazioni)(RigheTabella * MassimoProve);
  // The Open dialog's scratch record and selection go back to an empty record and test 1.
  CommonDialog::ProvaAnteprima = DatiProva{};
  LoadSaveFile::ModoSalvaCome = 0;
  CommonDialog::ProvaSelezionata = 1;
  LoadSaveFile::CartellaCorrente.clear();
  // The run state is reset last. AzzeraStatoEsecuzione can also be called alone when only the run
  // state must change.
  AzzeraStatoEsecuzione();
}

// Leaves the test records and the tables untouched; only flags, the current file name and the
// per-test paths and names change.
void AzzeraStatoEsecuzione() {
  ProvaCorrente = 1;
  // Every saved flag is cleared, then test 1, the one empty test, alone is marked saved with
  // Platform::VbTrue.
  ProvaSalvata.fill(0);
  ProvaSalvata[1] = Platform::VbTrue;
  // DatiPresenti stays 0 until AggiornaCinematica sets it to -1 after a kinematics run.
  DatiPresenti = 0;
  FileCaricato = 0;
  ModoConfronto = 0;
  AnteprimaStampaAperta = 0;
  PaginaReport = 0;
  Grafici::DestinazioneDisegno = 0;
  Grafici::AnteprimaDaGrafici = 0;
  LoadSaveFile::NomeFileCorrente.clear();
  // Path and name entries are cleared in place, so each container keeps one entry per test.
  for (auto& percorso : LoadSaveFile::PercorsoProva) percorso.clear();
  for (auto& nome : LoadSaveFile::NomeImportato) nome.clear();
  LoadSaveFile::ScrittureProva.fill(0);
}

} // namespace Generale
