/*
 * Dialog that collects the rotary valve's width, height and distance from the crankshaft axis for
 * the current test's intake port, then hands over to the free-form outline editor. Apri clears
 * every port's selection and runs the page modally; afterwards it recomputes the port figures and
 * repaints the developed view. On first show the boxes are loaded from the stored millimetre
 * values, shown in the current length unit, and their ranges are built from the bore. The height's
 * range is rebuilt whenever the width changes. OK validates through
 * EditorContorno::ControllaValvola, stores the values, selects the intake alone and opens the
 * outline editor before closing.
 */
#include "portlayout/AREE_VALVOLA_ROTANTE.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "core/CasellaNumerica.h"
#include "core/FiltroNumerico.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "core/Testo.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "portlayout/AREE_LUCIQUALSIASI.h"
#include "portlayout/EditorContorno.h"
#include "portlayout/SviluppoLuci.h"
#include "project/CalcoliVariabili.h"
#include "project/Caricatori.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/ValoriRifiutati.h"

namespace {

using Platform::Pixels;
using Platform::Twips;

// Multiplier from the stored millimetres to the current display unit.
float Fattore() { return Generale::FattoreUnita[Generale::UnitaLunghezza]; }
// Indexes without a range check, so ProvaCorrente must name a valid test.
DatiLuce& Aspirazione() { return Generale::Prove[size_t(Generale::ProvaCorrente)].Luci[LuceAspirazione]; }

} // namespace

AREE_VALVOLA_ROTANTE::AREE_VALVOLA_ROTANTE(QWidget* parent) : QDialog(parent) {
  setObjectName("AREE_VALVOLA_ROTANTE");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, false));
  setWindowTitle("Inserimento dati Valvola Rotante");
  // The design height holds the caption bar; the client keeps the rest.
  setFixedSize(Pixels(6285), Pixels(3120) - 8);

  // ImpostaTesto overwrites these captions on first show with the translated texts.
  const char* didascalie[3] = {"Larghezza massima della luce [mm]:", "Altezza massima della luce [mm]:",
                               "Distanza bordo inferiore luce - centro albero motore [mm]:"};
  for (int k = 0; k < 3; ++k) {
    auto* l = Platform::NewArrayControl<QLabel>(this, "LblDati", k);
    Platform::PlaceTwips(l, {180, 210 + 510 * k, 4845, 375});
    l->setText(QString::fromLatin1(didascalie[k]));
    l->setTextFormat(Qt::PlainText);
    l->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
    LblDati[size_t(k)] = l;
    Generale::CasellaNumerica::Campo campo;
    campo.grandezza = Generale::UnitaLunghezza;
    auto* c = new Generale::CasellaNumerica(this, Platform::ToLatin1(Platform::ControlName("TxtDati", k)), campo);
    Platform::PlaceTwips(c, {5160, 180 + 510 * k, 1005, 405});
    c->setAlignment(Qt::AlignCenter);
    c->setStyleSheet("color: #000080; background-color: white;");
    TxtDati[size_t(k)] = c;
    // Every box is wired to TxtDati_Change, but only the width (k = 0) acts on it.
    connect(c, &QLineEdit::textChanged, this, [this, k] { TxtDati_Change(k); });
  }
  CmdChiudi = Platform::NewControlAt<QPushButton>(this, "CmdChiudi", Twips{180, 1890, 1695, 675}, "Chiudi");
  CmdOK = Platform::NewControlAt<QPushButton>(this, "CmdOK", Twips{4500, 1890, 1695, 675}, "OK");
  // Neither button becomes the dialog's default when it takes the focus.
  for (auto* b : {CmdChiudi, CmdOK}) b->setAutoDefault(false);
  connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
  connect(CmdOK, &QPushButton::clicked, this, &AREE_VALVOLA_ROTANTE::CmdOK_Click);

  StatusBar = Platform::NewControl<QStatusBar>(this, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  // Placed by hand along the bottom 22 pixels of the fixed size, so it must follow setFixedSize.
  StatusBar->setGeometry(0, height() - 22, width(), 22);
  Pannelli = Platform::PannelliStato(StatusBar);

  suggerimenti_ = new Generale::SuggerimentiStato(this, Pannelli[0]);
  suggerimenti_->Aggiungi(this, LOADTXT2::StatusBar, 8);
  suggerimenti_->Aggiungi(CmdOK, LOADTXT2::StatusBar, 12);
  suggerimenti_->Aggiungi(CmdChiudi, LOADTXT2::StatusBar, 11);
  for (int k = 0; k < 3; ++k) {
    // A row's label and box show the same hint. It is computed from the width as typed now, so the
    // height's hint changes while the width is edited.
    suggerimenti_->Aggiungi(LblDati[size_t(k)], [this, k] { return Intervallo(k); });
    suggerimenti_->Aggiungi(TxtDati[size_t(k)], [this, k] { return Intervallo(k); });
  }
}

