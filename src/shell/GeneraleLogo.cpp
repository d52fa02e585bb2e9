#include "shell/GeneraleLogo.h"

#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/PathHelpers.h"

namespace Generale {

bool ImpostaLogo(const std::string& percorso) {
  // The options file keeps the path as a Latin-1 text, which the printout opens: a path
  // that text cannot hold whole would name another file.
  const std::string campo = Platform::PathToLatin1(percorso);
  int testo = 0;
  if (Platform::PathFromQString(Platform::FromLatin1(campo)) != percorso) testo = 95;
  else if (campo.size() > static_cast<size_t>(LunghezzaFileLogo)) testo = 78;
  if (testo != 0) {
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, testo), Platform::vbExclamation, Platform::PathInText(percorso));
    return false;
  }
  Grafici::Opzioni.Stampa.FileLogo = Platform::FixedText(campo, LunghezzaFileLogo);
  Grafici::Opzioni.Stampa.LogoPresente = -1;
  return true;
}

void TogliLogo() {
  Grafici::Opzioni.Stampa.FileLogo = std::string(LunghezzaFileLogo, ' ');
  Grafici::Opzioni.Stampa.LogoPresente = 0;
}

bool AggiornaLogoNelFileOpzioni() {
  const QString file = Platform::PathToQString(LUCI::PercorsoOpzioni());
  QByteArray dati;
  if (!Platform::BinaryReader::LoadFile(file, dati, LUCI::DimensioneFileOpzioni()) ||
      dati.size() < DimensioneOpzioniGraficiFile)
    return false;
  Platform::BinaryReader r(dati);
  OpzioniGrafici scratch;
  if (!LUCI::LeggiOpzioniGrafici(r, scratch) || r.Pos() != DimensioneOpzioniGraficiFile) return false;
  scratch.Stampa.LogoPresente = Grafici::Opzioni.Stampa.LogoPresente;
  scratch.Stampa.FileLogo = Grafici::Opzioni.Stampa.FileLogo;
  Platform::BinaryWriter w;
  LUCI::ScriviOpzioniGrafici(w, scratch);
  if (w.Size() != DimensioneOpzioniGraficiFile) return false;
  w.Bytes(dati.constData() + DimensioneOpzioniGraficiFile,
          static_cast<size_t>(dati.size() - DimensioneOpzioniGraficiFile));
  // The file stays as it was when the write fails; the user hears of it.
  return LUCI::ScriviOSegnala(w, LUCI::PercorsoOpzioni());
}

} // namespace Generale
