// What the shape dialog stores the run takes, and the dialog reopens as stored: every
// template's boxes typed at 0 where 0 is taken (a sharp corner, an inset of nothing) or at
// the ends their hints show, on porta125's intake port, in millimetres and in inches.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../shell/ShellTestSupport.h"
#include "TestSupport.h"
#include "core/CasellaNumerica.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "ports/Disegno.h"
#include "portshape/AREE_MENULUCI.h"
#include "portshape/ProgettoLuce.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "shell/ControlloProva.h"
#include "simulation/PrestSimulazione.h"

namespace {

constexpr int R = ProgettoLuce::CasellaRaggi;

enum class Valori {
  Zero,     // insets and radii 0, a top width at its least
  Estremi,  // width and height, then each box in turn, at the greatest end its hint shows
  AFilo,    // a given width, the first inset of each pair 0 and the second at its end, radii 0
};
struct Caso {
  int modello; // the template's button
  Valori valori;
  int unita;             // 0 millimetres, 1 inches
  const char* larghezza; // typed into the width box first, or none
};

std::string Nome(const Caso& c) {
  const char* v = c.valori == Valori::Zero ? "Zero" : c.valori == Valori::Estremi ? "Ends" : "Flush";
  return "Template" + std::to_string(c.modello + 1) + v + (c.unita ? "Inches" : "Millimetres");
}

// An end of the range a hint shows ("[a; b] unit"); 0 where it shows none (no room).
std::string Estremo(const QString& suggerimento, bool superiore) {
  const qsizetype a = suggerimento.indexOf('['), b = suggerimento.indexOf(']');
  if (a < 0 || b < a) return "0";
  const QStringList ends = suggerimento.mid(a + 1, b - a - 1).split("; ");
  return Platform::ToLatin1(ends.value(superiore ? 1 : 0).trimmed());
}

// Whether two strokes of an outline cross each other properly (not at a shared end).
bool Incrociano(const Disegno::Tratto& a, const Disegno::Tratto& b) {
  auto lato = [](double ax, double ay, double bx, double by, double cx, double cy) {
    const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0;
  };
  const int d1 = lato(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1), d2 = lato(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2);
  const int d3 = lato(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1), d4 = lato(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2);
  return d1 * d2 < 0 && d3 * d4 < 0;
}

// The outline the developed view draws for the port (its straight strokes): none crosses
// another.
std::string Incrocio(const DatiLuce& l) {
  if (l.Forma < FormaTrapezioRettangolo || l.Forma > FormaRaccordata) return {};
  const float B = l.Larghezza, H = l.AltezzaEffettiva;
  const bool raccordata = l.Forma == FormaRaccordata;
  const Disegno::Contorno c = Disegno::ContornoQuadrilatero(
      -B / 2, 0, B / 2, H, raccordata ? std::array<float, 5>{} : l.ScostamentiX,
      raccordata ? std::array<float, 5>{} : l.ScostamentiY, -l.Raggi(1), -l.Raggi(2), l.Raggi(3), l.Raggi(4), 0,
      raccordata ? 0 : l.SpecchioOrizzontale, 0);
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = i + 1; j < c.size(); ++j)
      if (!c[i].arco && !c[j].arco && Incrociano(c[i], c[j]))
        return "strokes " + std::to_string(i) + " and " + std::to_string(j) + " cross";
  return {};
}

class ComeMemorizzata : public ShellTest::Fixture, public ::testing::WithParamInterface<Caso> {
protected:
  static DatiLuce& Aspirazione() { return Generale::Prove[1].Luci[LuceAspirazione]; }
  // The box TxtDati(k), or the template's radius k - R.
  static Generale::CasellaNumerica* Box(AREE_MENULUCI& d, int k) {
    return k >= R ? d.TxtRaccordi[size_t(d.FormaScelta - 1)][size_t(k - R)] : d.TxtDati[size_t(k)];
  }
  // The hint the status bar shows over box k.
  static QString Suggerimento(AREE_MENULUCI& d, int k) {
    d.MostraIntervallo(k >= R ? R : k, k >= R ? k - R : -1);
    return d.Pannelli[0]->text();
  }
  // Typed key by key over what the box held.
  static void Digita(QLineEdit* c, const std::string& testo) {
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, QString::fromLatin1(testo.c_str()));
  }
  TestSupport::ScriptedMessages msg;
};