AREE_VALVOLA_ROTANTE::~AREE_VALVOLA_ROTANTE() = default;

void AREE_VALVOLA_ROTANTE::Apri(QWidget* owner) {
  if (!owner) owner = QApplication::activeWindow();
  // The page edits the intake alone: no other record stays selected for the editor.
  for (DatiLuce& l : Generale::Prove[size_t(Generale::ProvaCorrente)].Luci) l.Lato.clear();
  {
    // The page is destroyed before the figures are recomputed, whether it was closed with OK or
    // with Chiudi.
    AREE_VALVOLA_ROTANTE pagina(owner);
    Generale::CentraForm(owner, &pagina);
    pagina.exec();
  }
  // The valve's dimensions stored, its guide left by the editor's close box: the figures
  // follow (the editor's OK has had them follow already).
  Calcoli::AggiornaLuci(Generale::ProvaCorrente);
  if (SviluppoLuci::RidisegnaSviluppo) SviluppoLuci::RidisegnaSviluppo();
}

void AREE_VALVOLA_ROTANTE::Installa() {
  SviluppoLuci::ApriValvolaRotante = [](QWidget* owner) { Apri(owner); };
}

void AREE_VALVOLA_ROTANTE::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Loading happens only on the first show, so a later show keeps whatever has been typed.
  if (attivato_) return;
  attivato_ = true;
  ImpostaTesto();
  CaricaDati();
  // The bore bounds the width. It is read before the ranges are built, and TxtDati_Change(0) then
  // gives the height a range from the loaded width.
  LarghezzaMassima = Generale::Prove[size_t(Generale::ProvaCorrente)].Manovellismo.Alesaggio;
  // Every box's filter reads the range its check takes; the height's follows the width.
  for (int k : {0, 2}) TxtDati[size_t(k)]->ImpostaAmbito(EditorContorno::AmbitoValvola(k, 0, LarghezzaMassima));
  TxtDati_Change(0);
  for (auto* c : TxtDati) c->setEnabled(true);
  // Typing goes into the width at once, replacing it; Tab follows the reading order.
  Platform::OrdinaTab(this);
}

void AREE_VALVOLA_ROTANTE::ImpostaTesto() {
  Platform::SetText(this, Platform::UCase(LOADTXT2::Testo(LOADTXT2::ValvolaRotante, 1)));
  CmdOK->setText(Testo(LOADTXT2::FrmTastiComuni, 2));
  CmdChiudi->setText(Testo(LOADTXT2::FrmTastiComuni, 3));
  // Each caption ends with the label of the current length unit and a colon.
  const QString etichetta = " " + Platform::FromLatin1(Generale::EtichettaUnita[Generale::UnitaLunghezza]) + ":";
  LblDati[0]->setText(Testo(LOADTXT2::ValvolaRotante, 2) + etichetta);
  LblDati[1]->setText(Testo(LOADTXT2::ValvolaRotante, 3) + etichetta);
  LblDati[2]->setText(Testo(LOADTXT2::ValvolaRotante, 4) + etichetta);
}

