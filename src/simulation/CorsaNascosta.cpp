#include "simulation/CorsaNascosta.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"
#include "simulation/PrestSimulazione.h"

namespace {

// Sets the user's input aside while no modal window is up. A message box or a page the
// run opens is modal, and takes its input as usual.
class InputAccantonato : public QObject {
public:
  InputAccantonato() { qApp->installEventFilter(this); }
  ~InputAccantonato() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (QApplication::activeModalWidget()) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride:
      // Taken as the focus widget's own key, so that no menu shortcut runs; the key
      // itself is then set aside below.
      e->accept();
      return true;
    case QEvent::Shortcut:
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Close:
      if (!e->spontaneous()) return false;
      e->ignore();
      return true;
    default:
      return false;
    }
  }
};

} // namespace

bool CorsaNascosta::Esegui(QWidget* owner) {
  Prest::EsecuzioneInCorso esecuzione;
  CorsaNascosta corsa(owner);
  InputAccantonato input;
  corsa.Occupa();
  Prest::EseguiSimulazione(&corsa);
  corsa.Libera();
  return corsa.bancoAnnullato_;
}

void CorsaNascosta::Occupa() {
  if (!owner_ || occupato_) return;
  occupato_ = true;
  avevaPuntatore_ = owner_->testAttribute(Qt::WA_SetCursor);
  puntatore_ = owner_->cursor();
  owner_->setCursor(Qt::WaitCursor);
}

void CorsaNascosta::Libera() {
  if (!owner_ || !occupato_) return;
  occupato_ = false;
  if (avevaPuntatore_) owner_->setCursor(puntatore_);
  else owner_->unsetCursor();
}

// The follow-up pages open over the window the run was started from, with its own pointer;
// the busy one comes back when the run goes on computing.
template <class F> void CorsaNascosta::PaginaSeguente(F mostra) {
  Libera();
  mostra();
  Occupa();
}

void CorsaNascosta::MostraDatiTaratura() {
  PaginaSeguente([this] { FrmDatiTaratura::Apri(owner_, &bancoAnnullato_); });
}
void CorsaNascosta::MostraDatiSimulazione() {
  PaginaSeguente([this] { FRMDATISIMULAZIONE::Mostra(owner_); });
}
