// The speed-range and calibration pages, the hidden calibration run and the calibration chain,
// driven as a user would: typing, buttons, message boxes answered by the test.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <array>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

#include "../shell/ShellTestSupport.h"
#include "MotoreProva.h"
#include "MotoriRiferimento.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleReport.h"
#include "core/GeneraleUnita.h"
#include "graphs/FUNZIONI.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/VbFormat.h"
#include "project/Calcoli.h"
#include "project/ProjectFile.h"
#include "project/ValoriProva.h"
#include "shell/FRMMENU.h"
#include "simulation/CorsaNascosta.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PrestStato.h"

namespace {

// Acts on the modal windows as they come up, one step per window, in order.
class Copione : public QObject {
public:
  using Passo = std::function<bool(QWidget*)>; // true when it acted on that window
  Copione() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { Controlla(); });
    timer_.start();
  }
  template <class D> void Su(std::function<void(D*)> azione) {
    passi_.push_back([azione](QWidget* w) {
      auto* d = dynamic_cast<D*>(w);
      if (!d || !d->isVisible()) return false;
      azione(d);
      return true;
    });
  }
  bool Finito() const { return passi_.empty(); }

private:
  void Controlla() {
    if (passi_.empty()) return;
    QWidget* w = QApplication::activeModalWidget();
    if (!w || (ultimo_ && ultimo_.data() == w)) return;
    if (passi_.front()(w)) {
      ultimo_ = w;
      passi_.pop_front();
    }
  }
  QTimer timer_;
  std::deque<Passo> passi_;
  QPointer<QWidget> ultimo_;
};

std::string Testo(const QLineEdit* c) { return Platform::ToLatin1(c->text()); }
std::string Testo(const QLabel* l) { return Platform::ToLatin1(l->text()); }

void Scrivi(QLineEdit* c, const char* testo) {
  c->selectAll();
  QTest::keyClicks(c, testo);
}

class PagineForm : public ::testing::Test {
protected:
  ShellTest::CartellaPrivata cartella;
  // A finished sweep waits on the screen for its Close, which a user gives it.
  QTimer chiudiConcluse;
  void SetUp() override {
    chiudiConcluse.setInterval(5);
    QObject::connect(&chiudiConcluse, &QTimer::timeout, [] {
      if (auto* w = dynamic_cast<FrmPrestazioni*>(QApplication::activeModalWidget()); w && w->Conclusa())
        w->CmdChiudi->click();
    });
    chiudiConcluse.start();
    TestSupport::UseProgramFolder(); // the run reads the boundary table there
    Platform::SetYieldHandler([] { QCoreApplication::processEvents(); });
    ShellTest::StatoIniziale();
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
    MotoreProva::Imposta(8000, 9000, 1000);
    // The pages reload the run's ambient values from the record.
    DatiSimulazione& d = Record();
    d.TemperaturaAmbiente = 20;
    d.PressioneAmbiente = 1013;
    d.UmiditaRelativa = 50;
    d.TemperaturaScaricoTaratura = 600;
    Generale::ProvaSalvata[1] = -1;
    Generale::PaginaReport = 0;
    Prest::Interrompi = 0;
  }
  void TearDown() override { Platform::SetYieldHandler(nullptr); }
  static std::string Sim(int n) { return LOADTXT2::Testo(LOADTXT2::Simulazione, n); }
  static DatiSimulazione& Record() { return Generale::Prove[1].Simulazione; }
};

} // namespace

TEST_F(PagineForm, SpeedPageOpensWithTheStoredRangeAndFollowsTheTypedSpeeds) {
  Generale::Prove[1].Simulazione = {};
  FRMDATISIMULAZIONE p;
  EXPECT_EQ(Testo(p.TxtDati[0]), "2000.0");
  EXPECT_EQ(Testo(p.TxtDati[1]), "12000.0");
  EXPECT_EQ(Testo(p.TxtDati[2]), "250.0");
  EXPECT_EQ(p.Limiti().PassoMinimo, 233);
  EXPECT_EQ(Platform::ToLatin1(p.windowTitle()), Platform::UCase(Sim(1)));
  EXPECT_EQ(Platform::ToLatin1(p.CmdOK->text()), Platform::UCase("OK! " + Sim(2) + "!"));
  EXPECT_EQ(Platform::ToLatin1(p.LblDatiSimulazione[0]->text()), Sim(3) + " " + Sim(15) + " [rpm]:");
  p.MostraIntervallo(0);
  EXPECT_EQ(Platform::ToLatin1(p.Pannello->text()),
            LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " [1000; 22500] RPM");

  // Highest below lowest: the step box takes no key at all.
  Scrivi(p.TxtDati[1], "1500");
  EXPECT_LT(p.Limiti().PassoMassimo, 0);
  const int bip = Platform::BeepCount();
  p.TxtDati[2]->setFocus();
  p.TxtDati[2]->setCursorPosition(3);
  for (Qt::Key k : {Qt::Key_1, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Period}) QTest::keyClick(p.TxtDati[2], k);
  p.TxtDati[2]->setCursorPosition(1);
  QTest::keyClick(p.TxtDati[2], Qt::Key_Delete);
  EXPECT_EQ(Testo(p.TxtDati[2]), "250.0");
  EXPECT_EQ(Platform::BeepCount() - bip, 5);
}

TEST_F(PagineForm, SpeedPageCloseStoresNothingAndAborts) {
  Record().Inserito = 0;
  FRMDATISIMULAZIONE p;
  Scrivi(p.TxtDati[0], "3000");
  p.CmdChiudi->click();
  EXPECT_EQ(Record().RegimeIniziale, 8000);
  EXPECT_EQ(Record().Inserito, 0);
  EXPECT_EQ(Prest::Interrompi, -1);
  EXPECT_EQ(p.Esito(), PaginaDatiSimulazione::Uscita::Chiudi);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1);
}

