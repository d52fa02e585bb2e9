#include "platform/OrdineTab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

#include "platform/SurfacePicture.h"

namespace Platform {

namespace {

// Overlap two rows or columns may have and still be read apart (pixels).
constexpr int Tolleranza = 3;

bool ParteDiAltro(const QWidget* w) {
  const QWidget* finestra = w->window();
  for (const QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QToolBar*>(p) || qobject_cast<const QTabBar*>(p) ||
        qobject_cast<const QAbstractItemView*>(p))
      return true;
  return false;
}

struct Blocco {
  QWidget* w = nullptr;
  QRect r; // in the window's coordinates
  bool controllo = false;
  std::vector<Blocco> dentro; // what a frame holds
};

bool HaControlli(const QWidget* w) {
  if (ControlloUtente(w)) return true;
  for (const QWidget* d : w->findChildren<QWidget*>())
    if (ControlloUtente(d)) return true;
  return false;
}

std::vector<Blocco> Blocchi(QWidget* contenitore, QWidget* finestra) {
  std::vector<Blocco> b;
  for (QObject* o : contenitore->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || !w->isVisibleTo(finestra) || !HaControlli(w)) continue;
    Blocco x;
    x.w = w;
    x.r = QRect(w->mapTo(finestra, QPoint(0, 0)), w->size());
    x.controllo = ControlloUtente(w);
    if (!x.controllo) x.dentro = Blocchi(w, finestra);
    b.push_back(std::move(x));
  }
  // A block lying wholly over a frame beside it is read with that frame (the smallest
  // that holds it).
  for (bool spostato = true; spostato;) {
    spostato = false;
    for (size_t i = 0; i < b.size() && !spostato; ++i) {
      size_t migliore = b.size();
      for (size_t j = 0; j < b.size(); ++j) {
        if (i == j || b[j].controllo || !b[j].r.contains(b[i].r) || b[j].r == b[i].r) continue;
        if (migliore == b.size() || b[migliore].r.contains(b[j].r)) migliore = j;
      }
      if (migliore == b.size()) continue;
      Blocco x = std::move(b[i]);
      b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
      b[migliore < i ? migliore : migliore - 1].dentro.push_back(std::move(x));
      spostato = true;
    }
  }
  return b;
}

void Leggi(std::vector<Blocco> b, std::vector<QWidget*>& ordine);

// Splits b where everything before lies wholly before the rest along one axis.
bool Taglia(std::vector<Blocco>& b, bool verticale, std::vector<QWidget*>& ordine) {
  const auto inizio = [verticale](const Blocco& x) { return verticale ? x.r.top() : x.r.left(); };
  const auto fine = [verticale](const Blocco& x) { return verticale ? x.r.bottom() + 1 : x.r.right() + 1; };
  std::stable_sort(b.begin(), b.end(), [&](const Blocco& x, const Blocco& y) { return inizio(x) < inizio(y); });
  int finora = fine(b.front());
  for (size_t i = 1; i < b.size(); ++i) {
    if (inizio(b[i]) >= finora - Tolleranza) {
      std::vector<Blocco> resto(std::make_move_iterator(b.begin() + static_cast<std::ptrdiff_t>(i)),
                                std::make_move_iterator(b.end()));
      b.resize(i);
      Leggi(std::move(b), ordine);
      Leggi(std::move(resto), ordine);
      return true;
    }
    finora = std::max(finora, fine(b[i]));
  }
  return false;
}

void Leggi(std::vector<Blocco> b, std::vector<QWidget*>& ordine) {
  if (b.empty()) return;
  if (b.size() == 1) {
    if (b.front().controllo) ordine.push_back(b.front().w);
    else Leggi(std::move(b.front().dentro), ordine);
    return;
  }
  if (Taglia(b, true, ordine) || Taglia(b, false, ordine)) return;
  // Nothing apart: top to bottom, then left to right.
  std::stable_sort(b.begin(), b.end(), [](const Blocco& x, const Blocco& y) {
    return x.r.top() != y.r.top() ? x.r.top() < y.r.top() : x.r.left() < y.r.left();
  });
  for (Blocco& x : b) {
    std::vector<Blocco> uno;
    uno.push_back(std::move(x));
    Leggi(std::move(uno), ordine);
  }
}

} // namespace

bool CampoDiTesto(const QWidget* w) {
  if (const auto* t = qobject_cast<const QLineEdit*>(w)) return !t->isReadOnly();
  if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
  if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
  if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
  return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

bool ControlloUtente(const QWidget* w) {
  // Shown in its window (which itself may not be shown yet).
  if (!w || w->isWindow() || !w->isVisibleTo(w->window()) || !w->isEnabled() || ParteDiAltro(w)) return false;
  // A scroll area's own bars are part of it; a bar standing alone works as a slider.
  if (qobject_cast<const QScrollBar*>(w))
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (qobject_cast<const QAbstractScrollArea*>(p)) return false;
  if (const auto* t = qobject_cast<const QTabBar*>(w)) return t->count() > 1;
  if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
      qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QComboBox*>(w) || CampoDiTesto(w))
    return true;
  // A read-only text box the keyboard reaches, to select and copy what it shows, a label
  // made to work as a button, and a picture whose items the keyboard picks.
  const bool testo = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                     qobject_cast<const QTextEdit*>(w) || qobject_cast<const QLabel*>(w) ||
                     qobject_cast<const PictureBox*>(w);
  return testo && (w->focusPolicy() & Qt::TabFocus);
}

std::vector<QWidget*> ControlliInOrdine(QWidget* finestra) {
  std::vector<QWidget*> ordine;
  if (finestra) Leggi(Blocchi(finestra, finestra), ordine);
  return ordine;
}

void OrdinaTab(QWidget* finestra, bool primo, const QWidget* solo) {
  const std::vector<QWidget*> ordine = ControlliInOrdine(finestra);
  for (size_t i = 1; i < ordine.size(); ++i) {
    if (solo && solo != ordine[i] && !solo->isAncestorOf(ordine[i])) continue;
    // A frame that hands its focus to this control (a tab widget to its tab strip) is a
    // stop of its own: coming from outside, Tab reaches the control through the frame.
    QWidget* dopo = ordine[i];
    for (QWidget* p = ordine[i]->parentWidget(); p && p != finestra; p = p->parentWidget()) {
      QWidget* proxy = p->focusProxy();
      while (proxy && proxy->focusProxy()) proxy = proxy->focusProxy();
      if (proxy == ordine[i] && !p->isAncestorOf(ordine[i - 1])) dopo = p;
    }
    QWidget::setTabOrder(ordine[i - 1], dopo);
  }
  if (!primo || ordine.empty()) return;
  const auto campo = std::find_if(ordine.begin(), ordine.end(), [](const QWidget* w) { return CampoDiTesto(w); });
  QWidget* primoControllo = campo != ordine.end() ? *campo : ordine.front();
  primoControllo->setFocus(Qt::TabFocusReason);
  // Its text selected, so that the first keys typed replace it: also when the focus only
  // comes with the window's activation, which selects nothing.
  if (auto* riga = qobject_cast<QLineEdit*>(primoControllo)) riga->selectAll();
}

} // namespace Platform
