#include "FinestreProgramma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "core/GeneraleUnita.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/FRMINS_SCARICO.h"
#include "graphs/CURVE.h"
#include "graphs/FUNZIONI.h"
#include "graphs/LETTORE.h"
#include "platform/MessageService.h"
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portlayout/AREE_SAGOMA.h"
#include "portlayout/AREE_VALVOLA_ROTANTE.h"
#include "portshape/AREE_MENULUCI.h"
#include "project/Calcoli.h"
#include "project/CommonDialogForm.h"
#include "project/OptionsFile.h"
#include "project/ProjectFile.h"
#include "report/FRMREPORT.h"
#include "report/PREVIEW.h"
#include "shell/ABOUT_BOX.h"
#include "shell/AvvioForm.h"
#include "shell/FRMMENU.h"
#include "simulation/EsecuzioneSimulazione.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"
#include "simulation/FrmPrestazioni.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "timing/FRMDISTR.h"

namespace FinestreProgramma {

namespace {

// How long a road may wait for its next window before the walk names it as missing (a
// simulation run under way is waited for).
constexpr int AttesaMassimaMs = TestSupport::AttesaMs;

#define SU(W, ...) Su<W>(#W, ##__VA_ARGS__)

// The reference engines, by their index in Banco::Motori.
enum Motore { Nessuno = -1, Porta = 0, Lamelle = 1, Rotante = 2 };

struct Voce {
  std::string nome;
  Motore motore;
  std::function<void(FRMMENU&)> apri; // the user's first act on the main window
  std::vector<Passo> strada;          // the last one is the window checked
};

Passo Grafici(std::function<void(CURVE&)> atto) { return SU(CURVE, std::move(atto)); }

using ShellTest::Clicca;

// The developed view's exhaust port: the middle of the cylinder, 5 mm above the line of
// the bottom dead centre.
void ClicSulloScarico(AREE_FRMSVIL& s) {
  const auto& sup = s.PicSviluppo->Surface();
  const int mm = static_cast<int>(std::lround(sup.PixelsPerUnitX()));
  const QPoint centro(sup.DeviceWidth() / 2, sup.DeviceHeight() / 2);
  Clicca(s.PicSviluppo, centro - QPoint(0, 5 * mm));
}

void Scrivi(QLineEdit* c, const char* testo) {
  c->setFocus();
  c->selectAll();
  QTest::keyClicks(c, testo);
}

// The speed-range page's OK over one short sweep.
void SweepBreve(FRMDATISIMULAZIONE& p) {
  Scrivi(p.TxtDati[1], "9500");
  Scrivi(p.TxtDati[0], "9000");
  Scrivi(p.TxtDati[2], "500");
  Clicca(p.CmdOK);
}

const std::vector<Voce>& Tabella() {
  using F = FRMMENU;
  static const std::vector<Voce> voci = [] {
    std::vector<Voce> v;
    // The main window alone.
    v.push_back({"main window", Porta, {}, {}});
    // The data pages, each from its Input menu item.
    v.push_back({"port configuration page", Porta, [](F& f) { f.InserimentoItem[1]->trigger(); },
                 {SU(AREE_CONFIGURAZIONE_LUCI)}});
    v.push_back({"crank page", Porta, [](F& f) { f.InserimentoItem[7]->trigger(); }, {SU(FRMINS_MANOV)}});
    v.push_back({"port timing page", Porta, [](F& f) { f.InserimentoItem[8]->trigger(); }, {SU(FRMDISTR)}});
    v.push_back({"port timing diagram", Porta, [](F& f) { f.GraficiItem[3]->trigger(); }, {SU(FRMDISTR)}});
    v.push_back({"port distances page", Porta, [](F& f) { f.InserimentoItem[9]->trigger(); }, {SU(AREE_DISPOLUCI)}});
    v.push_back({"developed view", Porta, [](F& f) { f.InserimentoItem[10]->trigger(); }, {SU(AREE_FRMSVIL)}});
    v.push_back({"port shape dialog", Porta, [](F& f) { f.InserimentoItem[10]->trigger(); },
                 {SU(AREE_FRMSVIL, ClicSulloScarico), SU(AREE_MENULUCI)}});
    v.push_back({"outline editor", Porta, [](F& f) { f.InserimentoItem[10]->trigger(); },
                 {SU(AREE_FRMSVIL, ClicSulloScarico),
                  SU(AREE_MENULUCI, [](AREE_MENULUCI& d) { Clicca(d.CmdForma[6]); }), SU(AREE_LUCIQUALSIASI)}});
    // A free outline measured: the editor's elliptical guide kept, then Next.
    v.push_back({"measuring window", Porta, [](F& f) { f.InserimentoItem[10]->trigger(); },
                 {SU(AREE_FRMSVIL, ClicSulloScarico),
                  SU(AREE_MENULUCI, [](AREE_MENULUCI& d) { Clicca(d.CmdForma[6]); }),
                  SU(AREE_LUCIQUALSIASI,
                     [](AREE_LUCIQUALSIASI& e) {
                       Clicca(e.CmdTools[6]);
                       Clicca(e.CmdOK);
                     }),
                  SU(AREE_FRMSVIL, [](AREE_FRMSVIL& s) { Clicca(s.CmdTools[1]); }), SU(AREE_SAGOMA)}});
    v.push_back({"rotary-valve page", Rotante, [](F& f) { f.InserimentoItem[10]->trigger(); },
                 {SU(AREE_FRMSVIL, [](AREE_FRMSVIL& s) { Clicca(s.CmdValvolaRotante); }),
                  SU(AREE_VALVOLA_ROTANTE)}});
    v.push_back({"reed page", Lamelle, [](F& f) { f.InserimentoItem[11]->trigger(); }, {SU(FRMINS_LAMELLE)}});
    v.push_back({"intake page", Porta, [](F& f) { f.InserimentoItem[12]->trigger(); }, {SU(FRMINS_ALIMENTAZIONE)}});
    v.push_back({"combustion page", Porta, [](F& f) { f.InserimentoItem[13]->trigger(); }, {SU(FRMINS_COMBUSTIONE)}});
    v.push_back({"exhaust page", Porta, [](F& f) { f.InserimentoItem[14]->trigger(); }, {SU(FRMINS_SCARICO)}});
    v.push_back({"calibration page", Porta, [](F& f) { f.InserimentoItem[15]->trigger(); }, {SU(FrmDatiTaratura)}});
    // The calibration run shows no window of its own: its question answered Yes, the page
    // comes back in bench mode.
    v.push_back({"calibration page in bench mode", Porta, [](F& f) { f.InserimentoItem[15]->trigger(); },
                 {SU(FrmDatiTaratura, [](FrmDatiTaratura& p) { Clicca(p.CmdOK); }), SU(FrmDatiTaratura)}});
    v.push_back({"speed-range page", Porta, [](F& f) { f.MenuItem[2]->trigger(); }, {SU(FRMDATISIMULAZIONE)}});
    v.push_back({"simulation window", Porta, [](F& f) { f.MenuItem[2]->trigger(); },
                 {SU(FRMDATISIMULAZIONE, SweepBreve), SU(FrmPrestazioni)}});
    v.push_back({"simulation window with its reed panel", Lamelle, [](F& f) { f.MenuItem[2]->trigger(); },
                 {SU(FRMDATISIMULAZIONE, SweepBreve), SU(FrmPrestazioni, [](FrmPrestazioni& s) {
                    EXPECT_TRUE(QTest::qWaitFor([&s] { return s.CmdLamelle->isEnabled(); }, AttesaMassimaMs))
                        << "the reed button of the simulation window";
                    Clicca(s.CmdLamelle);
                  })}});
    // The tables, the report and the about box from the main window's menus.
    v.push_back({"quantity table", Porta, [](F& f) { f.TabelleItem[1]->trigger(); }, {SU(FRMTAB)}});
    v.push_back(
        {"port-height table", Porta, [](F& f) { f.TabelleItem[3]->trigger(); }, {SU(FinestraTabellaLuci)}});
    v.push_back({"port-area table", Porta, [](F& f) { f.TabelleItem[4]->trigger(); }, {SU(FinestraTabellaLuci)}});
    v.push_back({"report", Porta, [](F& f) { f.TabelleItem[7]->trigger(); }, {SU(FRMREPORT)}});
    v.push_back({"about box", Porta, [](F& f) { f.GuidaItem[3]->trigger(); }, {SU(ABOUT_BOX)}});
    // The file dialogs.
    v.push_back({"open dialog", Porta, [](F& f) { f.FileItem[2]->trigger(); }, {SU(CommonDialog::DialogoFile)}});
    v.push_back({"compare dialog", Porta, [](F& f) { f.FileItem[3]->trigger(); }, {SU(CommonDialog::DialogoFile)}});
    v.push_back({"save as dialog", Porta, [](F& f) { f.FileItem[7]->trigger(); }, {SU(CommonDialog::DialogoFile)}});
    v.push_back({"delete dialog", Porta, [](F& f) { f.FileItem[8]->trigger(); }, {SU(QFileDialog)}});
    // The graph options from the main window.
    v.push_back({"units page", Porta, [](F& f) { f.FileItem[14]->trigger(); }, {SU(FUNZIONI)}});
    v.push_back({"close tests page", Porta, [](F& f) { f.FileItem[4]->trigger(); }, {SU(FUNZIONI)}});
    v.push_back({"page layout", Porta, [](F& f) { f.FileItem[11]->trigger(); }, {SU(PREVIEW)}});
    // The graph window and what its menus open.
    auto grafici = [](F& f) { f.GraficiItem[1]->trigger(); };
    v.push_back({"graph window", Porta, grafici, {SU(CURVE)}});
    struct DaiGrafici {
      const char* nome;
      QAction* (*voce)(CURVE&);
      Passo finestra;
    };
    const DaiGrafici daiGrafici[] = {
        {"graph values page", [](CURVE& c) { return c.InfoItem[1]; }, SU(FUNZIONI)},
        {"graph minima page", [](CURVE& c) { return c.InfoItem[2]; }, SU(FUNZIONI)},
        {"graph means page", [](CURVE& c) { return c.InfoItem[3]; }, SU(FUNZIONI)},
        {"curve reader", [](CURVE& c) { return c.InfoItem[5]; }, SU(LETTORE)},
        {"test descriptions page", [](CURVE& c) { return c.InfoItem[7]; }, SU(FUNZIONI)},
        {"hide and show tests page", [](CURVE& c) { return c.InfoItem[9]; }, SU(FUNZIONI)},
        {"x quantity page", [](CURVE& c) { return c.ScalaItem[1]; }, SU(FUNZIONI)},
        {"x axis range page", [](CURVE& c) { return c.ScalaItem[3]; }, SU(FUNZIONI)},
        {"y axis range page", [](CURVE& c) { return c.ScalaItem[4]; }, SU(FUNZIONI)},
        {"graph colours page", [](CURVE& c) { return c.OpzioniItem[4]; }, SU(FUNZIONI)},
        {"graph window units page", [](CURVE& c) { return c.FileItem[14]; }, SU(FUNZIONI)},
        {"graph window close tests page", [](CURVE& c) { return c.FileItem[4]; }, SU(FUNZIONI)},
        {"graph window page layout", [](CURVE& c) { return c.FileItem[11]; }, SU(PREVIEW)},
        {"graph window table", [](CURVE& c) { return c.TabelleItem[2]; }, SU(FRMTAB)},
    };
    for (const auto& d : daiGrafici) {
      auto voce = d.voce;
      v.push_back({d.nome, Porta, grafici, {Grafici([voce](CURVE& c) { voce(c)->trigger(); }), d.finestra}});
    }
    return v;
  }();
  return voci;
}

// Every modal window closed, the one in front first; true when none is left.
bool ChiudiFinestre(QWidget* principale) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < AttesaMassimaMs) {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      for (QWidget* x : QApplication::topLevelWidgets())
        if (x != principale && x->isVisible() && qobject_cast<QDialog*>(x)) w = x;
      if (!w) return true;
    }
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
    QTest::qWait(20); // a poll: the loop ends once no window is left
  }
  return false;
}

