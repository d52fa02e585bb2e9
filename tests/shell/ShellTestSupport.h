#pragma once
// Shared by the shell's tests: a program folder of its own with the built language file
// loaded, and the run state of one untouched test.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "MotoriRiferimento.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "shell/Avvio.h"
#include "shell/FRMMENU.h"

namespace ShellTest {

// The program's state as at start-up in the same project folder (tests start there
// anyway; this serves within a test), and no test hidden in the graphs (an option).
inline void StatoIniziale() {
  const std::string cartella = LoadSaveFile::CartellaCorrente;
  Avvio::AzzeraStatoProgramma();
  LoadSaveFile::CartellaCorrente = cartella;
  Grafici::Opzioni.Flag.ProveNascoste.fill(0);
}

using CartellaPrivata = TestSupport::CartellaProgrammaPrivata;

// The crank data of the shell tests' engine, entered: the test opens the graphs.
inline void ManovellismoDiProva(DatiProva& p) {
  DatiManovellismo& m = p.Manovellismo;
  m.Alesaggio = 54;
  m.Corsa = 54.5f;
  m.LunghezzaBiella = 110;
  m.RegimeStudio = 12000;
  m.Inserito = -1;
}

// A user of the test's own: HOME a fresh folder whose XDG documents folder is "Documenti"
// (named in the user-dirs file of the test's configuration folder); both go back after.
struct UtenteDiProva {
  QTemporaryDir casa;
  QByteArray homePrima = qgetenv("HOME");
  QString fileCartelle = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
  UtenteDiProva() {
    qputenv("HOME", casa.path().toLocal8Bit());
    QFile f(fileCartelle);
    if (f.open(QIODevice::WriteOnly)) f.write("XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n");
    QDir(casa.path()).mkdir(QStringLiteral("Documenti"));
  }
  ~UtenteDiProva() {
    QFile::remove(fileCartelle);
    qputenv("HOME", homePrima);
  }
  QString Documenti() const { return casa.path() + QStringLiteral("/Documenti"); }
};

// The shell fixtures' start: a private program folder, then the start-up state in it.
struct Fixture : ::testing::Test {
  std::unique_ptr<CartellaPrivata> cartella;
  void SetUp() override {
    cartella = std::make_unique<CartellaPrivata>();
    StatoIniziale();
  }
};

// Reference engine k written into the project folder by the program (through slot 1,
// which then holds it), changed by `modifica` first when given (as its designer left it).
inline void ScriviMotore(int k, const std::function<void(DatiProva&)>& modifica = {}) {
  DatiProva p;
  Banco::CreaMotore(k, p);
  if (modifica) modifica(p);
  Generale::Prove[1] = p;
  Generale::ProvaCorrente = 1;
  LUCI::DistanzeProva(1) = Banco::DistanzeMotore(k);
  std::string dir = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[k].file;
  int16_t slot = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(dir, nome, slot));
}

// The same, then opened into slot 1, as the designer finds it.
inline void ApriMotore(int k, const std::function<void(DatiProva&)>& modifica = {}) {
  ScriviMotore(k, modifica);
  std::string dir = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[k].file;
  LUCI::ApriProva(dir, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
}

// The groups of record b that differ from record a (by the bytes the file holds them in),
// to say what a window changed: " crank", " reed", " port 3" and so on.
inline std::string GruppiDiversi(const DatiProva& a, const DatiProva& b) {
  std::string r;
  const QByteArray base = LoadSaveFile::ImprontaProva(a);
  auto gruppo = [&](const char* nome, auto membro) {
    DatiProva c = a;
    c.*membro = b.*membro;
    if (LoadSaveFile::ImprontaProva(c) != base) r += std::string(" ") + nome;
  };
  gruppo("crank", &DatiProva::Manovellismo);
  gruppo("combustion", &DatiProva::Combustione);
  gruppo("reed", &DatiProva::Lamelle);
  gruppo("intake", &DatiProva::Alimentazione);
  gruppo("exhaust", &DatiProva::Scarico);
  gruppo("simulation", &DatiProva::Simulazione);
  gruppo("name", &DatiProva::NomeFile);
  for (size_t k = 0; k < a.Luci.size(); ++k) {
    DatiProva c = a;
    c.Luci[k] = b.Luci[k];
    if (LoadSaveFile::ImprontaProva(c) != base) r += " port " + std::to_string(k);
  }
  return r;
}

// The main window shown and active, as the user finds it after start-up.
inline std::unique_ptr<FRMMENU> FinestraPrincipale() {
  auto f = std::make_unique<FRMMENU>();
  f->show();
  EXPECT_TRUE(QTest::qWaitForWindowActive(f.get(), TestSupport::Attesa()));
  return f;
}

// A click as the pointer gives it: pressed and released on the window at a point of the
// control (its centre unless given), so that Qt finds the control under the pointer
// itself and a widget lying over it takes the click instead.
inline void Clicca(QWidget* w, QPoint punto) {
  ASSERT_TRUE(w && w->isVisible() && w->isEnabled()) << (w ? w->objectName().toStdString() : "no control");
  QWidget* finestra = w->window();
  ASSERT_TRUE(finestra->windowHandle()) << w->objectName().toStdString() << ": its window is not shown";
  QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, w->mapTo(finestra, punto));
}
inline void Clicca(QWidget* w) {
  ASSERT_TRUE(w) << "no control";
  Clicca(w, w->rect().center());
}

