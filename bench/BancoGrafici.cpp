// Time of one full graph redraw (store rebuild, scaling, grid, labels, six traced curves)
// of six loaded tests, with 360-point and 1440-point curves, on a 1600 x 900 image and
// on a PDF page.
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "graphs/GraficiBersaglio.h"
#include "graphs/GraficiDisegno.h"
#include "platform/SurfacePrinter.h"
#include "project/Calcoli.h"
#include "project/CalcoliVariabili.h"
#include "project/OptionsFile.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"

namespace {

// A window whose labels and titles go nowhere: only the plot is drawn.
class FinestraMuta : public Grafici::BersaglioGrafico {
public:
  // The plot is an image of the given pixel size; the labels, strips and title fonts below are
  // dropped, so only what the renderer draws on that image is timed.
  FinestraMuta(int w, int h) : plot_(w, h) { plot_.BackColor = 0; }
  Platform::Surface& Grafico() override { return plot_; }
  // The first two values are the image's pixel size times 15, and the sixth is that height times
  // 15 plus 120; the other values are fixed.
  Grafici::MisureGrafico Misure() const override {
    return {plot_.DeviceWidth() * 15.0,
            plot_.DeviceHeight() * 15.0,
            855,
            195,
            855,
            plot_.DeviceHeight() * 15.0 + 120,
            855,
            195};
  }
  void ImpostaEtichetta(Grafici::Asse, int, const Grafici::EtichettaAsse&) override {}
  void NascondiEtichetta(Grafici::Asse, int) override {}
  void MostraStriscia(Grafici::Striscia) override {}
  // The title is kept so that TestoTitolo returns whatever the renderer last set.
  void ImpostaTitolo(Grafici::Titolo, const std::string& t) override { titolo_ = t; }
  std::string TestoTitolo(Grafici::Titolo) const override { return titolo_; }
  void ImpostaFontTitolo(Grafici::Titolo, const std::string&) override {}

private:
  Platform::ImageSurface plot_;
  std::string titolo_;
};

// This fills tests 1..6 with kinematics and 1441 performance points each, from 1000 to 15400 rpm
// in 10 rpm steps. For example, at t = 1 and n = 8000, power is 8000 × 8000 × 1e-6 × 1.05 = 67.2.
void SeiProve() {
  // Current test 6 means the redraw covers all six tests.
  Generale::ProvaCorrente = 6;
  for (int16_t t = 1; t <= 6; ++t) {
    Calcoli::Alesaggio = 50.0f + t;
    Calcoli::Corsa = 50.0f + 2.0f * t;
    Calcoli::LunghezzaBiella = 100.0f + 3.0f * t;
    Calcoli::RegimeStudio = 9000;
    Calcoli::CalcolaCinematica(t);
    auto& s = Generale::Prove[static_cast<size_t>(t)].Simulazione;
    s.RegimeIniziale = 1000;
    s.PassoRegime = 10;
    s.RegimeFinale = 1000 + 10 * 1440;
    for (int i = 0; i <= 1440; ++i) {
      const float n = 1000.0f + 10.0f * i;
      Generale::RegimePrestazioni[Generale::IndiceProva(i, t)] = n;
      Generale::PotenzaPrestazioni[Generale::IndiceProva(i, t)] = n * (16000 - n) * 1e-6f * (1 + 0.05f * t);
      Generale::CoppiaPrestazioni[Generale::IndiceProva(i, t)] = 2 + 0.1f * t;
    }
  }
}

// The result is the mean milliseconds per call over `volte` calls, so `volte` must be above zero.
template <class F> double Millisecondi(int volte, F f) {
  const auto a = std::chrono::steady_clock::now();
  for (int i = 0; i < volte; ++i) f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count() / volte;
}

} // namespace

int BancoGrafici(int argc, char** argv) {
  // A platform already chosen by the caller is kept. The variable has to be set before
  // QGuiApplication is built, because the platform is picked at construction.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  Grafici::Opzioni.Flag.Griglia = -1;
  Generale::ImpostaColoriOriginari();
  Grafici::Opzioni.ColoriScale.AsseX = 1;
  Grafici::Opzioni.Stampa.SpessoreCurve = 2;
  Grafici::Opzioni.Stampa.SpessoreGriglia = 2;
  SeiProve();
  FinestraMuta finestra(1600, 900);
  // The PDF goes into a temporary directory, which is deleted with its file when `cartella` goes
  // out of scope.
  QTemporaryDir cartella;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QDir(cartella.path()).filePath("grafico.pdf"));
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter));
  printer.setResolution(600);
  Platform::PrinterSurface pagina(printer);
  pagina.SetScaleMode(Platform::vbCentimeters);
  PaginaStampa& p = Grafici::Opzioni.Stampa;
  // These margins are in centimetres, because of the scale mode set just above. The plot spans
  // 1–26 cm across and 2–18 cm down the landscape A4 page.
  p.Sinistro[AreaGrafico] = 1, p.Destro[AreaGrafico] = 26, p.Superiore[AreaGrafico] = 2, p.Inferiore[AreaGrafico] = 18;

  std::printf("\ngraph redraw of six tests (mean of the runs)\n%10s %12s %12s\n", "points", "image ms", "PDF page ms");
  const struct {
    int16_t tipo, gruppo;
    int punti;
  } prove[] = {{Grafici::GraficoAccelerazione, Grafici::GruppoCinematica, 360},
               {Grafici::GraficoPotenza, Grafici::GruppoPrestazioni, 1440}};
  int esito = 0;
  // The image is timed over 50 redraws and the PDF over 5, each after one untimed warm-up on the
  // image.
  for (const auto& c : prove) {
    Grafici::GraficoCorrente = c.tipo;
    Grafici::GruppoCorrente = c.gruppo;
    int16_t a = 0, z = 0;
    int16_t& x = Grafici::Opzioni.ColoriScale.AsseX; // by reference: the renderer sets it
    Grafici::DestinazioneDisegno = Grafici::DisegnoSuFinestra;
    Grafici::DisegnaGrafico(finestra, a, z, x); // warm-up: fonts and caches
    const double schermo = Millisecondi(50, [&] { Grafici::DisegnaGrafico(finestra, a, z, x); });
    Grafici::DestinazioneDisegno = Grafici::DisegnoSuStampante;
    const double carta = Millisecondi(5, [&] {
      // Each timed PDF redraw starts a new page, so the document collects one page per run.
      pagina.NewPage();
      Grafici::DisegnaGrafico(finestra, a, z, x, &pagina);
    });
    // Switching back lets the next case's warm-up and timed runs draw on the image again.
    Grafici::DestinazioneDisegno = Grafici::DisegnoSuFinestra;
    std::printf("%10d %12.2f %12.2f\n", c.punti, schermo, carta);
    // Only the image time is judged: any case whose mean reaches 16 ms makes the exit code 2.
    if (schermo >= 16.0) esito = 2;
  }
  std::printf("target: under 16 ms on the image: %s\n", esito == 0 ? "met" : "NOT met");
  std::fflush(stdout);
  // The document is closed only once, after all cases have added their pages.
  pagina.EndDoc();
  return esito;
}
