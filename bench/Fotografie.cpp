// Pictures of the program on the reference engines, made again whenever the windows
// change: the developed view, the graph window comparing the three engines, the
// simulation window during a run (and its reed-petal panel enlarged).
// Usage: zarvel_foto folder       (scripts/screenshots.sh builds it and writes docs/)
// Runs on any Qt platform; the script uses a virtual display (the offscreen platform's
// screen is too small for the maximised windows), with private settings.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include "CaricaProva.h"
#include "MotoriRiferimento.h"
#include "graphs/CURVE.h"
#include "platform/CartellaRuntime.h"
#include "platform/MessageService.h"
#include "platform/Text.h"
#include "portlayout/AREE_FRMSVIL.h"
#include "project/LoadSaveFile.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/StatoEsecuzione.h"
#include "shell/Avvio.h"
#include "shell/FRMMENU.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PrestSimulazione.h"

namespace {

QString g_cartella;

bool Salva(QWidget& w, const char* nome) {
  QApplication::processEvents();
  const QString percorso = QDir(g_cartella).filePath(QString::fromLatin1(nome));
  const bool ok = w.grab().save(percorso);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", percorso.toLocal8Bit().constData());
  return ok;
}

// Calls f every few milliseconds on the modal window of type W that shows up while apri
// runs; f returns false when it is done with the window (and has closed it).
template <class W> void Durante(const std::function<void()>& apri, const std::function<bool(W&)>& f) {
  QTimer t;
  t.setInterval(5);
  QObject::connect(&t, &QTimer::timeout, [&] {
    auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
    if (w && w->isVisible() && !f(*w)) t.stop();
  });
  t.start();
  apri();
}

// The three reference engines in slots 1 to 3, compared, as the Compare command loads them.
void CaricaMotori() {
  std::string cartella = ZARVEL_BENCH_ENGINES;
  for (int k = 0; k < 3; ++k) {
    std::string nome = Banco::Motori[k].file;
    Generale::ModoConfronto = k == 0 ? 0 : -1;
    Generale::ProvaCorrente = static_cast<int16_t>(k + 1);
    LUCI::ApriProva(cartella, nome);
  }
  std::printf("tests loaded: %d\n", Generale::ProvaCorrente);
}

// The simulation window on reference engine k, paused during its first speed.
bool Simulazione(int k) {
  Avvio::AzzeraStatoProgramma();
  Banco::CreaMotore(k, Generale::Prove[1]);
  Generale::ProvaCorrente = 1;
  LUCI::RicaricaProve();
  bool ok = true;
  int fase = 0;
  FrmPrestazioni finestra;
  finestra.resize(1280, 960);
  finestra.HScVelocita->setValue(19500); // slow enough to pause where the cycle has settled
  Durante<FrmPrestazioni>([&] { FrmPrestazioni::Esegui(nullptr, &finestra); },
                          [&](FrmPrestazioni& w) {
                            if (fase == 0 && k == 1) w.CmdLamelle->click();
                            fase = 1;
                            if ((w.StatoCorsa() ? w.StatoCorsa()->PassiEseguiti : 0) < 2500) return true;
                            w.CmdState->click();
                            std::string nome = Banco::Motori[k].file;
                            nome = "simulation-" + nome.substr(0, nome.find('.')) + ".png";
                            ok = Salva(w, nome.c_str()) && ok;
                            if (k == 1) {
                              w.CmdDimension->click();
                              ok = Salva(w, "simulation-reed-panel-enlarged.png") && ok;
                            }
                            QTest::keyClick(&w, Qt::Key_Escape);
                            return false;
                          });
  return ok;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  Platform::CartellaRuntimePrivata runtime;
  QApplication app(argc, argv);
  g_cartella = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(g_cartella);
  Platform::SetMessagePresenter([](const Platform::MessageRequest& m) {
    std::fprintf(stderr, "message: %s\n", Terminale(m.prompt).c_str());
    return Platform::DefaultAnswer(m.style);
  });
  Platform::SetYieldHandler([] { QCoreApplication::processEvents(); });
  Avvio::SequenzaAvvio(); // the program folder, language texts, units, options

  bool ok = true;
  {
    CaricaMotori();
    FRMMENU menu;
    menu.resize(1280, 900);
    menu.show();
    // The developed view of the rotary-valve engine, from its input item.
    Generale::ProvaCorrente = 3;
    bool vista = false;
    Durante<AREE_FRMSVIL>([&] { menu.InserimentoItem[10]->trigger(); },
                          [&](AREE_FRMSVIL& f) {
                            QTest::qWait(300); // let the last resize settle
                            vista = Salva(f, "developed-view.png");
                            f.reject();
                            return false;
                          });
    ok = ok && vista;
    // The graph window over the three engines.
    CURVE grafici;
    grafici.resize(1280, 900);
    grafici.show();
    QTest::qWait(300);
    grafici.CmdGrandezza[16]->click(); // the port areas, where the three differ most
    grafici.OptAree[6]->click();       // of the intake: piston port, reed valve, rotary valve
    QTest::qWait(300);
    ok = Salva(grafici, "graph-window.png") && ok;
  }
  for (int k : {0, 1}) ok = Simulazione(k) && ok;
  return ok ? 0 : 1;
}
