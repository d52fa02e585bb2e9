/*
 * Adapts the graph window (CURVE) to the interface the printout and the page-layout window use,
 * and installs the graph commands that use it. Each preview or print command wraps the window in a
 * FinestraCurveStampa that lives on the stack only for that call. When the call ends, the
 * destructor turns off an hourglass that was left on.
 */
#include "shell/CollegamentiStampa.h"

#include <QPixmap>

#include "graphs/CURVE.h"
#include "graphs/GraficiDisegno.h"
#include "platform/Text.h"
#include "project/OpzioniGrafici.h"
#include "project/StatoEsecuzione.h"
#include "report/PREVIEW.h"
#include "report/PaginaStampaLayout.h"
#include "report/StampaGrafico.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"

namespace Shell {

void FinestraCurveStampa::DisegnaSuPagina(Platform::Surface& pagina) {
  // The printer destination is set first, so the graph is drawn onto the page rather than on
  // screen.
  Grafici::DestinazioneDisegno = Grafici::DisegnoSuStampante;
  int16_t a = 0, z = 0;
  Grafici::DisegnaGrafico(c_, a, z, Grafici::Opzioni.ColoriScale.AsseX, &pagina);
}

void FinestraCurveStampa::Ridisegna() { c_.Ridisegna(); }

bool FinestraCurveStampa::NoteVisibili() const { return c_.TxtLegenda && c_.TxtLegenda->isVisible(); }

std::string FinestraCurveStampa::Note() const {
  QString t = c_.TxtLegenda->toPlainText();
  // Line breaks become CR LF pairs before the text is converted to Latin-1.
  return Platform::ToLatin1(t.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

void FinestraCurveStampa::ConservaLogoDitta(const QImage& logo) {
  c_.PicSfondo->setPixmap(QPixmap::fromImage(logo));
  c_.PicSfondo->resize(logo.size());
}

QImage FinestraCurveStampa::Marchio() const {
  const QPixmap p = c_.PicLogoKorva->pixmap();
  // When the window's logo box holds no picture, the program's own mark is used instead.
  return p.isNull() ? Grafici::ImmagineMarchio() : p.toImage();
}

void FinestraCurveStampa::ApriImpaginazione() { c_.FileItem_Click(11); }

FinestraCurveStampa::~FinestraCurveStampa() { Attesa(false); }

void FinestraCurveStampa::Attesa(bool on) {
  // A call that repeats the current state does nothing, so the window's hourglass switches only
  // once each way.
  if (on == attesa_) return;
  attesa_ = on;
  c_.Attesa(on);
}

void CollegaStampa(FRMMENU& menu) {
  Grafici::Comandi.ImpostaStampante = [](CURVE&) {
    int16_t risultato = 0;
    Grafici::ImpostaStampante(risultato);
  };
  Grafici::Comandi.Anteprima = [](CURVE& c) {
    Grafici::AnteprimaDaGrafici = 1;
    FinestraCurveStampa f(c);
    Grafici::ChiamaAnteprima(&f);
  };
  Grafici::Comandi.Stampa = [](CURVE& c) {
    FinestraCurveStampa f(c);
    Grafici::StampaGrafico(f);
  };
  Grafici::ServiziAnteprima.ScegliLogo = [&menu] { menu.ScegliLogo(); };
  Grafici::ServiziAnteprima.TogliSpuntaLogo = [&menu] { menu.FunzioniItem[3]->setChecked(false); };
}

} // namespace Shell
