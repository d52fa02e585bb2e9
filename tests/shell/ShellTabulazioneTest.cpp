// Every window the program opens, used by keyboard alone: the focus starts in its first
// field (its first control when it has no field), Tab goes through its controls in the
// order they are read (frame by frame, each top to bottom and left to right) and reaches
// every enabled control once before it comes back to the first.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FinestreProgramma.h"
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

// The windows whose focus starts elsewhere than their first field, on purpose, each on
// the first of these that is enabled: the simulation window on Pause while it runs, so
// that Space pauses at once, and on Close once the run has ended.
std::vector<std::string> PrimoVoluto(const std::string& finestra) {
  if (finestra.rfind("simulation window", 0) == 0) return {"CmdState", "CmdChiudi"};
  return {};
}

// What the keyboard walk finds wrong in one window.
std::vector<std::string> ErroriTab(QWidget& finestra, const std::vector<std::string>& voluti) {
  std::vector<std::string> errori;
  QApplication::setActiveWindow(&finestra);
  QApplication::processEvents();
  // The reading order and what counts as a control are the kit's (tested on forms of
  // their own); this walk checks that each window keeps to them under real keys.
  const std::vector<QWidget*> lettura = Platform::ControlliInOrdine(&finestra);
  // One stop per group, at its first member's place.
  std::vector<QWidget*> fermate;
  for (QWidget* w : lettura)
    if (std::find(fermate.begin(), fermate.end(), Gruppo(w)) == fermate.end()) fermate.push_back(Gruppo(w));
  if (fermate.empty()) return errori;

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
    for (const std::string& e : ErroriTab(w, PrimoVoluto(nome))) ADD_FAILURE() << nome << ": " << e;
  });
  EXPECT_EQ(viste.size(), FinestreProgramma::Nomi().size()) << "every window of the table was walked";
}
