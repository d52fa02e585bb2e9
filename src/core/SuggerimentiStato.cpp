#include "core/SuggerimentiStato.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "core/CasellaNumerica.h"
#include "core/FiltroNumerico.h"
#include "platform/Text.h"

namespace Generale {

SuggerimentiStato::SuggerimentiStato(QObject* owner, QLabel* pannello) : QObject(owner), pannello_(pannello) {}

void SuggerimentiStato::Aggiungi(QWidget* controllo, std::function<QString()> testo) {
  if (!controllo) return;
  controllo->setMouseTracking(true);
  controllo->installEventFilter(this);
  // A numeric box shows its hint also when it refuses a key: at the box and here.
  if (auto* filtro = controllo->findChild<FiltroNumerico*>(QString(), Qt::FindDirectChildrenOnly)) {
    filtro->ImpostaSuggerimento(testo);
    connect(filtro, &FiltroNumerico::Rifiutato, this, &SuggerimentiStato::Mostra, Qt::UniqueConnection);
  }
  testi_[controllo] = std::move(testo);
  connect(controllo, &QObject::destroyed, this, [this](QObject* o) { testi_.erase(o); });
}

void SuggerimentiStato::Aggiungi(QWidget* controllo, const LOADTXT2::Sezione& sezione, int n) {
  const LOADTXT2::Sezione* s = &sezione;
  Aggiungi(controllo, [s, n] { return Platform::FromLatin1(LOADTXT2::Testo(*s, n)); });
}

void SuggerimentiStato::Aggiungi(CasellaNumerica* casella) {
  Aggiungi(casella, [casella] { return Platform::FromLatin1(casella->Intervallo()); });
}

void SuggerimentiStato::Mostra(const QString& testo) {
  if (pannello_) pannello_->setText(testo);
  else if (PannelloPrincipale) PannelloPrincipale(testo);
}

bool SuggerimentiStato::eventFilter(QObject* o, QEvent* e) {
  // A box also gives its hint when it takes the focus, so a user moving with the keys
  // sees the range of the box being typed into.
  const bool casella = qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o);
  if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter || (e->type() == QEvent::FocusIn && casella)) {
    auto it = testi_.find(o);
    if (it != testi_.end() && it->second && !SottoUnAltro(o, e)) Mostra(it->second());
  }
  return QObject::eventFilter(o, e);
}

bool SuggerimentiStato::SottoUnAltro(QObject* o, QEvent* e) const {
  // A move a control does not take (a button's, say) goes on to the frame or page beneath:
  // the control's own hint stands, not the one of what holds it.
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || !e->isSinglePointEvent()) return false;
  const QPoint dove = static_cast<QSinglePointEvent*>(e)->position().toPoint();
  for (const QWidget* c = w->childAt(dove); c && c != w; c = c->parentWidget())
    if (testi_.count(const_cast<QWidget*>(c))) return true;
  return false;
}

} // namespace Generale