TEST_F(PagineForm, SpeedPageRefusesWithTheRuleNameAndPreviousEntersTheGroup) {
  FRMDATISIMULAZIONE p;
  TestSupport::ScriptedMessages messaggi;
  Scrivi(p.TxtDati[0], "800");
  p.CmdPrevious[0]->click();
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_NE(messaggi.Shown()[0].prompt.find(Platform::UCase(Sim(3) + " " + Sim(15))), std::string::npos);
  EXPECT_EQ(Record().Inserito, 0);
  EXPECT_EQ(p.Limiti().RegimeFinaleMinimo, 1000);

  Scrivi(p.TxtDati[0], "2500.5");
  Generale::Prove[1].NomeFile.clear();
  p.CmdPrevious[0]->click();
  EXPECT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_EQ(Record().RegimeIniziale, 2500);
  EXPECT_EQ(Record().Inserito, -1);
  EXPECT_EQ(Generale::PaginaReport, 2);
  EXPECT_EQ(Generale::Prove[1].NomeFile, LOADTXT2::Testo(LOADTXT2::Tab, 3) + " 01");
  EXPECT_EQ(Calcoli::RegimeIniziale, 2500);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  EXPECT_EQ(p.Esito(), PaginaDatiSimulazione::Uscita::Previous);
}

TEST_F(PagineForm, CalibrationPageOpensInAmbientModeForANewTest) {
  Record() = {};
  Record().Inserito = 0;
  FrmDatiTaratura p;
  EXPECT_EQ(p.ModoTaratura, 1);
  const char* attesi[7] = {"20.0", "1020.0", "50.0", "9750.0", "450.0", "0.0", "0.0"};
  // The bench boxes are greyed, as their options are: before a calibration point is
  // compared with the bench, nothing would take a figure typed there.
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(Testo(p.TxtDati[i]), attesi[i]) << i;
    EXPECT_EQ(p.TxtDati[i]->isEnabled(), i < 5) << i;
  }
  EXPECT_TRUE(p.OptTaratura[1]->isChecked());
  EXPECT_FALSE(p.OptTaratura[0]->isChecked());
  EXPECT_FALSE(p.OptTaratura[0]->isEnabled());
  EXPECT_FALSE(p.LblDatiSimulazione[5]->isEnabled());
  EXPECT_TRUE(p.LblDatiSimulazione[0]->isEnabled());
  EXPECT_TRUE(Testo(p.LblPotenzaSimulata).empty());
  // The bench heading: bold, centred, in its place above the simulated power.
  EXPECT_EQ(p.LblCorrezione->geometry(), QRect(10, 86, 477, 17));
  EXPECT_TRUE(p.LblCorrezione->font().bold());
  EXPECT_EQ(Platform::ToLatin1(p.CmdOK->text()), Platform::UCase("OK! " + Sim(14) + "!"));
  EXPECT_EQ(Platform::ToLatin1(p.LblDatiSimulazione[4]->text()), LOADTXT2::Testo(LOADTXT2::Quantity, 42) + " " +
                                                                     Sim(16) +
                                                                     " [\xB0"
                                                                     "C]:");
  // Mode 1 neither reads nor stores the bench boxes.
  Scrivi(p.TxtDati[6], "99");
  TestSupport::ScriptedMessages messaggi;
  EXPECT_EQ(p.ControlloVariabili(), -1);
  EXPECT_TRUE(messaggi.Shown().empty());
  EXPECT_EQ(Record().CoppiaBanco, 0);
  EXPECT_EQ(Record().TemperaturaScaricoTaratura, 450);
}

// Units > Imperial, File > New, then Next page by page to the calibration page: its
// temperatures open on the defaults a metric user gets, 20 and 450 degrees C shown as 68.0
// and 842.0 degrees F (a stored 0 is a value never entered, though it shows as 32), and its
// OK takes them: the record holds 20 and 450 degrees C.
TEST_F(PagineForm, ANewTestInFahrenheitOpensTheCalibrationPageOnTheMetricDefaults) {
  FRMMENU menu;
  menu.resize(1024, 768);
  menu.show();
  TestSupport::QuandoAperta<FUNZIONI>([](FUNZIONI& u) {
    ShellTest::Clicca(u.CmdUnit[1]); // imperial
    ShellTest::Clicca(u.CmdOKUnita);
  });
  menu.FileItem[14]->trigger(); // Units
  ASSERT_EQ(Generale::SiglaUnita[Generale::UnitaTemperatura], "\xB0" "F");
  menu.FileItem[1]->trigger(); // New
  ASSERT_EQ(Generale::Prove[1].Simulazione.TemperaturaAmbiente, 0.0f);
  TestSupport::ScriptedMessages messaggi;
  messaggi.Answer(Platform::vbNo); // the calibration run's question: no bench comparison
  std::string ambiente, scarico;
  const auto avanti = ShellTest::Premi("CmdNext");
  ShellTest::Guida guida({{"AREE_CONFIGURAZIONE_LUCI", avanti},
                          {"FRMINS_MANOV", avanti},
                          {"FRMDISTR", avanti},
                          {"AREE_DISPOLUCI", avanti},
                          {"AREE_FRMSVIL", ShellTest::Premi("CmdTools(1)")},
                          {"FRMINS_LAMELLE", avanti},
                          {"FRMINS_ALIMENTAZIONE", avanti},
                          {"FRMINS_COMBUSTIONE", avanti},
                          {"FRMINS_SCARICO", avanti},
                          {"FrmDatiTaratura",
                           [&](QWidget* w) {
                             auto* p = static_cast<FrmDatiTaratura*>(w);
                             ambiente = Testo(p->TxtDati[0]);
                             scarico = Testo(p->TxtDati[4]);
                             ShellTest::Clicca(p->CmdOK);
                           }},
                          {"FRMDATISIMULAZIONE", ShellTest::Premi("CmdChiudi")}});
  guida.Ignora("FrmPrestazioni"); // the calibration run's window, not shown
  ASSERT_TRUE(menu.InserimentoItem[1]->isEnabled());
  menu.InserimentoItem[1]->trigger(); // Input > Port configuration
  EXPECT_TRUE(guida.Finita()) << "windows seen: " << guida.Viste().size();
  EXPECT_EQ(ambiente, "68.0");
  EXPECT_EQ(scarico, "842.0");
  EXPECT_FLOAT_EQ(Record().TemperaturaAmbiente, 20.0f);
  EXPECT_FLOAT_EQ(Record().TemperaturaScaricoTaratura, 450.0f);
}

