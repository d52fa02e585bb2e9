// Every printout of the program, on the papers from A10 to A3 and Letter, upright and across,
// for six tests named with one character each, with 255 bytes of Japanese and Cyrillic, or
// one at length among five short: printed through its window's own command, reached from
// the main window and the graph window, and read back where its words stand. Either the
// printout is refused before any sheet, saying so with the paper's name and the least it
// needs (never on A6 or larger, always on A10, whose paper is narrower than the maker's
// logo), or the PDF holds exactly the sheets the printout counts (the numbers it prints,
// its pages, its tests' pages), every sheet holds figures and, where the printout numbers
// its pages, its own number; no word stands outside the paper or over the maker's logo; a
// table's every test's figures stand, all of them, under that test's own header. A
// printout, a set of names and a group of papers is a ctest case; each paper within it a
// case of its own (TestSupport::CasoTabella), the window opened once.
// And the least paper a refusal names: the same whichever paper was refused, one on which
// the printout prints sheet for page with nothing outside the printable area, and one a
// millimetre narrower or shorter is refused, naming it again. A printout and a set of names
// is a ctest case (the report's tabs each a case within it).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <vector>

#include "../tables/TabelleStampateSupport.h"
#include "MotoriRiferimento.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "core/LOADTXT2.h"
#include "graphs/CURVE.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "project/Caricatori.h"
#include "project/LoadSaveFile.h"
#include "project/OptionsFile.h"
#include "project/Prove.h"
#include "report/FRMREPORT.h"
#include "report/Stampante.h"
#include "shell/FRMMENU.h"
#include "simulation/FRMDATISIMULAZIONE.h"
#include "simulation/FrmPrestazioni.h"
#include "simulation/PrestStato.h"
#include "tables/AREE_TABALTEZZE.h"
#include "tables/FRMTAB.h"
#include "timing/FRMDISTR.h"

namespace {

using TabelleStampate::PaginaPdf;
using TabelleStampate::ParolaPdf;

enum class Stampa {
  Grafico,        // File > Print in the graph window: a summary page and one page per test
  TabellaCorsa,   // Tables > Displayed quantities on the piston travel, step 0.5 degrees
  TabellaPotenza, // the same on the power against engine speed
  TabellaAree,    // the same on the exhaust port areas
  Cinematica,     // Tables > Calculated quantities: the crank kinematics of the test loaded last
  AltezzeLuci,    // Tables > Port heights table
  AreeLuci,       // Tables > Port areas table
  Riepilogo,      // Tables > Summary data: every tab of the report, each its own printout
  Fasatura,       // the port timing diagram
  Diagramma,      // the simulation diagram, paused during a run
};
enum class Nomi { UnCarattere, Lunghi255, UnoLungo };
struct Carta {
  std::string nome;
  QPageSize::PageSizeId formato;
  bool orizzontale;
  bool stampa = false;  // a paper every printout prints on
  bool rifiuta = false; // a paper every printout refuses
  QSizeF area = {};     // a custom paper (QPageSize::Custom): its printable area, cm
};
// The margin of every paper, mm, on every side.
constexpr double MargineMm = 3.5;
// The paper's size: a standard one, or a custom one whose printable area is the one given.
QPageSize Formato(const Carta& c) {
  if (c.formato != QPageSize::Custom) return QPageSize(c.formato);
  return QPageSize(QSizeF(c.area.width() * 10 + 2 * MargineMm, c.area.height() * 10 + 2 * MargineMm),
                   QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}
// The paper as a refusal names it: its name and its way up.
QString NomeCarta(const Carta& c) {
  return Formato(c).name() + QLatin1Char(' ') +
         Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, c.orizzontale ? 127 : 126));
}
// The papers in groups, a ctest case each: the smallest (refused, or laid out to the
// least room), the small ones, the middle and the large.
enum class Carte { Minime, Piccole, Medie, Grandi };
const std::vector<Carta>& CarteDelGruppo(Carte g) {
  static const std::vector<Carta> minime{{"A10Portrait", QPageSize::A10, false, false, true},
                                         {"A10Landscape", QPageSize::A10, true, false, true},
                                         {"A9Portrait", QPageSize::A9, false},
                                         {"A9Landscape", QPageSize::A9, true},
                                         {"A8Portrait", QPageSize::A8, false},
                                         {"A8Landscape", QPageSize::A8, true}};
  static const std::vector<Carta> piccole{{"A7Portrait", QPageSize::A7, false},
                                          {"A7Landscape", QPageSize::A7, true},
                                          {"A6Portrait", QPageSize::A6, false, true},
                                          {"A6Landscape", QPageSize::A6, true, true}};
  static const std::vector<Carta> medie{{"A5Portrait", QPageSize::A5, false, true},
                                        {"A5Landscape", QPageSize::A5, true, true},
                                        {"A4Portrait", QPageSize::A4, false, true},
                                        {"A4Landscape", QPageSize::A4, true, true}};
  static const std::vector<Carta> grandi{{"A3Portrait", QPageSize::A3, false, true},
                                         {"A3Landscape", QPageSize::A3, true, true},
                                         {"LetterPortrait", QPageSize::Letter, false, true},
                                         {"LetterLandscape", QPageSize::Letter, true, true}};
  switch (g) {
  case Carte::Minime:
    return minime;
  case Carte::Piccole:
    return piccole;
  case Carte::Medie:
    return medie;
  case Carte::Grandi:
    break;
  }
  return grandi;
}
const char* NomeCarte(Carte g) {
  switch (g) {
  case Carte::Minime:
    return "A10toA8";
  case Carte::Piccole:
    return "A7A6";
  case Carte::Medie:
    return "A5A4";
  case Carte::Grandi:
    break;
  }
  return "A3Letter";
}