// Typed, stored by OK: the run names nothing and takes the engine, and the outline does not
// cross itself; reopened on its template, every box shows what was typed (a 0 as 0, never a
// default in its place), and OK stores the port again unchanged.
TEST_P(ComeMemorizzata, WhatTheDialogTakesTheRunTakesAndItReopensAsStored) {
  const Caso c = GetParam();
  Generale::SceltaUnita[Generale::UnitaLunghezza] = int16_t(c.unita);
  Generale::CostruisciTabellaUnita();
  ShellTest::ApriMotore(0);
  for (DatiLuce& l : Generale::Prove[1].Luci) l.Lato.clear();
  Aspirazione().Lato = "SX";
  const int16_t forma = int16_t(c.modello + 1);
  // The boxes in the order typed, and what each was given.
  std::vector<int> caselle;
  if (c.valori == Valori::Estremi) caselle = {0, 1};
  for (const ProgettoLuce::Quota& q : ProgettoLuce::QuoteModello(forma)) caselle.push_back(q.casella);
  if (forma <= FormaRaccordata)
    for (int r = 0; r < 4; ++r) caselle.push_back(R + r);
  std::vector<std::pair<int, std::string>> digitati;
  if (c.larghezza) digitati.push_back({0, c.larghezza});

  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    QApplication::setActiveWindow(&d);
    ShellTest::Clicca(d.CmdForma[size_t(c.modello)]);
    if (c.larghezza) Digita(d.TxtDati[0], c.larghezza);
    for (int k : caselle) {
      const QString hint = Suggerimento(d, k);
      const bool inserto = k >= 4 && k < R, trapezio = k == 2 || k == 3;
      std::string testo = "0";
      if (c.valori == Valori::Estremi) testo = Estremo(hint, true);
      else if (trapezio) testo = Estremo(hint, false);
      // Flush: an inset of nothing beside one to the edge.
      else if (c.valori == Valori::AFilo && inserto && k % 2 == 1) testo = Estremo(hint, true);
      Digita(Box(d, k), testo);
      EXPECT_EQ(Platform::ToLatin1(Box(d, k)->text()), testo) << "box " << k << " takes the end " << testo
                                                               << " its hint shows: " << hint.toStdString();
      digitati.push_back({k, testo});
    }
    msg.Clear();
    ShellTest::Clicca(d.CmdOK);
    for (const auto& m : msg.Shown()) ADD_FAILURE() << "OK refuses what the hints take: " << m.prompt;
    if (d.isVisible()) d.close();
  });
  ASSERT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Memorizzato);
  ASSERT_EQ(Aspirazione().Forma, forma);
  const DatiLuce memorizzata = Aspirazione();
  // The run takes the engine and names nothing of the port.
  const auto rifiuti = Prest::RifiutiSimulazione(1, ControlloProva::ValoriRifiutati(Generale::Prove[1]));
  EXPECT_TRUE(rifiuti.empty()) << Generale::ElencoValoriRifiutati(rifiuti);
  EXPECT_EQ(Incrocio(memorizzata), "");

  Generale::ProvaSalvata[1] = -1;
  TestSupport::QuandoAperta<AREE_MENULUCI>([&](AREE_MENULUCI& d) {
    QApplication::setActiveWindow(&d);
    ShellTest::Clicca(d.CmdForma[size_t(c.modello)]);
    const std::string& formato = Generale::FormatoUnita[Generale::UnitaLunghezza];
    for (const auto& [k, testo] : digitati)
      EXPECT_EQ(Platform::ToLatin1(Box(d, k)->text()), Generale::FormattaNumero(Platform::Val(testo), formato))
          << "box " << k << " typed " << testo;
    msg.Clear();
    ShellTest::Clicca(d.CmdOK);
    for (const auto& m : msg.Shown()) ADD_FAILURE() << "OK refuses the port as stored: " << m.prompt;
    if (d.isVisible()) d.close();
  });
  ASSERT_EQ(AREE_MENULUCI::Apri(), AREE_MENULUCI::Memorizzato);
  const DatiLuce& ora = Aspirazione();
  EXPECT_EQ(ora.Larghezza, memorizzata.Larghezza);
  EXPECT_EQ(ora.AltezzaEffettiva, memorizzata.AltezzaEffettiva);
  EXPECT_EQ(ora.Misure, memorizzata.Misure) << "the radii and dimensions";
  EXPECT_EQ(ora.ScostamentiX, memorizzata.ScostamentiX);
  EXPECT_EQ(ora.ScostamentiY, memorizzata.ScostamentiY);
  EXPECT_EQ(Generale::ProvaSalvata[1], -1) << "nothing changed, nothing to save";
}

std::vector<Caso> Casi() {
  std::vector<Caso> casi;
  for (int unita : {0, 1})
    for (int modello = 0; modello < 6; ++modello) {
      if (modello < 5) casi.push_back({modello, Valori::Zero, unita, nullptr});
      casi.push_back({modello, Valori::Estremi, unita, nullptr});
    }
  // A chamfer flush with its edge on a port half an inch wide (12 mm), and the
  // quadrilateral's insets likewise.
  for (int modello : {2, 3}) {
    casi.push_back({modello, Valori::AFilo, 0, "12"});
    casi.push_back({modello, Valori::AFilo, 1, "0.5"});
  }
  return casi;
}

INSTANTIATE_TEST_SUITE_P(Modelli, ComeMemorizzata, ::testing::ValuesIn(Casi()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return Nome(i.param); });

} // namespace
