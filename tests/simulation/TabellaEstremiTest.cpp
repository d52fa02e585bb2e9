#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

#include "platform/Path.h"
#include "MotoreProva.h"
#include "TestSupport.h"
#include "simulation/PrestErrore.h"
#include "simulation/PrestEstremoEsatto.h"
#include "simulation/PrestStato.h"
#include "simulation/PrestTabella.h"

using namespace Prest;

namespace {

QByteArray TableFile() {
  QFile f(TestSupport::ProgramDir() + "/prest.ini");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Value at incident ratio R (row) and area ratio phi (column) as the table file holds it.
float V(double R, double phi) {
  const int row = static_cast<int>(std::lround((R - 0.60) / 0.02)) + 1;
  const int col = static_cast<int>(std::lround(phi / 0.05)) + 1;
  return TabellaEstremi[col][row];
}

class TabellaEstremiTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::UseProgramFolder();
    LeggiTabellaEstremi();
    mot.PressioneRiferimento = 100000.0f;
  }
};

} // namespace

TEST_F(TabellaEstremiTest, FileShapeAndKeys) {
  const QByteArray data = TableFile();
  EXPECT_EQ(data.size(), 6888);
  // Every byte decodes to a printable character of a number text.
  for (char c : data) {
    const int plain = static_cast<unsigned char>(c) - ScostamentoTabella;
    EXPECT_TRUE((plain >= '0' && plain <= '9') || plain == '.') << plain;
  }
  for (int r = 1; r <= 41; ++r) EXPECT_NEAR(ChiaviRighe[r], 0.60 + 0.02 * (r - 1), 1e-6);
  EXPECT_FLOAT_EQ(ChiaviRighe[1], 0.60f);
  EXPECT_FLOAT_EQ(ChiaviRighe[41], 1.40f);
  EXPECT_NEAR(ChiaviColonne[21], 1.0f, 1e-5);
  EXPECT_EQ(ChiaviRighe[42], 0.0f);
  EXPECT_EQ(TabellaEstremi[0][5], 0.0f);
}

TEST_F(TabellaEstremiTest, PhysicsOfTheEntries) {
  for (int r = 1; r <= 41; ++r) {
    const double R = 0.60 + 0.02 * (r - 1);
    EXPECT_NEAR(V(R, 0), R, 1e-6) << "closed end reflects unchanged";
  }
  for (int c = 1; c <= 21; ++c) EXPECT_NEAR(V(1.0, 0.05 * (c - 1)), 1.0, 1e-6);
  // phi = 1: subsonic outflow gives the outside sound speed, choked outflow 5R/6.
  for (double R : {1.02, 1.1, 1.2}) EXPECT_NEAR(V(R, 1.0), 1.0, 2e-6) << R;
  for (double R : {1.22, 1.3, 1.4}) EXPECT_NEAR(V(R, 1.0), 5 * R / 6, 2e-6) << R;
  // phi = 1 inflow: subsonic root above R = 0.7303, sonic end 1.25 R below.
  for (double R : {0.74, 0.8, 0.9, 0.98}) EXPECT_NEAR(V(R, 1.0), (10 * R + std::sqrt(24 - 20 * R * R)) / 12, 2e-6) << R;
  EXPECT_NEAR(V(0.8, 1.0), 0.9456, 1e-4);
  for (double R : {0.6, 0.66, 0.72}) EXPECT_NEAR(V(R, 1.0), 1.25 * R, 2e-6) << R;
  EXPECT_NEAR(V(0.6, 1.0), 0.75, 1e-6);
  // Rows fall with phi for outflow and rise for inflow.
  for (int r = 1; r <= 41; ++r) {
    const double R = 0.60 + 0.02 * (r - 1);
    for (int c = 2; c <= 21; ++c) {
      if (R > 1.0 + 1e-9) {
        EXPECT_LT(TabellaEstremi[c][r], TabellaEstremi[c - 1][r]) << R << " " << c;
      } else if (R < 1.0 - 1e-9) {
        EXPECT_GE(TabellaEstremi[c][r], TabellaEstremi[c - 1][r]) << R << " " << c;
      }
    }
  }
}