TEST_F(PagineForm, SweepFromTheSpeedPageFillsTheCurves) {
  Copione copione;
  copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) { p->CmdOK->click(); });
  FRMDATISIMULAZIONE::Mostra(nullptr);
  EXPECT_TRUE(copione.Finito());
  EXPECT_EQ(Record().RisultatiValidi, -1);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  for (int r = 0; r <= 1; ++r) {
    EXPECT_EQ(Generale::RegimePrestazioni[Generale::IndiceProva(r, 1)], 8000 + 1000 * r);
    EXPECT_GT(Generale::PotenzaPrestazioni[Generale::IndiceProva(r, 1)], 0) << r;
  }
  EXPECT_FALSE(Prest::EsecuzioneInCorso::Attiva());
}

TEST_F(PagineForm, CloseInTheSimulationWindowAbortsTheSweep) {
  Generale::PotenzaPrestazioni[Generale::IndiceProva(0, 1)] = 123;
  Copione copione;
  copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) { p->CmdOK->click(); });
  copione.Su<FrmPrestazioni>([](FrmPrestazioni* w) { QTest::keyClick(w, Qt::Key_Escape); });
  FRMDATISIMULAZIONE::Mostra(nullptr);
  EXPECT_TRUE(copione.Finito());
  EXPECT_EQ(Prest::Interrompi, -1);
  EXPECT_EQ(Record().RisultatiValidi, 0);
  EXPECT_EQ(Generale::PotenzaPrestazioni[Generale::IndiceProva(0, 1)], 123);
}

TEST_F(PagineForm, CalibrationChainWithBenchPowerSetsTheCorrection) {
  Record().RegimeTaratura = 0; // the page's default, 9750
  TestSupport::ScriptedMessages messaggi;
  messaggi.Answer(Platform::vbYes);
  Copione copione;
  copione.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) {
    EXPECT_EQ(p->ModoTaratura, 1);
    p->CmdOK->click();
  });
  std::string potenzaMostrata;
  copione.Su<FrmDatiTaratura>([&](FrmDatiTaratura* p) {
    EXPECT_EQ(p->ModoTaratura, 2);
    EXPECT_TRUE(p->OptTaratura[0]->isEnabled());
    potenzaMostrata = Testo(p->LblPotenzaSimulata);
    p->OptTaratura[0]->setChecked(true);
    Scrivi(p->TxtDati[5], "20");
    p->CmdOK->click();
  });
  copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) { p->CmdOK->click(); });
  FrmDatiTaratura::Mostra(nullptr);
  EXPECT_TRUE(copione.Finito());
  const DatiSimulazione& s = Record();
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  const std::string& domanda = messaggi.Shown()[0].prompt;
  const std::string attesa = LOADTXT2::Testo(LOADTXT2::MsgBox, 29) + ": " +
                             Platform::Format(s.PotenzaSimulata / 0.735499f, "0.00") + " [Cv] @ 9750 " +
                             LOADTXT2::Testo(LOADTXT2::Unita, 1) + ". " + LOADTXT2::Testo(LOADTXT2::MsgBox, 32);
  EXPECT_EQ(domanda, attesa);
  EXPECT_EQ(potenzaMostrata, Platform::Format(s.PotenzaSimulata / 0.735499f, "0.00"));
  EXPECT_EQ(s.PotenzaBanco, 20);
  EXPECT_EQ(s.TaraturaSuPotenza, -1);
  EXPECT_EQ(s.ConfrontoBanco, 0);
  EXPECT_NEAR(Calcoli::CorrezioneTaratura(s), 20 * 0.735499 - s.PotenzaSimulata, 1e-4);
  EXPECT_EQ(s.RisultatiValidi, -1);
  EXPECT_EQ(Prest::StatoSimulazione, 3);
  EXPECT_FALSE(Prest::EsecuzioneInCorso::Attiva());
}

// A bench figure typed and the page left by Close stores nothing: the calibration and its
// correction stay as they were before the calibration run.
TEST_F(PagineForm, CloseAfterABenchFigureKeepsTheCorrection) {
  // An earlier comparison on the bench torque: 1.5 kgf m against 14 kW at 9750 rpm.
  DatiSimulazione& r = Record();
  r.RegimeTaratura = 9750;
  r.TaraturaSuPotenza = 0;
  r.CoppiaBanco = 1.5f;
  r.PotenzaSimulata = 14;
  r.CoppiaSimulata = 14.0f * 9551.0f / 9750.0f;
  const DatiSimulazione prima = r;
  ASSERT_NEAR(Calcoli::CorrezioneTaratura(prima), 1.016, 0.001);
  TestSupport::ScriptedMessages messaggi;
  messaggi.Answer(Platform::vbYes);
  Copione copione;
  copione.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) { p->CmdOK->click(); });
  copione.Su<FrmDatiTaratura>([&](FrmDatiTaratura* p) {
    ASSERT_EQ(p->ModoTaratura, 2);
    QTest::mouseClick(p->OptTaratura[0], Qt::LeftButton);
    ASSERT_TRUE(p->OptTaratura[0]->isChecked());
    Scrivi(p->TxtDati[5], "20");
    QTest::mouseClick(p->CmdChiudi, Qt::LeftButton);
  });
  FrmDatiTaratura::Mostra(nullptr);
  EXPECT_TRUE(copione.Finito());
  const DatiSimulazione& s = Record();
  EXPECT_EQ(s.PotenzaBanco, prima.PotenzaBanco);
  EXPECT_EQ(s.TaraturaSuPotenza, prima.TaraturaSuPotenza);
  EXPECT_EQ(s.PotenzaSimulata, prima.PotenzaSimulata);
  EXPECT_EQ(Calcoli::CorrezioneTaratura(s), Calcoli::CorrezioneTaratura(prima));
}

