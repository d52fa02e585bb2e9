/*
 * Builds and runs the modal port-height or port-area table window. The constructor places every
 * control in twips on a fixed-size dialog, wires the buttons and the five step options, and
 * registers the status-bar hints. The first show selects the 1-degree step, which fills the grid
 * from the test loaded last, and each later step option rebuilds the whole grid. The print button
 * sends a snapshot of the grid with a title line to the shared print path. The developed-view and
 * graph buttons record why the window was left and close it, and Apri opens the chosen window only
 * after this dialog is destroyed.
 */
#include "tables/AREE_TABALTEZZE.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/App.h"
#include "core/GeneraleFinestreForm.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "platform/FormsKit.h"
#include "platform/Text.h"
#include "project/Prove.h"
#include "tables/TabelleVie.h"

namespace L = LOADTXT2;
using Platform::Twips;

FinestraTabellaLuci::FinestraTabellaLuci(Tabelle::GenereLuci genere, QWidget* parent)
    : QDialog(parent), Genere(genere) {
  // Both kinds of table share this class, and the object name tells them apart by kind.
  setObjectName(genere == Tabelle::GenereLuci::Altezze ? QStringLiteral("AREE_TABALTEZZE")
                                                       : QStringLiteral("AREE_TABAREE"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  // The controls keep their places: the window does not resize.
  setFixedSize(Twips{0, 0, 10005, 7275}.Pixels().size());

  Grid = Platform::NewControlAt<Tabelle::GrigliaFlex>(this, "Grid", Twips{60, 90, 7905, 7095});
  CmdStampa = Platform::NewControlAt<QPushButton>(this, "CmdStampa", Twips{8010, 120, 1875, 465});
  CmdSviluppo = Platform::NewControlAt<QPushButton>(this, "CmdSviluppo", Twips{8040, 1290, 1875, 465});
  CmdGrafici = Platform::NewControlAt<QPushButton>(this, "CmdGrafici", Twips{8040, 2580, 1875, 465});
  CmdChiudi = Platform::NewControlAt<QPushButton>(this, "CmdChiudi", Twips{8040, 3870, 1875, 465});
  setMouseTracking(true);
  FrmPasso = Platform::NewControlAt<QGroupBox>(this, "FrmPasso", Twips{8070, 4710, 1845, 2445});
  // These are the five steps in option order, and index 2 is the one showEvent selects. cime holds
  // each option's top inside the frame, in twips.
  static const char* const passi[5] = {"0.25\xB0", "0.5\xB0", "1\xB0", "5\xB0", "10\xB0"};
  static constexpr int cime[5] = {270, 690, 1140, 1560, 1980};
  for (int i = 0; i < 5; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(FrmPasso, "OptPasso", i);
    Platform::PlaceTwips(o, Twips{210, cime[i], 855, 345});
    Platform::SetText(o, passi[i]);
    // The index is captured by value, so each option reports its own position, and PassoTabella is
    // taken from that position.
    connect(o, &QRadioButton::clicked, this, [this, i] { OptPasso_Click(int16_t(i)); });
    OptPasso[size_t(i)] = o;
  }
  PicLogoKorva = Platform::NewControlAt<QLabel>(this, "PicLogoKorva", Twips{0, 30, 4800, 1500});
  PicLogoKorva->hide();

  connect(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
  connect(CmdSviluppo, &QPushButton::clicked, this, [this] { CmdSviluppo_Click(); });
  connect(CmdGrafici, &QPushButton::clicked, this, [this] { CmdGrafici_Click(); });
  connect(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
  // A button whose route in Tabelle::Vie is unset is disabled, so its click never reaches an empty
  // function.
  CmdStampa->setEnabled(static_cast<bool>(Tabelle::Vie.Stampa));
  CmdSviluppo->setEnabled(static_cast<bool>(Tabelle::Vie.ApriSviluppo));
  CmdGrafici->setEnabled(static_cast<bool>(Tabelle::Vie.ApriGrafici));

  // Hints go to the main window's status bar.
  suggerimenti_ = new Generale::SuggerimentiStato(this);
  // Each hint is a text number in the StatusBar group. The grid's hint goes on its viewport
  // because that is the widget the mouse moves over.
  suggerimenti_->Aggiungi(Grid->viewport(), L::StatusBar, 85);
  suggerimenti_->Aggiungi(FrmPasso, L::StatusBar, 86);
  suggerimenti_->Aggiungi(CmdStampa, L::StatusBar, 88);
  suggerimenti_->Aggiungi(CmdGrafici, L::StatusBar, 91);
  suggerimenti_->Aggiungi(CmdChiudi, L::StatusBar, 132);
  suggerimenti_->Aggiungi(CmdSviluppo, L::StatusBar, 133);

  // The texts are set last, once every control they name exists.
  ImpostaTesto();
}

void FinestraTabellaLuci::ImpostaTesto() {
  Platform::SetText(this, Tabelle::TitoloTabellaLuci(Genere));
  Platform::SetText(CmdStampa, L::Testo(L::FrmTastiComuni, 1));
  Platform::SetText(CmdSviluppo, L::Testo(L::FrmTastiComuni, 11));
  Platform::SetText(CmdGrafici, L::Testo(L::FrmTastiComuni, 10));
  Platform::SetText(CmdChiudi, L::Testo(L::FrmTastiComuni, 3));
  Platform::SetText(FrmPasso, L::Testo(L::Tab, 5));
}

void FinestraTabellaLuci::mouseMoveEvent(QMouseEvent* e) {
  // A move over a control reaches the window too when the control lets it pass: only the
  // window's own background shows the window's hint.
  if (!childAt(e->position().toPoint())) suggerimenti_->Mostra(Platform::FromLatin1(L::Testo(L::StatusBar, 85)));
  QDialog::mouseMoveEvent(e);
}

void FinestraTabellaLuci::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // showEvent runs at every show, and attivato_ limits the initial selection to the first one, so
  // showing the window again does not rebuild the grid.
  if (attivato_) return;
  attivato_ = true;
  // Each opening starts at 1 degree.
  OptPasso[2]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called directly to build the grid.
  OptPasso_Click(2);
}

void FinestraTabellaLuci::OptPasso_Click(int16_t indice) {
  // The whole table is rebuilt at each step change, and the wait cursor covers the build until
  // restoreOverrideCursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // PassoTabella keeps the step as PassoQuartiDiGrado gives it for the option index, and the table
  // is built for the test loaded last at that step.
  PassoTabella = Tabelle::PassoQuartiDiGrado(indice);
  Grid->Imposta(Tabelle::CostruisciTabellaLuci(Genere, Generale::ProvaCorrente, PassoTabella));
  QApplication::restoreOverrideCursor();
}

Tabelle::IntestazioneStampa FinestraTabellaLuci::IntestazioneStampa() const {
  Tabelle::IntestazioneStampa t;
  // The title is the upper-case product name, a colon, a gap of six spaces for heights or five for
  // areas, and then the table's title.
  const std::string spazi(Genere == Tabelle::GenereLuci::Altezze ? 6 : 5, ' ');
  t.Titolo = Platform::UCase(App::ProductName) + ":" + spazi + Tabelle::TitoloTabellaLuci(Genere);
  return t;
}

void FinestraTabellaLuci::CmdStampa_Click() {
  // The print is made from a snapshot of the grid, so it shows the cells as they are at the click.
  Tabelle::StampaDaFinestra(this, Grid->Istantanea(), IntestazioneStampa(), Generale::ProvaCorrente);
}

void FinestraTabellaLuci::CmdSviluppo_Click() {
  // Esito records the way out, and accept ends exec, so Apri can read Esito once the window is
  // gone.
  Esito = Uscita::Sviluppo;
  accept();
}

void FinestraTabellaLuci::CmdGrafici_Click() {
  Esito = Uscita::Grafici;
  accept();
}

void FinestraTabellaLuci::CmdChiudi_Click() {
  Esito = Uscita::Chiudi;
  // The title bar's close button also rejects without passing here, and in that case Esito keeps
  // its initial Chiudi.
  reject();
}

void FinestraTabellaLuci::Apri(QWidget* owner, Tabelle::GenereLuci genere) {
  // The result is Chiudi unless the window records otherwise.
  Uscita esito = Uscita::Chiudi;
  {
    // The window lives only inside this block, so it is destroyed before the next window opens.
    FinestraTabellaLuci finestra(genere, owner);
    Generale::CentraForm(owner, &finestra);
    finestra.exec();
    esito = finestra.Esito;
  }
  // The table has gone; the window it leads to opens only when it is not open beneath.
  if (esito == Uscita::Grafici && Tabelle::Vie.ApriGrafici) Tabelle::Vie.ApriGrafici();
  if (esito == Uscita::Sviluppo && Tabelle::Vie.ApriSviluppo) Tabelle::Vie.ApriSviluppo();
}
