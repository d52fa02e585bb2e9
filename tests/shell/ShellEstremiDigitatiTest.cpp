// Every end a page's hint shows is taken when typed as shown, and a typed step beyond it is
// refused with that same range: through the page itself. For each box of the table of boxes
// the run's check reads (TabellaCaselle), on its reference engine as the program opens it
// from its file, and again after each box its range follows moved to that box's ends: the
// page is opened, the box clicked (its hint comes up in the status bar), each end typed key
// by key as the hint shows it and the page's own button pressed. At an end the page stores
// the value typed (or refuses another box, whose rule ties it to this one); a step beyond
// either end is cut by the key filter or refused by the page with the range the hint
// showed, the box taking the focus back. A range that holds no value names the box and the
// value it follows, never two crossed ends.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "TabellaCaselle.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/FRMINS_ALIMENTAZIONE.h"
#include "entry/FRMINS_COMBUSTIONE.h"
#include "entry/FRMINS_LAMELLE.h"
#include "entry/FRMINS_MANOV.h"
#include "entry/FRMINS_SCARICO.h"
#include "entry/PaginaDati.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "portlayout/AREE_DISPOLUCI.h"
#include "portlayout/AREE_VALVOLA_ROTANTE.h"
#include "portshape/AREE_MENULUCI.h"
#include "portshape/ProgettoLuce.h"
#include "project/ConfigurazioneLuci.h"
#include "project/LoadSaveFile.h"
#include "project/Prove.h"
#include "shell/FRMMENU.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmDatiTaratura.h"
#include "simulation/PrestSimulazione.h"
#include "timing/FRMDISTR.h"