// The calibration run computes on no window of its own: nothing shows until its question,
// the pointer over the window it came from is busy, and a click on that window waits
// rather than pressing a button under the run.
TEST_F(PagineForm, CalibrationRunShowsNoWindowAndSetsClicksAside) {
  QWidget finestra;
  finestra.resize(300, 200);
  auto* pulsante = new QPushButton(QStringLiteral("Other"), &finestra);
  pulsante->setGeometry(100, 80, 100, 30);
  int premuto = 0;
  QObject::connect(pulsante, &QPushButton::clicked, [&] { ++premuto; });
  finestra.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
  const QPoint centro = pulsante->geometry().center();
  TestSupport::ScriptedMessages messaggi;
  messaggi.Answer(Platform::vbNo);
  Copione copione;
  copione.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) { p->CmdOK->click(); });
  copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) { p->CmdChiudi->click(); });
  int controlli = 0;
  QStringList visti;
  bool occupato = true;
  QTimer t;
  t.setInterval(2);
  QObject::connect(&t, &QTimer::timeout, [&] {
    const bool pagina = dynamic_cast<PaginaDatiSimulazione*>(QApplication::activeModalWidget());
    if (!Prest::EsecuzioneInCorso::Attiva() || pagina || !messaggi.Shown().empty()) return;
    ++controlli;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w != &finestra && !visti.contains(w->metaObject()->className()))
        visti << w->metaObject()->className();
    occupato = occupato && finestra.cursor().shape() == Qt::WaitCursor;
    QTest::mouseClick(finestra.windowHandle(), Qt::LeftButton, {}, centro);
  });
  t.start();
  FrmDatiTaratura::Mostra(&finestra);
  t.stop();
  EXPECT_TRUE(copione.Finito());
  EXPECT_GT(controlli, 0) << "looked in while the run computed";
  EXPECT_TRUE(visti.isEmpty()) << "shown during the run: " << visti.join(u',').toStdString();
  EXPECT_TRUE(occupato) << "the busy pointer over the window it came from";
  EXPECT_EQ(premuto, 0) << "a click during the run pressed a button";
  ASSERT_EQ(messaggi.Shown().size(), 1u) << "the run asked its question";
  EXPECT_NE(finestra.cursor().shape(), Qt::WaitCursor) << "the pointer comes back";
  QTest::mouseClick(finestra.windowHandle(), Qt::LeftButton, {}, centro);
  EXPECT_EQ(premuto, 1) << "after the run clicks reach the window again";
}

TEST_F(PagineForm, CalibrationChainNoGoesToTheSpeedPageAndCloseEndsWithoutFinish) {
  {
    TestSupport::ScriptedMessages messaggi;
    messaggi.Answer(Platform::vbNo);
    Copione copione;
    copione.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) { p->CmdOK->click(); });
    copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) { p->CmdChiudi->click(); });
    FrmDatiTaratura::Mostra(nullptr);
    EXPECT_TRUE(copione.Finito());
    EXPECT_EQ(Record().ConfrontoBanco, 0);
    EXPECT_EQ(Record().RisultatiValidi, 0);
    EXPECT_EQ(Prest::StatoSimulazione, 1) << "no finish after the Close";
  }
  {
    TestSupport::ScriptedMessages messaggi;
    messaggi.Answer(Platform::vbYes);
    Copione copione;
    copione.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) { p->CmdOK->click(); });
    copione.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) { p->CmdChiudi->click(); });
    FrmDatiTaratura::Mostra(nullptr);
    EXPECT_TRUE(copione.Finito());
    EXPECT_EQ(Record().ConfrontoBanco, 0) << "the comparison closed: the calibration as it was";
    EXPECT_EQ(Record().PotenzaSimulata, 0);
    EXPECT_EQ(Record().RisultatiValidi, 0);
    FrmDatiTaratura p;
    EXPECT_EQ(p.ModoTaratura, 1);
  }
  EXPECT_FALSE(Prest::EsecuzioneInCorso::Attiva());
}

TEST_F(PagineForm, MainWindowOpensThePagesAndStartsNoSecondRun) {
  MotoreProva::ComeDallePagine();
  FRMMENU menu;
  menu.resize(1024, 768);
  menu.show();
  int secondePagine = 0;
  bool provato = false;
  {
    Copione copione;
    copione.Su<FRMDATISIMULAZIONE>([&](FRMDATISIMULAZIONE* p) {
      EXPECT_EQ(p->parentWidget(), &menu);
      p->CmdOK->click();
    });
    copione.Su<FrmPrestazioni>([&](FrmPrestazioni*) {
      EXPECT_TRUE(Prest::EsecuzioneInCorso::Attiva());
      menu.MenuItem[2]->trigger(); // returns at once: a run is under way
      menu.InserimentoItem[15]->trigger();
      provato = true;
    });
    copione.Su<PaginaDatiSimulazione>([&](PaginaDatiSimulazione* p) {
      ++secondePagine;
      QTest::keyClick(p, Qt::Key_Escape);
    });
    menu.MenuItem_Click(2);
  }
  EXPECT_TRUE(provato);
  EXPECT_EQ(secondePagine, 0);
  EXPECT_EQ(Record().RisultatiValidi, -1);

  Copione taratura;
  bool aperta = false;
  taratura.Su<FrmDatiTaratura>([&](FrmDatiTaratura* p) {
    aperta = true;
    p->CmdChiudi->click();
  });
  menu.InserimentoItem_Click(15);
  EXPECT_TRUE(aperta);
}

namespace {
// A copy of a reference engine in a folder of its own, opened into slot 1.
struct MotoreSuFile {
  QTemporaryDir dir;
  std::string cartella, nome;
  explicit MotoreSuFile(const char* file) : cartella(Platform::PathFromQString(dir.path())), nome(file) {
    const QString origine = TestSupport::SourceDir() + "/bench/motori/" + file;
    QFile f(origine);
    if (!f.copy(dir.filePath(QString::fromLatin1(file))))
      TestSupport::Interrompi(origine.toStdString() + " cannot be copied: " + f.errorString().toStdString());
    Apri();
  }
  void Apri() {
    std::string c = cartella, n = nome;
    LUCI::ApriProva(c, n);
  }
  void Salva() {
    std::string c = cartella, n = nome;
    int16_t slot = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(c, n, slot));
  }
  qint64 Dimensione() const { return QFileInfo(dir.filePath(QString::fromLatin1(nome.c_str()))).size(); }
};
} // namespace

