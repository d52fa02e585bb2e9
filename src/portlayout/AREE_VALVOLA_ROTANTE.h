#pragma once
// Rotary-valve port page: the greatest width and height of the rotary-valve intake
// port and the distance from its lower edge to the crankshaft centre; OK stores them
// and opens the outline editor on the rotary-valve guide.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QStatusBar;
namespace Generale {
class CasellaNumerica;
class SuggerimentiStato;
} // namespace Generale

class AREE_VALVOLA_ROTANTE : public QDialog {
  Q_OBJECT
public:
  explicit AREE_VALVOLA_ROTANTE(QWidget* parent = nullptr);
  ~AREE_VALVOLA_ROTANTE() override;

  // The developed view's rotary-valve button: the selection is emptied, the page shown
  // modally over owner (the active window when null); the view is repainted after it.
  static void Apri(QWidget* owner = nullptr);
  // Installs the developed view's road to this page (which also switches its button on).
  static void Installa();

  float LarghezzaMassima = 0; // the bore, which the valve's width stays below

  void ImpostaTesto();
  void CaricaDati();
  bool ControlloVariabili();
  QString Intervallo(int k) const;
  void TxtDati_Change(int k);
  void CmdOK_Click();

  std::array<QLabel*, 3> LblDati{};
  std::array<Generale::CasellaNumerica*, 3> TxtDati{};
  QPushButton* CmdChiudi = nullptr;
  QPushButton* CmdOK = nullptr;
  QStatusBar* StatusBar = nullptr;
  std::array<QLabel*, 3> Pannelli{};

protected:
  void showEvent(QShowEvent* e) override;

private:
  bool attivato_ = false;
  Generale::SuggerimentiStato* suggerimenti_ = nullptr;
};