const char* NomeStampa(Stampa s) {
  switch (s) {
  case Stampa::Grafico:
    return "GraphPage";
  case Stampa::TabellaCorsa:
    return "DisplayedPistonTravel";
  case Stampa::TabellaPotenza:
    return "DisplayedPower";
  case Stampa::TabellaAree:
    return "DisplayedExhaustAreas";
  case Stampa::Cinematica:
    return "Kinematics";
  case Stampa::AltezzeLuci:
    return "PortHeights";
  case Stampa::AreeLuci:
    return "PortAreas";
  case Stampa::Riepilogo:
    return "Report";
  case Stampa::Fasatura:
    return "TimingDiagram";
  case Stampa::Diagramma:
    return "SimulationDiagram";
  }
  return "";
}
const char* NomeNomi(Nomi n) {
  switch (n) {
  case Nomi::UnCarattere:
    return "OneCharacter";
  case Nomi::Lunghi255:
    return "JapaneseCyrillic255";
  case Nomi::UnoLungo:
    return "OneLongAmongFiveShort";
  }
  return "";
}

// The six tests' names. A name's file is the name and ".zrv": 255 bytes for the long ones,
// as long as the file system holds a name.
std::vector<QString> NomiDelCaso(Nomi n) {
  switch (n) {
  case Nomi::UnCarattere:
    return {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("\u0416"), QStringLiteral("\u8a66"),
            QStringLiteral("\u00e9"), QStringLiteral("Z")};
  case Nomi::Lunghi255: {
    // 83 Japanese characters of 3 bytes and 2 letters; 125 Cyrillic ones of 2 bytes and a digit.
    const QString giapponese = QStringLiteral("\u6392\u6c17\u7ba1\u8a66\u9a13\u7b2c").repeated(14).left(83);
    const QString cirillico = QStringLiteral("\u0414\u0432\u0438\u0433\u0430\u0442\u0435\u043b\u044c").repeated(14).left(125);
    return {giapponese + QStringLiteral("a1"), cirillico + QStringLiteral("1"), giapponese + QStringLiteral("a2"),
            cirillico + QStringLiteral("2"),   giapponese + QStringLiteral("a3"), cirillico + QStringLiteral("3")};
  }
  case Nomi::UnoLungo: {
    QString lungo = QStringLiteral("kart125_");
    while (lungo.size() < 251) lungo += QStringLiteral("long_exhaust_");
    return {QStringLiteral("A4"), QStringLiteral("kart"), QStringLiteral("x1"), lungo.left(245) + QStringLiteral("_END07"),
            QStringLiteral("Mk2"), QStringLiteral("b")};
  }
  }
  return {};
}

// A printout read back: its file, the sheets it counts (0: a table, which counts them by the
// numbers it prints), the sheets that carry the maker's logo (all, or the first alone), the
// paper it was printed on and the messages shown while it printed.
struct Stampato {
  QString pdf;
  int pagine = 0;
  bool logoOgniFoglio = false, logoPrimo = false;
  const Carta* carta = nullptr;
  std::vector<Platform::MessageRequest> messaggi;
};