TEST_F(PagineForm, ReferenceSweepSavesItsFortyOneSpeedPoints) {
  MotoreSuFile motore("porta125.zrv");
  ASSERT_EQ(Generale::FileCaricato, -1);
  const qint64 prima = motore.Dimensione();
  Copione copione;
  copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) {
    EXPECT_EQ(Testo(p->TxtDati[0]), "6000.0");
    EXPECT_EQ(Testo(p->TxtDati[1]), "14000.0");
    EXPECT_EQ(Testo(p->TxtDati[2]), "200.0");
    p->CmdOK->click();
  });
  FRMDATISIMULAZIONE::Mostra(nullptr);
  ASSERT_EQ(Record().RisultatiValidi, -1);
  EXPECT_EQ(Generale::ProvaSalvata[1], 0);
  motore.Salva();
  EXPECT_EQ(motore.Dimensione() - prima, 41 * 12);
}

TEST_F(PagineForm, TestSavedInBenchModeReopensInBenchModeWithTheCorrection) {
  MotoreSuFile motore("porta125.zrv");
  DatiSimulazione& s = Record();
  s.Inserito = -1;
  s.ConfrontoBanco = -1;
  s.TaraturaSuPotenza = 0;
  s.CoppiaBanco = 1.5f;
  s.PotenzaSimulata = 14;
  s.CoppiaSimulata = 14.0f * 9551.0f / 9750.0f;
  s.RegimeTaratura = 9750;
  motore.Salva();
  ShellTest::StatoIniziale();
  motore.Apri();
  EXPECT_NEAR(Calcoli::CorrezioneTaratura(Record()), 1.016, 0.001);
  FrmDatiTaratura p;
  EXPECT_EQ(p.ModoTaratura, 2);
  EXPECT_TRUE(p.OptTaratura[1]->isChecked());
  EXPECT_EQ(Testo(p.LblCoppiaSimulata), "1.4");
  EXPECT_EQ(Testo(p.TxtDati[6]), "1.5");
}

// A file that holds no speed step: the page shows its own default step, and OK runs the
// sweep with it in the simulation window (which a quick sweep shows only briefly).
TEST_F(PagineForm, AFileWithoutASpeedStepRunsWithThePagesDefaultStep) {
  MotoreSuFile motore("porta125.zrv");
  Record().PassoRegime = 0;
  bool finestra = false;
  Copione copione;
  copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) {
    EXPECT_EQ(Testo(p->TxtDati[2]), "250.0");
    p->CmdOK->click();
  });
  copione.Su<FrmPrestazioni>([&](FrmPrestazioni*) { finestra = true; });
  TestSupport::ScriptedMessages messaggi;
  FRMDATISIMULAZIONE::Mostra(nullptr);
  EXPECT_TRUE(messaggi.Shown().empty());
  EXPECT_TRUE(finestra);
  EXPECT_EQ(Record().PassoRegime, 250);
  EXPECT_EQ(Record().RisultatiValidi, -1);
  EXPECT_EQ(Generale::RegimePrestazioni[Generale::IndiceProva(32, 1)], 14000);
}

// After a range message the box it names has the focus again, its text selected, not the
// button that ran the check: on the speed-range page and on the calibration page.
TEST_F(PagineForm, ARangeMessageGivesTheFocusBackToItsBox) {
  TestSupport::ScriptedMessages messaggi;
  auto prova = [&](QWidget& pagina, QLineEdit* casella, const char* testo, QWidget* pulsante, const char* caso) {
    pagina.show();
    QApplication::setActiveWindow(&pagina);
    QApplication::processEvents();
    Scrivi(casella, testo);
    messaggi.Clear();
    ShellTest::Clicca(pulsante);
    ASSERT_EQ(messaggi.Shown().size(), 1u) << caso;
    EXPECT_EQ(QApplication::focusWidget(), casella) << caso;
    EXPECT_EQ(casella->selectedText(), QString::fromLatin1(testo)) << caso;
  };
  {
    FRMDATISIMULAZIONE p;
    prova(p, p.TxtDati[2], "10", p.CmdOK, "speed step below its least");
  }
  {
    FRMDATISIMULAZIONE p;
    prova(p, p.TxtDati[0], "800", p.CmdPrevious[0], "lowest speed, Previous");
  }
  {
    FrmDatiTaratura p;
    prova(p, p.TxtDati[4], "150", p.CmdOK, "exhaust temperature");
  }
}

namespace {
// Selects the whole text of a box as a user does (a click in it, Home, Shift+End) and
// types the text over it key by key.
void DigitaTasti(QLineEdit* c, const char* testo) {
  ShellTest::Clicca(c);
  QTest::keyClick(c, Qt::Key_Home);
  QTest::keyClick(c, Qt::Key_End, Qt::ShiftModifier);
  QTest::keyClicks(c, QString::fromLatin1(testo));
}
} // namespace