// Acts on the modal windows as they come up, in the order given: each step names the
// window (its objectName) it expects and what to do there. A step runs from a timer of
// its own, so an action that opens a modal window leaves the watch going. Every window
// seen is recorded by name; one that is not the next step's fails the test and is
// closed, as is one left open for long. Once the test has failed, whatever comes up is
// closed at once.
class Guida {
public:
  struct Passo {
    std::string finestra;
    std::function<void(QWidget*)> azione;
  };
  explicit Guida(std::vector<Passo> passi) : stato_(std::make_shared<Stato>()) {
    stato_->passi.assign(passi.begin(), passi.end());
    Avvia();
  }
  // The same action for every window, whatever its name.
  explicit Guida(std::function<void(QWidget*)> ogni) : stato_(std::make_shared<Stato>()) {
    stato_->ogni = std::move(ogni);
    Avvia();
  }
  const std::vector<std::string>& Viste() const { return stato_->viste; }
  bool Finita() const { return stato_->passi.empty(); }
  // A window to leave alone whenever it comes up (one that carries a run, say).
  void Ignora(const char* finestra) { stato_->ignorate.emplace_back(finestra); }

private:
  void Avvia() {
    stato_->fallimenti = TestSupport::FallimentiFinora();
    stato_->ferma.start();
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [s = stato_] { Guarda(s); });
    timer_.start();
  }
  struct Stato {
    std::deque<Passo> passi;
    std::function<void(QWidget*)> ogni;
    std::vector<std::string> viste, ignorate;
    QPointer<QWidget> ultima;
    QElapsedTimer ferma;
    int fallimenti = 0; // the test's failures when the watch began
  };
  static void Guarda(const std::shared_ptr<Stato>& s) {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (TestSupport::FallimentiFinora() > s->fallimenti) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      else w->close();
      return;
    }
    if (w == s->ultima.data()) {
      if (s->ferma.elapsed() > TestSupport::Attesa())
        ADD_FAILURE() << "left open: " << w->objectName().toStdString(); // closed at the next look
      return;
    }
    const std::string nome = w->objectName().toStdString();
    if (std::find(s->ignorate.begin(), s->ignorate.end(), nome) != s->ignorate.end()) return;
    s->ultima = w;
    s->ferma.restart();
    s->viste.push_back(nome);
    if (s->ogni) {
      QTimer::singleShot(0, [ogni = s->ogni, p = QPointer<QWidget>(w)] {
        if (p) ogni(p.data());
      });
      return;
    }
    if (s->passi.empty() || s->passi.front().finestra != nome) {
      ADD_FAILURE() << "unexpected window " << nome;
      if (auto* d = qobject_cast<QDialog*>(w)) QTimer::singleShot(0, d, &QDialog::reject);
      return;
    }
    auto azione = s->passi.front().azione;
    s->passi.pop_front();
    QTimer::singleShot(0, [azione, p = QPointer<QWidget>(w)] {
      if (p) azione(p.data());
    });
  }
  std::shared_ptr<Stato> stato_;
  QTimer timer_;
};
// A file dialog answered as a user does: the name typed into its name box, then its
// accept button clicked.
inline void RispondiFile(QFileDialog* d, const QString& nome) {
  auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* pulsanti = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_TRUE(e && pulsanti);
  e->setFocus();
  e->selectAll();
  TestSupport::Digita(e, nome);
  QPushButton* ok = pulsanti->button(QDialogButtonBox::Open);
  if (!ok) ok = pulsanti->button(QDialogButtonBox::Save);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(QTest::qWaitFor([ok] { return ok->isEnabled(); }, TestSupport::Attesa())) << "the dialog's accept button";
  // The names the dialog suggests while one types are put away first, as with Esc.
  if (QWidget* elenco = QApplication::activePopupWidget()) QTest::keyClick(elenco, Qt::Key_Escape);
  Clicca(ok);
}

// TestSupport::QuandoAperta for a window class without meta data of its own (the data
// pages): f runs on the first modal dialog that comes up, which must be a W.
template <class W> void QuandoAperta(std::type_identity_t<std::function<void(W&)>> f) {
  TestSupport::AllaFinestraModale(QDialog::staticMetaObject, [f](QWidget* w) {
    W* finestra = dynamic_cast<W*>(w);
    ASSERT_NE(finestra, nullptr) << "came up instead: " << w->objectName().toStdString();
    f(*finestra);
  });
}

// Runs f on the next modal window of class W (TestSupport::QuandoAperta), then closes it.
template <class W> void QuandoApertaPoiChiudi(const std::function<void(W&)>& f) {
  TestSupport::QuandoAperta<W>([f](W& w) {
    f(w);
    w.close();
  });
}

// A step's action: a click on the named button of the window.
inline std::function<void(QWidget*)> Premi(const char* pulsante) {
  return [pulsante](QWidget* w) { Clicca(w->findChild<QWidget*>(QString::fromLatin1(pulsante))); };
}

// Texts with known values for exact comparisons.
inline void TestiNoti() {
  LOADTXT2::Menu.assign(3, "");
  LOADTXT2::Menu[1] = "Main menu";
  LOADTXT2::Menu[2] = "Engine";
  LOADTXT2::Common.assign(35, "");
  LOADTXT2::Common[1] = "OK";
  LOADTXT2::Common[34] = "tests";
  LOADTXT2::MsgBox.assign(30, "");
  LOADTXT2::MsgBox[5] = "Save the changed tests?";
  LOADTXT2::MsgBox[7] = "Quit?";
  LOADTXT2::MsgBox[15] = "Program";
  LOADTXT2::MsgBox[16] = "is not installed.";
  LOADTXT2::AboutBox.assign(3, "");
  LOADTXT2::AboutBox[1] = "About";
}

} // namespace ShellTest