void AREE_VALVOLA_ROTANTE::CaricaDati() {
  DatiLuce& l = Aspirazione();
  const float F = Fattore();
  const std::string& P = Generale::FormatoUnita[Generale::UnitaLunghezza];
  // The defaults are millimetres like the values, so they are shown converted too.
  // Each box keeps the stored value it shows: an unchanged box stores it back exactly.
  TxtDati[0]->Imposta(Generale::LetturaNumero(l.Larghezza * F, l.Larghezza, P, LarghezzaValvolaPredefinita * F));
  // A height that is zero, negative or NaN is replaced by the default and the test is marked
  // modified before the value is shown; the negated comparison is what catches NaN.
  if (!(l.AltezzaSpazzata > 0)) {
    l.AltezzaSpazzata = AltezzaValvolaPredefinita;
    Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  }
  TxtDati[1]->Imposta(
      Generale::LetturaNumero(l.AltezzaSpazzata * F, l.AltezzaSpazzata, P, AltezzaValvolaPredefinita * F));
  // The distance's 50 mm default is only shown: unlike the height, it is not written to the
  // record.
  TxtDati[2]->Imposta(Generale::LetturaNumero(l.DistanzaAsse * F, l.DistanzaAsse, P, 50.0 * F));
}

void AREE_VALVOLA_ROTANTE::TxtDati_Change(int k) {
  if (k != 0) return;
  TxtDati[1]->ImpostaAmbito(EditorContorno::AmbitoValvola(1, TxtDati[0]->Valore(), LarghezzaMassima));
}

QString AREE_VALVOLA_ROTANTE::Intervallo(int k) const {
  return Platform::FromLatin1(EditorContorno::IntervalloValvola(k, TxtDati[0]->Valore(), LarghezzaMassima));
}

bool AREE_VALVOLA_ROTANTE::ControlloVariabili() {
  const float w = TxtDati[0]->Valore(), h = TxtDati[1]->Valore(), d = TxtDati[2]->Valore();
  const int n = EditorContorno::ControllaValvola(w, h, d, LarghezzaMassima);
  // For example, n = 3 names the height: box 1, whose range depends on the typed width w.
  if (n != 0) {
    Platform::Beep();
    Platform::MsgBox(Generale::MessaggioValoreErrato(
                         LOADTXT2::Testo(LOADTXT2::ValvolaRotante, n),
                         Generale::CondizioneIntervallo(EditorContorno::AmbitoValvola(n - 2, w, LarghezzaMassima))),
                     Platform::vbOKOnly);
    Platform::TornaAllaCasella(TxtDati[static_cast<size_t>(n - 2)]); // texts 2 to 4 name boxes 0 to 2
    return false;
  }
  DatiLuce& l = Aspirazione();
  // The test is marked modified only when a value differs, but all three values and the selection
  // are written every time. "SX" selects the intake alone for the editor.
  if (l.Larghezza != w || l.AltezzaSpazzata != h || l.DistanzaAsse != d)
    Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  l.Larghezza = w;
  l.AltezzaSpazzata = h;
  l.DistanzaAsse = d;
  l.Lato = "SX";
  return true;
}

void AREE_VALVOLA_ROTANTE::CmdOK_Click() {
  // Built before ControlloVariabili writes the record; Segnala runs only after a successful check.
  const Generale::PrimaDelSalvataggio prima(Generale::ProvaCorrente);
  if (!ControlloVariabili()) return;
  // Said before the editor opens, which lists what its outline changes.
  prima.Segnala();
  // The editor is modal over this page, and accept follows whether the editor was confirmed or
  // closed.
  AREE_LUCIQUALSIASI::Apri(this);
  accept();
}