TEST_F(TabellaEstremiTest, BoundaryLookup) {
  struct Case {
    float incidente, p, phi, atteso;
  };
  // p = reference pressure, so P = 1 and the reflected value is 2 V - incident.
  const Case cases[] = {
      {1.1f, 100000.0f, 0.0f, 1.1f}, // closed end: reflected = incident
      {0.7f, 100000.0f, 0.0f, 0.7f},
      {1.0f, 100000.0f, 0.6f, 1.0f},            // no pressure difference
      {0.5f, 100000.0f, 0.0f, 2 * 0.6f - 0.5f}, // below the first row: treated as 0.6
  };
  for (const auto& c : cases) {
    float out = 0, inc = c.incidente, p = c.p, phi = c.phi;
    CalcolaEstremoCondotto(mot, out, inc, p, phi);
    EXPECT_NEAR(out, c.atteso, 1e-5) << c.incidente << " " << c.phi;
  }
  // A closed end at another pressure still reflects unchanged.
  float out = 0, inc = 1.05f, p = 150000.0f, phi = 0.0f;
  CalcolaEstremoCondotto(mot, out, inc, p, phi);
  EXPECT_NEAR(out, 1.05f, 1e-5);
  // phi above 0.95 is capped and written back; the value is that of column 0.95.
  inc = 1.3f, p = 100000.0f, phi = 1.0f;
  CalcolaEstremoCondotto(mot, out, inc, p, phi);
  EXPECT_FLOAT_EQ(phi, 0.95f);
  EXPECT_NEAR(out, 2 * V(1.3, 0.95) - 1.3f, 1e-5);
  // Interpolation in both directions between table points.
  inc = 1.31f, phi = 0.425f;
  CalcolaEstremoCondotto(mot, out, inc, p, phi);
  const float v = 0.25f * (V(1.30, 0.40) + V(1.30, 0.45) + V(1.32, 0.40) + V(1.32, 0.45));
  EXPECT_NEAR(out, 2 * v - 1.31f, 1e-5);
  // Beyond the last row the last row stands: a finite, open-end-like reflection.
  inc = 1.6f, phi = 0.5f;
  CalcolaEstremoCondotto(mot, out, inc, p, phi);
  EXPECT_NEAR(out, 2 * V(1.40, 0.5) - 1.6f, 1e-5);
  inc = 1.4f, phi = 0.5f;
  float atLast = 0;
  CalcolaEstremoCondotto(mot, atLast, inc, p, phi);
  EXPECT_NEAR(atLast, 2 * V(1.40, 0.5) - 1.4f, 1e-5);
}

TEST_F(TabellaEstremiTest, DamagedFilesRaiseARunErrorAndKeepTheTable) {
  QTemporaryDir dir;
  const QByteArray good = TableFile();
  const float before = TabellaEstremi[5][7];
  struct Case {
    const char* name;
    QByteArray data;
  };
  QByteArray invalid = good;
  invalid[100] = static_cast<char>(ScostamentoTabella - 1); // decodes below code 0
  QByteArray unordered = good;
  for (int i = 0; i < 8; ++i) unordered[8 + i] = static_cast<char>('0' + ScostamentoTabella); // row 2 key 0
  // A field reading "1E99", beyond single precision, as a row key and as an entry of column 20.
  auto huge = [&good](int field) {
    QByteArray b = good;
    const QByteArray text = "1E99    ";
    for (int i = 0; i < 8; ++i) b[field * 8 + i] = static_cast<char>(text[i] + ScostamentoTabella);
    return b;
  };
  const Case cases[] = {{"short", good.left(6887)},
                        {"invalid", invalid},
                        {"unordered", unordered},
                        {"1E99 key", huge(40)},
                        {"1E99 entry", huge(19 * 41 + 7)}};
  for (const auto& c : cases) {
    const QString path = dir.filePath(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.data);
    f.close();
    EXPECT_THROW(LeggiTabellaEstremi(path.toStdString()), ErroreSimulazione) << c.name;
    EXPECT_EQ(TabellaEstremi[5][7], before) << c.name;
  }
  EXPECT_THROW(LeggiTabellaEstremi(Platform::PathFromQString(dir.filePath("missing"))), ErroreSimulazione);
}

