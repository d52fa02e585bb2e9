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

#include "project/DatiProva.h"

namespace Platform { class PictureBox; }

class FCD : public QWidget {
public:
  explicit FCD(QWidget* parent = nullptr);

  void Form_Load();
  void OptCurva_Click(int16_t index);
  void TB_ButtonClick();
  // Previews the first file of a selection (folder and one or more names).
  void MostraAnteprima(std::string cartella, std::string nomi);
  void PulisciAnteprima();
  void MostraLegendaAnteprima(const DatiProva& prova);

  // Height of the legend panel in pixels.
  static constexpr int AltezzaLegenda = 117;

  QToolButton* TB;
  QWidget* Picture1;
  QLabel* LblTitleGrafico;
  Platform::PictureBox* PicGrafico; // the preview graph draws here
  QLabel* LblTitleBottom;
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
};