// A printout as its window prints it: the window's own command, on the paper in the printer
// (answering Yes where it asks first whether to print), and what its sheets are checked against.
struct Comando {
  std::string nome; // the printout (a report's tab by its number)
  QString file;     // the PDF files' name
  std::function<void()> stampa;
  bool domanda = false; // asks whether to print before anything else
  int pagine = 0;       // the sheets it counts (0: a table, by the numbers it prints)
  bool logoOgniFoglio = false, logoPrimo = false;
  const TabelleStampate::TabellaAttesa* tabella = nullptr;
};

// The tests named for a case, each simulated; the printer writes PDF files of the case's papers.
class StampeDiProva : public ShellTest::Fixture {
protected:
  void Prepara(Nomi n) {
    nomi = NomiDelCaso(n);
    for (size_t k = 0; k < nomi.size(); ++k) {
      const size_t t = k + 1;
      Banco::CreaMotore(int(k % 3), Generale::Prove[t]);
      LUCI::DistanzeProva(int16_t(t)) = Banco::DistanzeMotore(int(k % 3));
      Generale::Prove[t].NomeFile = Platform::ToLatin1(nomi[k] + QStringLiteral(".zrv"));
      Generale::Prove[t].NomeProva = Platform::ToLatin1(nomi[k]);
      const std::string file = Platform::PathFromQString(cartella->dir.filePath(nomi[k] + QStringLiteral(".zrv")));
      ASSERT_LE(Platform::PathFromQString(nomi[k] + QStringLiteral(".zrv")).size(), 255u);
      LoadSaveFile::PercorsoProva[t] = file;
    }
    Generale::ProvaCorrente = static_cast<int16_t>(nomi.size());
    LUCI::RicaricaProve();
    Generale::ImpostaColoriOriginari();
    // Every test simulated from 6000 to 14000 rpm: its power and torque curves.
    for (int t = 1; t <= static_cast<int>(nomi.size()); ++t) {
      DatiSimulazione& s = Generale::Prove[size_t(t)].Simulazione;
      s.RegimeIniziale = 6000;
      s.RegimeFinale = 14000;
      s.PassoRegime = 250;
      s.RisultatiValidi = -1;
      for (int i = 0; i <= 32; ++i) {
        const float regime = 6000.0f + 250.0f * float(i);
        Generale::RegimePrestazioni[Generale::IndiceProva(i, t)] = regime;
        Generale::PotenzaPrestazioni[Generale::IndiceProva(i, t)] = 10.0f + float(t) + regime / 1000.0f;
        Generale::CoppiaPrestazioni[Generale::IndiceProva(i, t)] = 1.0f + float(t) / 10.0f;
      }
    }
  }
  void TearDown() override {
    for (auto& p : LoadSaveFile::PercorsoProva) p.clear();
    Grafici::StampaSuStampanteDiSistema();
  }

  QString Pdf(const QString& nome) const { return cartella->dir.filePath(nome + QStringLiteral(".pdf")); }
  // From now on the printer writes the PDF file `nome` on this paper, set up as the user
  // sets it in the printer set-up for PDF files; the page layout takes its default for it.
  QString StampaIn(const Carta& carta, const QString& nome) {
    const QString pdf = Pdf(QString::fromStdString(carta.nome) + QLatin1Char('_') + nome);
    const bool personale = carta.formato == QPageSize::Custom;
    Grafici::StampaSuFilePdf(pdf, MargineMm, 600, carta.orizzontale, personale ? QPageSize::A4 : carta.formato);
    if (personale) {
      Grafici::Stampante().setPageSize(Formato(carta));
      const auto area = Grafici::AreaStampabileStampante();
      EXPECT_TRUE(area && std::abs(area->Larghezza - carta.area.width()) < 1e-9 &&
                  std::abs(area->Altezza - carta.area.height()) < 1e-9)
          << "the custom paper's printable area is " << carta.area.width() << " x " << carta.area.height();
    }
    Grafici::ImpostaPaginaPredefinita();
    return pdf;
  }

  // The maker's logo where the page of the paper in the printer has it, points from the
  // paper's top left corner: 6.4 x 2 cm at the top right corner of the printable area.
  QRectF Logo() const {
    const QRectF area = Grafici::Stampante().pageLayout().paintRectPoints();
    constexpr double cm = 72 / 2.54;
    return QRectF(area.right() - 6.4 * cm, area.top(), 6.4 * cm, 2 * cm);
  }

