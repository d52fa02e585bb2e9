#include "LettoriFuzz.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "MotoriRiferimento.h"
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/CommonDialog.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ImportaVersionePrecedente.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/Avvio.h"
#include "shell/ControlloProva.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

namespace Fuzz {

namespace {

// The readers' folder (program folder, the inputs): it goes when the process ends, or
// earlier with Termina.
std::unique_ptr<QTemporaryDir> cartella;

// The program folder and settings name as at start-up.
void Percorsi() {
  LoadSaveFile::CartellaProgramma = Cartella() + "/";
  LoadSaveFile::CartellaCorrente = Cartella();
  LoadSaveFile::NomeImpostazioni = App::ProductName + ".ini";
}

// The reference engines are loaded (MotoriCaricati) until a reader resets the state; their
// files are written into the folder once.
bool motoriCaricati = false;
bool scritti = false;
std::unique_ptr<StatoCaricato> riferimento;

// The globals of the loaded engines, put back after an input that was taken: the records
// with their performance points and port distances, the tables the loaders computed
// from them, paths and flags. (Loading them again from their files would measure the
// ports again, seconds in the fuzz build; the working values of the test loaded last
// stay as the input left them, and the next file taken loads them anew.)
struct MotoriSalvati {
  std::vector<float>* const tabelle[13] = {
      &Generale::AngoloManovella,      &Generale::SpostamentoPistone,       &Generale::VelocitaPistone,
      &Generale::AccelerazionePistone, &Generale::AccelerazionePrimoOrdine, &Generale::AccelerazioneSecondoOrdine,
      &Generale::VolumeSpazzato,       &Generale::AreaLuciAngolo,           &Generale::AltezzaLuciAngolo,
      &Generale::AreaLuciGrado,        &Generale::RegimePrestazioni,        &Generale::PotenzaPrestazioni,
      &Generale::CoppiaPrestazioni};
  std::vector<std::vector<float>> copie;
  std::array<DatiProva, Generale::MassimoProve + 1> prove;
  std::array<std::array<float, 7>, 7> distanze{};
  std::array<std::string, 7> percorsi;
  std::array<int16_t, Generale::MassimoProve + 1> salvata{};
  std::string cartella, nome;
  int16_t corrente = 0, presenti = 0;

