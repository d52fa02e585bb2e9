#pragma once
// Port shape dialog: gives the ports selected on the developed view one of six
// parametric outlines (or hands them to the free-form editor), with a schematic of the
// chosen template drawn to scale in the port's colour.
#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "portshape/AnteprimaForma.h"
#include "portshape/ProgettoLuce.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
struct DatiLuce;
namespace Platform {
class PictureBox;
}
namespace Generale {
class CasellaNumerica;
class SuggerimentiStato;
} // namespace Generale

class AREE_MENULUCI : public QDialog {
  Q_OBJECT
public:
  // How the dialog ended: by its close box, by OK, or by the free-form button.
  enum Esito { Chiuso = QDialog::Rejected, Memorizzato = QDialog::Accepted, Libera = 2 };

  explicit AREE_MENULUCI(QWidget* parent = nullptr);
  ~AREE_MENULUCI() override;

  // The opener of the developed view's port click: the records of the current test
  // whose Lato is set are the ones edited. Centres the dialog over owner (the active
  // window when null), shows it modally, then repaints the developed view and, after
  // the free-form button, opens the outline editor. Returns how the dialog ended.
  static int Apri(QWidget* owner = nullptr);
  // Makes the developed view's port click open this dialog (SviluppoLuci).
  static void Installa();

  // Form-level values; every opening starts from them cleared.
  int16_t FormaScelta = 0;
  int16_t SpecchioOrizzontale = 0;
  int16_t SpecchioVerticale = 0;
  AnteprimaForma::Scostamenti Scostamenti;
  float LimiteAltezza = 0;
  float LimiteLarghezza = 0;
  float AltezzaSpazzata = 0; // of the port the dialog shows, mm (its "=" proposes it)
  float Traversino = 0;      // its bridge, mm (0: none): its width stands above it
  int Luce = -1;             // that port (TipoLuce)

  void ImpostaTesto();
  void CaricaDati();
  void AggiornaAnteprima();
  void MostraForma(const DatiLuce& luce, int i);
  void MostraIntervallo(int k, int raggio = -1);
  // The boxes and form values as checking and storing read them.
  ProgettoLuce::Maschera Maschera() const;

  // Controls, by their given names.
  std::array<QToolButton*, 7> CmdForma{};
  QGroupBox* PAnteprima = nullptr;
  std::array<Platform::PictureBox*, 6> PicAnteprima{};
  std::array<Generale::CasellaNumerica*, ProgettoLuce::NumeroCaselleDati> TxtDati{};
  std::array<QLabel*, 2> LblDati{};
  QLabel* LblH = nullptr;
  QLabel* LblDati2 = nullptr;
  QPushButton* CmdRestore = nullptr;
  QPushButton* CmdOK = nullptr;
  QStatusBar* StatusBar = nullptr;
  std::array<QLabel*, 3> Pannelli{}; // status bar panels 1 (hints), 2 (date), 3 (time)
  // TxtRaccordi0..TxtRaccordi4, boxes 1..4 at 0..3; LblRaccordi likewise.
  std::array<std::array<Generale::CasellaNumerica*, 4>, ProgettoLuce::NumeroModelli> TxtRaccordi{};
  std::array<std::array<QLabel*, 4>, ProgettoLuce::NumeroModelli> LblRaccordi{};
  // The row labels of each picture (LblMisura0..LblMisura5).
  std::array<std::vector<QLabel*>, 6> LblMisura;
  std::array<QCheckBox*, 3> ChkSpecchioH{};
  std::array<QCheckBox*, 2> ChkSpecchioV{};
  QCheckBox* ChkCerchio = nullptr;

  // The schematics as last drawn, and the colour of their outlines.
  std::array<AnteprimaForma::Schema, 6> Schemi;
  int32_t ColoreContorno = 0x0000FF;

  void CmdForma_Click(int i);
  void TxtDati_Change(int k);
  void ChkCerchio_Click();
  void ChkSpecchioH_Click(int i);
  void ChkSpecchioV_Click(int i);
  void CmdRestore_Click();
  void CmdOK_Click();

protected:
  void showEvent(QShowEvent* e) override;
  // Before an inset or radius box's own filter judges a key: the box takes the room the
  // other boxes leave it, as its hint shows it and OK's check takes it.
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  // The inset and radius boxes' ranges, read at each key.
  std::map<QObject*, std::function<std::optional<ProgettoLuce::AmbitoCasella>()>> filtri_;
  void Attiva();
  void MemorizzaSenzaModello(const ProgettoLuce::Maschera& m);
  // After a refusal, the box it names has the focus again.
  void TornaAllErrore(const ProgettoLuce::ErroreControllo& e);
  void Ridisegna(int picture);
  // The range hint of box k over a control.
  void Suggerisci(QWidget* controllo, int k, int raggio = -1);
  // An inset or radius box typed within the room its hint shows: box k (4..9), or the
  // radius `raggio` of the template `modello` (0..4) for k == CasellaRaggi.
  void LimitaAllaStanza(Generale::CasellaNumerica* c, int k, int modello = -1, int raggio = -1);
  // A length box: TxtDati(k), or the named radius box.
  Generale::CasellaNumerica* Casella(QWidget* parent, int k, int x, int y, const std::string& nome = "");
  QLabel* EtichettaMisura(QWidget* parent, int x, int y, const char* testo);
  void CostruisciModello(int i);
  QIcon IconaModello(int i) const;
  static QImage DisegnaIconaModello(int i, QSize dim);

  bool attivato_ = false;
  Generale::SuggerimentiStato* suggerimenti_ = nullptr;
};