  // Prints with the window's command on `carta` into a file of its own: what came out.
  Stampato StampaSu(const Comando& c, const Carta& carta, TestSupport::ScriptedMessages& msgs) {
    const QString pdf = StampaIn(carta, c.file);
    msgs.Clear();
    if (c.domanda) msgs.Answer(Platform::vbYes);
    c.stampa();
    std::vector<Platform::MessageRequest> messaggi = msgs.Shown();
    // The question before printing is asked, and answered, on every paper.
    EXPECT_TRUE(!c.domanda || !messaggi.empty()) << "no question before printing";
    if (c.domanda && !messaggi.empty()) messaggi.erase(messaggi.begin());
    return Stampato{pdf, c.pagine, c.logoOgniFoglio, c.logoPrimo, &carta, messaggi};
  }

  // Opens printout `stampa`'s window from the main window as the user does and runs f with
  // its command: once, the report once for each tab it shows.
  void ConLaStampa(Stampa stampa, FRMMENU& m, TestSupport::ScriptedMessages& msgs,
                   const std::function<void(const Comando&)>& f) {
    const int n = static_cast<int>(nomi.size());
    if (stampa == Stampa::Diagramma) {
      // A run of 10,000 to 10,200 rpm from the main window's Simulation menu, paused after
      // some steps and printed with the window's Print button.
      TestSupport::CopiaDalProgramma(QStringLiteral("prest.ini"), cartella->dir.filePath(QStringLiteral("prest.ini")));
      DatiSimulazione& s = Generale::Prove[size_t(n)].Simulazione;
      s.RegimeIniziale = 10000;
      s.RegimeFinale = 10200;
      s.PassoRegime = 200;
      bool stampato = false;
      QTimer guida;
      guida.setInterval(5);
      QObject::connect(&guida, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<FrmPrestazioni*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || stampato) return;
        if (!w->StatoCorsa() || w->StatoCorsa()->PassiEseguiti < 900) return;
        stampato = true;
        ShellTest::Clicca(w->CmdState);
        f({"simulation diagram", QStringLiteral("diagramma"), [w] { ShellTest::Clicca(w->CmdStampa); }, false, 1, false,
           true});
        QTest::keyClick(w, Qt::Key_Escape);
      });
      guida.start();
      ShellTest::QuandoApertaPoiChiudi<FRMDATISIMULAZIONE>([](FRMDATISIMULAZIONE& p) { ShellTest::Clicca(p.CmdOK); });
      ASSERT_TRUE(m.MenuItem[2]->isEnabled());
      m.MenuItem[2]->trigger();
      guida.stop();
      ASSERT_TRUE(stampato) << "the run was paused and printed; messages: " << msgs.Shown().size()
                            << (msgs.Shown().empty() ? std::string() : msgs.Shown().back().prompt);
      return;
    }

    CURVE grafici(&m);
    grafici.resize(1280, 900);
    grafici.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grafici));

    switch (stampa) {
    case Stampa::Grafico:
      f({"graph page", QStringLiteral("grafico"), [&] { grafici.FileItem[12]->trigger(); }, true, n + 1, true, false});
      break;
    case Stampa::TabellaCorsa:
    case Stampa::TabellaPotenza:
    case Stampa::TabellaAree: {
      if (stampa == Stampa::TabellaCorsa) grafici.GraficiItem[1]->trigger();
      if (stampa == Stampa::TabellaPotenza) grafici.GraficiItem[7]->trigger();
      if (stampa == Stampa::TabellaAree) {
        grafici.GraficiItem[10]->trigger();
        ShellTest::Clicca(grafici.OptAree[0]);
      }
      ShellTest::QuandoApertaPoiChiudi<FRMTAB>([&](FRMTAB& w) {
        // The crank-angle tables at 0.5 degrees.
        if (stampa != Stampa::TabellaPotenza) {
          const int mezzo = w.ComboPasso->findText(QStringLiteral("0.5"));
          ASSERT_GE(mezzo, 0);
          for (int i = 0; i < 5 && w.ComboPasso->currentIndex() != mezzo; ++i)
            QTest::keyClick(w.ComboPasso, w.ComboPasso->currentIndex() < mezzo ? Qt::Key_Down : Qt::Key_Up);
          ASSERT_GT(w.Griglia->Rows(), 2 + 700) << "the piston travel and port areas every 0.5 degrees";
        }
        const TabelleStampate::TabellaAttesa attesa{nomi,
                                                    Platform::ShownText(w.Griglia->Dati().TextMatrix(0, 0)),
                                                    Platform::ShownText(w.Griglia->Dati().TextMatrix(1, 1)),
                                                    {},
                                                    w.Griglia->Rows() - 2};
        f({"displayed quantities", QStringLiteral("tabella"), [&] { ShellTest::Clicca(w.CommandStampa); }, false, 0,
           false, true, &attesa});
      });
      grafici.TabelleItem[1]->trigger();
      break;
    }
    case Stampa::Cinematica:
      ShellTest::QuandoApertaPoiChiudi<FRMTAB>([&](FRMTAB& w) {
        f({"kinematics", QStringLiteral("cinematica"), [&] { ShellTest::Clicca(w.CommandStampa); }, false, 0, false,
           true});
      });
      grafici.TabelleItem[2]->trigger();
      break;
    case Stampa::AltezzeLuci:
    case Stampa::AreeLuci:
      ShellTest::QuandoApertaPoiChiudi<FinestraTabellaLuci>([&](FinestraTabellaLuci& w) {
        f({stampa == Stampa::AltezzeLuci ? "port heights" : "port areas", QStringLiteral("luci"),
           [&] { ShellTest::Clicca(w.CmdStampa); }, false, 0, false, true});
      });
      grafici.TabelleItem[stampa == Stampa::AltezzeLuci ? 4 : 5]->trigger();
      break;
    case Stampa::Riepilogo: {
      int schede = 0;
      ShellTest::QuandoApertaPoiChiudi<FRMREPORT>([&](FRMREPORT& r) {
        for (int scheda = 0; scheda < r.SSTab->count(); ++scheda) {
          r.SSTab->setCurrentIndex(scheda);
          if (r.SSTab->currentIndex() != scheda) continue; // a tab the test lacks
          f({"report tab " + std::to_string(scheda), QStringLiteral("report%1").arg(scheda),
             [&] { ShellTest::Clicca(r.CmdStampa); }, false, 1});
          ++schede;
        }
      });
      grafici.TabelleItem[7]->trigger();
      EXPECT_GE(schede, 5);
      break;
    }
    case Stampa::Fasatura:
      ShellTest::QuandoAperta<FRMDISTR>([&](FRMDISTR& w) {
        f({"timing diagram", QStringLiteral("fasatura"), [&] { ShellTest::Clicca(w.CmdStampa); }, false, 1});
        w.close();
      });
      m.GraficiItem[3]->trigger();
      break;
    case Stampa::Diagramma:
      break;
    }
    grafici.reject();
  }

  std::vector<QString> nomi;
};

