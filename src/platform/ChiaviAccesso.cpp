#include "platform/ChiaviAccesso.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

namespace Platform {

namespace {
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
  for (QAbstractButton* p : Pulsanti(finestra)) {
    const QChar k = ChiaveAccesso(p->text());
    if (!usate.contains(k)) {
      usate.push_back(k);
      continue;
    }
    p->setText(ConChiaveLibera(p->text(), usate));
  }
}

void ChiaviMancanti(QWidget* finestra) {
  QList<QChar> usate = ChiaviFinestra(finestra);
  for (QPushButton* p : finestra->findChildren<QPushButton*>())
    if (p->window() == finestra && !p->text().isEmpty() && ChiaveAccesso(p->text()).isNull())
      p->setText(ConChiaveLibera(p->text(), usate));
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
