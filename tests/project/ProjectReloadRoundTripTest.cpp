// A project whose pages were all entered: opening it runs every group loader again,
// and saving it afterwards must give the very same bytes.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "MotoriRiferimento.h"
#include "ProjectTestSupport.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace {

// A reference engine with every page entered and its page flags set, as the data pages
// leave it, with simulation results and the program-wide port distances.
void ProvaInserita(int k) {
  Generale::ProvaCorrente = 1;
  DatiProva& p = Generale::Prove[1];
  Banco::CreaMotore(k, p);
  p.NomeFile = Banco::Motori[k].file;
  p.Note = "all pages";
  p.Simulazione.RisultatiValidi = -1;
  for (int i = 0; i <= 40; ++i) {
    const size_t n = Generale::IndiceProva(i, 1);
    Generale::RegimePrestazioni[n] = 2000.0f + 250.0f * static_cast<float>(i);
    Generale::PotenzaPrestazioni[n] = 0.5f * static_cast<float>(i);
    Generale::CoppiaPrestazioni[n] = 1.25f;
  }
  LUCI::DistanzeProva(1) = {1, 2, 3, 4, 5, 6, 7};
}

QByteArray Leggi(const std::string& percorso) {
  QFile f(Platform::PathToQString(percorso));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProjectReload, EnteredProjectSavesTheSameBytesAfterOpening) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(Banco::Motori[k].file);
    AzzeraStatoGlobale();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string cartella = Platform::PathFromQString(dir.path());

    ProvaInserita(k);
    LUCI::RicaricaProve(); // the pages ran their loaders when they were accepted
    std::string c = cartella, nome = "a.zrv";
    int16_t slot = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(c, nome, slot));
    const QByteArray primo = Leggi(cartella + "/a.zrv");
    ASSERT_GT(primo.size(), 60867); // at least the record
    // A reloaded reed group has a real natural frequency, which the file keeps.
    const float frequenza = Generale::Prove[1].Lamelle.FrequenzaPropria;
    if (Generale::Prove[1].Lamelle.AspirazioneLamellare == -1) {
      ASSERT_GT(frequenza, 0.0f);
    }

    AzzeraStatoGlobale();
    c = cartella;
    nome = "a.zrv";
    LUCI::ApriProva(c, nome);
    ASSERT_EQ(Generale::FileCaricato, -1);
    EXPECT_EQ(Generale::Prove[1].NomeProva, Banco::Motori[k].descrizione);
    EXPECT_EQ(Generale::PotenzaPrestazioni[Generale::IndiceProva(20, 1)], 10.0f);
    EXPECT_EQ(Generale::Prove[1].Lamelle.FrequenzaPropria, frequenza);

    c = cartella;
    nome = "b.zrv";
    ASSERT_TRUE(LoadSaveFile::SalvaProva(c, nome, slot));
    const QByteArray secondo = Leggi(cartella + "/b.zrv");
    ASSERT_EQ(secondo.size(), primo.size());
    for (qsizetype i = 0; i < primo.size(); ++i) ASSERT_EQ(primo[i], secondo[i]) << "first difference at byte " << i;
  }
}
