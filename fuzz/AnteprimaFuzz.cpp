#include "AnteprimaFuzz.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>
#include <utility>

#include "LettoriFuzz.h"
#include "core/GeneraleUnita.h"
#include "graphs/GraficiCurve.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/CommonDialog.h"
#include "project/FCD.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"
#include "project/StatoEsecuzione.h"

namespace Fuzz {

namespace {

// The Open dialog's panel, made once as the dialog makes it and kept, as the dialog keeps
// it while the user clicks from file to file.
FCD& Pannello() {
  static FCD* pannello = [] {
    // The options as a first start leaves them: the preview draws in their colours and
    // gives their graph choices back.
    Grafici::Opzioni = LUCI::OpzioniPrimoAvvio();
    LoadSaveFile::ModoSalvaCome = 0;
    auto* p = new FCD;
    p->resize(320, 480);
    p->show();
    return p;
  }();
  return *pannello;
}

bool PannelloVuoto(FCD& p) {
  for (const QLabel* l : p.LblLeg)
    if (!l->text().isEmpty()) return false;
  return p.TxtLegNote->toPlainText().isEmpty();
}

} // namespace

std::string Anteprima(const uint8_t* dati, size_t n) {
  const StatoCaricato& prima = MotoriCaricati();
  FCD& pannello = Pannello();
  Scrivi("f.zrv", dati, n);
  ColoriScale& scale = Grafici::Opzioni.ColoriScale;
  const int16_t asseX = scale.AsseX, ultimo = scale.UltimoGrafico, grafico = Grafici::GraficoCorrente;
  const int16_t caricato = Generale::FileCaricato;

  pannello.MostraAnteprima(Cartella(), "f.zrv");

  // A preview that passed the signature check says no file was loaded; the dialog's
  // caller decides on that flag, as before the preview.
  Generale::FileCaricato = caricato;
  std::string errore;
  if (const std::string d = StatoCaricato::Attuale().Differenza(prima); !d.empty()) errore = "the preview changed " + d;
  // A drawn preview leaves the graph kind at the last one chosen, one not drawn leaves it alone.
  else if (scale.AsseX != asseX || scale.UltimoGrafico != ultimo ||
           (Grafici::GraficoCorrente != ultimo && Grafici::GraficoCorrente != grafico) ||
           Grafici::DestinazioneDisegno != 0)
    errore = "the preview did not give the graph choices back";
  if (!errore.empty()) return errore;

  const bool mostrata = CommonDialog::LeggiAnteprima(LUCI::UnisciPercorso(Cartella(), "f.zrv"));
  Generale::FileCaricato = caricato;
  if (!mostrata) return PannelloVuoto(pannello) ? std::string() : "a refused file left its legend on the panel";
  // The crank's numbers, each as the record holds it in the user's unit, to the decimals
  // of its pattern.
  const DatiManovellismo& m = CommonDialog::ProvaAnteprima.Manovellismo;
  const std::pair<double, int> numeri[] = {{Generale::FattoreUnita[1] * m.Alesaggio, 1},
                                           {Generale::FattoreUnita[1] * m.Corsa, 1},
                                           {Generale::FattoreUnita[1] * m.LunghezzaBiella, 1},
                                           {m.RegimeStudio, 10}};
  for (size_t i = 1; i <= 4; ++i) {
    const std::string riga = Platform::ToLatin1(pannello.LblLeg[i]->text());
    const size_t duePunti = riga.rfind(": ");
    const auto [valore, unita] = numeri[i - 1];
    const std::string& formato = Generale::FormatoUnita[static_cast<size_t>(unita)];
    const size_t punto = formato.find('.');
    const int decimali = punto == std::string::npos ? 0 : static_cast<int>(formato.size() - punto - 1);
    const double letto = duePunti == std::string::npos ? NAN : Platform::Val(riga.substr(duePunti + 2));
    if (!(std::abs(letto - valore) <= 0.5 * std::pow(10.0, -decimali) + 1e-6 * std::abs(valore)))
      return "legend line " + std::to_string(i) + " does not show " + std::to_string(valore) + ": " + riga;
  }
  return {};
}

} // namespace Fuzz
