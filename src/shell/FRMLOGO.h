#pragma once
// Splash form: shows the splash picture and runs the start-up work on the second tick
// of its 300 ms timer, so the picture is painted before the work begins.
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

class FRMLOGO : public QWidget {
public:
  // avvio: the start-up work, up to showing the main window.
  explicit FRMLOGO(std::function<void()> avvio);
  ~FRMLOGO() override;

  void Form_Load();
  void TimerLogo_Timer();

  QLabel* ImageLogo;
  QTimer TimerLogo;

private:
  std::function<void()> avvio_;
  int16_t primoTick_ = 0;
  bool cursore_ = false;
};