// Every box of the calibration page takes, typed key by key, a value its check accepts,
// in every unit the user can choose for it (temperature, pressure, power, torque); the
// value stored is the one typed. Each unit set runs twice, once with the bench power
// and once with the bench torque chosen, so that each bench box is read.
TEST_F(PagineForm, EveryCalibrationBoxTakesAValueTypedKeyByKeyInEveryUnit) {
  struct Unita {
    int temperatura, pressione, potenza, coppia;
    const char* testi[7];
    float interni[7]; // what the typed texts are in the internal units
  } casi[] = {
      {0, 0, 0, 0, {"-5.5", "980.5", "45.5", "8500", "550.25", "25.75", "1.85"},
       {-5.5f, 980.5f, 45.5f, 8500, 550.25f, 25.75f, 1.85f}},
      {1, 1, 1, 1, {"68.5", "14.25", "0.5", "1000", "1022.5", "18.94", "18"},
       {20.2778f, 982.5f, 0.5f, 1000, 550.278f, 25.751f, 1.8355f}},
      {1, 0, 2, 2, {"14.5", "1099.9", "100", "23000", "392.5", "25.4", "13.375"},
       {-9.7222f, 1099.9f, 100, 23000, 200.278f, 25.752f, 1.8492f}},
  };
  for (const Unita& u : casi)
    for (int opzione = 0; opzione < 2; ++opzione) {
      SCOPED_TRACE(std::string(u.testi[0]) + (opzione == 0 ? ", bench power" : ", bench torque"));
      Generale::SceltaUnita.fill(0);
      Generale::SceltaUnita[Generale::UnitaTemperatura] = static_cast<int16_t>(u.temperatura);
      Generale::SceltaUnita[Generale::UnitaPressione] = static_cast<int16_t>(u.pressione);
      Generale::SceltaUnita[Generale::UnitaPotenza] = static_cast<int16_t>(u.potenza);
      Generale::SceltaUnita[Generale::UnitaCoppia] = static_cast<int16_t>(u.coppia);
      Generale::CostruisciTabellaUnita();
      Record().ConfrontoBanco = -1; // bench mode: the bench boxes are checked and stored
      Record().TaraturaSuPotenza = opzione == 0 ? -1 : 0;
      FrmDatiTaratura p;
      p.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
      const int bip = Platform::BeepCount();
      for (size_t i = 0; i < 7; ++i) {
        if (i == 5 + static_cast<size_t>(1 - opzione)) continue; // the other bench box is disabled
        DigitaTasti(p.TxtDati[i], u.testi[i]);
        EXPECT_EQ(Testo(p.TxtDati[i]), u.testi[i]) << "box " << i;
      }
      EXPECT_EQ(Platform::BeepCount(), bip) << "no key refused";
      TestSupport::ScriptedMessages messaggi;
      ShellTest::Clicca(p.CmdPrevious[0]);
      EXPECT_TRUE(messaggi.Shown().empty()) << messaggi.Shown().front().prompt;
      EXPECT_EQ(p.Esito(), PaginaDatiSimulazione::Uscita::Previous);
      const DatiSimulazione& s = Record();
      const float letti[7] = {s.TemperaturaAmbiente,        s.PressioneAmbiente, s.UmiditaRelativa,
                              static_cast<float>(s.RegimeTaratura), s.TemperaturaScaricoTaratura,
                              s.PotenzaBanco,               s.CoppiaBanco};
      for (size_t i = 0; i < 7; ++i) {
        if (i == 5 + static_cast<size_t>(1 - opzione)) continue;
        EXPECT_NEAR(letti[i], u.interni[i], 1e-3 * std::max(1.0f, std::fabs(u.interni[i]))) << "box " << i;
      }
    }

  // What can now be typed beyond the check is still refused by it: 10 degrees F is below
  // -10 degrees C.
  Generale::SceltaUnita.fill(0);
  Generale::SceltaUnita[Generale::UnitaTemperatura] = 1;
  Generale::CostruisciTabellaUnita();
  const DatiSimulazione prima = Record();
  FrmDatiTaratura p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  DigitaTasti(p.TxtDati[0], "10");
  EXPECT_EQ(Testo(p.TxtDati[0]), "10");
  TestSupport::ScriptedMessages messaggi;
  ShellTest::Clicca(p.CmdPrevious[0]);
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_NE(messaggi.Shown()[0].prompt.find(Platform::UCase(Sim(6))), std::string::npos) << messaggi.Shown()[0].prompt;
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(Record() == prima) << "nothing stored";
}

// The speed-range page's three boxes take a range typed key by key (speeds have one unit).
TEST_F(PagineForm, EverySpeedBoxTakesAValueTypedKeyByKey) {
  FRMDATISIMULAZIONE p;
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  const char* testi[3] = {"4500", "9000.5", "125"};
  const int bip = Platform::BeepCount();
  for (size_t i = 0; i < 3; ++i) {
    DigitaTasti(p.TxtDati[i], testi[i]);
    EXPECT_EQ(Testo(p.TxtDati[i]), testi[i]) << "box " << i;
  }
  EXPECT_EQ(Platform::BeepCount(), bip) << "no key refused";
  TestSupport::ScriptedMessages messaggi;
  ShellTest::Clicca(p.CmdPrevious[0]);
  EXPECT_TRUE(messaggi.Shown().empty());
  EXPECT_EQ(Record().RegimeIniziale, 4500);
  EXPECT_EQ(Record().RegimeFinale, 9000) << "halves go to the even number";
  EXPECT_EQ(Record().PassoRegime, 125);
}

// A refusal says what the box takes: the step's range follows from the two speeds typed,
// the highest speed's from the lowest, and each message gives the range its rule checks,
// as the box's hint does.
TEST_F(PagineForm, SpeedPageRefusalsGiveTheRangeTheirRuleChecks) {
  struct Caso {
    std::array<const char*, 3> testi;
    const char* atteso;
  } casi[] = {
      {{"1000", "12000", "100"}, "Allowed: [256; 11000]"},
      {{"500", "12000", "250"}, "Allowed: [1000; 22500] RPM"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.atteso);
    FRMDATISIMULAZIONE p;
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    for (size_t i = 0; i < 3; ++i) DigitaTasti(p.TxtDati[i], c.testi[i]);
    TestSupport::ScriptedMessages messaggi;
    ShellTest::Clicca(p.CmdOK);
    ASSERT_EQ(messaggi.Shown().size(), 1u);
    const std::string& m = messaggi.Shown()[0].prompt;
    EXPECT_NE(m.find(". " + std::string(c.atteso) + ". " + LOADTXT2::Testo(LOADTXT2::MsgBox, 2)), std::string::npos)
        << m;
    EXPECT_TRUE(p.isVisible());
  }
  // The highest speed's least follows the lowest speed typed.
  FRMDATISIMULAZIONE p;
  p.show();
  DigitaTasti(p.TxtDati[0], "3000");
  DigitaTasti(p.TxtDati[1], "2500");
  TestSupport::ScriptedMessages messaggi;
  ShellTest::Clicca(p.CmdOK);
  ASSERT_EQ(messaggi.Shown().size(), 1u);
  EXPECT_NE(messaggi.Shown()[0].prompt.find("Allowed: [3005; 23000] RPM"), std::string::npos)
      << messaggi.Shown()[0].prompt;
}

