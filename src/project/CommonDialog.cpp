#include "project/CommonDialog.h"

#include <QFileInfo>

#include "core/App.h"
#include "platform/BinaryIO.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/PathHelpers.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"

namespace CommonDialog {

std::string EstraiElemento(const std::string& lista, int n, const std::string& separatore) {
  if (n < 1 || separatore.empty()) return n == 1 ? lista : std::string();
  size_t inizio = 0;
  for (int k = 1; k < n; ++k) {
    const size_t p = lista.find(separatore, inizio);
    if (p == std::string::npos) return {};
    inizio = p + separatore.size();
  }
  const size_t fine = lista.find(separatore, inizio);
  return lista.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
}

void ApriFileMultipli(const std::string& cartella, const std::string& nomi) {
  const std::string nul(1, '\0');
  for (int k = 1;; ++k) {
    std::string nome = EstraiElemento(nomi, k, nul);
    if (nome.empty()) break;
    const int16_t a = Generale::ProvaCorrente;
    const int16_t f = a == 0 ? int16_t{1} : a;
    if (k >= 2) Generale::ModoConfronto = -1;
    if (Generale::ModoConfronto == 0) Generale::ProvaCorrente = 1;
    else Generale::ProvaCorrente = Generale::DatiPresenti == -1 ? static_cast<int16_t>(a + 1) : f;
    // The test array holds six: a name that would need a seventh slot is not opened.
    if (Generale::ProvaCorrente > Generale::MassimoProve) {
      Generale::ProvaCorrente = f;
      break;
    }
    std::string c = cartella;
    LUCI::ApriProva(c, nome);
    if (Generale::FileCaricato == 0) Generale::ProvaCorrente = f;
    if (Generale::ProvaCorrente >= Generale::MassimoProve) break;
  }
}

bool SalvaConNome(std::string cartella, std::string nome) {
  int16_t t = ProvaSelezionata;
  if (t < 1 || t > Generale::MassimoProve) return false;
  DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  const std::string nomeFile = p.NomeFile, nomeProva = p.NomeProva;
  // The record keeps the name's Latin-1 rendering; the file is the one named (its path
  // stays beside the record, LoadSaveFile::PercorsoProva).
  p.NomeFile = Platform::PathToLatin1(nome);
  p.NomeProva = nome.size() > 4 ? Platform::PathToLatin1(nome.substr(0, nome.size() - 4)) : std::string();
  if (LoadSaveFile::SalvaProva(cartella, nome, t)) return true;
  // Nothing was written: the test keeps the names it had (the writer left its path,
  // folder and saved mark as they were), so the next Save writes them into its own file.
  p.NomeFile = nomeFile;
  p.NomeProva = nomeProva;
  return false;
}

bool LeggiAnteprima(const std::string& percorso) {
  CommonDialog::ProvaAnteprima = DatiProva{};
  if (!QFileInfo(Platform::PathToQString(percorso)).isFile()) return false;
  // The preview shows the record alone: no more is read, and nothing of a file longer
  // than any project file (it does not open either).
  QByteArray dati;
  if (!Platform::BinaryReader::Load(Platform::PathToQString(percorso), dati, LoadSaveFile::DimensioneMassimaFileProva(),
                                    LoadSaveFile::DimensioneMassimaRecordProva()))
    return false;
  Platform::BinaryReader r(dati);
  if (!LoadSaveFile::LeggiDatiProva(r, CommonDialog::ProvaAnteprima)) return false;
  if (Platform::Trim(CommonDialog::ProvaAnteprima.NomeProdotto) != App::ProductName) return false;
  // A damaged file (a value that is no number) has no preview, as it does not open.
  if (!LoadSaveFile::ValoriFiniti(CommonDialog::ProvaAnteprima)) return false;
  Generale::FileCaricato = 0;
  return CommonDialog::ProvaAnteprima.Manovellismo.Inserito == -1;
}

} // namespace CommonDialog
