// Test processes run headless in folders of their own (HOME, temporary, settings), so
// they never touch a real user's files or each other's.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <gtest/gtest.h>

#include "CartelleProcesso.h"
#include "TestSupport.h"
#include "platform/Signals.h"
#include "platform/StileProgramma.h"
#include "report/Stampante.h"

namespace {
// Every test starts from the state the program starts with, whatever the tests before
// it in the same process left behind (shuffled runs show that none relies on another).
class StatoPulito : public ::testing::EmptyTestEventListener {
public:
  explicit StatoPulito(std::vector<TestSupport::CartellaVigilata> cartelle) : vigilanza_(std::move(cartelle)) {}

private:
  // The folder the program runs from, as the build left it (a plain language copy, an
  // options file, a temporary folder left there), the filesystem root, the process's
  // HOME and the temporary and shared-memory folders: a test that leaves an entry in one
  // fails, naming it, and the entry goes.
  TestSupport::Vigilanza vigilanza_;
  void OnTestStart(const ::testing::TestInfo& prova) override {
    TestSupport::SentinellaInizio(prova);
    vigilanza_.Fotografa();
    TestSupport::GuardiaModali(true);
    TestSupport::StatoDiPartenza();
  }
  // Nothing a test wrote stays for the next one, nor outside its own folders.
  void OnTestEnd(const ::testing::TestInfo&) override {
    TestSupport::GuardiaModali(false);
    TestSupport::FineAttese();
    TestSupport::LeaveProgramFolder();
    for (const std::string& m : vigilanza_.Lasciati()) ADD_FAILURE() << m;
    TestSupport::SentinellaFine();
  }
};
} // namespace

int main(int argc, char** argv) {
  // First, before any thread: the process's own HOME, temporary and settings folders.
  TestSupport::CartelleProcesso cartelle(argc, argv);
  // The test command asks once whether the root, the program's folder, /tmp and /dev/shm
  // are watched, and says so.
  if (argc == 2 && std::string_view(argv[1]) == "--zarvel-cartelle-condivise") {
    std::printf("%s\n", TestSupport::CartelleProcesso::Avviso().c_str());
    return 0;
  }
  // The program's own signal set-up: a test that writes under a file-size limit fails
  // like the program, with a report, instead of ending the test process.
  Platform::InstallSignalHandling();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  Platform::InstallaStileProgramma(); // the program's look, as main() sets it
  TestSupport::InstallDefaults();
  Grafici::SetStampantiMacchina({});
  TestSupport::SentinellaAvvia();
  // Appended after the result printer, it hears of a test's end first (the ends go in
  // the reverse order): a failure found there counts in the test's result.
  ::testing::UnitTest::GetInstance()->listeners().Append(new StatoPulito(cartelle.DaVigilare()));
  return RUN_ALL_TESTS();
}