  void Salva() {
    copie.clear();
    for (const std::vector<float>* t : tabelle) copie.push_back(*t);
    prove = Generale::Prove;
    distanze = LUCI::DistanzeLuci;
    percorsi = LoadSaveFile::PercorsoProva;
    salvata = Generale::ProvaSalvata;
    cartella = LoadSaveFile::CartellaCorrente;
    nome = LoadSaveFile::NomeFileCorrente;
    corrente = Generale::ProvaCorrente;
    presenti = Generale::DatiPresenti;
  }
  void Rimetti() const {
    for (size_t i = 0; i < copie.size(); ++i) *tabelle[i] = copie[i];
    Generale::Prove = prove;
    LUCI::DistanzeLuci = distanze;
    LoadSaveFile::PercorsoProva = percorsi;
    Generale::ProvaSalvata = salvata;
    LoadSaveFile::CartellaCorrente = cartella;
    LoadSaveFile::NomeFileCorrente = nome;
    Generale::ProvaCorrente = corrente;
    Generale::DatiPresenti = presenti;
    Generale::ModoConfronto = 0;
    Generale::FileCaricato = -1;
  }
};
std::unique_ptr<MotoriSalvati> salvati;

// The program's state as at start-up, for the readers that change the tests (the other
// readers need only the folder: the whole reset costs more than most of their inputs).
void Avvio() {
  Avvio::AzzeraStatoProgramma();
  motoriCaricati = false;
  Percorsi();
}

// The piston-port and the reed-valve engine (the rotary valve's measured ports would
// cost seconds at every file taken, which reloads every loaded test).
const int Motori[] = {0, 1};
const char* const FileMotori[] = {"porta125.zrv", "lamelle125.zrv"};

// Opens files as File > Open (modo 0) or Compare (modo -1) do; true when one was taken.
bool Apri(int16_t modo, const std::string& nome) {
  Generale::ModoConfronto = modo;
  Generale::FileCaricato = 0;
  CommonDialog::ApriFileMultipli(Cartella(), nome);
  return Generale::FileCaricato == -1;
}

} // namespace

std::string Cartella() { return Platform::PathFromQString(cartella->path()); }

void Scrivi(const std::string& nome, const uint8_t* dati, size_t n) {
  QFile f(cartella->filePath(QString::fromLatin1(nome.c_str())));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  if (n > 0 && f.write(reinterpret_cast<const char*>(dati), static_cast<qint64>(n)) != static_cast<qint64>(n))
    std::abort();
}

// Only the slots a reader may write are compared: the loaded tests and the one a file
// compared beside them goes into (serialising every slot at every input halves the
// fuzzer's speed).
constexpr int SlotConfrontati = 3;

StatoCaricato StatoCaricato::Attuale() {
  StatoCaricato s;
  for (int t = 1; t <= SlotConfrontati; ++t) {
    const size_t i = static_cast<size_t>(t);
    s.prove[i] = LoadSaveFile::ContenutoFileProva(t);
    s.percorsi[i] = LoadSaveFile::PercorsoProva[i];
    s.salvata[i] = Generale::ProvaSalvata[i];
  }
  s.cartella = LoadSaveFile::CartellaCorrente;
  s.nome = LoadSaveFile::NomeFileCorrente;
  s.corrente = Generale::ProvaCorrente;
  return s;
}

std::string StatoCaricato::Differenza(const StatoCaricato& prima) const {
  std::string d;
  auto nota = [&d](const std::string& cosa) { d += (d.empty() ? "" : ", ") + cosa; };
  for (size_t t = 1; t < prove.size(); ++t) {
    const std::string prova = "test " + std::to_string(t);
    if (prove[t] != prima.prove[t]) nota(prova + "'s record");
    if (percorsi[t] != prima.percorsi[t]) nota(prova + "'s path");
    if (salvata[t] != prima.salvata[t]) nota(prova + "'s saved flag");
  }
  if (cartella != prima.cartella) nota("the current folder");
  if (nome != prima.nome) nota("the current file name");
  if (corrente != prima.corrente)
    nota("the current test (" + std::to_string(corrente) + ", was " + std::to_string(prima.corrente) + ")");
  return d;
}

void Ripristina() {
  if (motoriCaricati && salvati) {
    salvati->Rimetti();
    return;
  }
  Avvio();
  if (!scritti) {
    // The engines' files, written by the program itself from the reference records.
    for (int k = 0; k < 2; ++k) {
      Generale::ProvaCorrente = 1;
      Banco::CreaMotore(Motori[k], Generale::Prove[1]);
      std::string c = Cartella(), nome = FileMotori[k];
      int16_t slot = 1;
      if (!LoadSaveFile::SalvaProva(c, nome, slot)) std::abort();
      Avvio();
    }
    scritti = true;
  }
  if (!Apri(0, FileMotori[0]) || !Apri(-1, FileMotori[1])) std::abort();
  Generale::ModoConfronto = 0;
  Generale::ProvaSalvata[1] = 0; // changes the user has not saved yet
  if (Generale::ProvaCorrente != 2) std::abort();
  if (!riferimento) riferimento = std::make_unique<StatoCaricato>();
  *riferimento = StatoCaricato::Attuale();
  if (!salvati) salvati = std::make_unique<MotoriSalvati>();
  salvati->Salva();
  motoriCaricati = true;
}

const StatoCaricato& MotoriCaricati() {
  // The test main resets the state before every test: the engines are loaded again then.
  if (!motoriCaricati || !riferimento || Generale::ProvaCorrente != riferimento->corrente ||
      LoadSaveFile::PercorsoProva[2] != riferimento->percorsi[2])
    Ripristina();
  return *riferimento;
}

void Prepara() {
  // Every file opened or imported goes through the pages' own checks, as in the program
  // (its main window installs them).
  Generale::ControlloPagine = ControlloProva::ValoriRifiutati;
  if (cartella) return;
  // Memory-backed where the machine has it: each input is a file the reader opens. A process
  // given a temporary folder of its own (a test process, whose folders are watched) keeps
  // its files there instead, out of the folder other processes share.
  const bool temporaneaPropria = qEnvironmentVariableIsSet("TMPDIR");
  const QString base = !temporaneaPropria && QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                                       : QDir::tempPath();
  cartella = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zarvel-fuzz-XXXXXX"));
  if (!cartella->isValid()) std::abort();
  Platform::SetMessagePresenter([](const Platform::MessageRequest& r) { return Platform::DefaultAnswer(r.style); });
  Platform::SetEndHandler([](int code) { throw Platform::ProgramEnded{code}; });
  Platform::SetBeepHandler([] {});
}

void Termina() {
  if (!cartella) return;
  motoriCaricati = scritti = false;
  riferimento.reset();
  salvati.reset();
  cartella.reset();
}

std::string Progetto(const uint8_t* dati, size_t n) {
  const StatoCaricato& prima = MotoriCaricati();
  Scrivi("f.zrv", dati, n);
  auto guarda = [&prima](const char* come) {
    const std::string d = StatoCaricato::Attuale().Differenza(prima);
    return d.empty() ? std::string() : std::string("a refused project file ") + come + " changed " + d;
  };
  // Compared beside the loaded engines (into test 3), then opened in place of them. A
  // file taken is followed by the engines put back; one look after both refusals covers
  // both (the look costs as much as the two opens).
  const bool confrontato = Apri(-1, "f.zrv");
  if (confrontato) Ripristina();
  const bool aperto = Apri(0, "f.zrv");
  if (aperto) Ripristina();
  Generale::ModoConfronto = 0;
  if (confrontato && aperto) return {};
  if (!aperto) return guarda(confrontato ? "opened" : "compared or opened");
  // Refused when compared, taken when opened: the engines put back hid what the refusal
  // left, so it is compared again and looked at at once.
  const bool ancora = Apri(-1, "f.zrv");
  Generale::ModoConfronto = 0;
  if (ancora) {
    Ripristina();
    return {};
  }
  return guarda("compared");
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
  // As the program starts: a file that is not read gives the first-run options.
  Avvio::LeggiOpzioniAvvio();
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
