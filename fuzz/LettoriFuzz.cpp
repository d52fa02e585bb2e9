#include "LettoriFuzz.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Text.h"
#include "project/ImportaVersionePrecedente.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/Avvio.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

namespace Fuzz {

namespace {

QTemporaryDir* cartella = nullptr;

std::string Cartella() { return Platform::ToLatin1(cartella->path()); }

void Scrivi(const std::string& nome, const uint8_t* dati, size_t n) {
  QFile f(cartella->filePath(QString::fromLatin1(nome.c_str())));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  if (n > 0 && f.write(reinterpret_cast<const char*>(dati), static_cast<qint64>(n)) != static_cast<qint64>(n))
    std::abort();
}

// The program folder and settings name as at start-up.
void Percorsi() {
  LoadSaveFile::CartellaProgramma = Cartella() + "/";
  LoadSaveFile::CartellaCorrente = Cartella();
  LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
}

// The program's state as at start-up, for the readers that change the tests (the other
// readers need only the folder: the whole reset costs more than most of their inputs).
void Avvio() {
  Avvio::AzzeraStatoProgramma();
  Percorsi();
}

} // namespace

void Prepara() {
  if (cartella) return;
  // Memory-backed where the machine has it: each input is a file the reader opens.
  const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  cartella = new QTemporaryDir(base + QStringLiteral("/zarvel-fuzz-XXXXXX"));
  if (!cartella->isValid()) std::abort();
  const QByteArray config = QFile::encodeName(cartella->filePath(QStringLiteral("config")));
  setenv("XDG_CONFIG_HOME", config.constData(), 1);
  Platform::SetMessagePresenter([](const Platform::MessageRequest& r) { return Platform::DefaultAnswer(r.style); });
  Platform::SetEndHandler([](int code) { throw Platform::ProgramEnded{code}; });
  Platform::SetBeepHandler([] {});
}

std::string Progetto(const uint8_t* dati, size_t n) {
  Avvio();
  Scrivi("f.zrv", dati, n);
  std::string errore;
  // The same file into slot 1, then beside it into slot 2: the reload runs over two tests.
  for (int16_t slot = 1; slot <= 2 && errore.empty(); ++slot) {
    Generale::ProvaCorrente = slot;
    const QByteArray prima = LoadSaveFile::ContenutoFileProva(slot);
    std::string c = Cartella(), nome = "f.zrv";
    LUCI::ApriProva(c, nome);
    const bool accettato = !LoadSaveFile::PercorsoProva[static_cast<size_t>(slot)].empty();
    if (!accettato && LoadSaveFile::ContenutoFileProva(slot) != prima)
      errore = "a refused project file changed test " + std::to_string(slot);
    if (!accettato) break;
  }
  return errore;
}

std::string VersionePrecedente(const uint8_t* dati, size_t n) {
  Avvio();
  Scrivi("f.zrp", dati, n);
  const QByteArray prima = LoadSaveFile::ContenutoFileProva(1);
  std::string c = Cartella(), nome = "f.zrp";
  if (LUCI::ImportaVersionePrecedente(c, nome) == 0 && LoadSaveFile::ContenutoFileProva(1) != prima)
    return "a refused older file changed the test";
  return {};
}

std::string Lingua(const uint8_t* dati, size_t n) {
  Percorsi();
  Scrivi(App::ProductName + ".lng", dati, n);
  const QString copia = cartella->filePath(QString::fromLatin1((App::ProductName + "@@.lng").c_str()));
  try {
    LOADTXT2::CaricaLingua();
    LOADTXT2::LeggiMenu("MnuMain");
    LOADTXT2::MenuLetti();
    LOADTXT2::LeggiMenu("MnuCurve");
    LOADTXT2::MenuLetti();
  } catch (const Platform::ProgramEnded&) {
    if (QFile::exists(copia)) return "the plain language copy was left behind after the fatal message";
    return {};
  }
  LOADTXT2::CancellaFileLinguaTemporaneo();
  return {};
}

std::string TabellaEstremi(const uint8_t* dati, size_t n) {
  Percorsi();
  Scrivi("prest.ini", dati, n);
  try {
    Prest::LeggiTabellaEstremi(Cartella() + "/prest.ini");
  } catch (const Prest::ErroreSimulazione&) {
    return {};
  }
  // A table that was taken serves every pipe end: look it up across and beyond its range.
  Prest::Motore mot;
  mot.PressioneRiferimento = 100000.0f;
  for (float phi : {-0.5f, 0.0f, 0.33f, 0.95f, 2.0f})
    for (float incidente : {0.1f, 0.6f, 1.0f, 1.37f, 5.0f})
      for (float p : {50000.0f, 100000.0f, 180000.0f}) {
        float riflessa = 0, i = incidente, pressione = p, fi = phi;
        try {
          Prest::CalcolaEstremoCondotto(mot, riflessa, i, pressione, fi);
        } catch (const Prest::ErroreSimulazione&) {}
      }
  return {};
}

std::string Opzioni(const uint8_t* dati, size_t n) {
  Percorsi();
  Scrivi(App::ProductName + ".ini", dati, n);
  Grafici::Opzioni = OpzioniGrafici{};
  LUCI::LeggiOpzioni();
  // What was read is a fixed point of the range check: nothing in it is out of range.
  OpzioniGrafici controllate = Grafici::Opzioni;
  LUCI::CorreggiOpzioni(controllate);
  Platform::BinaryWriter letto, corretto;
  LUCI::ScriviOpzioniGrafici(letto, Grafici::Opzioni);
  LUCI::ScriviOpzioniGrafici(corretto, controllate);
  if (letto.Data() != corretto.Data()) return "an option out of range was kept";
  // And it reads back as written.
  Platform::BinaryReader r(letto.Data());
  OpzioniGrafici riletto;
  LUCI::LeggiOpzioniGrafici(r, riletto);
  Platform::BinaryWriter ancora;
  LUCI::ScriviOpzioniGrafici(ancora, riletto);
  if (ancora.Data() != letto.Data()) return "the options do not read back as written";
  return {};
}

} // namespace Fuzz
