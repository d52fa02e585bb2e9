#include "platform/ChiaviAccesso.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace Platform {

namespace {
constexpr const char* Facoltativa = "zarvelChiaveFacoltativa";

QString SenzaChiave(const QString& caption) {
  QString r;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] == u'&') r += u"&&";
      else r += caption[i];
      continue;
    }
    r += caption[i];
  }
  return r;
}

// The window's own menu bar (not those of windows inside it).
QMenuBar* Barra(QWidget* finestra) {
  for (QMenuBar* b : finestra->findChildren<QMenuBar*>())
    if (b->window() == finestra) return b;
  return nullptr;
}

QList<QAbstractButton*> Pulsanti(QWidget* finestra) {
  QList<QAbstractButton*> r;
  for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
    if (b->window() == finestra && !ChiaveAccesso(b->text()).isNull()) r.push_back(b);
  return r;
}
} // namespace

QChar ChiaveAccesso(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return {};
}

QString ConChiaveLibera(const QString& caption, QList<QChar>& usate) {
  const QString testo = SenzaChiave(caption);
  for (qsizetype i = 0; i < testo.size(); ++i) {
    if (testo[i] == u'&') {
      ++i; // a plain '&' written "&&"
      continue;
    }
    if (!testo[i].isLetterOrNumber() || usate.contains(testo[i].toUpper())) continue;
    usate.push_back(testo[i].toUpper());
    return testo.left(i) + u'&' + testo.mid(i);
  }
  return testo;
}

void ChiaviDistinte(QWidget* finestra) {
  QList<QChar> usate;
  if (QMenuBar* b = Barra(finestra))
    for (QAction* a : b->actions())
      if (const QChar k = ChiaveAccesso(a->text()); !k.isNull() && !usate.contains(k)) usate.push_back(k);
  // The buttons with a key keep it when still free, then the push buttons without one
  // take one: the shown ones first, the optional ones after the others, those hidden
  // (another page of the window) last.
  for (const bool nascosti : {false, true})
    for (const bool facoltativi : {false, true}) {
      auto tocca = [&](QAbstractButton* p) {
        return p->property(Facoltativa).toBool() == facoltativi && p->isVisibleTo(finestra) != nascosti;
      };
      for (QAbstractButton* p : Pulsanti(finestra)) {
        if (!tocca(p)) continue;
        const QChar k = ChiaveAccesso(p->text());
        if (!usate.contains(k)) {
          usate.push_back(k);
          continue;
        }
        p->setText(ConChiaveLibera(p->text(), usate));
      }
      for (QPushButton* p : finestra->findChildren<QPushButton*>())
        if (p->window() == finestra && tocca(p) && !p->isCheckable() && ChiaveAccesso(p->text()).isNull() &&
            !p->text().isEmpty())
          if (const QString c = ConChiaveLibera(p->text(), usate); c != p->text()) p->setText(c);
    }
}

void ChiaveFacoltativa(QAbstractButton* pulsante) { pulsante->setProperty(Facoltativa, true); }

namespace {
// Gives a window its keys after its own show or activation has run.
class Guardiano : public QObject {
protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show && e->type() != QEvent::WindowActivate) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow() || qobject_cast<QMenu*>(w)) return false;
    QPointer<QWidget> finestra = w;
    QTimer::singleShot(0, w, [finestra] {
      if (finestra) ChiaviDistinte(finestra);
    });
    return false;
  }
};
} // namespace

std::unique_ptr<QObject> ChiaviDistinteInOgniFinestra() {
  auto guardiano = std::make_unique<Guardiano>();
  if (qApp) qApp->installEventFilter(guardiano.get());
  return guardiano;
}

QList<QChar> ChiaviFinestra(QWidget* finestra) {
  QList<QChar> r;
  if (QMenuBar* b = Barra(finestra))
    for (QAction* a : b->actions())
      if (const QChar k = ChiaveAccesso(a->text()); !k.isNull()) r.push_back(k);
  for (QAbstractButton* p : Pulsanti(finestra)) r.push_back(ChiaveAccesso(p->text()));
  return r;
}

} // namespace Platform