namespace {

using TabellaCaselle::Riga;

// The pages that hold the table's boxes.
enum class Pagina { Manovella, Fasatura, Forma, Distanze, Lamelle, Alimentazione, Combustione, Taratura, Regimi,
                    Scarico, Valvola };

// Where a box of the table stands: its page, the box in the open page, what the user does
// there before typing (a template's picture shown, a transfer pair chosen), and for the
// shape dialog the port selected and the template whose record the row stores.
struct Posto {
  Pagina pagina;
  std::function<QLineEdit*(QDialog&)> casella;
  std::function<void(QDialog&)> prepara = {};
  int luce = -1, forma = -1;
};

template <class W> std::function<QLineEdit*(QDialog&)> Box(std::function<QLineEdit*(W&)> f) {
  return [f](QDialog& d) { return f(dynamic_cast<W&>(d)); };
}
template <class W, size_t N> std::function<QLineEdit*(QDialog&)> Elemento(std::array<Generale::CasellaNumerica*, N> W::*a,
                                                                         size_t i) {
  return Box<W>([a, i](W& w) -> QLineEdit* { return (w.*a)[i]; });
}

std::optional<Posto> PostoDi(const std::string& nome) {
  using P = Pagina;
  // The crank page.
  const std::vector<std::string> manovella = {"bore", "stroke", "rod", "study speed"};
  for (size_t i = 0; i < manovella.size(); ++i)
    if (nome == manovella[i]) return Posto{P::Manovella, Elemento(&FRMINS_MANOV::TxtDati, i)};
  // The timing page.
  const std::vector<std::pair<std::string, size_t>> fasatura = {{"exhaust opening", 0},
                                                                {"exhaust full opening", 1},
                                                                {"transfer opening", 4},
                                                                {"transfer full opening", 5},
                                                                {"intake opening", 12},
                                                                {"intake full opening", 13},
                                                                {"valve opening angle", 12},
                                                                {"valve duration", 13},
                                                                {"auxiliary exhaust opening", 2},
                                                                {"auxiliary exhaust full opening", 3},
                                                                {"second transfer opening", 6},
                                                                {"second transfer full opening", 7},
                                                                {"third transfer opening", 8},
                                                                {"third transfer full opening", 9},
                                                                {"boost opening", 10},
                                                                {"boost full opening", 11},
                                                                {"intake opening beside the extended intake", 12},
                                                                {"intake full opening beside the extended intake", 13},
                                                                {"extended intake opening", 14}};
  for (const auto& [n, k] : fasatura)
    if (nome == n) return Posto{P::Fasatura, Elemento(&FRMDISTR::TxtDati, k)};
  // The shape dialog: its width, effective height, top width, insets and corner radii.
  static const std::regex forma("(width|effective height|b|d([1-4])|R([1-4])) of port ([0-7]), template ([0-6])");
  std::smatch m;
  if (std::regex_match(nome, m, forma)) {
    const std::string quale = m[1];
    const int luce = std::stoi(m[4]), f = std::stoi(m[5]);
    Posto p{P::Forma, {}, {}, luce, f};
    // A template's boxes show in its picture; the plain rectangle and the extended intake
    // show none.
    if (f >= 1 && luce != LuceAspirazioneProlungata)
      p.prepara = [f](QDialog& d) { ShellTest::Clicca(dynamic_cast<AREE_MENULUCI&>(d).CmdForma[size_t(f - 1)]); };
    if (quale == "width") p.casella = Elemento(&AREE_MENULUCI::TxtDati, 0);
    else if (quale == "effective height") p.casella = Elemento(&AREE_MENULUCI::TxtDati, 1);
    else if (quale == "b") p.casella = Elemento(&AREE_MENULUCI::TxtDati, f == FormaTrapezioRettangolo ? 2 : 3);
    else if (quale[0] == 'd') {
      const int elemento = std::stoi(m[2]) - 1;
      for (const ProgettoLuce::Quota& q : ProgettoLuce::QuoteModello(int16_t(f)))
        if (q.elemento == elemento) p.casella = Elemento(&AREE_MENULUCI::TxtDati, size_t(q.casella));
    } else {
      const size_t r = size_t(std::stoi(m[3]) - 1);
      p.casella = Box<AREE_MENULUCI>([f, r](AREE_MENULUCI& d) -> QLineEdit* { return d.TxtRaccordi[size_t(f - 1)][r]; });
    }
    return p;
  }
  // The distances page.
  const std::vector<std::pair<std::string, size_t>> distanze = {{"exhaust-transfer gap", 4},
                                                                {"third transfer gap", 2},
                                                                {"second transfer gap", 3},
                                                                {"auxiliary exhaust gap", 5},
                                                                {"exhaust bridge", 6}};
  for (const auto& [n, k] : distanze)
    if (nome == n) return Posto{P::Distanze, Elemento(&AREE_DISPOLUCI::TxtDati, k)};
  // The reed page.
  const std::vector<std::string> lamelle = {"petals",           "reed ports",       "petal width", "petal thickness",
                                            "reed port width",  "reed port length", "reed port radius",
                                            "free length",      "half-angle",       "stop lift",   "stop radius"};
  for (size_t i = 0; i < lamelle.size(); ++i)
    if (nome == lamelle[i]) return Posto{P::Lamelle, Elemento(&FRMINS_LAMELLE::TxtDatiPaccoLamellare, i)};
  // The intake page: the intake's boxes, then the transfer ducts' of the pair chosen.
  const std::vector<std::string> alimentazione = {"venturi", "intake duct length", "intake duct angle", "crankcase",
                                                  "valve opening"};
  for (size_t i = 0; i < alimentazione.size(); ++i)
    if (nome == alimentazione[i]) return Posto{P::Alimentazione, Elemento(&FRMINS_ALIMENTAZIONE::TxtDatiAlimentazione, i)};
  auto coppia = [](size_t c) {
    return [c](QDialog& d) {
      // On its round button: an option takes a click on its button or its caption only.
      QRadioButton* o = dynamic_cast<FRMINS_ALIMENTAZIONE&>(d).OptSceltaCoppiaTravasi[c];
      ShellTest::Clicca(o, QPoint(8, o->height() / 2));
    };
  };
  if (nome == "transfer length")
    return Posto{P::Alimentazione,
                 Box<FRMINS_ALIMENTAZIONE>([](FRMINS_ALIMENTAZIONE& d) -> QLineEdit* { return d.TxtLunghezzaTravaso; })};
  for (size_t c = 1; c <= 3; ++c) {
    if (nome == "transfer width " + std::to_string(c))
      return Posto{P::Alimentazione, Elemento(&FRMINS_ALIMENTAZIONE::TxtLarghezzaTravaso, c - 1), coppia(c - 1)};
    if (nome == "transfer angle " + std::to_string(c))
      return Posto{P::Alimentazione, Elemento(&FRMINS_ALIMENTAZIONE::TxtAngoloTravaso, c - 1), coppia(c - 1)};
  }
  if (nome == "boost duct angle")
    return Posto{P::Alimentazione, Elemento(&FRMINS_ALIMENTAZIONE::TxtAngoloTravaso, 3), coppia(3)};
  // The combustion page.
  const std::vector<std::string> combustione = {"compression", "advance", "air-fuel", "efficiency", "heating value"};
  for (size_t i = 0; i < combustione.size(); ++i)
    if (nome == combustione[i]) return Posto{P::Combustione, Elemento(&FRMINS_COMBUSTIONE::TxtDatiCombustione, i)};
  // The two simulation pages.
  const std::vector<std::string> taratura = {"ambient temperature", "ambient pressure", "humidity",   "calibration speed",
                                             "exhaust temperature", "bench power",      "bench torque"};
  for (size_t i = 0; i < taratura.size(); ++i)
    if (nome == taratura[i]) return Posto{P::Taratura, Elemento(&FrmDatiTaratura::TxtDati, i)};
  const std::vector<std::string> regimi = {"lowest speed", "highest speed", "speed step"};
  for (size_t i = 0; i < regimi.size(); ++i)
    if (nome == regimi[i]) return Posto{P::Regimi, Elemento(&FRMDATISIMULAZIONE::TxtDati, i)};
  // The exhaust page.
  auto scarico = [](Generale::CasellaNumerica* FRMINS_SCARICO::*c) {
    return Box<FRMINS_SCARICO>([c](FRMINS_SCARICO& d) -> QLineEdit* { return d.*c; });
  };
  const std::vector<std::string> fase = {"lowest phase speed", "phase angle", "highest phase speed",
                                         "exhaust duct angle"};
  for (size_t i = 0; i < fase.size(); ++i)
    if (nome == fase[i]) return Posto{P::Scarico, Elemento(&FRMINS_SCARICO::TxtDatiScarico, i)};
  const std::vector<std::pair<std::string, Generale::CasellaNumerica* FRMINS_SCARICO::*>> tubo = {
      {"central length", &FRMINS_SCARICO::TxtL_centr}, {"cylinder duct length", &FRMINS_SCARICO::TxtL_cilindro},
      {"initial length", &FRMINS_SCARICO::TxtL_iniz},  {"final length", &FRMINS_SCARICO::TxtL_fin},
      {"initial outlet diameter", &FRMINS_SCARICO::TxtDF_iniz}};
  for (const auto& [n, c] : tubo)
    if (nome == n) return Posto{P::Scarico, scarico(c)};
  if (nome.rfind("inlet diameter", 0) == 0) return Posto{P::Scarico, scarico(&FRMINS_SCARICO::TxtDI_iniz)};
  // The partitions: their counts, then each one's diameter and length (numbered from 1).
  if (nome == "divergent partitions") return Posto{P::Scarico, Elemento(&FRMINS_SCARICO::TxtDatiScarico, 4)};
  if (nome == "convergent partitions") return Posto{P::Scarico, Elemento(&FRMINS_SCARICO::TxtDatiScarico, 5)};
  using Partizioni9 = std::array<Generale::CasellaNumerica*, 9> FRMINS_SCARICO::*;
  using Partizioni5 = std::array<Generale::CasellaNumerica*, 5> FRMINS_SCARICO::*;
  for (size_t k = 1; k <= 8; ++k) {
    const std::pair<std::string, Partizioni9> divergente[] = {{"divergent diameter ", &FRMINS_SCARICO::TxtDF_div},
                                                              {"divergent length ", &FRMINS_SCARICO::TxtL_div}};
    for (const auto& [n, a] : divergente)
      if (nome == n + std::to_string(k)) return Posto{P::Scarico, Elemento(a, k)};
    const std::pair<std::string, Partizioni5> convergente[] = {{"convergent diameter ", &FRMINS_SCARICO::TxtDF_conv},
                                                               {"convergent length ", &FRMINS_SCARICO::TxtL_conv}};
    for (const auto& [n, a] : convergente)
      if (k <= 4 && nome == n + std::to_string(k)) return Posto{P::Scarico, Elemento(a, k)};
  }
  // The rotary-valve page.
  const std::vector<std::string> valvola = {"valve width", "valve height", "valve distance"};
  for (size_t i = 0; i < valvola.size(); ++i)
    if (nome == valvola[i]) return Posto{P::Valvola, Elemento(&AREE_VALVOLA_ROTANTE::TxtDati, i)};
  return std::nullopt;
}

// A record as the program finds it once its file is opened: written with the distances
// beside it as they stand (each write is synced to the disk: once for each record tried),
// then read back into slot 1 (the engine's own file name) for each opening of a page.
std::string FileMotore(int motore) { return Banco::Motori[motore < 3 ? motore : 0].file; }
void ScriviRecord(const DatiProva& p, int motore) {
  const auto distanze = LUCI::DistanzeProva(1);
  Generale::Prove[1] = p;
  Generale::ProvaCorrente = 1;
  LUCI::DistanzeProva(1) = distanze;
  std::string dir = LoadSaveFile::CartellaCorrente, nome = FileMotore(motore);
  int16_t slot = 1;
  ASSERT_TRUE(LoadSaveFile::SalvaProva(dir, nome, slot));
}
void RiapriRecord(int motore) {
  std::string dir = LoadSaveFile::CartellaCorrente, nome = FileMotore(motore);
  Generale::ProvaCorrente = 1;
  LUCI::ApriProva(dir, nome);
  ASSERT_EQ(Generale::FileCaricato, -1);
}
void ApriRecord(const DatiProva& p, int motore) {
  ASSERT_NO_FATAL_FAILURE(ScriviRecord(p, motore));
  RiapriRecord(motore);
}

// Opens the page modally, as its road does, and hands it to f while it stands.
void ApriPagina(const Posto& posto, QWidget* principale, const std::function<void(QDialog&)>& f) {
  ShellTest::QuandoAperta<QDialog>(f);
  switch (posto.pagina) {
  case Pagina::Manovella: Entry::PaginaDati::Apri<FRMINS_MANOV>(); break;
  case Pagina::Lamelle: Entry::PaginaDati::Apri<FRMINS_LAMELLE>(); break;
  case Pagina::Alimentazione: Entry::PaginaDati::Apri<FRMINS_ALIMENTAZIONE>(); break;
  case Pagina::Combustione: Entry::PaginaDati::Apri<FRMINS_COMBUSTIONE>(); break;
  case Pagina::Scarico: Entry::PaginaDati::Apri<FRMINS_SCARICO>(); break;
  case Pagina::Fasatura: FRMDISTR::ChiamaDistribuzione(1); break;
  case Pagina::Distanze: AREE_DISPOLUCI::Apri(); break;
  case Pagina::Taratura: FrmDatiTaratura::Apri(principale); break;
  case Pagina::Regimi: FRMDATISIMULAZIONE::Mostra(principale); break;
  case Pagina::Valvola: AREE_VALVOLA_ROTANTE::Apri(principale); break;
  case Pagina::Forma: {
    // The port clicked on the developed view is the one selected.
    for (DatiLuce& l : Generale::Prove[1].Luci) l.Lato.clear();
    Generale::Prove[1].Luci[size_t(posto.luce)].Lato = "SX";
    AREE_MENULUCI::Apri(principale);
    break;
  }
  }
}

// The button that stores the page and leaves it (Next; the shape dialog's and the valve
// page's OK; the simulation pages' Previous, whose OK starts a run).
QPushButton* Conferma(QDialog& d, Pagina p) {
  switch (p) {
  case Pagina::Forma: return dynamic_cast<AREE_MENULUCI&>(d).CmdOK;
  case Pagina::Valvola: return dynamic_cast<AREE_VALVOLA_ROTANTE&>(d).CmdOK;
  case Pagina::Fasatura: return dynamic_cast<FRMDISTR&>(d).CmdNext;
  case Pagina::Distanze: return dynamic_cast<AREE_DISPOLUCI&>(d).CmdNext;
  case Pagina::Taratura: return dynamic_cast<FrmDatiTaratura&>(d).CmdPrevious[0];
  case Pagina::Regimi: return dynamic_cast<FRMDATISIMULAZIONE&>(d).CmdPrevious[0];
  default: return dynamic_cast<Entry::PaginaDati&>(d).CmdNext;
  }
}

// The range a hint shows, as text: "... [a; b] unit".
struct Estremi {
  std::string minimo, massimo;
  bool letti = false;
};
Estremi Leggi(const std::string& hint) {
  const auto i = hint.rfind('['), j = hint.find("; ", i), k = hint.find(']', j);
  if (i == std::string::npos || j == std::string::npos || k == std::string::npos) return {};
  return {hint.substr(i + 1, j - i - 1), hint.substr(j + 2, k - j - 2), true};
}

// The hint the status bar shows (the page's own, else the main window's): the panel that
// reads a range label, or the shape dialog's box that another leaves no room.
std::string HintMostrato(QDialog& d, FRMMENU& menu) {
  const QString etichetta = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::StatusBar, 26));
  const QString senzaSpazio = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 91));
  for (QWidget* w : {static_cast<QWidget*>(&d), static_cast<QWidget*>(&menu)})
    for (QStatusBar* barra : w->findChildren<QStatusBar*>())
      for (QLabel* l : barra->findChildren<QLabel*>())
        if (l->text().startsWith(etichetta) || l->text().startsWith(senzaSpazio)) return Platform::ToLatin1(l->text());
  return {};
}

