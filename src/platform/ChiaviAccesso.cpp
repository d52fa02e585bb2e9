#include "platform/ChiaviAccesso.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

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

namespace {
// The letters and digits of a caption that no key in usate takes, in caption order.
QList<QChar> Libere(const QString& caption, const QList<QChar>& usate) {
  const QString testo = SenzaChiave(caption);
  QList<QChar> r;
  for (qsizetype i = 0; i < testo.size(); ++i) {
    if (testo[i] == u'&') {
      ++i;
      continue;
    }
    const QChar k = testo[i].toUpper();
    if (testo[i].isLetterOrNumber() && !usate.contains(k) && !r.contains(k)) r.push_back(k);
  }
  return r;
}

// Gives keys to the buttons that need one, as many as their captions' free letters
// allow (a matching of buttons to letters, each button trying its caption's letters in
// order); a button left without one loses its '&'.
void Assegna(const QList<QAbstractButton*>& attesa, QList<QChar>& usate) {
  std::vector<QList<QChar>> libere;
  for (QAbstractButton* p : attesa) libere.push_back(Libere(p->text(), usate));
  std::map<QChar, size_t> di; // letter -> button holding it
  std::function<bool(size_t, std::set<QChar>&)> prendi = [&](size_t i, std::set<QChar>& viste) {
    for (QChar k : libere[i]) {
      if (!viste.insert(k).second) continue;
      const auto it = di.find(k);
      if (it == di.end() || prendi(it->second, viste)) {
        di[k] = i;
        return true;
      }
    }
    return false;
  };
  for (size_t i = 0; i < libere.size(); ++i) {
    std::set<QChar> viste;
    prendi(i, viste);
  }
  std::vector<QChar> chiave(attesa.size());
  for (const auto& [k, i] : di) chiave[i] = k;
  for (size_t i = 0; i < chiave.size(); ++i) {
    QAbstractButton* p = attesa[static_cast<qsizetype>(i)];
    QList<QChar> altre = usate; // every letter but the one given, so it takes that one
    for (QChar k : libere[i])
      if (k != chiave[i]) altre.push_back(k);
    if (chiave[i].isNull()) altre = usate + libere[i];
    p->setText(ConChiaveLibera(p->text(), altre));
  }
  for (QChar k : chiave)
    if (!k.isNull()) usate.push_back(k);
}
} // namespace

void ChiaviDistinte(QWidget* finestra) {
  QList<QChar> usate;
  if (QMenuBar* b = Barra(finestra))
    for (QAction* a : b->actions())
      if (const QChar k = ChiaveAccesso(a->text()); !k.isNull() && !usate.contains(k)) usate.push_back(k);
  // The buttons with a key keep it when still free; then those whose key clashes, and the
  // command buttons without one, take free letters: the shown ones first, the optional
  // ones after the others, those hidden (another page of the window) last.
  QList<QAbstractButton*> tutti;
  int ultimo = 0;
  for (QAbstractButton* p : finestra->findChildren<QAbstractButton*>())
    if (p->window() == finestra) {
      tutti.push_back(p);
      ultimo = std::max(ultimo, p->property(Facoltativa).toInt());
    }
  for (const bool nascosti : {false, true})
    for (int rango = 0; rango <= ultimo; ++rango) {
      QList<QAbstractButton*> attesa;
      for (QAbstractButton* p : tutti) {
        if (p->property(Facoltativa).toInt() != rango || p->isVisibleTo(finestra) == nascosti) continue;
        const QChar k = ChiaveAccesso(p->text());
        if (!k.isNull() && !usate.contains(k)) usate.push_back(k);
        else if (!k.isNull() || (qobject_cast<QPushButton*>(p) && !p->isCheckable() && !p->text().isEmpty()))
          attesa.push_back(p);
      }
      Assegna(attesa, usate);
    }
}

void ChiaveFacoltativa(QAbstractButton* pulsante, int rango) { pulsante->setProperty(Facoltativa, rango); }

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

void ChiaviMancanti(QWidget* finestra) {
  ChiaviDistinte(finestra);
  QList<QChar> usate = ChiaviFinestra(finestra);
  for (QLabel* l : finestra->findChildren<QLabel*>())
    if (l->window() == finestra && l->buddy() && !l->text().isEmpty() && ChiaveAccesso(l->text()).isNull())
      l->setText(ConChiaveLibera(l->text(), usate));
}

QList<QChar> ChiaviFinestra(QWidget* finestra) {
  QList<QChar> r;
  if (QMenuBar* b = Barra(finestra))
    for (QAction* a : b->actions())
      if (const QChar k = ChiaveAccesso(a->text()); !k.isNull()) r.push_back(k);
  for (QAbstractButton* p : Pulsanti(finestra)) r.push_back(ChiaveAccesso(p->text()));
  for (QLabel* l : finestra->findChildren<QLabel*>())
    if (l->window() == finestra && l->buddy())
      if (const QChar k = ChiaveAccesso(l->text()); !k.isNull()) r.push_back(k);
  return r;
}

} // namespace Platform
