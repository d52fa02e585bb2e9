#pragma once
// Measuring window of the raster areas: shows the measurement of one port group of
// one test (LUCI::GruppoInCalcolo, LUCI::ProvaCalcolo) frame by frame and stays open
// with the last frame until the user closes it.
#include <QDialog>
#include <QElapsedTimer>
#include <array>

#include "ports/AreeSagomaMisura.h"

class QFrame;
class QLabel;
namespace Platform {
class PictureBox;
}

class AREE_SAGOMA : public QDialog, public LUCI::OsservatoreSagoma {
  Q_OBJECT
public:
  explicit AREE_SAGOMA(QWidget* parent = nullptr);
  ~AREE_SAGOMA() override;

  // Caption and label texts for the group being measured.
  void ImpostaTesto();

  // Opens the window modally for the group and test set in LUCI, centred over the
  // active window; returns when the user has closed it.
  static void Apri();
  // Makes LUCI::MisuraAreaSagoma open this window.
  static void Installa();
  // Seconds the window waits between the measuring pass and the replay.
  static constexpr float SecondiAttesaIniziali = 3.0f;
  inline static float SecondiAttesa = SecondiAttesaIniziali;
  // Least time each frame stays on screen, so the measurement can be followed (an
  // off-screen measurement, with no window watching, never waits).
  static constexpr int MillisecondiFotogrammaIniziali = 10;
  inline static int MillisecondiFotogramma = MillisecondiFotogrammaIniziali;

  QFrame* Panel = nullptr;
  Platform::PictureBox* PicSviluppo = nullptr;
  std::array<QLabel*, 3> LblDati{};
  std::array<QLabel*, 2> LblValue{};

  // Measurements started so far, whether the last one has ended, and the frames shown.
  int Misurazioni() const { return misurazioni_; }
  bool Terminata() const { return terminata_; }
  int Fotogrammi() const { return fotogrammi_; }

  // OsservatoreSagoma
  void Etichette(const std::string& dati1, const std::string& stato, const std::string& valore0,
                 const std::string& valore1) override;
  void Fotogramma(const Platform::ImageSurface& pic) override;
  bool Interrotta() const override { return chiusa_; }
  void Attendi(float secondi) override;

protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

private:
  void Misura();
  bool avviata_ = false;
  bool chiusa_ = false;
  bool terminata_ = false;
  int misurazioni_ = 0;
  int fotogrammi_ = 0;
  QElapsedTimer ultimoFotogramma_;
};
