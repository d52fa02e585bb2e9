#pragma once
// Main window: menus, toolbar, large icon buttons and status bar; the hub from which
// every command starts. Stays open until the program ends.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LOADTXT2.h"

class FRMMENU : public QMainWindow {
public:
  FRMMENU();
  ~FRMMENU() override;
  // The main window while it exists (the target of Generale::AbilitaMenu).
  static FRMMENU* Istanza();

  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  // cancel -1 keeps the window and the program running.
  void Form_Unload(int16_t& cancel);
  void Form_Click();

  void FileItem_Click(int16_t index);
  void InserimentoItem_Click(int16_t index);
  void MenuItem_Click(int16_t index);
  void FunzioniItem_Click(int16_t index);
  void GraficiItem_Click(int16_t index);
  void TabelleItem_Click(int16_t index);
  void GuidaItem_Click(int16_t index);
  void IcnMenu_Click(int16_t index);
  void IcnMenu_MouseMove(int16_t index);
  void Toolbar1_ButtonClick(int16_t button);
  void InizializzaPulsanti();
  // Menu captions by position (menus 1.., items 1.., "-" a separator).
  void ApplicaMenuPrincipale(const std::vector<LOADTXT2::MenuLetto>& menu);

  // Commands.
  void ChiamaAboutBox();
  void ChiamaHelp(QWidget* owner);
  void ChiamaNuovoFile();
  void ChiamaSalva();
  // Open from the main window (show-graph -1) or the graph window (0).
  void ChiamaApri(int16_t mostraGrafico);
  void ChiamaCompara(QWidget* owner, int16_t mostraGrafico);
  void ChiamaSalvaCome(QWidget* owner);
  // The timing page in edit (1) or view (0) mode.
  void ChiamaDistribuzione(int16_t modo);
  // The graph window, maximized and modal.
  void ChiamaGrafici();
  // The table window of a kind (Generale::GenereTabella) and the port-height and
  // port-area tables, modal and centred over this window.
  void ChiamaTabella(int16_t tipo);
  void ChiamaTabellaAltezzeLuci();
  void ChiamaTabellaAreeLuci();
  // Data pages, each on the data-entry road.
  void ChiamaManovellismo();
  // A variation: a further test in the next slot, entered from the crank page.
  void ChiamaVariazione();
  void ChiamaPaccoLamellare();
  void ChiamaAlimentazione();
  void ChiamaCombustione();
  void ChiamaScarico();
  // The port configuration page, the distances page and the developed view (maximized).
  void ChiamaConfigurazioneLuci();
  void ChiamaDistanzaLuci();
  void ChiamaProgettoLuci();
  void ChiamaElimina();
  // The speed-range page and the ambient and calibration page of the current test; none
  // while a simulation run is under way.
  void ChiamaSimulazione();
  void ChiamaTaratura();
  // The part of Delete after the file choice: extension check, question, deletion.
  void EliminaProgetto(std::string percorso);
  void ChiamaImportaLogo();
  void ScegliLogo();
  // Opens recent file n (1..6) alone, as File items 16 to 21 do.
  void ApriRecente(int16_t n);
  // Adds recent file n (1..6) to the comparison.
  void ComparaRecente(int16_t n);
  // Recent-file entries of the File menu and of the two drop-downs from the store.
  void AggiornaMenuRecenti();

  // A file choice: title, initial folder, filters ("LOGO (*.bmp)", ...); the chosen
  // existing file or "" when cancelled. Replaceable so tests can answer it.
  struct SceltaFile {
    std::string titolo, cartella;
    QStringList filtri;
    QString pulsante; // the confirm button's caption; empty: the dialog's own "Open"
  };
  std::function<std::string(const SceltaFile&)> ScegliFile;

  // Top-level menus 0..5 and 7 (6 is not used); the simulation menu has no items and
  // acts on its own.
  std::array<QAction*, 8> MenuItem{};
  std::array<QAction*, 24> FileItem{};        // 1..23
  std::array<QAction*, 16> InserimentoItem{}; // 1..15
  std::array<QAction*, 6> FunzioniItem{};     // 1..5
  std::array<QAction*, 4> GraficiItem{};      // 1..3
  std::array<QAction*, 8> TabelleItem{};      // 1..7
  std::array<QAction*, 4> GuidaItem{};        // 1..3

  QToolBar* Toolbar1;
  std::array<QAction*, 17> Pulsanti{}; // toolbar buttons 1..16 (null for placeholders)
  QStatusBar* StatusBar;
  std::array<QLabel*, 4> Pannelli{}; // status-bar panels 1..3
  std::array<QToolButton*, 4> IcnMenu{};
  QFrame* Bordo_Picture;

protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Comando(QAction* a, std::function<void()> f);
  void AggiornaOra();
  // After a file was opened: caption and menus; the graph window when mostraGrafico is
  // -1 and the current test's crank page is complete.
  void DopoApertura(int16_t mostraGrafico = -1);
  // Mode flags saved by an open from the recent files.
  int16_t modoConfrontoSalvato_ = 0, fileCaricatoSalvato_ = 0;
  QWidget* sfondo_;
  // A hint another window put into panel 1: that window, and the text. When it closes,
  // the panel returns to this window's own hint.
  void SuggerimentoAltrui(const QString& testo);
  void SuggerimentoProprio();
  QPointer<QWidget> autoreSuggerimento_;
  QString suggerimentoAltrui_;
  std::array<QMenu*, 8> menu_{};
  QTimer orologio_;
  std::unique_ptr<QObject> chiavi_; // every window's access keys made distinct as it shows
};

namespace Generale {
// What Generale::AbilitaMenu does while the main window exists: enables its menus and
// toolbar buttons from the page flags of the tests.
void AbilitaMenuPrincipale();
} // namespace Generale
