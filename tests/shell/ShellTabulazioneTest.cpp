// Every window the program opens, used by keyboard alone: the focus starts in its first
// field (its first control when it has no field), Tab goes through its controls in the
// order they are read (frame by frame, each top to bottom and left to right) and reaches
// every enabled control once before it comes back to the first.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FinestreProgramma.h"
#include "TestSupport.h"
#include "platform/OrdineTab.h"

namespace {

std::string Nome(const QWidget* w) {
  if (!w) return "nothing";
  std::string n = w->objectName().toStdString();
  if (n.empty()) n = w->metaObject()->className();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
    n += " \"" + QString(b->text()).remove(u'&').toStdString() + "\"";
  return n;
}

// Buttons that choose one of a group (radio buttons, or push buttons working as such)
// are one stop: Tab reaches the one chosen, the arrows move within the group.
QWidget* Gruppo(QWidget* w) {
  const auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b || !b->autoExclusive() || !b->isCheckable()) return w;
  for (QObject* o : w->parent()->children())
    if (auto* a = qobject_cast<QAbstractButton*>(o); a && a->autoExclusive() && a->isCheckable() && a->isVisible())
      return a; // the group is named by its first member
  return w;
}

// The reading order of a window, worked out here from where its controls stand (what
// counts as a control is the kit's rule, tested on forms of its own). A reader takes a
// window in bands: the rows that lie wholly one above the other, top to bottom, else the
// columns that lie wholly side by side, left to right, each band read the same way in
// turn; what lies in one frame (a widget holding controls, or a panel that a control of
// the window lies wholly over) is read whole, in the frame's place. Bands may overlap by
// 3 pixels and still be apart; where no band parts, top to bottom, then left to right.
class Lettura {
public:
  explicit Lettura(QWidget* finestra) : finestra_(finestra) {
    std::vector<QWidget*> controlli;
    for (QWidget* w : finestra->findChildren<QWidget*>())
      if (Platform::ControlloUtente(w) && w->window() == finestra && !DentroUnControllo(w)) controlli.push_back(w);
    Leggi(Pezzi(finestra, controlli));
  }
  const std::vector<QWidget*>& Ordine() const { return ordine_; }

private:
  struct Pezzo {
    QWidget* w;
    QRect r; // in the window's coordinates
    std::vector<QWidget*> controlli;
    std::vector<Pezzo> dentro;
    bool Controllo() const { return controlli.size() == 1 && controlli.front() == w; }
  };
  bool DentroUnControllo(const QWidget* w) const {
    for (const QWidget* p = w->parentWidget(); p && p != finestra_; p = p->parentWidget())
      if (Platform::ControlloUtente(p)) return true;
    return false;
  }
  // The pieces of a container: each child of it that is a control or holds controls.
  std::vector<Pezzo> Pezzi(QWidget* contenitore, const std::vector<QWidget*>& controlli) const {
    std::vector<Pezzo> pezzi;
    for (QWidget* c : controlli) {
      QWidget* figlio = c;
      while (figlio->parentWidget() != contenitore) figlio = figlio->parentWidget();
      auto p = std::find_if(pezzi.begin(), pezzi.end(), [figlio](const Pezzo& x) { return x.w == figlio; });
      if (p == pezzi.end()) {
        pezzi.push_back({figlio, QRect(figlio->mapTo(finestra_, QPoint(0, 0)), figlio->size()), {}, {}});
        p = pezzi.end() - 1;
      }
      p->controlli.push_back(c);
    }
    for (Pezzo& p : pezzi)
      if (!p.Controllo()) p.dentro = Pezzi(p.w, p.controlli);
    // A piece lying wholly over a frame is read with the smallest frame that holds it.
    for (bool mosso = true; mosso;) {
      mosso = false;
      for (size_t i = 0; i < pezzi.size() && !mosso; ++i) {
        const Pezzo* cornice = nullptr;
        for (const Pezzo& f : pezzi)
          if (&f != &pezzi[i] && !f.Controllo() && f.r != pezzi[i].r && f.r.contains(pezzi[i].r) &&
              (!cornice || cornice->r.contains(f.r)))
            cornice = &f;
        if (!cornice) continue;
        const QWidget* dove = cornice->w;
        Pezzo x = std::move(pezzi[i]);
        pezzi.erase(pezzi.begin() + static_cast<std::ptrdiff_t>(i));
        std::find_if(pezzi.begin(), pezzi.end(), [dove](const Pezzo& f) {
          return f.w == dove;
        })->dentro.push_back(std::move(x));
        mosso = true;
      }
    }
    return pezzi;
  }
  // The bands the pieces fall into along one axis.
  static std::vector<std::vector<Pezzo>> Bande(std::vector<Pezzo> pezzi, bool righe) {
    const auto da = [righe](const Pezzo& p) { return righe ? p.r.top() : p.r.left(); };
    const auto a = [righe](const Pezzo& p) { return righe ? p.r.bottom() + 1 : p.r.right() + 1; };
    std::stable_sort(pezzi.begin(), pezzi.end(), [&](const Pezzo& x, const Pezzo& y) { return da(x) < da(y); });
    std::vector<std::vector<Pezzo>> bande;
    int fine = 0;
    for (Pezzo& p : pezzi) {
      if (bande.empty() || da(p) >= fine - 3) bande.emplace_back();
      fine = bande.back().empty() ? a(p) : std::max(fine, a(p));
      bande.back().push_back(std::move(p));
    }
    return bande;
  }
  void Leggi(std::vector<Pezzo> pezzi) {
    if (pezzi.size() == 1) {
      if (pezzi.front().Controllo()) ordine_.push_back(pezzi.front().w);
      else Leggi(std::move(pezzi.front().dentro));
      return;
    }
    for (bool righe : {true, false}) {
      std::vector<std::vector<Pezzo>> bande = Bande(pezzi, righe);
      if (bande.size() < 2) continue;
      for (auto& b : bande) Leggi(std::move(b));
      return;
    }
    std::stable_sort(pezzi.begin(), pezzi.end(), [](const Pezzo& x, const Pezzo& y) {
      return std::pair(x.r.top(), x.r.left()) < std::pair(y.r.top(), y.r.left());
    });
    for (Pezzo& p : pezzi) {
      std::vector<Pezzo> uno;
      uno.push_back(std::move(p));
      Leggi(std::move(uno));
    }
  }
  QWidget* finestra_;
  std::vector<QWidget*> ordine_;
};

