// The benchmark's cone table (zarvel_bench --coni) as its reader gets it: the figures of a
// diffuser driven past the plenum that chokes its inlet, or of a cell whose flow reaches
// sonic speed, measure nothing, and the table says so on each such row and cell with
// "choked". A mark dropped from a row lets a figure of nothing pass as an accuracy figure.
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

#include "FlussoCono.h"
#include "TestSupport.h"

TEST(BancoConi, EveryRowAndCellPastChokingIsMarkedAndNoOther) {
  QProcess p;
  p.setWorkingDirectory(TestSupport::ProgramDir());
  p.start(TestSupport::ProgrammaCostruito(QStringLiteral("zarvel_bench")), {QStringLiteral("--coni")});
  ASSERT_TRUE(p.waitForFinished(120000)) << "zarvel_bench --coni did not end";
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QStringList righe = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

  // name, length, d1 -> d2, then the choking plenum or "-", and the mark.
  const QRegularExpression riga(QStringLiteral(R"(^(.{16}) +(\d+) +([\d.]+) -> +([\d.]+) \| +(-|[\d.]+)( choked)?)"));
  // One cell: size: cells, outlet/inlet flux, worst node, Mach number, and the mark.
  const QRegularExpression cella(QStringLiteral(R"(\| +([\d.]+): +(\d+) +(-?[\d.]+) ([\d.]+) M([\d.]+)( choked)?)"));
  double plenum = 0;
  int tabelle = 0, conPlenum = 0, marcate = 0, celleViste = 0, celleMarcate = 0;
  for (const QString& r : righe) {
    if (r.startsWith(QLatin1String("plenum "))) {
      plenum = r.section(u' ', 1, 1).chopped(1).toDouble();
      ++tabelle;
      continue;
    }
    const auto m = riga.match(r);
    ASSERT_TRUE(m.hasMatch()) << "a row not read: " << r.toStdString();
    const std::string nome = m.captured(1).trimmed().toStdString();
    const double d1 = m.captured(3).toDouble(), d2 = m.captured(4).toDouble();
    const bool marcata = !m.captured(6).isEmpty();
    // The choking plenum is the diffuser's own, worked from its area ratio; a straight or
    // converging pipe has none.
    const double atteso = Banco::PlenumStrozzamento((d2 / d1) * (d2 / d1));
    if (std::isfinite(atteso)) {
      ++conPlenum;
      EXPECT_NEAR(m.captured(5).toDouble(), atteso, 1e-4) << nome;
    } else {
      EXPECT_EQ(m.captured(5).toStdString(), "-") << nome;
    }
    EXPECT_EQ(marcata, plenum > atteso) << nome << " at a plenum of " << plenum << " (its inlet chokes above " << atteso
                                        << ")";
    marcate += marcata;
    auto celle = cella.globalMatch(r);
    while (celle.hasNext()) {
      const auto c = celle.next();
      ++celleViste;
      const double mach = c.captured(5).toDouble();
      const bool segnata = !c.captured(6).isEmpty();
      celleMarcate += segnata;
      // The Mach number is printed to two places, the mark set from 0.99: a cell that
      // reads 0.99 may be either.
      if (c.captured(5) == QLatin1String("0.99")) continue;
      EXPECT_EQ(segnata, mach >= 1.0) << nome << ", cell " << c.captured(1).toStdString() << ": Mach " << mach;
    }
  }
  // Three plenums, each over the fixed cones and the reference exhausts' own; the 22 -> 118
  // diffusers choke at all three, the exhaust's 36 -> 40 mm section only at 1.5.
  EXPECT_EQ(tabelle, 3);
  EXPECT_GE(conPlenum, 3 * 2);
  EXPECT_GE(marcate, 3 * 2 + 1);
  EXPECT_LT(marcate, conPlenum) << "a diffuser driven below its choking plenum is not marked";
  EXPECT_GE(celleViste, 3 * 7 * 4);
  EXPECT_GE(celleMarcate, 1);
}