// The figures of a printout that is no table: its numbers, whole or with decimals.
bool Cifra(const QString& w) {
  static const QRegularExpression numero(QStringLiteral("^-?\\d+([.,]\\d+)?\u00b0?$"));
  return numero.match(w).hasMatch();
}

// The ink drawn outside the printable area `area` (points from the paper's top left corner)
// of each sheet of the PDF: none at all, a pixel's antialiasing apart.
void NullaFuoriDallArea(const QString& pdf, int fogli, const QRectF& area) {
  // Sheets of a few centimetres: a fine enough grid to see a stroke past the edge, and few
  // pixels for a printout of hundreds of sheets.
  const int dpi = fogli > 20 ? 50 : 150;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess pdftoppm;
  pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdf,
                                              dir.filePath(QStringLiteral("foglio"))});
  ASSERT_TRUE(pdftoppm.waitForFinished(60000) && pdftoppm.exitCode() == 0)
      << "pdftoppm: " << pdftoppm.readAllStandardError().toStdString();
  const QStringList immagini = QDir(dir.path()).entryList({QStringLiteral("foglio*")}, QDir::Files, QDir::Name);
  ASSERT_EQ(immagini.size(), fogli) << "the sheets drawn";
  const double k = dpi / 72.0;
  const QRect dentro(QPoint(int(std::floor(area.left() * k)) - 1, int(std::floor(area.top() * k)) - 1),
                     QPoint(int(std::ceil(area.right() * k)) + 1, int(std::ceil(area.bottom() * k)) + 1));
  for (int f = 0; f < immagini.size(); ++f) {
    const QImage img = QImage(dir.filePath(immagini[f])).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(img.isNull()) << immagini[f].toStdString();
    int inchiostro = 0;
    QPoint primo;
    for (int y = 0; y < img.height(); ++y) {
      const uchar* riga = img.constScanLine(y);
      for (int x = 0; x < img.width(); ++x)
        if (riga[x] < 200 && !dentro.contains(x, y) && inchiostro++ == 0) primo = QPoint(x, y);
    }
    EXPECT_EQ(inchiostro, 0) << "sheet " << f + 1 << ": ink outside the printable area " << dentro.left() << ".."
                             << dentro.right() << ", " << dentro.top() << ".." << dentro.bottom() << " (pixels at "
                             << dpi << " dpi), the first at " << primo.x() << ", " << primo.y();
  }
}