// Whether a text gives a range whose ends cross ("[a; b]" with a above b).
bool Incrociato(const std::string& testo) {
  static const std::regex intervallo("\\[(-?[0-9.]+); (-?[0-9.]+)\\]");
  for (std::sregex_iterator i(testo.begin(), testo.end(), intervallo), fine; i != fine; ++i)
    if (Platform::Val((*i)[1].str()) > Platform::Val((*i)[2].str())) return true;
  return false;
}
void CancellaHint(QDialog& d, FRMMENU& menu) {
  for (QWidget* w : {static_cast<QWidget*>(&d), static_cast<QWidget*>(&menu)})
    for (QStatusBar* barra : w->findChildren<QStatusBar*>())
      for (QLabel* l : barra->findChildren<QLabel*>()) l->clear();
}

// A number one typing step beyond a shown end, as a user types it.
std::string Oltre(const std::string& estremo, int decimali, bool sotto) {
  const double passo = std::pow(10.0, -decimali);
  const double v = Platform::Val(estremo) + (sotto ? -passo : passo);
  return Platform::ToLatin1(QString::number(v, 'f', decimali));
}

struct Conteggio {
  int caselle = 0, casi = 0, estremi = 0, oltre = 0, filtrati = 0, legati = 0, saltati = 0, vuoti = 0, nascoste = 0;
};

