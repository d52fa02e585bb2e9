// Every box of every data page keeps the value typed into it through every way out of the
// page that stores (Next, Previous, Save, OK), and the value stored before through every way
// that does not (Close, the close box); and the file saved then gives the page that value
// back. A value typed and a button pressed, through the real windows, on a reference engine
// opened in the main window.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "FigureLuciTest.h"
#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "core/CasellaNumerica.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/CalcoliVariabili.h"
#include "project/CommonDialogForm.h"
#include "project/ConfigurazioneLuci.h"
#include "project/PathHelpers.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "project/ValoriProva.h"
#include "shell/FRMMENU.h"

namespace {

enum class Uscita { Avanti, Indietro, Salva, OK, Chiudi, CasellaChiusura };

const char* Nome(Uscita u) {
  switch (u) {
  case Uscita::Avanti:
    return "Next";
  case Uscita::Indietro:
    return "Previous";
  case Uscita::Salva:
    return "Save";
  case Uscita::OK:
    return "OK";
  case Uscita::Chiudi:
    return "Close";
  case Uscita::CasellaChiusura:
    return "the close box";
  }
  return "";
}

// Whether a way out keeps what the page shows: the others leave the test as it was.
bool Memorizza(Uscita u) { return u != Uscita::Chiudi && u != Uscita::CasellaChiusura; }

// A page, the reference engine it is tried on, how the main window opens it, and its ways
// out.
struct Pagina {
  const char* nome;
  int motore;
  std::function<QAction*(FRMMENU&)> voce;
  std::vector<Uscita> uscite; // the first stores: the others are set against it
  std::function<void(DatiProva&)> modifica = {};
  std::vector<int> risposteOK = {}; // the questions OK asks, answered
  // What a way out is meant to set apart from the boxes, left out of the comparison.
  std::function<void(DatiProva&)> oltreLeCaselle = {};
  // A page of many boxes is tried in parts, each a test of its own: part `parte` takes
  // every `parti`-th box from it.
  int parte = 0, parti = 1;
};

// A calibration point simulated and compared with a bench figure, on the power or the torque.
void Banco(DatiProva& p, int16_t suPotenza) {
  DatiSimulazione& s = p.Simulazione;
  s.ConfrontoBanco = -1;
  s.TaraturaSuPotenza = suPotenza;
  s.PotenzaBanco = 20;
  s.CoppiaBanco = 2;
  s.PotenzaSimulata = 19;
  s.CoppiaSimulata = 1.9f;
}

void FineConfronto(DatiProva& p) { p.Simulazione.ConfrontoBanco = 0; }

std::vector<Pagina> Pagine() {
  auto inserimento = [](size_t i) { return [i](FRMMENU& f) { return f.InserimentoItem[i]; }; };
  using U = Uscita;
  const std::vector<Uscita> dati = {U::Avanti, U::Indietro, U::Salva, U::Chiudi, U::CasellaChiusura};
  return {
      {"crank", 0, inserimento(7), dati},
      // A second transfer pair and a boost port: their timings and gaps too.
      {"timing",
       0,
       inserimento(8),
       {U::Avanti, U::Indietro, U::Salva, U::OK, U::Chiudi, U::CasellaChiusura},
       FigureLuciTest::Travaso2EBoost},
      {"distances", 0, inserimento(9), {U::Avanti, U::Indietro, U::CasellaChiusura}, FigureLuciTest::Travaso2EBoost},
      // Four petals over eight ports: each count can change alone (the petals to eight, the
      // ports to four) within the rules tying them to each other and to the lengths.
      {"reed", 1, inserimento(11), dati,
       [](DatiProva& p) {
         DatiLamelle& l = p.Lamelle;
         l.NumeroLuci = 8;
         l.LarghezzaLuce = 8;
         l.LunghezzaLuce = 20;
         l.LunghezzaLibera = 26;
         l.AltezzaStop = 7;
       }},
      {"intake", 2, inserimento(12), dati},
      {"combustion", 0, inserimento(13), dati},
      // Two convergent cones, so that their count can fall to one.
      {"exhaust", 2, inserimento(14), dati,
       [](DatiProva& p) {
         DatiScarico& s = p.Scarico;
         s.PartizioniConvergente = 2;
         s.DiametriConvergente = {0, 60, 22, 0, 0};
         s.LunghezzeConvergente = {0, 160, 120, 0, 0};
         s.LunghezzaTotale = Calcoli::TotaleScarico(s);
       }},
      // OK runs the calibration point, asking first whether a bench figure is to be compared:
      // no.
      {"calibration", 0, inserimento(15), {U::Indietro, U::OK, U::Chiudi, U::CasellaChiusura}, {}, {Platform::vbNo}},
      // In bench mode, the bench power or torque as the option chosen takes it.
      // OK there takes the comparison and ends it: the mode goes back to the calibration run.
      {"calibration, bench power",
       0,
       inserimento(15),
       {U::Indietro, U::OK, U::Chiudi, U::CasellaChiusura},
       [](DatiProva& p) { Banco(p, -1); },
       {},
       FineConfronto},
      {"calibration, bench torque",
       0,
       inserimento(15),
       {U::Indietro, U::OK, U::Chiudi, U::CasellaChiusura},
       [](DatiProva& p) { Banco(p, 0); },
       {},
       FineConfronto},
      // OK starts the sweep, whose window is closed as it comes up.
      {"speed range", 0, [](FRMMENU& f) { return f.MenuItem[2]; }, {U::Indietro, U::OK, U::Chiudi, U::CasellaChiusura}},
  };
}

// The pages, those of many boxes in parts: the exhaust's (some thirty boxes, each through
// five ways out) in five, the timing and intake pages' in two.
std::vector<Pagina> PagineInParti() {
  std::vector<Pagina> r;
  for (const Pagina& p : Pagine()) {
    const std::string nome = p.nome;
    const int parti = nome == "exhaust" ? 5 : nome == "timing" || nome == "intake" ? 2 : 1;
    for (int k = 0; k < parti; ++k) {
      r.push_back(p);
      r.back().parte = k;
      r.back().parti = parti;
    }
  }
  return r;
}

void PrintTo(const Pagina& p, std::ostream* os) {
  *os << p.nome << " page";
  if (p.parti > 1) *os << ", part " << p.parte + 1 << " of " << p.parti;
}

// The page's boxes the user reaches: its numeric boxes shown and enabled, by name.
std::vector<std::string> Caselle(QWidget& pagina) {
  std::vector<std::string> nomi;
  for (QLineEdit* c : pagina.findChildren<QLineEdit*>())
    if (dynamic_cast<Generale::CasellaNumerica*>(c) && c->isVisible() && c->isEnabled())
      nomi.push_back(c->objectName().toStdString());
  return nomi;
}

QLineEdit* Casella(QWidget& pagina, const std::string& nome) {
  return pagina.findChild<QLineEdit*>(QString::fromStdString(nome));
}

// Types a text into a box as the user does, over what it held.
void Scrivi(QLineEdit* c, const std::string& testo) {
  ASSERT_TRUE(c) << "no such box";
  c->setFocus();
  c->selectAll();
  QTest::keyClick(c, Qt::Key_Backspace);
  QTest::keyClicks(c, QString::fromStdString(testo));
}

// Values to try in place of the text shown, nearest first, in its decimals and in whole
// numbers: a value the box's keys do not take, or that the page's rules refuse (a count
// another count must divide), gives way to the next.
std::vector<std::string> Candidati(const std::string& mostrato) {
  const double v = Platform::Val(mostrato);
  const size_t punto = mostrato.find('.');
  const int cifre = punto == std::string::npos ? 0 : static_cast<int>(mostrato.size() - punto - 1);
  std::vector<std::string> c;
  for (int decimali : {cifre, 0}) {
    const double passo = std::pow(10.0, -decimali);
    for (double x : {v + passo, v - passo, v + 10 * passo, v - 10 * passo, v * 1.1, v * 0.9, v * 2, v / 2}) {
      const double arrotondato = std::round(x / passo) * passo;
      if (!(arrotondato > 0) || std::fabs(arrotondato - v) < passo / 2) continue;
      const std::string t = Platform::ToLatin1(QString::number(arrotondato, 'f', decimali));
      if (std::find(c.begin(), c.end(), t) == c.end()) c.push_back(t);
    }
  }
  return c;
}

// The record without the names Save As gives the test after its file.
DatiProva SenzaNomi(DatiProva p) {
  p.NomeFile.clear();
  p.NomeProva.clear();
  return p;
}

class UscitePagine : public ShellTest::Fixture, public ::testing::WithParamInterface<Pagina> {
protected:
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    TestSupport::UseProgramFolder();
  }
  void TearDown() override {
    f_.reset();
    ShellTest::Fixture::TearDown();
  }
  // The page's reference engine as its file opens, in a main window just shown. The program
  // writes the file once (each of its writes is synced to the disk); later openings put
  // those bytes back, as File > Save rewrites the file.
  void Apri() {
    f_.reset();
    ShellTest::StatoIniziale();
    std::string cartella = LoadSaveFile::CartellaCorrente, nome = Banco::Motori[GetParam().motore].file;
    const QString file = Platform::PathToQString(LUCI::UnisciPercorso(cartella, nome));
    if (motore_.isEmpty()) {
      ASSERT_NO_FATAL_FAILURE(ShellTest::ScriviMotore(GetParam().motore, GetParam().modifica));
      motore_ = TestSupport::Contenuto(file);
      ASSERT_FALSE(motore_.isEmpty()) << file.toStdString();
    } else {
      ASSERT_TRUE(TestSupport::ScriviFile(file, motore_)) << file.toStdString();
      Generale::ProvaCorrente = 1;
    }
    LUCI::ApriProva(cartella, nome);
    ASSERT_EQ(Generale::FileCaricato, -1);
    f_ = ShellTest::FinestraPrincipale();
    msg_.Clear();
  }
  // The page opened from the main window, `azione` done on it (inside its modal loop);
  // whatever window the road opens after it is left by its close box.
  void SullaPagina(const std::function<void(QDialog&)>& azione) {
    bool aperta = false;
    ShellTest::Guida guida([&](QWidget* w) {
      auto* p = qobject_cast<QDialog*>(w);
      if (!aperta && p) {
        aperta = true;
        if (classe_.empty()) classe_ = p->objectName().toStdString();
        if (p->objectName().toStdString() == classe_) return azione(*p);
        ADD_FAILURE() << "came up instead of the page: " << p->objectName().toStdString();
      }
      w->close();
    });
    guida.Ignora("QFileDialog"); // Save As, answered by the way out that asks for it
    QAction* voce = GetParam().voce(*f_);
    ASSERT_TRUE(voce && voce->isEnabled()) << "the page's menu item";
    voce->trigger();
    EXPECT_TRUE(aperta) << "the page came up";
  }
  // Leaves the page by `u`; false when the page stays open (its check refused the value).
  bool Esci(QDialog& p, Uscita u) {
    auto tasto = [&p](const char* nome) {
      QWidget* t = p.findChild<QPushButton*>(QString::fromLatin1(nome));
      if (!t) t = p.findChild<QPushButton*>(QString::fromLatin1(nome) + "(0)");
      return t;
    };
    switch (u) {
    case Uscita::Avanti:
    case Uscita::Indietro:
      ShellTest::Clicca(tasto(u == Uscita::Avanti ? "CmdNext" : "CmdPrevious"));
      return !p.isVisible();
    case Uscita::Salva: {
      const QString file = QString::fromStdString(LoadSaveFile::CartellaCorrente + "/salvata.zrv");
      QFile::remove(file);
      TestSupport::QuandoAperta<CommonDialog::DialogoFile>(
          [](CommonDialog::DialogoFile& d) { ShellTest::RispondiFile(&d, QStringLiteral("salvata")); });
      ShellTest::Clicca(tasto("CmdSalva"));
      EXPECT_TRUE(QFile::exists(file)) << "the page's Save wrote the file";
      if (p.isVisible()) ShellTest::Clicca(tasto("CmdChiudi"));
      return true;
    }
    case Uscita::OK:
      for (int r : GetParam().risposteOK) msg_.Answer(r);
      ShellTest::Clicca(tasto("CmdOK"));
      if (p.isVisible()) ShellTest::Clicca(tasto("CmdChiudi"));
      return true;
    case Uscita::Chiudi:
      ShellTest::Clicca(tasto("CmdChiudi"));
      return true;
    case Uscita::CasellaChiusura:
      p.close();
      return true;
    }
    return true;
  }
  // The test as the file it would be saved to holds it: the record and the distances, but
  // the names Save As gives the test after its file and what a way out sets besides the
  // boxes.
  static QByteArray Prova() {
    DatiProva p = SenzaNomi(Generale::Prove[1]);
    if (GetParam().oltreLeCaselle) GetParam().oltreLeCaselle(p);
    QByteArray b = LoadSaveFile::ImprontaProva(p);
    for (float d : LUCI::DistanzeProva(1)) b.append(reinterpret_cast<const char*>(&d), sizeof d);
    return b;
  }