// Near equal pressures a small opening passes a flow that grows as the square root of the
// pressure difference, and a wide one a flow whose reflected value lies so close to the
// outside's that a small error in it is a large one in the flow: at every area ratio the
// lookup must give the pipe end's flow as the exact solution of the same equations gives
// it, not the chord between two rows (which gave a half to a sixth of it at a port's first
// and last steps, and 8 % too little through a port open to an area ratio of 0.7). The
// solve reaches 0.02 % over this grid, where one Newton step instead of two stays 0.2 %
// off out of the pipe and 0.4 % into it; the bound is 0.05 %, plus what a unit in the last
// place of the single-precision end value makes of the flow: where R - A is a few 1e-5
// (an opening of 0.004 at R 1.0005) that rounding alone moves the flow by 0.1 %.
TEST_F(TabellaEstremiTest, FlowNearEqualPressuresFollowsTheExactSolution) {
  // Flow through the end in the table's units: A^5 U with U = 5 (R - A).
  auto flusso = [](double R, double A) { return std::pow(A, 5) * 5.0 * (R - A); };
  // The bound on flow / exact - 1 at incident ratio R, exact end value A: d ln(flow) / dA
  // is 5 / A - 1 / (R - A).
  auto limite = [](double R, double A) { return 5e-4 + std::fabs(5.0 / A - 1.0 / (R - A)) * std::ldexp(1.0, -23); };
  for (double phi : {0.004, 0.02, 0.08, 0.15, 0.29, 0.45, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.0}) {
    for (double d : {0.0005, 0.0008, 0.003, 0.007, 0.013, 0.025, 0.045, 0.059}) {
      for (double R : {1.0 + d, 1.0 - d}) {
        // At the reference pressure the incident ratio is the incident value itself; above
        // 0.95 the ratio is capped, for the lookup and the exact solution alike.
        float out = 0, inc = static_cast<float>(R), p = 100000.0f, ph = static_cast<float>(phi);
        CalcolaEstremoCondotto(mot, out, inc, p, ph);
        const double V = 0.5 * (static_cast<double>(out) + inc);
        const double A = EstremoEsatto::Valore(inc, std::min(phi, 0.95));
        const double errore = flusso(inc, V) / flusso(inc, A) - 1.0;
        EXPECT_NEAR(errore, 0.0, limite(inc, A)) << "R " << R << " phi " << phi;
      }
    }
  }
  // At a pipe end off the reference pressure the same holds for the ratio to it.
  float out = 0, inc = 1.004f * std::pow(1.3f, 1.0f / 7.0f), p = 130000.0f, ph = 0.01f;
  CalcolaEstremoCondotto(mot, out, inc, p, ph);
  const double P = std::pow(1.3, 1.0 / 7.0), R = inc / P, A = EstremoEsatto::Valore(R, 0.01);
  EXPECT_NEAR(flusso(R, 0.5 * (out + inc) / P) / flusso(R, A), 1.0, limite(R, A));
}

// A far end's lookup keeps its ratio's column between steps: it must give the bits of the
// general lookup, and follow a table read again from another file (a stale column would
// keep the old entries).
TEST_F(TabellaEstremiTest, AFixedEndGivesTheLookupsBitsAndFollowsAReloadedTable) {
  auto stessiBit = [this](const char* quando) {
    for (float rapporto : {0.75f, 0.9f, 1.0f})
      for (float incidente : {0.5f, 0.93f, 1.0f, 1.01f, 1.17f, 1.6f})
        for (float p : {100000.0f, 130000.0f}) {
          float fuori = 0, inc = incidente, pf = p, phi = rapporto;
          CalcolaEstremoFisso(mot, fuori, inc, pf, phi);
          float atteso = 0, incA = incidente, pa = p, phiA = rapporto;
          CalcolaEstremoCondotto(mot, atteso, incA, pa, phiA);
          EXPECT_EQ(std::bit_cast<uint32_t>(fuori), std::bit_cast<uint32_t>(atteso))
              << quando << ": ratio " << rapporto << " incident " << incidente << " p " << p;
          EXPECT_EQ(std::bit_cast<uint32_t>(phi), std::bit_cast<uint32_t>(phiA));
        }
  };
  stessiBit("program's table");
  // (near R = 1 the end is solved rather than looked up: a row further out)
  float prima = 0, inc = 1.1f, p = 100000.0f, phi = 0.9f;
  CalcolaEstremoFisso(mot, prima, inc, p, phi);
  // The same file with row R = 1.10 of the columns 0.85..1.00 set to 0.5.
  QByteArray altra = TableFile();
  const QByteArray testo = "0.5     ";
  for (int colonna = 18; colonna <= 21; ++colonna)
    for (int i = 0; i < 8; ++i)
      altra[((colonna - 1) * 41 + 25) * 8 + i] = static_cast<char>(testo[i] + ScostamentoTabella);
  QTemporaryDir dir;
  QFile f(dir.filePath("prest.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(altra);
  f.close();
  LeggiTabellaEstremi(Platform::PathFromQString(dir.filePath("prest.ini")));
  stessiBit("table read again");
  float dopo = 0;
  inc = 1.1f, p = 100000.0f, phi = 0.9f;
  CalcolaEstremoFisso(mot, dopo, inc, p, phi);
  EXPECT_NE(dopo, prima);
  LeggiTabellaEstremi();
}