// The checks on a printout read back; with `area`, nothing drawn outside the printable area.
void Verifica(const Stampato& s, const QRectF& logo, const TabelleStampate::TabellaAttesa* tabella = nullptr,
              bool area = false) {
  SCOPED_TRACE(s.pdf.toStdString());
  // The refusal names the paper and its way up, and the least the printout needs; it comes
  // before any sheet. Every other message is a fault of the printout.
  const QString rifiuto = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, 124));
  const bool rifiutata = std::any_of(s.messaggi.begin(), s.messaggi.end(), [&](const Platform::MessageRequest& m) {
    return Platform::FromLatin1(m.prompt).contains(rifiuto);
  });
  ASSERT_TRUE(s.carta);
  EXPECT_FALSE(rifiutata && s.carta->stampa)
      << "a printout refused on " << s.carta->nome << ": " << s.messaggi.front().prompt;
  EXPECT_FALSE(!rifiutata && s.carta->rifiuta) << "a printout not refused on " << s.carta->nome;
  if (rifiutata) {
    const QString carta = NomeCarta(*s.carta);
    const QString minimo = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, 125));
    ASSERT_EQ(s.messaggi.size(), 1u) << s.messaggi.back().prompt;
    const QString testo = Platform::FromLatin1(s.messaggi.front().prompt);
    EXPECT_TRUE(testo.contains(carta + QStringLiteral(": ")) && testo.contains(minimo + QStringLiteral(": ")))
        << testo.toStdString() << "\nnames not the paper \"" << carta.toStdString() << "\" and the least it needs";
    EXPECT_FALSE(QFileInfo::exists(s.pdf)) << "a sheet printed though the printout was refused";
    return;
  }
  for (const Platform::MessageRequest& m : s.messaggi) ADD_FAILURE() << "a message while printing: " << m.prompt;
  ASSERT_TRUE(TestSupport::PdfIntegro(s.pdf, 0));
  // Kept to look at where ZARVEL_SHOTS names a folder.
  if (const QString foto = qEnvironmentVariable("ZARVEL_SHOTS"); !foto.isEmpty()) {
    const QString nome = QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name());
    QFile::copy(s.pdf, foto + QLatin1Char('/') + nome.section(QLatin1Char('/'), -1) + QLatin1Char('_') +
                           QFileInfo(s.pdf).fileName());
  }
  const std::vector<PaginaPdf> pagine = TabelleStampate::PaginePdf(s.pdf);
  ASSERT_FALSE(pagine.empty());
  if (s.pagine == 0) {
    EXPECT_EQ(static_cast<int>(pagine.size()), TabelleStampate::FogliComePagine(pagine))
        << "the sheets of the PDF against the pages the table counts";
  } else {
    EXPECT_EQ(static_cast<int>(pagine.size()), s.pagine) << "the sheets of the PDF against the pages counted";
    for (size_t p = 0; p < pagine.size(); ++p)
      EXPECT_TRUE(std::any_of(pagine[p].parole.begin(), pagine[p].parole.end(),
                              [](const ParolaPdf& w) { return Cifra(w.testo); }))
          << "sheet " << p + 1 << " of " << pagine.size() << " holds no figures";
  }
  for (size_t p = 0; p < pagine.size(); ++p) {
    const PaginaPdf& pagina = pagine[p];
    const bool conLogo = s.logoOgniFoglio || (s.logoPrimo && p == 0);
    for (const ParolaPdf& w : pagina.parole) {
      EXPECT_TRUE(w.sinistra >= 0 && w.destra <= pagina.larghezza && w.alto >= 0 && w.basso <= pagina.altezza)
          << "sheet " << p + 1 << ": \"" << w.testo.toStdString() << "\" at " << w.sinistra << ".." << w.destra
          << ", " << w.alto << ".." << w.basso << " off a paper " << pagina.larghezza << " x " << pagina.altezza;
      // A word's box spans its font's whole ascent, above its capitals' ink: its upper
      // fifth is no part of the word on the paper.
      const QRectF parola(QPointF(w.sinistra, w.alto + (w.basso - w.alto) / 5), QPointF(w.destra, w.basso));
      if (conLogo) {
        EXPECT_FALSE(parola.adjusted(0.5, 0, -0.5, -0.5).intersects(logo))
            << "sheet " << p + 1 << ": \"" << w.testo.toStdString() << "\" at " << w.sinistra << ".." << w.destra
            << ", " << w.alto << ".." << w.basso << " over the logo at " << logo.left() << ".." << logo.right()
            << ", " << logo.top() << ".." << logo.bottom();
      }
    }
  }
  if (tabella) {
    // Every figure of every test, under its own header.
    const std::vector<int> contate = TabelleStampate::FigureSottoLeIntestazioni(pagine, *tabella);
    for (size_t t = 1; t <= tabella->nomi.size(); ++t)
      EXPECT_EQ(contate[t], tabella->righe)
          << "figures under the header of test " << t << ", \"" << tabella->nomi[t - 1].toStdString() << "\"";
  }
  if (area)
    NullaFuoriDallArea(s.pdf, static_cast<int>(pagine.size()), Grafici::Stampante().pageLayout().paintRectPoints());
}

