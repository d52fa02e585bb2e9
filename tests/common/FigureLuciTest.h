#pragma once
// The port figures of a loaded test as every reader takes them (the area and height laws
// the graphs, tables and simulation read, the displacement, the report's ports tab in
// each measure, the record as the file holds it), and the same test reopened from its file
// in a fresh program: whatever road changed its data, the two must be equal.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "../shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "core/GeneraleUnita.h"
#include "platform/Text.h"
#include "ports/AreeSagomaMisura.h"
#include "project/ConfigurazioneLuci.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "report/RigheReport.h"
#include "shell/Avvio.h"
#include "shell/AvvioForm.h"

namespace FigureLuciTest {

struct Figure {
  QByteArray record; // block 1 as the file holds it
  std::vector<float> aree, altezze, gradi, volume;
  std::vector<std::string> report; // rows 89 to 110 of the ports tab, each measure in turn
};

inline Figure Leggi(int16_t t) {
  Figure f;
  const DatiProva& p = Generale::Prove[static_cast<size_t>(t)];
  f.record = LoadSaveFile::ImprontaProva(p);
  for (int s = 0; s <= Generale::UltimaRiga; ++s) {
    f.volume.push_back(Generale::VolumeSpazzato[Generale::IndiceProva(s, t)]);
    for (int g = 1; g <= Generale::GruppiLuci; ++g) {
      f.aree.push_back(Generale::AreaLuciAngolo[Generale::IndiceLuci(s, g, t)]);
      f.altezze.push_back(Generale::AltezzaLuciAngolo[Generale::IndiceLuci(s, g, t)]);
      if (s <= 360) f.gradi.push_back(Generale::AreaLuciGrado[Generale::IndiceLuci(s, g, t)]);
    }
  }
  const RigheReport::Blowdown b = RigheReport::BlowdownProva(t);
  for (int m = 0; m < RigheReport::NumeroMisure; ++m) {
    RigheReport::Testi nomi = RigheReport::NomiRighe(), valori;
    RigheReport::MostraMisura(m, p, b, RigheReport::VolumeProva(t), p.Manovellismo.RegimeStudio, nomi, valori);
    for (int r = 89; r <= 110; ++r) f.report.push_back(valori[static_cast<size_t>(r)]);
  }
  return f;
}

// The file's test opened into slot 1 of a program just started (its state reset, the
// unit choices kept; no window, so raster areas are measured off-screen), and its figures.
inline Figure Riaperta(const QString& file) {
  const auto unita = Generale::SceltaUnita;
  Avvio::AzzeraStatoProgramma();
  Avvio::AzzeraFinestre();
  Generale::SceltaUnita = unita;
  Generale::CostruisciTabellaUnita();
  std::string cartella = Platform::PathFromQString(file.section('/', 0, -2));
  std::string nome = Platform::PathFromQString(file.section('/', -1));
  LUCI::ApriProva(cartella, nome);
  EXPECT_EQ(Generale::FileCaricato, -1) << nome << " was not opened";
  return Leggi(1);
}

// The first difference of two tables, or nothing.
template <class T> std::string Differenza(const char* nome, const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return std::string(nome) + ": sizes differ";
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) {
      std::ostringstream s;
      s << nome << "[" << i << "]: " << a[i] << " against " << b[i] << " reopened";
      return s.str();
    }
  return {};
}

inline ::testing::AssertionResult Uguali(const Figure& a, const Figure& b) {
  std::string d;
  if (a.record != b.record) {
    qsizetype i = 0;
    while (i < a.record.size() && i < b.record.size() && a.record[i] == b.record[i]) ++i;
    d = "the record differs from byte " + std::to_string(i);
  }
  for (const std::string& x :
       {Differenza("area", a.aree, b.aree), Differenza("height", a.altezze, b.altezze),
        Differenza("area per degree", a.gradi, b.gradi), Differenza("swept volume", a.volume, b.volume),
        Differenza("report row", a.report, b.report)})
    if (d.empty()) d = x;
  if (d.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << d;
}

// Bytes of a file that differ from those of another, file as the shorter reads.
inline int ByteDiversi(const QByteArray& a, const QByteArray& b) {
  int n = static_cast<int>(std::abs(a.size() - b.size()));
  for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
  return n;
}

// A second transfer pair and a boost port designed on a reference engine: plain ports
// with their timing, as the pages store them.
inline void Travaso2EBoost(DatiProva& p) {
  auto porta = [&p](int k, float larghezza, float fasatura) {
    DatiLuce& l = p.Luci[static_cast<size_t>(k)];
    l.Presente = l.Visibile = -1;
    l.Forma = 0;
    l.Larghezza = larghezza;
    l.AngoloApertura = fasatura;
    l.AngoloMassimaApertura = 180;
  };
  porta(LuceTravaso2, 14, 61);
  porta(LuceBoost, 12, 60);
}

// A reference engine opened in the program's main window (which installs the pages'
// checks and the port windows' openers, as start-up does), to be changed along a road and
// then set against its file reopened.
class Strade : public ::testing::Test {
protected:
  void SetUp() override {
    cartella_ = std::make_unique<ShellTest::CartellaPrivata>();
    Apri(0);
  }
  void TearDown() override { f_.reset(); }
  // Reference engine `motore` (changed by `modifica` first, as its designer left it) saved by
  // the program and opened into slot 1.
  void Apri(int motore, const std::function<void(DatiProva&)>& modifica = {}) {
    f_.reset();
    ShellTest::StatoIniziale();
    ShellTest::ApriMotore(motore, modifica);
    f_ = ShellTest::FinestraPrincipale();
    // The port windows as start-up installs them, but raster areas measured off-screen:
    // the measuring window stays open until the user closes it.
    Avvio::InstallaAperture();
    LUCI::FinestraSagoma = nullptr;
  }
  QString File(const char* nome) const { return cartella_->dir.filePath(QString::fromLatin1(nome)); }
  // Test 1 as the road left it against its file `nome` reopened in a fresh program: the
  // file the road saved, or one written now. Every figure is equal, and a save after the
  // reopening changes no byte of the file.
  void Confronta(const char* nome) {
    const QString file = File(nome);
    if (!QFile::exists(file)) {
      std::string cartella = Platform::PathFromQString(cartella_->dir.path()), n = nome;
      int16_t uno = 1;
      ASSERT_TRUE(LoadSaveFile::SalvaProva(cartella, n, uno));
    }
    const QByteArray salvato = TestSupport::Contenuto(file);
    const Figure prima = Leggi(1);
    EXPECT_TRUE(Uguali(prima, Riaperta(file)));
    EXPECT_EQ(ByteDiversi(salvato, LoadSaveFile::ContenutoFileProva(1)), 0) << "bytes a save changes after reopening";
    QFile::remove(file);
  }

  TestSupport::ScriptedMessages msg_;
  std::unique_ptr<ShellTest::CartellaPrivata> cartella_;
  std::unique_ptr<FRMMENU> f_;
};

} // namespace FigureLuciTest