class EstremiDigitati : public ShellTest::Fixture {
protected:
  TestSupport::ScriptedMessages msg;
  std::unique_ptr<FRMMENU> menu;
  std::vector<Riga> righe;
  std::vector<std::optional<Posto>> posti; // each row's place, in the table's order
  Conteggio n;
  static void Unita(int16_t lunghezza) {
    Generale::SceltaUnita[Generale::UnitaLunghezza] = lunghezza;
    Generale::CostruisciTabellaUnita();
  }
  void SetUp() override {
    ShellTest::Fixture::SetUp();
    Generale::SceltaUnita.fill(0);
    Generale::CostruisciTabellaUnita();
    menu = std::make_unique<FRMMENU>();
    menu->show();
    righe = TabellaCaselle::Righe();
    for (const Riga& c : righe) posti.push_back(PostoDi(c.nome));
  }
  void TearDown() override {
    menu.reset();
    ShellTest::Fixture::TearDown();
  }

  // One opening of box c's page on the record last written (ScriviRecord), read back from
  // its file: the box clicked, its hint read, then each text `testi(hint)` gives typed and
  // the page's button pressed, until the page takes one (and closes) or the texts run out.
  // `prova(testo, hint, dopo)` judges each: dopo says how the page answered.
  struct Risposta {
    bool digitato = true;      // the box holds the text typed (the key filter let it through)
    bool chiusa = false;       // the page stored it and closed
    bool sullaCasella = false; // a refusal gave this box the focus back
    bool comeMostrato = false; // the text typed is the one the page showed: the box keeps its stored value
    std::string messaggio;     // the refusal
    std::string altra;         // the box that took the focus instead (its name), when another did
    std::string testoAltra;    // the text that box shows
    std::string hintAltra;     // the hint the page shows for the box refused, once it has the focus
    std::vector<size_t> altre; // the rows of the table that box stands for on this record
  };
  using Testi = std::function<std::vector<std::string>(const std::string& hint)>;
  using Giudizio = std::function<void(const std::string&, const std::string&, const Risposta&)>;
  DatiProva aperto; // the record of the last opening, as its page found it
  std::string Apri(const Riga& c, const Posto& posto, const Testi& testi, const Giudizio& prova) {
    RiapriRecord(c.motore);
    if (posto.pagina == Pagina::Forma && posto.forma >= 0) {
      // The row's template is the port's own, as its record stores it.
      Generale::Prove[1].Luci[size_t(posto.luce)].Forma = int16_t(posto.forma);
    }
    aperto = Generale::Prove[1];
    // What the page's handler reads and writes lives as long as the handler: a wait the
    // page never answered (closed after a failure) must not answer a later page with
    // what this opening has left behind.
    struct Stato {
      bool vivo = true;
      Testi testi;
      Giudizio prova;
      std::string hint;
    };
    auto stato = std::make_shared<Stato>();
    stato->testi = testi;
    stato->prova = prova;
    std::string& hint = stato->hint;
    ApriPagina(posto, menu.get(), [this, stato, posto, &c](QDialog& d) {
      if (!stato->vivo) {
        d.reject();
        return;
      }
      std::string& hint = stato->hint;
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d, TestSupport::Attesa())) << "the page in front";
      if (posto.prepara) {
        posto.prepara(d);
      }
      QLineEdit* box = posto.casella(d);
      if (!box || !box->isVisible() || !box->isEnabled()) {
        hint = "(not shown)";
        d.reject();
        return;
      }
      // The timing page loads its angles once it stands on the screen.
      if (posto.pagina == Pagina::Fasatura) {
        EXPECT_TRUE(TestSupport::AttendiChe(
            [&d] { return !dynamic_cast<FRMDISTR&>(d).TxtDati[0]->text().isEmpty(); }, "the timing page's angles"));
      }
      // On a busy machine the activation of the window the last page left in front can come
      // after this page's own, and the page stays inactive. A click into an inactive page
      // brings, after the focus of the box clicked, the pointer's entry into the page, whose
      // own hint then replaces the box's range: as a user does, the page is first brought to
      // the front by a click on its status bar, or on its bare background where it has none.
      if (!d.isActiveWindow()) {
        if (auto* barra = d.findChild<QStatusBar*>()) {
          TestSupport::CliccaDove(barra);
        } else {
          QPoint sfondo(-1, -1);
          for (int y = 2; y < d.height() && sfondo.x() < 0; y += 8)
            for (int x = 2; x < d.width() && sfondo.x() < 0; x += 8)
              if (!d.childAt(x, y)) sfondo = QPoint(x, y);
          ASSERT_GE(sfondo.x(), 0) << "no bare spot on the page to bring it to the front with";
          TestSupport::CliccaDove(&d, sfondo);
        }
      }
      EXPECT_TRUE(TestSupport::AttendiChe([&d] { return d.isActiveWindow(); }, "the page in front"));
      // The box takes the focus from elsewhere (the page may open with the focus in it), and
      // its hint comes up as it does.
      Conferma(d, posto.pagina)->setFocus();
      CancellaHint(d, *menu);
      TestSupport::CliccaDove(box);
      // The hint comes with the focus: read when it has come.
      EXPECT_TRUE(TestSupport::AttendiChe([&] { return !HintMostrato(d, *menu).empty(); },
                                          "the range hint of the box clicked, " + box->objectName().toStdString()));
      hint = HintMostrato(d, *menu);
      const std::string mostrato = Platform::ToLatin1(box->text());
      for (const std::string& t : stato->testi(hint)) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        TestSupport::Digita(box, QString::fromLatin1(t.c_str()));
        Risposta r;
        r.digitato = Platform::ToLatin1(box->text()) == t;
        r.comeMostrato = t == mostrato;
        if (r.digitato) {
          msg.Clear();
          // A window the store opens (the outline editor after the valve page's OK) is closed.
          QTimer chiudi;
          chiudi.setInterval(20);
          QObject::connect(&chiudi, &QTimer::timeout, [&d] {
            auto* altra = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (altra && altra != &d) altra->reject();
          });
          chiudi.start();
          CancellaHint(d, *menu);
          ShellTest::Clicca(Conferma(d, posto.pagina));
          chiudi.stop();
          r.chiusa = !d.isVisible();
          if (!r.chiusa && !msg.Shown().empty()) r.messaggio = msg.Shown().front().prompt;
          QWidget* fuoco = QApplication::focusWidget();
          r.sullaCasella = fuoco == box;
          if (!r.chiusa) r.hintAltra = HintMostrato(d, *menu);
          if (!r.chiusa && !r.sullaCasella && fuoco) {
            r.altra = fuoco->objectName().toStdString();
            if (auto* testo = qobject_cast<QLineEdit*>(fuoco)) r.testoAltra = Platform::ToLatin1(testo->text());
            r.altre = RigheDellaCasella(c, posto, d, fuoco);
          }
        }
        stato->prova(t, hint, r);
        if (r.chiusa) return;
      }
      d.reject();
    });
    stato->vivo = false;
    return hint;
  }

  // The rows of the table whose box on page d is `casella`, for the record c is tried on:
  // the rows of c's engine where it has any there, and on the shape dialog those of the
  // port and template shown.
  std::vector<size_t> RigheDellaCasella(const Riga& c, const Posto& posto, QDialog& d, QWidget* casella) const {
    std::vector<size_t> tutte, motore;
    for (size_t i = 0; i < righe.size(); ++i) {
      const std::optional<Posto>& q = posti[i];
      if (!q || q->pagina != posto.pagina || (q->pagina == Pagina::Forma && (q->luce != posto.luce || q->forma != posto.forma)))
        continue;
      if (!q->casella || q->casella(d) != casella) continue;
      tutte.push_back(i);
      if (righe[i].motore == c.motore) motore.push_back(i);
    }
    return motore.empty() ? tutte : motore;
  }

  // Why the page may not refuse the box r names (another, or c itself) for record `aperto`
  // with c holding `valore` (internal units), empty when it may: that box's range holds not
  // the value its text shows (or holds nothing), as the table's rule computes it for that
  // record, or as the page's hint shows it once the box has the focus back (the shape
  // dialog shows a radius stored as 0 as its default, which the rows read as 0, and has
  // boxes no row stands for); or a rule of the page that no range shows ties the two boxes.
  std::string AltraNonEsclusa(const Riga& c, double valore, const Risposta& r) {
    if (r.messaggio.empty()) return "the page stays open and says nothing";
    const auto distanze = LUCI::DistanzeProva(1);
    DatiProva p = aperto;
    c.memorizza(p, valore);
    LUCI::DistanzeProva(1) = distanze;
    std::vector<std::string> nomi;
    for (size_t i : r.altre) nomi.push_back(righe[i].nome);
    if (r.sullaCasella) nomi = {c.nome};
    // The reed page's counts: the ports a multiple of the petals, the ports together
    // narrower than the petals.
    const DatiLamelle& l = p.Lamelle;
    for (const std::string& n : nomi) {
      if (n == "reed ports" && l.NumeroPetali > 0 && l.NumeroLuci % l.NumeroPetali != 0) return {};
      if (n == "reed port width" && !(float(l.NumeroLuci * l.LarghezzaLuce) < float(l.NumeroPetali * l.LarghezzaPetalo)))
        return {};
    }
    if (r.sullaCasella) return "refused on the box itself";
    // The range the page shows for the box refused.
    const Estremi mostrato = Leggi(r.hintAltra);
    const double testo = Platform::Val(r.testoAltra);
    if (r.testoAltra.empty() || (!r.hintAltra.empty() && !mostrato.letti) ||
        (mostrato.letti && (testo < Platform::Val(mostrato.minimo) || testo > Platform::Val(mostrato.massimo))))
      return {};
    if (r.altre.empty()) return "the box " + r.altra + " shows " + r.testoAltra + ", within " + r.hintAltra;
    // The ranges in millimetres, as the rows give them: a length shown in inches is read in
    // millimetres, within half its last decimal.
    const int16_t unita = Generale::SceltaUnita[Generale::UnitaLunghezza];
    const double fL = Generale::FattoreUnita[Generale::UnitaLunghezza];
    const std::string sigla = Generale::SiglaUnita[Generale::UnitaLunghezza];
    Unita(0);
    const std::string& mm = Generale::SiglaUnita[Generale::UnitaLunghezza];
    const size_t punto = r.testoAltra.find('.');
    const double mezzoPasso =
        std::pow(10.0, -(punto == std::string::npos ? 0.0 : double(r.testoAltra.size() - punto - 1))) / 2;
    std::string entro = "the page shows " + r.hintAltra;
    for (size_t i : r.altre) {
      const Riga& x = righe[i];
      const std::string hint = x.intervallo(p);
      const Estremi e = Leggi(hint);
      const bool pollici =
          unita == 1 && hint.size() > mm.size() && hint.compare(hint.size() - mm.size(), mm.size(), mm) == 0;
      const double v = testo / (pollici ? fL : 1);
      const double margine = pollici ? mezzoPasso / fL : 1e-9;
      if (!e.letti || v < Platform::Val(e.minimo) - margine || v > Platform::Val(e.massimo) + margine) {
        entro.clear();
        break;
      }
      entro += "; " + x.nome + " shows " + r.testoAltra + (pollici ? " " + sigla : std::string()) + ", within " + hint;
    }
    Unita(unita);
    LUCI::DistanzeProva(1) = distanze;
    return entro.empty() ? std::string() : "another box refused; " + entro;
  }

  // Box c on record `base`: both ends of the hint its page shows taken as typed, a step
  // beyond each refused with that range (or cut by the key filter). Two openings: the hint
  // read, a step beyond each end typed, then the lower end; then the upper end.
  void ProvaEstremi(const Riga& c, const Posto& posto, const DatiProva& base, const std::string& caso,
                    bool altraRifiutata) {
    const std::string passi = caso + " (" + c.nome + ")";
    ASSERT_NO_FATAL_FAILURE(ScriviRecord(base, c.motore));
    // What the first opening's hint gives: its ends, the typing step of the unit shown (a
    // length in inches takes a decimal more), the texts one step beyond.
    struct Piano {
      Estremi e;
      bool lunghezza = false;
      int decimali = 0;
      std::string hint, intervallo, sopra, tiene;
    } piano;
    const bool pollici = Generale::SceltaUnita[Generale::UnitaLunghezza] == 1;
    const double fL = Generale::FattoreUnita[Generale::UnitaLunghezza];
    const std::string& sigla = Generale::SiglaUnita[Generale::UnitaLunghezza];
    auto testi = [&](const std::string& hint) -> std::vector<std::string> {
      piano.hint = hint;
      piano.e = Leggi(hint);
      if (hint.empty()) return {};
      if (!piano.e.letti) {
        // A range that holds no value: the value the box holds is typed back.
        piano.tiene = Generale::TestoEsatto(float(c.valore(base)));
        return {piano.tiene};
      }
      piano.lunghezza =
          hint.size() > sigla.size() && hint.compare(hint.size() - sigla.size(), sigla.size(), sigla) == 0;
      piano.decimali = pollici && piano.lunghezza ? Generale::DecimaliUnita[Generale::UnitaLunghezza] : c.decimali;
      piano.intervallo = "[" + piano.e.minimo + "; " + piano.e.massimo + "]";
      piano.sopra = Oltre(piano.e.massimo, piano.decimali, false);
      return {Oltre(piano.e.minimo, piano.decimali, true), piano.sopra, piano.e.minimo};
    };
    // A text typed, in internal units.
    auto interno = [&](const std::string& t) {
      return pollici && piano.lunghezza ? Platform::Val(t) / fL : Platform::Val(t);
    };
    // The refusals at an end, judged once the page is gone (a row stores a timing angle
    // through the test slot the page reads).
    std::vector<std::function<void()>> dopo;
    auto altraEsclusa = [&](const std::string& t, const std::string& cosa, const Risposta& r) {
      dopo.push_back([&, t, cosa, r] {
        const std::string perche = AltraNonEsclusa(c, interno(t), r);
        EXPECT_EQ(perche, "") << passi << ": " << t << ", " << cosa << ", is refused: " << r.messaggio;
      });
    };
    std::string hint;
    auto oltre = [&](const std::string& t, const std::string& mostrato, const Risposta& r) {
      ++n.casi;
      ++n.oltre;
      // The key filter reads the range the hint shows: it takes nothing beyond its upper end.
      EXPECT_FALSE(t == piano.sopra && r.digitato) << passi << ": the key filter takes " << t << ", beyond " << mostrato;
      if (!r.digitato) {
        ++n.filtrati;
        return;
      }
      // A value stored at the end shows, in a coarser unit, as the text one step beyond it:
      // retyped, that text keeps the stored value (rotante125's partitions in inches).
      if (r.comeMostrato) {
        ++n.saltati;
        return;
      }
      EXPECT_FALSE(r.chiusa) << passi << ": " << t << ", a step beyond " << mostrato << ", is stored";
      if (r.chiusa) return;
      if (!r.sullaCasella) {
        // Refused naming another box first: one refused before (the record's own), or one
        // checked before this box whose rule ties it to this one (a reed port as long as
        // the free length typed).
        EXPECT_FALSE(r.messaggio.empty()) << passi << ": " << t << ", a step beyond " << mostrato << ", is not refused";
        ++(altraRifiutata ? n.saltati : n.legati);
        return;
      }
      EXPECT_FALSE(Incrociato(r.messaggio)) << passi << ": " << t << " refused with crossed ends: " << r.messaggio;
      EXPECT_NE(r.messaggio.find(piano.intervallo), std::string::npos)
          << passi << ": " << t << ", a step beyond " << mostrato << ", is refused with another range: " << r.messaggio;
    };
    auto estremo = [&](const std::string& t, const std::string& mostrato, const Risposta& r) {
      ++n.casi;
      ++n.estremi;
      EXPECT_TRUE(r.digitato) << passi << ": the key filter cuts " << t << ", the end " << piano.hint << " shows";
      if (!r.digitato) return;
      // The second opening shows the hint the first showed.
      EXPECT_EQ(Leggi(mostrato).minimo + Leggi(mostrato).massimo, piano.e.minimo + piano.e.massimo)
          << passi << ": the hint " << mostrato << " where it showed " << piano.hint;
      if (!r.chiusa) {
        // Refused: only where the box refused, with this end typed, holds a value its range
        // holds not (a box whose range follows this one), or a rule ties the two. Never
        // with the range the hint showed.
        EXPECT_FALSE(r.sullaCasella && r.messaggio.find(piano.intervallo) != std::string::npos)
            << passi << ": the end " << t << " of " << piano.hint << " is refused: " << r.messaggio;
        altraEsclusa(t, "the end of " + piano.hint, r);
        ++n.legati;
        return;
      }
      // The row reads the record in internal units: a length typed in inches is stored in
      // millimetres.
      const double digitato = Platform::Val(t), letto = c.valore(Generale::Prove[1]);
      const double atteso = pollici && std::fabs(letto - digitato) > std::fabs(letto - digitato / fL) ? digitato / fL
                                                                                                     : digitato;
      const double scala = std::pow(10.0, -piano.decimali) / 2 / (atteso == digitato ? 1 : fL);
      EXPECT_NEAR(letto, atteso, scala + 1e-4 * std::fabs(atteso)) << passi << ": the end " << t << " stored as " << letto;
    };
    // The first opening: the hint read, a step beyond each end typed, then the lower end
    // (or, for a range that holds no value, the value the box holds).
    hint = Apri(c, posto, testi, [&](const std::string& t, const std::string& mostrato, const Risposta& r) {
      if (!piano.e.letti) {
        EXPECT_FALSE(Incrociato(r.messaggio)) << passi << ": " << t << " refused with crossed ends: " << r.messaggio;
      } else if (t == piano.e.minimo) {
        estremo(t, mostrato, r);
      } else {
        oltre(t, mostrato, r);
      }
    });
    for (const auto& f : dopo) f();
    dopo.clear();
    if (hint == "(not shown)") {
      // Two rows of the table are no box a user types: the plain rectangle's width (the
      // shape dialog shows the width in a template's picture only) and the intake port's
      // full opening beside the extended intake (the timing page shows it, greyed).
      ++n.nascoste;
      const bool rettangolo = c.nome.rfind("width of port", 0) == 0 && c.nome.find("template 0") != std::string::npos;
      EXPECT_TRUE(rettangolo || c.nome == "intake full opening beside the extended intake")
          << passi << ": the box is not shown by its page";
      return;
    }
    ASSERT_FALSE(hint.empty()) << passi << ": the page shows no range hint for the box";
    if (!piano.e.letti) {
      // A range that holds no value names the value it follows (the shape dialog the box
      // that leaves no room, with its value), never two crossed ends; so does the page's
      // refusal of the value the box holds.
      ++n.vuoti;
      const bool nomina = hint.find(LOADTXT2::Testo(LOADTXT2::MsgBox, 105) + " ") != std::string::npos ||
                          hint.rfind(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 91), 0) == 0;
      EXPECT_TRUE(nomina && hint.find(" = ") != std::string::npos)
          << passi << ": an empty range that names no value: " << hint;
      return;
    }
    EXPECT_LE(Platform::Val(piano.e.minimo), Platform::Val(piano.e.massimo)) << passi << ": crossed ends in " << hint;
    // The second opening: the upper end.
    Apri(c, posto, [&](const std::string&) { return std::vector<std::string>{piano.e.massimo}; }, estremo);
    for (const auto& f : dopo) f();
  }

  // Every row of the table `scelta` takes: on its engine, then after each box its range
  // follows moved to each of that box's ends (where that box's page stores it). Each row is
  // a case of its own: a row that fails closes what it opened and the next row runs as the
  // first did; the counts are those of the rows that passed.
  void Prova(const std::function<bool(const Riga&)>& scelta) {
    int fallite = 0;
    for (size_t i = 0; i < righe.size(); ++i) {
      const Riga& c = righe[i];
      if (!scelta(c)) continue;
      const auto& posto = posti[i];
      if (!posto) {
        ADD_FAILURE() << c.nome << ": no page for this row of the table";
        continue;
      }
      const Conteggio prima = n;
      const auto distanze = LUCI::DistanzeProva(1);
      {
        TestSupport::CasoTabella caso;
        ProvaRiga(c, *posto, distanze);
        LUCI::DistanzeProva(1) = distanze;
        if (TestSupport::FallimentiFinora() == 0) {
          ++n.caselle;
          continue;
        }
      }
      n = prima;
      // Rows failing one after another would only repeat what the first ones say.
      if (++fallite == 3) {
        std::printf("three rows failed: the rest of the table is left untried\n");
        break;
      }
    }
    std::printf("%d boxes typed through their pages: %d cases (%d ends, %d steps beyond, %d of them cut by the key "
                "filter); %d refused naming another box, %d cases left untried, %d empty ranges named, %d "
                "boxes their page does not show; %d rows failed\n",
                n.caselle, n.casi, n.estremi, n.oltre, n.filtrati, n.legati, n.saltati, n.vuoti, n.nascoste, fallite);
    if (fallite == 0) {
      EXPECT_GT(n.caselle, 0);
      EXPECT_GE(n.estremi, n.caselle);
    }
  }

  // One row: on its engine, then on each end of each box its range follows; it stops at its
  // first failure.
  void ProvaRiga(const Riga& c, const Posto& posto, const std::array<float, 7>& distanze) {
    const DatiProva base = TabellaCaselle::Motore(c.motore);
    ProvaEstremi(c, posto, base, "engine " + std::to_string(c.motore), false);
    for (size_t d : c.dipende) {
      if (TestSupport::FallimentiFinora() > 0) return;
      const Riga& altra = righe[d];
      // The other box's ends in millimetres, where the row stores them.
      const int16_t unita = Generale::SceltaUnita[Generale::UnitaLunghezza];
      Unita(0);
      const auto hint = altra.intervallo(base);
      Unita(unita);
      const auto i = hint.rfind('['), j = hint.find("; ", i), k = hint.find(']', j);
      if (i == std::string::npos || j == std::string::npos || k == std::string::npos) continue;
      for (const double v : {Platform::Val(hint.substr(i + 1, j - i - 1)), Platform::Val(hint.substr(j + 2, k - j - 2))}) {
        LUCI::DistanzeProva(1) = distanze;
        DatiProva p = base;
        altra.memorizza(p, v);
        // An end of the other box that its page does not store leaves nothing to follow.
        if (!altra.pagina(p).empty()) {
          ++n.saltati;
          continue;
        }
        ProvaEstremi(c, posto, p, altra.nome + " at " + Generale::TestoEsatto(float(v)), !c.pagina(p).empty());
        if (TestSupport::FallimentiFinora() > 0) return;
      }
    }
  }
};

} // namespace

