// A project whose pages were all entered: opening it runs every group loader again,
// and saving it afterwards must give the very same bytes.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "ProjectTestSupport.h"

namespace {

// An engine with every page entered and its page flags set, as the data pages leave it.
void ProvaInserita() {
  Generale::ProvaCorrente = 1;
  DatiProva& p = Generale::Prove[1];
  p.NomeProva = "Kart 125";
  p.NomeFile = "kart.zrv";
  p.Note = "all pages";
  p.GradiCiclo = 360;

  DatiManovellismo& m = p.Manovellismo;
  m.Alesaggio = 54;
  m.Corsa = 54.5f;
  m.LunghezzaBiella = 110;
  m.RegimeStudio = 12000;
  m.Inserito = -1;

  DatiCombustione& c = p.Combustione;
  c.RapportoCompressione = 7.5f;
  c.AnticipoAccensione = 18;
  c.RapportoAriaBenzina = 12.5f;
  c.RendimentoCombustione = 0.9f;
  c.PotereCalorifico = 44000;
  c.Inserito = -1;

  DatiLamelle& l = p.Lamelle;
  l.Materiale = "C"; // the reed page stores "A", "C" or "V"
  l.NumeroPetali = 4;
  l.LunghezzaLibera = 30;
  l.LarghezzaPetalo = 20;
  l.Spessore = 0.4f;
  l.NumeroLuci = 2;
  l.LunghezzaLuce = 25;
  l.LarghezzaLuce = 18;
  l.AspirazioneLamellare = -1;
  l.PresenzaStop = -1;
  l.AltezzaStop = 8;
  l.RaggioStop = 40;
  l.Inserito = -1;

  DatiAlimentazione& a = p.Alimentazione;
  a.DiametroVenturi = 28;
  a.LunghezzaCondottoAspirazione = 120;
  a.VolumeCarter = 400;
  a.LunghezzaTravasi = 60;
  a.LarghezzaTravasi = {0, 20, 15, 0};
  a.AngoloTravasi = {0, 20, 25, 0, 0};
  a.NumeroTravasi = 2;
  a.RapportoCompressioneCarter = 1.4f;
  a.Inserito = -1;

  DatiScarico& s = p.Scarico;
  s.PartizioniDivergente = 2;
  s.PartizioniConvergente = 1;
  s.DiametroInizialeIngresso = 36;
  s.DiametroInizialeUscita = 40;
  s.LunghezzaIniziale = 120;
  s.LunghezzaFinale = 200;
  s.LunghezzaCentrale = 150;
  s.DiametriDivergente[1] = 70;
  s.DiametriDivergente[2] = 95;
  s.DiametriConvergente[1] = 22;
  s.LunghezzeDivergente[1] = 150;
  s.LunghezzeDivergente[2] = 150;
  s.LunghezzeConvergente[1] = 200;
  s.Inserito = -1;

  LUCI::SceltaConfigurazione scelta;
  scelta.Travaso2Visibile = true;
  LUCI::MemorizzaConfigurazione(scelta);
  for (DatiLuce& luce : p.Luci) {
    if (luce.Presente != -1) continue;
    luce.Larghezza = 30;
    luce.AngoloApertura = 100;
    luce.PassoPunti = 1;
  }
  p.LuciInserite = -1;
  p.ConfigurazioneInserita = -1;
  p.DistanzeInserite = -1;
  p.DistribuzioneInserita = -1;

  DatiSimulazione& sim = p.Simulazione;
  sim.RegimeIniziale = 2000;
  sim.RegimeFinale = 12000;
  sim.PassoRegime = 250;
  sim.TemperaturaAmbiente = 20;
  sim.PressioneAmbiente = 1013;
  sim.RegimeTaratura = 10000;
  sim.TemperaturaScaricoTaratura = 600;
  sim.Inserito = -1;
  sim.RisultatiValidi = -1;
  for (int i = 0; i <= 40; ++i) {
    const size_t k = Generale::IndiceProva(i, 1);
    Generale::RegimePrestazioni[k] = 2000.0f + 250.0f * static_cast<float>(i);
    Generale::PotenzaPrestazioni[k] = 0.5f * static_cast<float>(i);
    Generale::CoppiaPrestazioni[k] = 1.25f;
  }
  LUCI::DistanzeLuci = {1, 2, 3, 4, 5, 6, 7};
}

QByteArray Leggi(const std::string& percorso) {
  QFile f(QString::fromStdString(percorso));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProjectReload, EnteredProjectSavesTheSameBytesAfterOpening) {
  AzzeraStatoGlobale();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string cartella = dir.path().toStdString();

  ProvaInserita();
  LUCI::RicaricaProve(); // the pages ran their loaders when they were accepted
  std::string c = cartella, nome = "a.zrv";
  int16_t slot = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(c, nome, slot));
  const QByteArray primo = Leggi(cartella + "/a.zrv");
  ASSERT_EQ(primo.size(), 60867 + 6 + 8 + 8 + 9 + 1 + 41 * 12);
  // The reloaded reed group has a real natural frequency, which the file keeps.
  const float frequenza = Generale::Prove[1].Lamelle.FrequenzaPropria;
  ASSERT_GT(frequenza, 0.0f);

  AzzeraStatoGlobale();
  c = cartella;
  nome = "a.zrv";
  LUCI::ApriProva(c, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
  EXPECT_EQ(Generale::Prove[1].NomeProva, "Kart 125");
  EXPECT_EQ(Generale::PotenzaPrestazioni[Generale::IndiceProva(40, 1)], 20.0f);
  EXPECT_EQ(Generale::Prove[1].Lamelle.FrequenzaPropria, frequenza);

  c = cartella;
  nome = "b.zrv";
  ASSERT_TRUE(LoadSaveFile::SalvaProva(c, nome, slot));
  const QByteArray secondo = Leggi(cartella + "/b.zrv");
  ASSERT_EQ(secondo.size(), primo.size());
  for (qsizetype i = 0; i < primo.size(); ++i)
    ASSERT_EQ(primo[i], secondo[i]) << "first difference at byte " << i;
}