  TestSupport::ScriptedMessages msg_;
  std::unique_ptr<FRMMENU> f_;
  std::string classe_; // the page's window, as it first came up
  QByteArray motore_;  // the engine's file, as the program first wrote it
};

TEST_P(UscitePagine, EveryBoxKeepsItsValueThroughEveryWayOut) {
  const Pagina& pagina = GetParam();
  ASSERT_NO_FATAL_FAILURE(Apri());
  std::vector<std::string> caselle;
  std::vector<std::string> mostrati;
  SullaPagina([&](QDialog& p) {
    caselle = Caselle(p);
    for (const std::string& c : caselle) mostrati.push_back(Platform::ToLatin1(Casella(p, c)->text()));
    p.close();
  });
  ASSERT_GT(caselle.size(), size_t(pagina.parte));
  std::cout << pagina.nome << " page: " << caselle.size() << " boxes, " << pagina.uscite.size() << " ways out";
  if (pagina.parti > 1) std::cout << "; every " << pagina.parti << "th box from box " << pagina.parte + 1;
  std::cout << "\n";
  const QByteArray originale = Prova();
  const DatiProva provaOriginale = Generale::Prove[1];
  for (size_t i = size_t(pagina.parte); i < caselle.size(); i += size_t(pagina.parti)) {
    const std::string& nome = caselle[i];
    SCOPED_TRACE(std::string(pagina.nome) + " page, box " + nome + " showing " + mostrati[i]);
    // The value: the nearest to the one shown that the page stores, through its first way
    // out, as a change of the test.
    const Uscita prima = pagina.uscite.front();
    std::string valore;
    for (const std::string& c : Candidati(mostrati[i])) {
      ASSERT_NO_FATAL_FAILURE(Apri());
      bool uscita = false;
      SullaPagina([&](QDialog& p) {
        Scrivi(Casella(p, nome), c);
        if (Platform::ToLatin1(Casella(p, nome)->text()) == c) uscita = Esci(p, prima); // else the keys refuse it
        if (!uscita) p.close();
      });
      if (uscita && Prova() != originale) {
        valore = c;
        break;
      }
    }
    // A failed check ends the test: the test support closes every window that comes up
    // after one, so each later check would fail for that alone.
    ASSERT_FALSE(valore.empty()) << "the page stores none of the values tried";
    const QByteArray dopoAvanti = Prova();
    const DatiProva provaAvanti = Generale::Prove[1];

    for (Uscita u : pagina.uscite) {
      SCOPED_TRACE(std::string(Nome(u)) + ", typed " + valore);
      ASSERT_NO_FATAL_FAILURE(Apri());
      bool uscita = false;
      SullaPagina([&](QDialog& p) {
        Scrivi(Casella(p, nome), valore);
        if (::testing::Test::HasFatalFailure()) {
          p.close();
          return;
        }
        uscita = Esci(p, u);
        if (!uscita) p.close();
      });
      ASSERT_TRUE(uscita) << "the page refused what " << Nome(prima) << " took";
      ASSERT_TRUE(Prova() == (Memorizza(u) ? dopoAvanti : originale))
          << (Memorizza(u) ? std::string("not what ") + Nome(prima) + " stores:" : std::string("the test changed:"))
          << ShellTest::GruppiDiversi(SenzaNomi(Memorizza(u) ? provaAvanti : provaOriginale),
                                      SenzaNomi(Generale::Prove[1]));
      // The file saved (File > Save), opened in a program just started, gives the page the
      // value back.
      f_->FileItem[6]->trigger();
      const std::string file = LoadSaveFile::PercorsoProva[1];
      ASSERT_FALSE(file.empty());
      f_.reset();
      ShellTest::StatoIniziale();
      std::string cartella, n;
      LUCI::DividiPercorso(file, cartella, n);
      LUCI::ApriProva(cartella, n);
      ASSERT_EQ(Generale::FileCaricato, -1) << file;
      f_ = ShellTest::FinestraPrincipale();
      std::string letto;
      SullaPagina([&](QDialog& p) {
        QLineEdit* c = Casella(p, nome);
        letto = c ? Platform::ToLatin1(c->text()) : "(no such box)";
        p.close();
      });
      ASSERT_EQ(Platform::Val(letto), Platform::Val(Memorizza(u) ? valore : mostrati[i])) << "the box reads " << letto;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pagine, UscitePagine, ::testing::ValuesIn(PagineInParti()),
                         [](const ::testing::TestParamInfo<Pagina>& i) {
                           std::string n;
                           for (char c : std::string(i.param.nome))
                             if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                           if (i.param.parti > 1)
                             n += "Part" + std::to_string(i.param.parte + 1) + "Of" + std::to_string(i.param.parti);
                           return n;
                         });

} // namespace