namespace {

// The table typed in pieces, each a test of its own (a busy machine stretches a whole page
// of openings beyond a test's limit): the rows of one page, or of one port's boxes of the
// shape dialog (its heights from row 100, widths 200, corner radii 300, insets 400; the top
// widths of the trapezoids 500), by their page numbers [da, a); in millimetres, and for the
// pages, heights and widths again with lengths in inches, whose ends fall between the
// millimetres of the limits (each shown inward is taken typed).
struct Tratto {
  std::string nome;
  std::vector<std::pair<int, int>> pagine;
  bool pollici = false;
  std::vector<std::string> prefissi = {}; // the rows whose names begin so (none: every row)
  bool Contiene(const Riga& c) const {
    bool prefisso = prefissi.empty();
    for (const std::string& p : prefissi) prefisso = prefisso || c.nome.rfind(p, 0) == 0;
    for (const auto& [da, a] : pagine)
      if (prefisso && c.gruppo >= da && c.gruppo < a) return true;
    return false;
  }
};
void PrintTo(const Tratto& t, std::ostream* os) { *os << t.nome; }

std::vector<Tratto> Tratti() {
  const char* const porte[] = {"MainExhaust", "AuxiliaryExhaust", "FirstTransfer", "SecondTransfer",
                               "ThirdTransfer", "Boost",           "Intake",        "ExtendedIntake"};
  const std::vector<std::string> fasi = {"exhaust", "transfer", "intake", "valve"};
  std::vector<Tratto> t = {{"CrankPage", {{1, 2}}},
                           {"TimingPageMainPorts", {{2, 3}}, false, fasi},
                           {"TimingPageOtherPorts", {{2, 3}}, false, {"auxiliary", "second", "third", "boost", "extended"}},
                           {"DistancesPage", {{3, 4}}},
                           {"ReedPage", {{4, 5}}},
                           {"IntakePage", {{5, 6}}},
                           {"CombustionPage", {{6, 7}}},
                           {"CalibrationPage", {{7, 8}}},
                           {"SpeedRangePage", {{8, 9}}},
                           {"ExhaustPage", {{9, 13}}},
                           {"ExhaustPageDivergentPartitionsDiameters1To4", {{13, 14}}, false,
                            {"divergent partitions", "divergent diameter 1", "divergent diameter 2",
                             "divergent diameter 3", "divergent diameter 4"}},
                           {"ExhaustPageDivergentPartitionsDiameters5To8", {{13, 14}}, false,
                            {"divergent diameter 5", "divergent diameter 6", "divergent diameter 7",
                             "divergent diameter 8"}},
                           {"ExhaustPageDivergentPartitionsLengths", {{13, 14}}, false, {"divergent length"}},
                           {"ExhaustPageConvergentPartitions", {{13, 14}}, false, {"convergent"}},
                           {"RotaryValvePage", {{14, 100}}}};
  for (int luce = 0; luce < 8; ++luce)
    t.push_back({std::string("PortShapeDialogHeightsOf") + porte[luce], {{100 + luce * 10, 110 + luce * 10}}});
  for (int luce = 0; luce < 7; ++luce)
    t.push_back({std::string("PortShapeDialogWidthsOf") + porte[luce], {{200 + luce * 10, 210 + luce * 10}}});
  t.push_back({"PortShapeDialogTopWidths", {{500, 600}}});
  const size_t pollici = t.size();
  for (size_t k = 0; k < pollici; ++k) t.push_back({"InInches" + t[k].nome, t[k].pagine, true, t[k].prefissi});
  // The radii of the three ports on every template, each template apart; their insets; the
  // other ports' radii and insets two ports together.
  for (int luce : {LuceScaricoPrincipale, LuceTravaso1, LuceAspirazione}) {
    for (int forma = 1; forma <= 5; ++forma)
      t.push_back({std::string("PortShapeDialogCornerRadiiOf") + porte[luce] + "OnTemplate" + std::to_string(forma),
                   {{300 + luce * 10 + forma, 301 + luce * 10 + forma}}});
    t.push_back({std::string("PortShapeDialogInsetsOf") + porte[luce], {{400 + luce * 10, 410 + luce * 10}}});
  }
  for (const auto& [nome, luci] : std::vector<std::pair<std::string, std::vector<int>>>{
           {"AuxiliaryExhaustAndSecondTransfer", {LuceScaricoAusiliario, LuceTravaso2}},
           {"ThirdTransferAndBoost", {LuceTravaso3, LuceBoost}}}) {
    Tratto raggi{"PortShapeDialogCornerRadiiOf" + nome, {}}, inserti{"PortShapeDialogInsetsOf" + nome, {}};
    for (int luce : luci) {
      raggi.pagine.push_back({300 + luce * 10, 310 + luce * 10});
      inserti.pagine.push_back({400 + luce * 10, 410 + luce * 10});
    }
    t.push_back(raggi);
    t.push_back(inserti);
  }
  return t;
}

class TabellaATratti : public EstremiDigitati, public ::testing::WithParamInterface<Tratto> {};

} // namespace