// A calibration whose bench step is left with no bench figure typed for it leaves the
// calibration as it was: porta125 calibrated at 11,000 rpm against 15 CV keeps that
// correction when a second calibration at 23,000 rpm is answered Yes and its bench page is
// left by Close, Esc or Previous with the earlier figure still shown; the page opens again in
// its ambient mode, at 11,000 rpm. A figure typed there and Previous store the new point.
TEST_F(PagineForm, ACalibrationLeftAtTheBenchStepWithNoFigureTypedChangesNothing) {
  enum class Via { Chiudi, Esc, Previous, PreviousDigitato };
  struct Caso {
    const char* nome;
    Via via;
  };
  const Caso casi[] = {{"Close", Via::Chiudi},
                       {"Esc", Via::Esc},
                       {"Previous with the earlier figure shown", Via::Previous},
                       {"Previous after typing 20 CV", Via::PreviousDigitato}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    MotoreSuFile motore("porta125.zrv");
    // b: the bench figure typed and OK; nullptr: the bench page left by the case's road.
    auto taratura = [&](const char* regime, const char* banco) {
      TestSupport::ScriptedMessages messaggi;
      messaggi.Answer(Platform::vbYes);
      Copione copione;
      copione.Su<FrmDatiTaratura>([regime](FrmDatiTaratura* p) {
        EXPECT_EQ(p->ModoTaratura, 1);
        DigitaTasti(p->TxtDati[3], regime);
        ShellTest::Clicca(p->CmdOK);
      });
      copione.Su<FrmDatiTaratura>([banco, &caso](FrmDatiTaratura* p) {
        EXPECT_EQ(p->ModoTaratura, 2);
        if (banco) {
          ShellTest::Clicca(p->OptTaratura[0]);
          DigitaTasti(p->TxtDati[5], banco);
          ShellTest::Clicca(p->CmdOK);
          return;
        }
        EXPECT_EQ(Testo(p->TxtDati[5]), "15.00") << "the earlier figure, shown prefilled";
        switch (caso.via) {
        case Via::Chiudi:
          ShellTest::Clicca(p->CmdChiudi);
          break;
        case Via::Esc:
          QTest::keyClick(p, Qt::Key_Escape);
          break;
        case Via::Previous:
          ShellTest::Clicca(p->CmdPrevious[0]);
          break;
        case Via::PreviousDigitato:
          DigitaTasti(p->TxtDati[5], "20");
          ShellTest::Clicca(p->CmdPrevious[0]);
          break;
        }
      });
      if (banco) copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) { ShellTest::Clicca(p->CmdChiudi); });
      FrmDatiTaratura::Mostra(nullptr);
      EXPECT_TRUE(copione.Finito());
      EXPECT_EQ(messaggi.Shown().size(), 1u) << "the run's question";
    };
    taratura("11000", "15");
    const DatiSimulazione prima = Record();
    ASSERT_EQ(prima.RegimeTaratura, 11000);
    ASSERT_EQ(prima.PotenzaBanco, 15);
    ASSERT_EQ(prima.ConfrontoBanco, 0);
    const float correzione = Calcoli::CorrezioneTaratura(prima);
    EXPECT_NEAR(correzione, 15 * 0.735499f - prima.PotenzaSimulata, 1e-4);

    taratura("23000", nullptr);
    const DatiSimulazione& dopo = Record();
    if (caso.via == Via::PreviousDigitato) {
      EXPECT_EQ(dopo.RegimeTaratura, 23000);
      EXPECT_EQ(dopo.PotenzaBanco, 20) << "the figure typed for the new speed";
      EXPECT_NE(dopo.PotenzaSimulata, prima.PotenzaSimulata);
      continue;
    }
    EXPECT_EQ(dopo.RegimeTaratura, prima.RegimeTaratura);
    EXPECT_EQ(dopo.PotenzaSimulata, prima.PotenzaSimulata) << "the 23,000 rpm point paired with the 15 CV bench value";
    EXPECT_EQ(dopo.CoppiaSimulata, prima.CoppiaSimulata);
    EXPECT_EQ(dopo.PotenzaBanco, prima.PotenzaBanco);
    EXPECT_EQ(dopo.ConfrontoBanco, prima.ConfrontoBanco);
    EXPECT_EQ(dopo.TaraturaSuPotenza, prima.TaraturaSuPotenza);
    EXPECT_FLOAT_EQ(Prest::CostruisciMotore(1).CorrezionePotenza, correzione) << "the correction the next sweep adds";
    FrmDatiTaratura p;
    EXPECT_EQ(p.ModoTaratura, 1);
    EXPECT_EQ(Testo(p.TxtDati[3]), "11000.0");
  }
}

// The page's Close after values were typed stores none of them: the calibration stays as
// the record holds it, whatever the boxes showed.
TEST_F(PagineForm, CalibrationCloseAfterTypingStoresNothing) {
  MotoreSuFile motore("porta125.zrv");
  const DatiSimulazione prima = Record();
  FrmDatiTaratura p;
  p.show();
  ASSERT_EQ(p.ModoTaratura, 1);
  DigitaTasti(p.TxtDati[0], "35");
  DigitaTasti(p.TxtDati[1], "900");
  DigitaTasti(p.TxtDati[3], "12345");
  DigitaTasti(p.TxtDati[4], "700");
  ShellTest::Clicca(p.CmdChiudi);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !p.isVisible(); }, TestSupport::Attesa()));
  EXPECT_EQ(p.Esito(), PaginaDatiSimulazione::Uscita::Chiudi);
  EXPECT_TRUE(Record() == prima);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "nothing changed, nothing to save";
}