// The least printable area a refusal names, cm; none where no message names one.
std::optional<QSizeF> AreaNominata(const Stampato& s) {
  const QString minimo = Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::MsgBox, 125)) + QStringLiteral(": ");
  static const QRegularExpression misura(QStringLiteral("^(\\d+(?:\\.\\d+)?) x (\\d+(?:\\.\\d+)?) cm"));
  for (const Platform::MessageRequest& m : s.messaggi) {
    const QString testo = Platform::FromLatin1(m.prompt);
    const qsizetype i = testo.indexOf(minimo);
    if (i < 0) continue;
    const auto letta = misura.match(testo.mid(i + minimo.size()));
    if (letta.hasMatch()) return QSizeF(letta.captured(1).toDouble(), letta.captured(2).toDouble());
  }
  return std::nullopt;
}

using Parametri = std::tuple<Stampa, Nomi, Carte>;

class ShellFogliStampati : public StampeDiProva, public ::testing::WithParamInterface<Parametri> {
protected:
  void SetUp() override {
    Fixture::SetUp();
    Prepara(std::get<1>(GetParam()));
  }
};

} // namespace

// One printout for one set of names, on each paper in turn (each paper a case of its own).
TEST_P(ShellFogliStampati, EverySheetIsAPageCountedWithFiguresAndNoWordOffThePaperOrOverTheLogo) {
  FRMMENU m;
  Generale::AbilitaMenu();
  TestSupport::ScriptedMessages msgs;
  ConLaStampa(std::get<0>(GetParam()), m, msgs, [&](const Comando& c) {
    SCOPED_TRACE(c.nome);
    for (const Carta& carta : CarteDelGruppo(std::get<2>(GetParam()))) {
      SCOPED_TRACE(carta.nome);
      TestSupport::CasoTabella caso;
      const Stampato s = StampaSu(c, carta, msgs);
      Verifica(s, Logo(), c.tabella);
    }
  });
}

namespace {

using ParametriMinima = std::tuple<Stampa, Nomi>;

class ShellCartaMinima : public StampeDiProva, public ::testing::WithParamInterface<ParametriMinima> {
protected:
  void SetUp() override {
    Fixture::SetUp();
    Prepara(std::get<1>(GetParam()));
  }
};

} // namespace

