#pragma once
// Panel beside the file list of the Open and Save As dialogs: in Open, a preview of the
// selected project file (graph area and legend) that a toolbar button turns on and off;
// in Save As, a selector of the loaded tests, one button per test in its colour.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "project/BersaglioGrafico.h"
#include "project/DatiProva.h"

namespace Platform {
class PictureBox;
}

class FCD : public QWidget, public Grafici::BersaglioGrafico {
public:
  explicit FCD(QWidget* parent = nullptr);

  void Form_Load();
  void OptCurva_Click(int16_t index);
  void TB_ButtonClick();
  // Previews the first file of a selection (folder and one or more names).
  // The file's preview: one name, as it stands (double quotes are part of it).
  void MostraAnteprima(std::string cartella, std::string nome);
  void PulisciAnteprima();
  // percorso: the file the record was read from (its real name may stand for the record's).
  void MostraLegendaAnteprima(const DatiProva& prova, const std::string& percorso);
  // Lays out the titles and axes around the plot area.
  void PicGrafico_Resize();

  // The preview's graph is drawn through the graph renderer's target interface.
  Platform::Surface& Grafico() override;
  Grafici::MisureGrafico Misure() const override;
  void ImpostaEtichetta(Grafici::Asse asse, int i, const Grafici::EtichettaAsse& e) override;
  void NascondiEtichetta(Grafici::Asse asse, int i) override;
  void MostraStriscia(Grafici::Striscia s) override;
  void ImpostaTitolo(Grafici::Titolo t, const std::string& testo) override;
  std::string TestoTitolo(Grafici::Titolo t) const override;
  void ImpostaFontTitolo(Grafici::Titolo t, const std::string& famiglia) override;

  // Height of the legend panel in pixels.
  static constexpr int AltezzaLegenda = 117;

  QToolButton* TB;
  QWidget* Picture1;
  QWidget* PicTitleGrafico;
  QLabel* LblTitleGrafico;
  Platform::PictureBox* PicGrafico; // the preview graph draws here
  QWidget* PicTitleBottom;
  QLabel* LblTitleBottom;
  QWidget* PicAsseX;
  std::array<QLabel*, 11> LblX{};
  QWidget* PicAsseY;
  std::array<QLabel*, 11> LblY1{};
  QWidget* PicLegenda;
  std::array<QLabel*, 6> LblLeg{};
  QPlainTextEdit* TxtLegNote;
  QGroupBox* FrameSelezione;
  std::array<QPushButton*, 7> OptCurva{}; // 1..6
  std::string stExt = ".zrv";

  // Set by the dialog: puts a name into its file-name box.
  std::function<void(const QString&)> ImpostaNomeFile;
  // Set by the dialog: the current selection (full path), for turning the preview on.
  std::function<QString()> SelezioneCorrente;
  // Set by the Save As dialog: proposes test t (title, folder and file name).
  std::function<void(int16_t)> ProponiProva;

protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};
