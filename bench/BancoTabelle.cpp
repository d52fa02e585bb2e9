// Time to build the largest tables and to print one: the port-area table of every port
// group at 0.25 degrees (1,441 rows x 8 columns), the engine-speed table of six tests at
// 0.5 rpm (about 18,000 rows), and the 1,441-row grid printed to a PDF file.
#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "MotoriRiferimento.h"
#include "core/GeneraleUnita.h"
#include "graphs/GraficiCurve.h"
#include "platform/SurfacePrinter.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/ProjectFile.h"
#include "project/Prove.h"
#include "report/PaginaStampaLayout.h"
#include "tables/StampaGriglia.h"
#include "tables/TabellaGrandezze.h"
#include "tables/TabellaLuci.h"
#include "tables/TabelleStato.h"

namespace {

// Runs f `volte` times and returns the mean milliseconds per call, measured on the steady clock.
// Any first-call warm-up is averaged in with the later calls.
template <class F> double Millisecondi(int volte, F f) {
  const auto a = std::chrono::steady_clock::now();
  for (int i = 0; i < volte; ++i) f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count() / volte;
}

} // namespace

int BancoTabelle() {
  // Every unit choice is set to 0 before the unit table is built from those choices.
  Generale::SceltaUnita.fill(0);
  Generale::CostruisciTabellaUnita();
  Generale::ImpostaColoriOriginari();
  Generale::ProvaCorrente = 1;
  Banco::CreaMotore(0, Generale::Prove[1]);
  // Reloaded after CreaMotore has written engine 0 into test 1, so the table below reads that
  // engine's ports.
  LUCI::RicaricaProve();
  // Every port group shown: eight columns.
  for (auto& l : Generale::Prove[1].Luci) l.Presente = -1;
  Tabelle::DatiGriglia aree;
  const double msAree =
      Millisecondi(20, [&] { aree = Tabelle::CostruisciTabellaLuci(Tabelle::GenereLuci::Aree, 1, 1); });
  // Two of the grid's rows are left out of the printed row count.
  std::printf("\nport-area table at 0.25 degrees, %d rows x %d columns: %.2f ms\n", aree.Rows() - 2, aree.Cols(),
              msAree);

  // Six tests with power curves over 3,000 to 12,000 rpm.
  Generale::ProvaCorrente = 6;
  // The curves' x channel is AsseRegime, so the speed table below is built over engine speed.
  Grafici::Opzioni.ColoriScale.AsseX = Grafici::AsseRegime;
  Grafici::GraficoCorrente = Grafici::GraficoPotenza;
  Grafici::FormatoX = "##0";
  Grafici::FormatoY = "##0.0#";
  // Each of tests 1 to 6 gets 37 points in curve slot 1. The speed is 3000 + 250(j-1), so j = 1
  // gives 3000 rpm and j = 37 gives 12000 rpm. Channel 4 holds 10 + t + 0.5j, so each test's curve
  // sits 1 above the previous test's.
  for (int t = 1; t <= 6; ++t) {
    Grafici::DatiCurva& c = Grafici::ArchivioCurve[size_t(t)][1];
    c.NumeroPunti = 37;
    c.Canali[Grafici::AsseRegime].Arrotondamento = "1";
    for (int j = 1; j <= 37; ++j) {
      c.Canali[Grafici::AsseRegime].Valori[size_t(j)] = 3000.0f + 250.0f * float(j - 1);
      c.Canali[4].Valori[size_t(j)] = 10.0f + float(t) + 0.5f * float(j);
    }
  }
  Tabelle::TabellaCostruita regimi;
  const double msRegimi =
      Millisecondi(5, [&] { regimi = Tabelle::CostruisciTabella(Generale::TabellaGrandezzeVisualizzate, 1, 0.5f); });
  std::printf("engine-speed table of six tests at 0.5 rpm, %d rows: %.2f ms\n", regimi.Griglia.Rows() - 2, msRegimi);

  // The PDF is written inside a temporary directory that is removed when `cartella` goes out of
  // scope at return.
  QTemporaryDir cartella;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QDir(cartella.path()).filePath("griglia.pdf"));
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(3.5, 3.5, 3.5, 3.5),
                                    QPageLayout::Millimeter));
  printer.setResolution(600);
  // The cursor and the selection both start at row 2, column 1, so the selection covers that
  // single cell.
  Tabelle::IstantaneaGriglia g{aree};
  g.Row = g.RowSel = 2;
  g.Col = g.ColSel = 1;
  const Tabelle::ServiziPagina servizi{[](Platform::Surface& s) { return Grafici::StampaMarchio(s); },
                                       Grafici::StampaRiquadro};
  Tabelle::EsitoStampa esito;
  // Timed only once. The PrinterSurface is created inside the lambda, so its construction and
  // EndDoc are included in the measured time.
  const double msStampa = Millisecondi(1, [&] {
    Platform::PrinterSurface pagina(printer);
    esito = Tabelle::StampaGriglia(g, pagina, {"ZARVEL:     areas", false, {}}, servizi);
    pagina.EndDoc();
  });
  std::printf("the 1,441-row grid printed to PDF, %d pages: %.0f ms\n", esito.Pagine, msStampa);
  return 0;
}
