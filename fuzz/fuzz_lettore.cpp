// One libFuzzer target per reader: ZARVEL_LETTORE names the reader's entry in LettoriFuzz.h.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "LettoriFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Some readers draw (the raster areas of the reload): they need a headless Gui.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  new QGuiApplication(*argc, *argv);
  Fuzz::Prepara();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string errore = Fuzz::ZARVEL_LETTORE(dati, n);
  if (!errore.empty()) {
    std::fprintf(stderr, "reader fault: %s\n", errore.c_str());
    std::abort();
  }
  return 0;
}