// A printout refused on A10, upright and across, names the same least printable area: a
// custom paper of exactly that area prints it sheet for page, nothing outside the printable
// area; one a millimetre narrower, or a millimetre shorter, is refused, naming that area again.
TEST_P(ShellCartaMinima, ThePrintoutPrintsOnTheLeastAreaARefusalNamesAndNotOnAMillimetreLess) {
  FRMMENU m;
  Generale::AbilitaMenu();
  TestSupport::ScriptedMessages msgs;
  ConLaStampa(std::get<0>(GetParam()), m, msgs, [&](const Comando& c) {
    SCOPED_TRACE(c.nome);
    TestSupport::CasoTabella caso;
    std::vector<QSizeF> nominate;
    for (const Carta& a10 : {Carta{"A10Portrait", QPageSize::A10, false, false, true},
                             Carta{"A10Landscape", QPageSize::A10, true, false, true}}) {
      const Stampato s = StampaSu(c, a10, msgs);
      Verifica(s, Logo());
      const std::optional<QSizeF> area = AreaNominata(s);
      ASSERT_TRUE(area) << a10.nome << ": the refusal names no least area";
      nominate.push_back(*area);
    }
    EXPECT_TRUE(nominate[0] == nominate[1])
        << "the least area named on A10 upright, " << nominate[0].width() << " x " << nominate[0].height()
        << " cm, and across, " << nominate[1].width() << " x " << nominate[1].height() << " cm";
    const QSizeF minima = nominate[0];
    SCOPED_TRACE("the least area named: " + std::to_string(minima.width()) + " x " + std::to_string(minima.height()));
    const Carta esatta{"Least", QPageSize::Custom, false, true, false, minima};
    const Stampato s = StampaSu(c, esatta, msgs);
    Verifica(s, Logo(), c.tabella, true);
    const Carta meno[] = {{"NarrowerByAMillimetre", QPageSize::Custom, false, false, true, minima - QSizeF(0.1, 0)},
                          {"ShorterByAMillimetre", QPageSize::Custom, false, false, true, minima - QSizeF(0, 0.1)}};
    for (const Carta& carta : meno) {
      const Stampato s = StampaSu(c, carta, msgs);
      Verifica(s, Logo());
      const std::optional<QSizeF> area = AreaNominata(s);
      ASSERT_TRUE(area) << carta.nome << ": the refusal names no least area";
      EXPECT_TRUE(*area == minima) << carta.nome << ": the least area named again, not " << area->width() << " x "
                                   << area->height() << " cm";
    }
  });
}

std::string NomeCaso(const ::testing::TestParamInfo<Parametri>& i) {
  return std::string(NomeStampa(std::get<0>(i.param))) + "_" + NomeNomi(std::get<1>(i.param)) + "_" +
         NomeCarte(std::get<2>(i.param));
}

INSTANTIATE_TEST_SUITE_P(
    OgniStampa, ShellFogliStampati,
    ::testing::Combine(::testing::Values(Stampa::Grafico, Stampa::TabellaCorsa, Stampa::TabellaPotenza,
                                         Stampa::TabellaAree, Stampa::Cinematica, Stampa::AltezzeLuci, Stampa::AreeLuci,
                                         Stampa::Fasatura, Stampa::Diagramma),
                       ::testing::Values(Nomi::UnCarattere, Nomi::Lunghi255, Nomi::UnoLungo),
                       ::testing::Values(Carte::Minime, Carte::Piccole, Carte::Medie, Carte::Grandi)),
    NomeCaso);
INSTANTIATE_TEST_SUITE_P(Riepilogo, ShellFogliStampati,
                         ::testing::Combine(::testing::Values(Stampa::Riepilogo),
                                            ::testing::Values(Nomi::UnCarattere, Nomi::Lunghi255, Nomi::UnoLungo),
                                            ::testing::Values(Carte::Minime, Carte::Piccole, Carte::Medie,
                                                              Carte::Grandi)),
                         NomeCaso);

std::string NomeCasoMinima(const ::testing::TestParamInfo<ParametriMinima>& i) {
  return std::string(NomeStampa(std::get<0>(i.param))) + "_" + NomeNomi(std::get<1>(i.param));
}

INSTANTIATE_TEST_SUITE_P(OgniStampa, ShellCartaMinima,
                         ::testing::Combine(::testing::Values(Stampa::Grafico, Stampa::TabellaCorsa,
                                                              Stampa::TabellaPotenza, Stampa::TabellaAree,
                                                              Stampa::Cinematica, Stampa::AltezzeLuci, Stampa::AreeLuci,
                                                              Stampa::Riepilogo, Stampa::Fasatura, Stampa::Diagramma),
                                            ::testing::Values(Nomi::UnCarattere, Nomi::Lunghi255, Nomi::UnoLungo)),
                         NomeCasoMinima);
