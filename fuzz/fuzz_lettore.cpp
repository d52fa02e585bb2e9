// One libFuzzer target per reader: ZARVEL_LETTORE names the reader's entry in LettoriFuzz.h
// (or AnteprimaFuzz.h, whose panel of widgets needs a QApplication: ZARVEL_WIDGET).
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "LettoriFuzz.h"
#ifdef ZARVEL_CAMPI
#include "ConfrontiFuzz.h"
#endif
#ifdef ZARVEL_WIDGET
#include <QApplication>

#include "AnteprimaFuzz.h"
using Applicazione = QApplication;
#else
#include <QGuiApplication>
using Applicazione = QGuiApplication;
#endif

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Some readers draw (the raster areas of the reload, the preview): they need a headless Gui.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The settings the readers write go into a folder of the process's own, which goes when
  // it ends; set before anything reads a setting, since the settings keep the folder they
  // first found.
  static QTemporaryDir impostazioni;
  if (!impostazioni.isValid()) std::abort();
  setenv("XDG_CONFIG_HOME", QFile::encodeName(impostazioni.path()).constData(), 1);
  new Applicazione(*argc, *argv);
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

#ifdef ZARVEL_CAMPI
// A fixed-layout file is mutated field by field too (ConfrontiFuzz.h).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* dati, size_t n, size_t massimo, unsigned int seme) {
  return Fuzz::MutaStruttura(dati, n, massimo, seme, Fuzz::ZARVEL_CAMPI);
}
#endif
