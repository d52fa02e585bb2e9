#pragma once
// The curve reader: at one X of the graph window's current graph, the value of every
// loaded test with a mark on each curve, the difference and ratio of two tests chosen
// by a click, and a memorised reading to compare later readings with.
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <array>

class CURVE;

class LETTORE : public QDialog {
  Q_OBJECT
public:
  explicit LETTORE(CURVE& curve);

  void ImpostaTesto();
  void AzzeraConfronto();
  void ImpostaScorrimento();
  void ScorriLettore();
  void LeggiCurve();
  void ScegliProvaConfronto(int16_t t);
  void CalcolaDifferenza();
  void CalcolaRapporto();
  void MemorizzaLettura(bool on);
  void LblInfoCurva_Click(int index);
  // Height in twips as the window was sized for the loaded tests.
  int AltezzaTwips() const { return altezzaTwips_; }

  QScrollBar* HScroll1;
  QLineEdit* TxTInfoCurva;
  std::array<QLabel*, 2> LblEtich{};
  QCheckBox* ChkMemo;
  std::array<QLabel*, 13> LblInfoCurva{}; // 1..6 values, 7..12 changes
  QLabel* LblDiff;
  QLabel* LblDifference;
  QLabel* LblRapp;
  QLabel* LblRatio;
  std::array<QFrame*, 4> LineEtich{};
  QLabel* LblNote;
  int Tag = 1; // slider steps per X unit

protected:
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Colora(QWidget* w, int32_t colore, bool sfondo);
  // The two chosen tests' shown values, their colours on bars barra and barra + 1.
  bool ValoriCoppia(size_t barra, double& u, double& w);
  CURVE& curve_;
  int altezzaTwips_ = 1380;
};
