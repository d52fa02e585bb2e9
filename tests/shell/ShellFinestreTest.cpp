// Every window the program opens, reached as a user reaches it: each comes up, and each
// has its own access keys (Alt+letter) in every menu and among its menus and buttons.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "FinestreProgramma.h"
#include "TestSupport.h"
#include "platform/ChiaviAccesso.h"
#include "shell/FRMMENU.h"
#include "platform/Text.h"

namespace {

std::string Testo(const QString& s) { return s.toStdString(); }

// The faults of one set of captions that share their access keys: a key taken twice.
void Doppie(const std::string& dove, const std::vector<QString>& didascalie, std::vector<std::string>& errori) {
  std::map<QChar, QString> prima;
  for (const QString& d : didascalie) {
    const QChar k = Platform::ChiaveAccesso(d);
    if (k.isNull()) continue;
    auto [it, nuova] = prima.emplace(k, d);
    if (!nuova)
      errori.push_back(dove + ": " + Testo(QString(k)) + " in \"" + Testo(it->second) + "\" and \"" + Testo(d) + "\"");
  }
}

// A menu's items (each submenu its own set), named by the path of titles to it.
void Menu(const std::string& dove, QMenu* m, std::vector<std::string>& errori) {
  std::vector<QString> voci;
  for (QAction* a : m->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    voci.push_back(a->text());
    if (a->menu()) Menu(dove + " > " + Testo(a->text()), a->menu(), errori);
  }
  Doppie(dove, voci, errori);
}

// What a user meets in the window: its menu bar's titles and its shown buttons share the
// window's keys; each menu's items have keys of their own; a command button (a push
// button that does not stay down) has a key unless every letter and digit of its caption
// is another's key.
std::vector<std::string> ErroriChiavi(QWidget& w) {
  std::vector<std::string> errori;
  std::vector<QString> finestra;
  for (QMenuBar* b : w.findChildren<QMenuBar*>()) {
    if (b->window() != &w) continue;
    for (QAction* a : b->actions()) {
      if (!a->isVisible()) continue;
      finestra.push_back(a->text());
      if (a->menu()) Menu("menu " + Testo(a->text()), a->menu(), errori);
    }
  }
  std::vector<QPushButton*> senza;
  for (QAbstractButton* p : w.findChildren<QAbstractButton*>()) {
    if (p->window() != &w || !p->isVisibleTo(&w)) continue;
    finestra.push_back(p->text());
    if (auto* b = qobject_cast<QPushButton*>(p); b && !b->isCheckable() && Platform::ChiaveAccesso(p->text()).isNull())
      senza.push_back(b);
  }
  Doppie("menus and buttons", finestra, errori);
  std::set<QChar> usate;
  for (const QString& d : finestra) usate.insert(Platform::ChiaveAccesso(d));
  for (QPushButton* b : senza) {
    const QString testo = QString(b->text()).remove(u'&');
    for (QChar c : testo)
      if (c.isLetterOrNumber() && !usate.count(c.toUpper())) {
        errori.push_back("button \"" + Testo(b->text()) + "\" (" + Testo(b->objectName()) + ") has no access key, and " +
                         Testo(QString(c)) + " is free");
        break;
      }
  }
  return errori;
}

} // namespace

// Each window is shown as the program shows it (its captions are set on activation),
// then its keys are read.
TEST(ShellFinestre, EveryWindowHasDistinctAccessKeys) {
  std::set<std::string> viste;
  FinestreProgramma::PerOgniFinestra([&](const std::string& nome, QWidget& w) {
    viste.insert(nome);
    for (const std::string& e : ErroriChiavi(w)) ADD_FAILURE() << nome << ": " << e;
  });
  EXPECT_EQ(viste.size(), FinestreProgramma::Nomi().size()) << "every window of the table was checked";
}

// The walk's own check: a road whose last window goes before its check (one that closes
// itself) fails at once, naming the window; the check cannot be skipped in silence, and
// no message reads past the road's end.
TEST(ShellFinestre, ARoadWhoseLastWindowGoesBeforeItsCheckFails) {
  bool controllata = false;
  QElapsedTimer t;
  t.start();
  const auto fallimenti = TestSupport::FallimentiDurante([&] {
    FinestreProgramma::PercorriStrada(
        "a window that closes itself",
        [](FRMMENU& f) {
          auto* d = new QDialog(&f);
          d->exec();
        },
        {FinestreProgramma::Su<QDialog>("QDialog", [](QDialog& d) { delete &d; })},
        [&](const std::string&, QWidget&) { controllata = true; });
  });
  EXPECT_FALSE(controllata);
  EXPECT_LT(t.elapsed(), TestSupport::AttesaMs) << "the walk waited out its time limit";
  ASSERT_FALSE(fallimenti.empty());
  EXPECT_THAT(fallimenti[0], ::testing::HasSubstr("a window that closes itself: QDialog closed before its check ran"));
}

// The same for a window on the way: one that goes between being seen and its step (the
// user's act that leads on) fails the road, naming it, and the road's later windows and
// check are never reached.
TEST(ShellFinestre, ARoadWhoseWindowGoesBeforeItsStepFails) {
  bool passo = false, controllata = false;
  QElapsedTimer t;
  t.start();
  const auto fallimenti = TestSupport::FallimentiDurante([&] {
    FinestreProgramma::PercorriStrada(
        "a window that goes before its step",
        [](FRMMENU& f) {
          auto* d = new QDialog(&f);
          d->exec();
        },
        {{"QDialog",
          // Seen, then gone before the step that was queued when it was seen.
          [](QWidget* w) {
            if (!qobject_cast<QDialog*>(w)) return false;
            QTimer::singleShot(0, w, [w] { delete w; });
            return true;
          },
          [&](QWidget&) { passo = true; }},
         FinestreProgramma::Su<QFileDialog>("QFileDialog")},
        [&](const std::string&, QWidget&) { controllata = true; });
  });
  EXPECT_FALSE(passo);
  EXPECT_FALSE(controllata);
  EXPECT_LT(t.elapsed(), TestSupport::AttesaMs) << "the walk waited out its time limit";
  ASSERT_FALSE(fallimenti.empty());
  EXPECT_THAT(fallimenti[0],
              ::testing::HasSubstr("a window that goes before its step: QDialog closed before its step ran"));
}