// The windows whose focus starts elsewhere than their first field, on purpose, each on
// the first of these that is enabled: the simulation window on Pause while it runs, so
// that Space pauses at once, and on Close once the run has ended. Its reed panel is opened
// by a click on the panel's button, which keeps the focus while the run goes on.
std::vector<std::string> PrimoVoluto(const std::string& finestra, const QWidget& w) {
  if (finestra == "simulation window with its reed panel") {
    const auto* pausa = w.findChild<const QWidget*>(QStringLiteral("CmdState"));
    if (pausa && pausa->isEnabled()) return {"CmdLamelle"};
  }
  if (finestra.rfind("simulation window", 0) == 0) return {"CmdState", "CmdChiudi"};
  return {};
}

// The windows that only show something, with no control at all: the raster measurement
// under way, and the pages of the curves' greatest, least and mean values. The keyboard
// has Esc there, which closes them; every other window has controls to walk.
bool SoloDaVedere(const std::string& finestra) {
  for (const char* n : {"measuring window", "graph values page", "graph minima page", "graph means page"})
    if (finestra == n) return true;
  return false;
}

// What the keyboard walk finds wrong in one window.
std::vector<std::string> ErroriTab(QWidget& finestra, const std::string& nome) {
  std::vector<std::string> errori;
  QApplication::setActiveWindow(&finestra);
  QApplication::processEvents();
  // Where the focus should start, as the window stands now (a run may just have ended).
  const std::vector<std::string> voluti = PrimoVoluto(nome, finestra);
  const bool soloDaVedere = SoloDaVedere(nome);
  const std::vector<QWidget*> lettura = Lettura(&finestra).Ordine();
  // One stop per group, at its first member's place.
  std::vector<QWidget*> fermate;
  for (QWidget* w : lettura)
    if (std::find(fermate.begin(), fermate.end(), Gruppo(w)) == fermate.end()) fermate.push_back(Gruppo(w));
  if (fermate.empty()) {
    if (!soloDaVedere) {
      errori.push_back("no control to walk");
      return errori;
    }
    QTest::keyClick(&finestra, Qt::Key_Escape);
    if (!QTest::qWaitFor([&finestra] { return !finestra.isVisible(); }, TestSupport::Attesa()))
      errori.push_back("no control, and Esc does not close it");
    return errori;
  }
  if (soloDaVedere) errori.push_back("has controls now: it is no longer a window that only shows");

  QWidget* inizio = QApplication::focusWidget();
  QWidget* primo = fermate.front();
  if (voluti.empty()) {
    for (QWidget* w : fermate)
      if (Platform::CampoDiTesto(w)) {
        primo = w;
        break;
      }
  } else {
    const auto voluta = std::find_first_of(voluti.begin(), voluti.end(), fermate.begin(), fermate.end(),
                                           [](const std::string& n, const QWidget* w) { return w->objectName().toStdString() == n; });
    if (voluta != voluti.end())
      primo = *std::find_if(fermate.begin(), fermate.end(), [&](const QWidget* w) { return w->objectName().toStdString() == *voluta; });
  }
  if (!inizio || inizio->window() != &finestra || Gruppo(inizio) != primo)
    errori.push_back("the focus starts on " + Nome(inizio) + ", not on " + Nome(primo));
  if (!inizio || inizio->window() != &finestra) return errori;
  // A field that opens holding a value has it selected: the first keys typed replace it.
  if (const auto* campo = qobject_cast<const QLineEdit*>(inizio);
      campo && !campo->text().isEmpty() && campo->selectedText() != campo->text())
    errori.push_back("the first field " + Nome(inizio) + " opens with \"" + campo->text().toStdString() +
                     "\" not selected");

  // Tab round the window, back to where it started.
  std::vector<QWidget*> visitate{Gruppo(inizio)};
  for (size_t i = 0; i < 3 * fermate.size() + 5; ++i) {
    QWidget* prima = QApplication::focusWidget();
    QTest::keyClick(prima, Qt::Key_Tab);
    QWidget* dopo = QApplication::focusWidget();
    if (dopo == prima) {
      if (fermate.size() > 1) errori.push_back("Tab stays on " + Nome(prima));
      break;
    }
    if (!dopo || dopo == inizio) break;
    visitate.push_back(Gruppo(dopo));
  }
  // The reading order, from where the focus started.
  std::vector<QWidget*> attese = fermate;
  const auto da = std::find(attese.begin(), attese.end(), Gruppo(inizio));
  if (da != attese.end()) std::rotate(attese.begin(), da, attese.end());
  if (visitate != attese) {
    std::ostringstream s;
    s << "Tab goes\n      ";
    for (QWidget* w : visitate) s << Nome(w) << ", ";
    s << "\n    where the reading order is\n      ";
    for (QWidget* w : attese) s << Nome(w) << ", ";
    errori.push_back(s.str());
  }
  return errori;
}

} // namespace

TEST(ShellTabulazione, EveryWindowByKeyboardAlone) {
  std::set<std::string> viste;
  FinestreProgramma::PerOgniFinestra([&](const std::string& nome, QWidget& w) {
    viste.insert(nome);
    for (const std::string& e : ErroriTab(w, nome)) ADD_FAILURE() << nome << ": " << e;
  });
  EXPECT_EQ(viste.size(), FinestreProgramma::Nomi().size()) << "every window of the table was walked";
}