// A speed the lowest speed's box refuses shows the box's range under it, over the highest
// speed's box; a click on that box, where the hint lies, reaches the box beneath.
TEST_F(PagineForm, TheSpeedRangeHintTakesNoClickFromTheHighestSpeedBox) {
  FRMDATISIMULAZIONE p;
  p.move(40, 40); // room on the screen for the hint where it is placed, under the box
  p.show();
  QApplication::setActiveWindow(&p);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  QToolTip::hideText();
  ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, TestSupport::Attesa()));
  QLineEdit* minimo = p.TxtDati[0];
  QLineEdit* massimo = p.TxtDati[1];
  TestSupport::CliccaDove(minimo);
  ASSERT_EQ(QApplication::focusWidget(), minimo);
  QTest::keyClick(p.windowHandle(), Qt::Key_Home);
  QTest::keyClick(p.windowHandle(), Qt::Key_End, Qt::ShiftModifier);
  for (char c : {'9', '9', '9', '9', '9'}) QTest::keyClick(p.windowHandle(), c); // past the highest speed allowed
  const std::string rimasto = Testo(minimo);
  ASSERT_LT(rimasto.size(), 5u) << "a key was refused: " << rimasto;
  ASSERT_TRUE(QToolTip::isVisible()) << "the refusal is seen";
  QWidget* suggerimento = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) suggerimento = w;
  ASSERT_TRUE(suggerimento);
  // A point of the highest speed's box that the hint covers.
  const QRect coperta = QRect(massimo->mapToGlobal(QPoint(0, 0)), massimo->size()) & suggerimento->geometry();
  ASSERT_FALSE(coperta.isEmpty()) << "the hint stands over the highest speed's box";
  TestSupport::CliccaDove(massimo, massimo->mapFromGlobal(coperta.center()));
  EXPECT_EQ(QApplication::focusWidget(), massimo) << "the click reached the box beneath the hint";
  QTest::keyClick(p.windowHandle(), Qt::Key_Home);
  QTest::keyClick(p.windowHandle(), Qt::Key_End, Qt::ShiftModifier);
  for (char c : {'9', '5', '0', '0'}) QTest::keyClick(p.windowHandle(), c);
  EXPECT_EQ(Testo(massimo), "9500");
  EXPECT_EQ(Testo(minimo), rimasto);
  QToolTip::hideText();
}

namespace {
// The sweep of the engine in slot 1 after its calibration at 12,000 rpm, the calibration page
// opened by `apri`: the bench figure `banco` typed in the box of bench option `opzione` (0
// power, 1 torque) and confirmed, or ("") the comparison answered No. The sweep's power at its
// first two speeds (kW).
std::array<double, 2> SweepTarato(const std::function<void()>& apri, int opzione, const char* banco) {
  TestSupport::ScriptedMessages messaggi;
  messaggi.Answer(*banco ? Platform::vbYes : Platform::vbNo);
  Copione copione;
  copione.Su<FrmDatiTaratura>([](FrmDatiTaratura* p) {
    EXPECT_EQ(p->ModoTaratura, 1);
    DigitaTasti(p->TxtDati[3], "12000");
    ShellTest::Clicca(p->CmdOK);
  });
  if (*banco)
    copione.Su<FrmDatiTaratura>([opzione, banco](FrmDatiTaratura* p) {
      EXPECT_EQ(p->ModoTaratura, 2);
      ShellTest::Clicca(p->OptTaratura[size_t(opzione)]);
      DigitaTasti(p->TxtDati[size_t(5 + opzione)], banco);
      ShellTest::Clicca(p->CmdOK);
    });
  copione.Su<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE* p) { ShellTest::Clicca(p->CmdOK); });
  apri();
  EXPECT_TRUE(copione.Finito());
  EXPECT_EQ(Generale::Prove[1].Simulazione.RisultatiValidi, -1)
      << (messaggi.Shown().size() > 1 ? messaggi.Shown().back().prompt : std::string());
  std::array<double, 2> kW{};
  for (int i = 0; i < 2; ++i)
    kW[static_cast<size_t>(i)] = Generale::PotenzaPrestazioni[Generale::IndiceProva(i, 1)] * 0.735499;
  return kW;
}

// lamelle125 made to barely breathe, swept at 11,750 and 12,000 rpm: it absorbs power there.
void MotoreCheAssorbe() {
  Banco::CreaMotore(1, Generale::Prove[1]);
  MotoreProva::LamelleStrozzate(Generale::Prove[1]);
  DatiSimulazione& s = Generale::Prove[1].Simulazione;
  s.RegimeIniziale = 11750;
  s.RegimeFinale = 12000;
  s.PassoRegime = 250;
  LUCI::RicaricaProve();
}
} // namespace

// An engine that absorbs power at its calibration speed is corrected by the bench figure as
// one that gives power is: the sweep after the bench torque is typed and confirmed carries,
// at every speed, the bench torque's power less the simulated point's over the same sweep
// answered No.
TEST_F(PagineForm, ACalibrationPointThatAbsorbsPowerStillCorrectsTheSweep) {
  MotoreCheAssorbe();
  DatiSimulazione& s = Record();
  const auto apri = [] { FrmDatiTaratura::Mostra(nullptr); };
  const std::array<double, 2> senza = SweepTarato(apri, 1, "");
  const std::array<double, 2> con = SweepTarato(apri, 1, "1");
  ASSERT_LT(s.PotenzaSimulata, 0.0f) << "the case's premise: the calibration point absorbs power";
  EXPECT_EQ(s.CoppiaBanco, 1.0f);
  const double attesa = (1.0 * 9.80665 - s.CoppiaSimulata) / 9551.0 * 12000.0;
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(con[i] - senza[i], attesa, 2e-3) << "speed " << i;
}

// The same on the power road, the calibration page opened from the main window's menu as a
// user opens it: the bench power typed (2 CV) and confirmed against a simulated point that
// absorbs power gives every point of the sweep the bench power less the simulated, 2 CV and
// then some.
TEST_F(PagineForm, ThePowerRoadFromTheMenuCorrectsTheSweepOfAPointThatAbsorbsPower) {
  MotoreCheAssorbe();
  DatiSimulazione& s = Record();
  FRMMENU menu;
  menu.resize(1024, 768);
  menu.show();
  const auto apri = [&menu] { menu.InserimentoItem[15]->trigger(); };
  const std::array<double, 2> senza = SweepTarato(apri, 0, "");
  EXPECT_EQ(s.ConfrontoBanco, 0);
  const std::array<double, 2> con = SweepTarato(apri, 0, "2");
  ASSERT_LT(s.PotenzaSimulata, 0.0f) << "the case's premise: the calibration point absorbs power";
  EXPECT_EQ(s.TaraturaSuPotenza, -1);
  EXPECT_EQ(s.PotenzaBanco, 2.0f);
  const double attesa = 2.0 * 0.735499 - s.PotenzaSimulata;
  EXPECT_GT(attesa, 2.0 * 0.735499);
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(con[i] - senza[i], attesa, 2e-3) << "speed " << i;
}
