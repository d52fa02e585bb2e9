/*
 * Gives every graph test the same starting state. `Fixture::SetUp` calls `AzzeraStato`, which
 * loads the program texts from the language files under data/lang, resets graph options and flags,
 * empties every test slot and zeroes the shared kinematic and performance tables. `Cinematica` and
 * `Prestazioni` then fill one slot's share of those tables. `Pixel` counts a colour on a `CURVE`
 * window's plot surface. The helpers write over the reset state, so they must run after `SetUp`.
 */
#pragma once
// Clean graph state for every test: the program's texts from the language source,
// units in their internal choice, default graph options, empty tests and stores.
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "graphs/CURVE.h"
#include "graphs/GraficiCostruttori.h"
#include "graphs/GraficiCurve.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "project/CalcoliCinematica.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"

namespace GraficiProva {

// Entry 0 of the section is empty, so texts start at index 1. Each kept line contributes the
// Latin-1 text after its first '|'. Lines starting with '#', and lines with no '|', are skipped. A
// failed open ends only this helper, through the gtest assertion, and leaves the section as it
// was.
inline void CaricaSezione(const char* nome, LOADTXT2::Sezione& s) {
  QFile f(TestSupport::SourceDir() + "/data/lang/" + nome + ".txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(f.readAll());
  s.assign(1, "");
  for (QString line : text.split('\n')) {
    // Files saved with CRLF line ends would otherwise keep a trailing '\r' in each text.
    if (line.endsWith('\r')) line.chop(1);
    const qsizetype bar = line.indexOf('|');
    if (line.startsWith('#') || bar < 0) continue;
    s.push_back(Platform::ToLatin1(line.mid(bar + 1)));
  }
}

inline void AzzeraStato() {
  using namespace LOADTXT2;
  CaricaSezione("Quantity", Quantity);
  CaricaSezione("FrmConfLuci", FrmConfLuci);
  CaricaSezione("Common", Common);
  CaricaSezione("DiagrammaDistribuzione", DiagrammaDistribuzione);
  CaricaSezione("FrmMANOV", FrmMANOV);
  CaricaSezione("Unita", Unita);
  CaricaSezione("Etichette", Etichette);
  CaricaSezione("Lingua", Lingua);
  // Options are rebuilt from their defaults, then the few fields the graph code expects set are
  // put back: grid on with -1, original colours, X axis 1, last graph 1 and line widths 2.
  Grafici::Opzioni = OpzioniGrafici{};
  Grafici::Opzioni.Flag.Griglia = -1;
  Generale::ImpostaColoriOriginari();
  Grafici::Opzioni.ColoriScale.AsseX = 1;
  Grafici::Opzioni.ColoriScale.UltimoGrafico = 1;
  Grafici::Opzioni.Stampa.SpessoreCurve = 2;
  Grafici::Opzioni.Stampa.SpessoreGriglia = 2;
  Grafici::DestinazioneDisegno = 0;
  Grafici::AzzeraStatoGrafici();
  // Every slot is emptied and slot 1 made current, which is the slot the helpers and tests fill.
  for (auto& p : Generale::Prove) p = DatiProva{};
  Generale::ProvaCorrente = 1;
  // The shared tables are zeroed in place, so their sizes stay as the program sized them.
  for (auto* t : {&Generale::AngoloManovella, &Generale::SpostamentoPistone, &Generale::VelocitaPistone,
                  &Generale::AccelerazionePistone, &Generale::AccelerazionePrimoOrdine,
                  &Generale::AccelerazioneSecondoOrdine, &Generale::VolumeSpazzato, &Generale::AreaLuciGrado,
                  &Generale::RegimePrestazioni, &Generale::PotenzaPrestazioni, &Generale::CoppiaPrestazioni})
    std::fill(t->begin(), t->end(), 0.0f);
  Grafici::CinematicaAnteprima = Calcoli::TabelleCinematica{};
}

// Kinematics of a crank (bore, stroke, rod in mm) into the tables of slot t.
inline void Cinematica(int t, float alesaggio, float corsa, float biella, float regime = 10000) {
  // A failed computation stops the helper before any row is written.
  Calcoli::TabelleCinematica k;
  ASSERT_TRUE(Calcoli::CalcolaTabelleCinematica(alesaggio, corsa, biella, regime, k));
  // The angle runs 0 to 360 inclusive, 361 rows, each placed at slot t's position given by
  // `IndiceProva`.
  for (int i = 0; i <= 360; ++i) {
    const size_t x = Generale::IndiceProva(i, t), r = static_cast<size_t>(i);
    Generale::AngoloManovella[x] = static_cast<float>(i);
    Generale::SpostamentoPistone[x] = k.Spostamento[r];
    Generale::VelocitaPistone[x] = k.Velocita[r];
    Generale::AccelerazionePistone[x] = k.Accelerazione[r];
    Generale::AccelerazionePrimoOrdine[x] = k.PrimoOrdine[r];
    Generale::AccelerazioneSecondoOrdine[x] = k.SecondoOrdine[r];
    Generale::VolumeSpazzato[x] = k.Volume[r];
  }
}

// A sweep from n0 to n1 rpm by passo with power p(i) and torque c(i) at row i.
template <class P, class C> void Prestazioni(int t, float n0, float n1, float passo, P p, C c) {
  auto& s = Generale::Prove[static_cast<size_t>(t)].Simulazione;
  s.RegimeIniziale = n0;
  s.RegimeFinale = n1;
  s.PassoRegime = passo;
  s.RisultatiValidi = -1;
  // The row count is rounded: 3000 to 12000 by 500 is 18 steps and 19 rows. A step of 0 or less
  // writes only row 0.
  const int n = passo > 0 ? static_cast<int>((n1 - n0) / passo + 0.5f) : 0;
  // Rows past `UltimaRiga` are dropped, so a long sweep cannot run past the tables.
  for (int i = 0; i <= n && i <= Generale::UltimaRiga; ++i) {
    Generale::RegimePrestazioni[Generale::IndiceProva(i, t)] = n0 + passo * static_cast<float>(i);
    Generale::PotenzaPrestazioni[Generale::IndiceProva(i, t)] = p(i);
    Generale::CoppiaPrestazioni[Generale::IndiceProva(i, t)] = c(i);
  }
}

// Pixels of a colour on the graph window's plot picture.
inline int Pixel(CURVE& c, int32_t colore) {
  // Only exact colour matches over the device pixels are counted.
  int n = 0;
  auto& s = c.PicGrafico->Surface();
  for (int y = 0; y < s.DeviceHeight(); ++y)
    for (int x = 0; x < s.DeviceWidth(); ++x) n += s.PixelAt(x, y) == colore;
  return n;
}

class Fixture : public ::testing::Test {
protected:
  void SetUp() override { AzzeraStato(); }
};

} // namespace GraficiProva