TEST_P(TabellaATratti, EveryEndShownTyped) {
  if (GetParam().pollici) Unita(1);
  Prova([](const Riga& c) { return GetParam().Contiene(c); });
}

INSTANTIATE_TEST_SUITE_P(EstremiDigitati, TabellaATratti, ::testing::ValuesIn(Tratti()),
                         [](const ::testing::TestParamInfo<Tratto>& i) { return i.param.nome; });

// Every row of the table lies in one piece in millimetres, and the rows of the pages, the
// heights and the widths in one in inches too: none is left out.
TEST_F(EstremiDigitati, EveryRowOfTheTableIsTypedInOnePiece) {
  const std::vector<Tratto> tratti = Tratti();
  for (const Riga& c : righe) {
    int mm = 0, pollici = 0;
    for (const Tratto& t : tratti)
      if (t.Contiene(c)) ++(t.pollici ? pollici : mm);
    EXPECT_EQ(mm, 1) << c.nome << " (page " << c.gruppo << ")";
    EXPECT_EQ(pollici, c.gruppo < 300 || c.gruppo >= 500 ? 1 : 0) << c.nome << " (page " << c.gruppo << ") in inches";
  }
}

// porta125 with its exhaust port 1 mm wide (the shape dialog's least width): the header
// inlet's range, from half the transfer port's width to one and a half times the exhaust
// port's, holds no value. The exhaust page's hint, its refusal and the run's refusal name
// the two widths it follows with their values, never the crossed ends [9.0; 1.5].
TEST_F(EstremiDigitati, AnInletRangeTheExhaustWidthEmptiesNamesTheWidths) {
  DatiProva p = TabellaCaselle::Motore(0);
  p.Luci[LuceScaricoPrincipale].Larghezza = 1;
  const std::string larghezza = LOADTXT2::Testo(LOADTXT2::Quantity, 26) + " - B = 1 mm";
  const std::string travaso = LOADTXT2::Testo(LOADTXT2::Quantity, 28) + " 1\xB0 - B = 18 mm";
  const std::string nessuno = LOADTXT2::Testo(LOADTXT2::MsgBox, 104) + " " + LOADTXT2::Testo(LOADTXT2::MsgBox, 105) +
                              " " + travaso + " " + LOADTXT2::Testo(LOADTXT2::MsgBox, 106) + " " + larghezza;
  ApriRecord(p, 0);
  ASSERT_FLOAT_EQ(Generale::Prove[1].Scarico.DiametroInizialeIngresso, 36);
  // The page: the inlet's hint and the refusal of its Next.
  const Posto posto = *PostoDi("inlet diameter of porta125");
  std::string hint, messaggio;
  ApriPagina(posto, menu.get(), [&](QDialog& d) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d, TestSupport::Attesa())) << "the exhaust page in front";
    QLineEdit* box = posto.casella(d);
    Conferma(d, posto.pagina)->setFocus();
    CancellaHint(d, *menu);
    TestSupport::CliccaDove(box);
    hint = HintMostrato(d, *menu);
    msg.Clear();
    ShellTest::Clicca(Conferma(d, posto.pagina));
    if (!msg.Shown().empty()) messaggio = msg.Shown().front().prompt;
    TestSupport::FuocoTornato(box);
    d.reject();
  });
  EXPECT_EQ(hint, LOADTXT2::Testo(LOADTXT2::StatusBar, 26) + " " + nessuno);
  EXPECT_NE(messaggio.find(LOADTXT2::Testo(LOADTXT2::MsgBox, 18) + ": " + nessuno + "."), std::string::npos)
      << messaggio;
  EXPECT_FALSE(Incrociato(messaggio)) << messaggio;
  // The run, asked for a sweep of the engine stored so, refuses it naming the inlet and the
  // widths its range follows.
  msg.Clear();
  Generale::ProvaCorrente = 1;
  Prest::StatoSimulazione = 2;
  Prest::EseguiSimulazione(nullptr);
  EXPECT_NE(Generale::Prove[1].Simulazione.RisultatiValidi, -1);
  ASSERT_FALSE(msg.Shown().empty()) << "the run starts";
  const std::string rifiuto = msg.Shown().front().prompt;
  EXPECT_EQ(rifiuto.rfind(LOADTXT2::Testo(LOADTXT2::MsgBox, 84), 0), 0u) << rifiuto;
  EXPECT_NE(rifiuto.find(Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 1)) + ": " +
                         LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 11) + " " + LOADTXT2::Testo(LOADTXT2::FrmSCARICO, 13) +
                         ": 36.0 mm (" + LOADTXT2::Testo(LOADTXT2::MsgBox, 18) + ": " + nessuno + ")"),
            std::string::npos)
      << rifiuto;
  EXPECT_FALSE(Incrociato(rifiuto)) << rifiuto;
}