void Rimpicciolisci(QWidget& w) {
  if (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) w.setWindowState(Qt::WindowNoState);
  QSize m = w.minimumSize();
  if (m.width() <= 0 || m.height() <= 0) m = m.expandedTo(w.minimumSizeHint());
  if (m.width() <= 0 || m.height() <= 0) return;
  w.resize(m);
  (void)QTest::qWaitFor([&] { return w.size() == m; }, AttesaMassimaMs);
}

// Opens one window of the table and hands it to the check.
void Percorri(const Voce& voce, const std::function<void(const std::string&, QWidget&)>& controllo, Misura misura) {
  ShellTest::CartellaPrivata cartella;
  ShellTest::StatoIniziale();
  Avvio::AzzeraFinestre(); // no opener of the window walked before
  LUCI::OpzioniPredefinite();
  TestSupport::UseProgramFolder(); // the runs read the boundary table there
  Platform::SetYieldHandler([] { QCoreApplication::processEvents(); });
  Generale::SceltaUnita.fill(0);
  Generale::CostruisciTabellaUnita();
  if (voce.motore != Nessuno) {
    std::string dir = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[voce.motore].file;
    DatiProva p;
    Banco::CreaMotore(voce.motore, p);
    Generale::Prove[1] = p;
    Generale::ProvaCorrente = 1;
    int16_t slot = 1;
    ASSERT_TRUE(LoadSaveFile::SalvaProva(dir, nome, slot)) << voce.nome;
    LUCI::ApriProva(dir, nome);
    ASSERT_EQ(Generale::FileCaricato, -1) << voce.nome;
  }
  // The port windows' openers, as the start-up installs them (after the engine is read:
  // its free outlines are measured without the measuring window).
  Avvio::InstallaAperture();
  // The main window as the start-up shows it: shown, it comes to the front and enables
  // its menus for the test loaded.
  FRMMENU f;
  f.resize(1200, 800);
  f.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&f, AttesaMassimaMs)) << voce.nome;
  EXPECT_TRUE(QTest::qWaitForWindowActive(&f, AttesaMassimaMs)) << voce.nome;
  auto consegna = [&](QWidget& w) {
    if (misura == Misura::Minima) Rimpicciolisci(w);
    QApplication::processEvents();
    controllo(voce.nome, w);
  };
  if (voce.strada.empty()) {
    consegna(f);
    return;
  }

  size_t passo = 0;
  bool chiusura = false, consegnata = false;
  const int fallimenti = TestSupport::FallimentiFinora();
  QPointer<QWidget> ultima;
  TestSupport::OrologioAttesa attesa(AttesaMassimaMs);
  // What the road waits for now, in messages.
  auto attesa_di = [&] {
    if (passo >= voce.strada.size()) return "the check of " + std::string(voce.strada.back().classe);
    return std::string(voce.strada[passo].classe) + " (step " + std::to_string(passo + 1) + " of " +
           std::to_string(voce.strada.size()) + ")";
  };
  // A window gone before its step or its check ran (one that closed itself) ends the
  // road as failed, naming it: the check it should have had cannot pass in silence.
  auto sparita = [&](const char* classe, const char* prima) {
    ADD_FAILURE() << voce.nome << ": " << classe << " closed before its " << prima << " ran";
    chiusura = true;
  };
  QTimer guarda;
  guarda.setInterval(10);
  QObject::connect(&guarda, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    // A road that failed on its way (a control that would not take its click) is not
    // waited on: its windows are closed at once.
    if (!chiusura && !consegnata && TestSupport::FallimentiFinora() > fallimenti) chiusura = true;
    if (chiusura) {
      // Closing: whatever comes up now (a window the program opens as the road unwinds
      // too) is closed in its turn, the one in front first.
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      else if (w) w->close();
      return;
    }
    if (w && w != ultima.data() && w->isVisible() && passo < voce.strada.size() && voce.strada[passo].riconosci(w)) {
      const Passo& p = voce.strada[passo];
      ultima = w;
      attesa.Avanza();
      const bool ultimo = ++passo == voce.strada.size();
      QPointer<QWidget> q = w;
      QTimer::singleShot(0, [&, q, ultimo, atto = p.atto, classe = p.classe] {
        if (chiusura) return;
        if (!q) return sparita(classe, ultimo && !atto ? "check" : "step");
        if (atto) atto(*q);
        if (!ultimo) return;
        if (!q) return sparita(classe, "check");
        consegnata = true;
        consegna(*q);
        chiusura = true;
      });
      return;
    }
    if (attesa.Scaduta()) {
      chiusura = true;
      ADD_FAILURE() << voce.nome << ": the window did not appear within " << attesa.Durata() << "; the road waited for "
                    << attesa_di() << ", in front: " << TestSupport::Davanti();
    }
  });
  guarda.start();
  voce.apri(f);
  // A road whose windows are not modal loops of the menu item's own ends here.
  (void)QTest::qWaitFor([&] { return chiusura && !QApplication::activeModalWidget(); }, AttesaMassimaMs * 2);
  guarda.stop();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << voce.nome << ": a window would not close";
  ChiudiFinestre(&f);
  Platform::SetYieldHandler(nullptr);
  Avvio::AzzeraFinestre();
}

} // namespace

void PercorriStrada(const std::string& nome, const std::function<void(FRMMENU&)>& apri, const std::vector<Passo>& strada,
                    const std::function<void(const std::string&, QWidget&)>& controllo) {
  Percorri({nome, Nessuno, apri, strada}, controllo, Misura::Aperta);
}

std::vector<std::string> Nomi() {
  std::vector<std::string> r;
  for (const Voce& v : Tabella()) r.push_back(v.nome);
  return r;
}

void PerOgniFinestra(const std::function<void(const std::string& nome, QWidget& finestra)>& controllo,
                     Misura misura, const std::string& solo) {
  bool trovata = false;
  for (const Voce& v : Tabella()) {
    if (!solo.empty() && v.nome != solo) continue;
    trovata = true;
    Percorri(v, controllo, misura);
  }
  EXPECT_TRUE(trovata) << "no window named " << solo;
}

} // namespace FinestreProgramma
