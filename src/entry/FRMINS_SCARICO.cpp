/*
 * Exhaust-pipe data page. Every box edit goes through the handler Collega installs into Modello,
 * which holds the texts, the limits, the partition counts n and m, the tail caption and the total
 * length. The page then re-shows the partition boxes, redraws the section lines and updates the
 * captions. Range filters and hints read Modello.limiti, so they follow whatever the model last
 * computed. Sfondo draws the picture background once and caches it in kept_, and DisegnaSettori
 * restores that copy before drawing section lines and highlights.
 */
#include "entry/FRMINS_SCARICO.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/FormsKit.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "project/Calcoli.h"
#include "project/Prove.h"

using namespace Entry;

namespace {
// Returns text n of this page's text table.
const std::string& TS(int n) { return LOADTXT2::Testo(LOADTXT2::FrmSCARICO, n); }
constexpr int32_t Grigio = 0x202020, Rosso = 0x0000FF;
} // namespace

// Read on each call, so a change of length unit applies to the next conversion.
float FRMINS_SCARICO::F() const { return Generale::FattoreUnita[Generale::UnitaLunghezza]; }

bool FRMINS_SCARICO::eventFilter(QObject* o, QEvent* e) {
  // The tail pipe's diameter is the last convergent partition's, shown in a caption that
  // looks like a box: a click on it goes to that partition's box, never leaving the cursor
  // in another box for the next keys to type over.
  if (o == LblDF_fin && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
    // The clamp keeps the index on a created convergent box (1 to 4) even when the model holds no
    // partitions or too many. Returning true consumes the press.
    Platform::TornaAllaCasella(TxtDF_conv[static_cast<size_t>(std::clamp<int>(Modello.m, 1, 4))]);
    return true;
  }
  return PaginaDati::eventFilter(o, e);
}

FRMINS_SCARICO::FRMINS_SCARICO() : PaginaDati(Pagina::Scarico, 14490, 9210) {
  setObjectName("FRMINS_SCARICO");
  Picture1 = Platform::NewControlAt<QWidget>(this, "Picture1", {150, 30, 11055, 4875});
  Picture1->setAutoFillBackground(true);
  Picture1->setStyleSheet("#Picture1 { background: white; }");
  // The background surface works in twips, so the drawing coordinates below match the layout
  // coordinates.
  PicSfondo = Platform::NewControl<Platform::PictureBox>(Picture1, "PicSfondo", Px(10485), Px(3735));
  PicSfondo->move(Px(300), Px(720));
  PicSfondo->Surface().SetScaleMode(Platform::vbTwips);
  PicSfondo->Surface().BackColor = 0xFFFFFF;

  const int16_t decL = Generale::DecimaliUnita[Generale::UnitaLunghezza];
  // Every box's filter reads the range its check takes (in the numbering of its refusals).
  auto regola = [this](int k, int16_t decimali) {
    return [this, k, decimali] { return Regola(AmbitoScarico(k, Modello.limiti, F()), decimali); };
  };
  // One rule object serves every length box: initial, central, final and each partition length.
  // All of them are filtered by the initial length's range.
  auto lunghezza = regola(CasellaLIniziale, decL);

  LblTrattoIniziale[3] = Etichetta(Picture1, "LblTrattoIniziale", 3, 30, 120, 1905, 645);
  TxtL_cilindro =
      Casella(Picture1, "TxtL_cilindro", -1, 1980, 240, 735, 345, regola(CasellaLCilindro, decL));
  TxtL_iniz = Casella(PicSfondo, "TxtL_iniz", -1, 2160, 690, 735, 345, lunghezza);
  TxtDI_iniz = Casella(PicSfondo, "TxtDI_iniz", -1, 2340, 2790, 735, 345, regola(CasellaDIniziale, decL));
  TxtDF_iniz = Casella(PicSfondo, "TxtDF_iniz", -1, 3870, 2790, 735, 345, regola(CasellaDFinaleIniziale, decL));
  TxtL_centr = Casella(PicSfondo, "TxtL_centr", -1, 5130, 450, 735, 345, lunghezza);
  TxtL_fin = Casella(PicSfondo, "TxtL_fin", -1, 8550, 690, 735, 345, lunghezza);
  LblDF_fin = Etichetta(PicSfondo, "LblDF_fin", -1, 8910, 2790, 855, 345);
  LblDF_fin->setFrameShape(QFrame::Box);
  LblDF_fin->setAlignment(Qt::AlignCenter);
  // Clicks on this caption are handled in eventFilter.
  LblDF_fin->installEventFilter(this);
  // The three diameter captions stand beside their boxes, clear of the leaders that run
  // from the boxes up to the pipe: the inlet's and the tail's on the left, the header
  // outlet's on the right.
  LblTrattoIniziale[0] = Etichetta(PicSfondo, "LblTrattoIniziale", 0, 150, 2670, 2130, 600);
  LblTrattoIniziale[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblTrattoIniziale[1] = Etichetta(PicSfondo, "LblTrattoIniziale", 1, 4680, 2670, 1800, 600);
  LblTrattoIniziale[1]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  LblTrattoIniziale[2] = Etichetta(PicSfondo, "LblTrattoIniziale", 2, 1830, 150, 1500, 540);
  LblTrattoFinale[0] = Etichetta(PicSfondo, "LblTrattoFinale", 0, 7050, 2670, 1800, 600);
  LblTrattoFinale[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblTrattoFinale[1] = Etichetta(PicSfondo, "LblTrattoFinale", 1, 7890, 150, 1900, 540);
  LblDatiScarico[6] = Etichetta(PicSfondo, "LblDatiScarico", 6, 4410, 0, 2200, 450);
  for (QLineEdit* c : {TxtL_iniz, TxtDI_iniz, TxtDF_iniz}) c->setStyleSheet("color: #0000FF;");
  TxtL_centr->setStyleSheet("color: #00C000;");
  for (QLineEdit* c : {TxtL_fin}) c->setStyleSheet("color: #FF0000;");
  TxtL_cilindro->setStyleSheet("color: #000080;");
  LblInfoScarico = Etichetta(Picture1, "LblInfoScarico", -1, 2190, 4500, 3285, 285);
  LblInfoScarico->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblLunghezzaMarmitta = Etichetta(Picture1, "LblLunghezzaMarmitta", -1, 5490, 4470, 855, 345);
  LblLunghezzaMarmitta->setFrameShape(QFrame::Box);
  LblLunghezzaMarmitta->setAlignment(Qt::AlignCenter);

  LblDatiScarico[8] = Etichetta(this, "LblDatiScarico", 8, 11850, 240, 2010, 435);
  // Two radio buttons, yes (0) and no (1), for variable exhaust timing; each toggle reruns the
  // click handler.
  for (int i = 0; i < 2; ++i) {
    auto* o = Platform::NewArrayControl<QRadioButton>(this, "OptFasaturaVariabileScarico", i);
    Platform::PlaceTwips(o, {i == 0 ? 12270 : 12900, 720, 615, 285});
    o->setStyleSheet("background: #00C000;");
    connect(o, &QRadioButton::toggled, this, [this](bool) { OptFasaturaVariabileScarico_Click(); });
    OptFasaturaVariabileScarico[static_cast<size_t>(i)] = o;
  }
  // Caption rows yl and box rows yb for data boxes 0 to 3.
  const int yl[4] = {1230, 1980, 2730, 3510}, yb[4] = {1470, 2220, 3000, 3810};
  for (int i = 0; i < 4; ++i) {
    // Wider than the design, to the left, so a whole caption fits on one line.
    LblDatiScarico[static_cast<size_t>(i)] = Etichetta(this, "LblDatiScarico", i, 10800, yl[i], 3675, 240);
    LblDatiScarico[static_cast<size_t>(i)]->setWordWrap(false);
    LblDatiScarico[static_cast<size_t>(i)]->setStyleSheet("font-weight: normal;");
    // The speeds are whole numbers; the angles take the decimals their hint shows, so a
    // duct angle of 49.99 is typed and stored as such.
    const bool angolo = i == 1 || i == 3;
    TxtDatiScarico[static_cast<size_t>(i)] = Casella(this, "TxtDatiScarico", i, 12480, yb[i], 795, 285,
                                                     regola(i, Generale::ScalaNumero(std::string(), !angolo).decimali));
  }
  const int16_t decA = Generale::DecimaliUnita[Generale::UnitaAdimensionale];
  // Group 0 holds the divergent partitions and group 1 the convergent ones. Data boxes 4 and 5
  // stand beside their group and use unitless decimals.
  for (int i = 0; i < 2; ++i) {
    auto* f = Platform::NewArrayControl<QGroupBox>(this, "FrmScarico", i);
    Platform::PlaceTwips(f, {180, i == 0 ? 5070 : 6540, 7365, 1395});
    f->setStyleSheet(i == 0 ? "QGroupBox { color: #008080; font-weight: bold; }"
                            : "QGroupBox { color: #808000; font-weight: bold; }");
    FrmScarico[static_cast<size_t>(i)] = f;
    LblDatiScarico[static_cast<size_t>(4 + i)] =
        Etichetta(this, "LblDatiScarico", 4 + i, 7815, i == 0 ? 5310 : 6540, 2130, 465);
    TxtDatiScarico[static_cast<size_t>(4 + i)] =
        Casella(this, "TxtDatiScarico", 4 + i, 8460, i == 0 ? 5820 : 7020, 795, 285, regola(4 + i, decA));
  }
  LblTrattoDivergente[1] = Etichetta(FrmScarico[0], "LblTrattoDivergente", 1, 90, 420, 1110, 285);
  LblTrattoDivergente[2] = Etichetta(FrmScarico[0], "LblTrattoDivergente", 2, 90, 780, 1110, 285);
  LblTrattoConvergente[1] = Etichetta(FrmScarico[1], "LblTrattoConvergente", 1, 90, 450, 1110, 285);
  LblTrattoConvergente[2] = Etichetta(FrmScarico[1], "LblTrattoConvergente", 2, 90, 810, 1110, 285);
  for (QLabel* l : {LblTrattoDivergente[1], LblTrattoDivergente[2], LblTrattoConvergente[1], LblTrattoConvergente[2]}) {
    l->setWordWrap(false);
    l->setStyleSheet("font-weight: normal;");
  }
  // The partition arrays are filled from index 1 and slot 0 stays null, which is why the style
  // loops below test each pointer. Boxes stand 750 twips apart, so partition 8 sits at x 1230 +
  // 5250 = 6480 in its group.
  for (int k = 1; k <= 8; ++k) {
    TxtDF_div[static_cast<size_t>(k)] =
        Casella(FrmScarico[0], "TxtDF_div", k, 1230 + 750 * (k - 1), 390, 735, 345, regola(CasellaDDiv + k, decL));
    TxtL_div[static_cast<size_t>(k)] =
        Casella(FrmScarico[0], "TxtL_div", k, 1230 + 750 * (k - 1), 750, 735, 345, lunghezza);
  }
  for (int k = 1; k <= 4; ++k) {
    TxtDF_conv[static_cast<size_t>(k)] =
        Casella(FrmScarico[1], "TxtDF_conv", k, 1230 + 750 * (k - 1), 420, 735, 345, regola(CasellaDConv + k, decL));
    TxtL_conv[static_cast<size_t>(k)] =
        Casella(FrmScarico[1], "TxtL_conv", k, 1230 + 750 * (k - 1), 780, 735, 345, lunghezza);
  }
  for (auto* c : TxtDF_div)
    if (c) c->setStyleSheet("color: #008080; font-weight: bold;");
  for (auto* c : TxtL_div)
    if (c) c->setStyleSheet("color: #008080; font-weight: bold;");
  for (auto* c : TxtDF_conv)
    if (c) c->setStyleSheet("color: #808000; font-weight: bold;");
  for (auto* c : TxtL_conv)
    if (c) c->setStyleSheet("color: #808000; font-weight: bold;");

  IcnMenu = Platform::NewControlAt<QToolButton>(this, "IcnMenu", {10380, 4950, 3945, 3045});
  IcnMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(IcnMenu, &QToolButton::clicked, this, [this] { IcnMenu_Click(); });

  FilaTasti(14490);

  // Change rules and hints.
  using C = CasellaScarico;
  // Each box reports its kind and index to the model: data boxes give their position 0 to 5,
  // partition boxes their partition number.
  for (int i = 0; i < 6; ++i) Collega(TxtDatiScarico[static_cast<size_t>(i)], C::Dati, i);
  Collega(TxtL_cilindro, C::LCilindro, 0);
  Collega(TxtDI_iniz, C::DIniziale, 0);
  Collega(TxtDF_iniz, C::DFinaleIniziale, 0);
  Collega(TxtL_iniz, C::LIniziale, 0);
  Collega(TxtL_centr, C::LCentrale, 0);
  Collega(TxtL_fin, C::LFinale, 0);
  for (int k = 1; k <= 8; ++k) {
    Collega(TxtDF_div[static_cast<size_t>(k)], C::DDiv, k);
    Collega(TxtL_div[static_cast<size_t>(k)], C::LDiv, k);
  }
  for (int k = 1; k <= 4; ++k) {
    Collega(TxtDF_conv[static_cast<size_t>(k)], C::DConv, k);
    Collega(TxtL_conv[static_cast<size_t>(k)], C::LConv, k);
  }
  // Hint codes follow the numbering MostraIntervallo takes. A box and its caption share a code, so
  // both show the same range.
  auto hint = [this](QWidget* w, int codice) {
    Suggerimento(w, [this, codice] {
      MostraIntervallo(static_cast<int16_t>(codice));
      return Platform::ToLatin1(Pannello->text());
    });
  };
  for (int i = 0; i < 6; ++i) {
    hint(TxtDatiScarico[static_cast<size_t>(i)], i);
    hint(LblDatiScarico[static_cast<size_t>(i)], i);
  }
  hint(LblDatiScarico[6], 6);
  hint(LblDatiScarico[8], 8);
  hint(TxtL_centr, 6);
  hint(TxtL_cilindro, 7);
  hint(TxtL_iniz, 8);
  hint(TxtL_fin, 9);
  hint(TxtDI_iniz, 12);
  hint(TxtDF_iniz, 13);
  hint(LblTrattoIniziale[0], 12);
  hint(LblTrattoIniziale[1], 13);
  hint(LblTrattoIniziale[2], 8);
  hint(LblTrattoIniziale[3], 7);
  hint(LblTrattoFinale[0], 14);
  hint(LblTrattoFinale[1], 9);
  hint(LblTrattoDivergente[1], 15);
  hint(LblTrattoDivergente[2], 10);
  hint(LblTrattoConvergente[1], 16);
  hint(LblTrattoConvergente[2], 11);
  for (int k = 1; k <= 8; ++k) {
    Suggerimento(TxtDF_div[static_cast<size_t>(k)], [this, k] {
      PartizioneDivergenteCorrente = static_cast<int16_t>(k);
      MostraIntervallo(15);
      DisegnaSettori(0, -1, 0, static_cast<int16_t>(k + 1));
      return Platform::ToLatin1(Pannello->text());
    });
    Suggerimento(TxtL_div[static_cast<size_t>(k)], [this, k] {
      MostraIntervallo(10);
      DisegnaSettori(0, 0, -1, static_cast<int16_t>(k + 1));
      return Platform::ToLatin1(Pannello->text());
    });
  }
  for (int k = 1; k <= 4; ++k) {
    Suggerimento(TxtDF_conv[static_cast<size_t>(k)], [this, k] {
      PartizioneConvergenteCorrente = static_cast<int16_t>(k);
      MostraIntervallo(16);
      DisegnaSettori(-1, -1, 0, static_cast<int16_t>(k + 1));
      return Platform::ToLatin1(Pannello->text());
    });
    Suggerimento(TxtL_conv[static_cast<size_t>(k)], [this, k] {
      MostraIntervallo(11);
      DisegnaSettori(-1, 0, -1, static_cast<int16_t>(k + 1));
      return Platform::ToLatin1(Pannello->text());
    });
  }
  // Over a group box the sections are redrawn with no highlight, since L 0 is below the first
  // highlightable line.
  for (int i = 0; i < 2; ++i)
    Suggerimento(FrmScarico[static_cast<size_t>(i)], [this, i] {
      DisegnaSettori(static_cast<int16_t>(i == 0 ? 0 : -1), 0, 0, 0);
      return Platform::ToLatin1(Pannello->text());
    });
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(PicSfondo)})
    Suggerimento(w, [] { return LOADTXT2::Testo(LOADTXT2::StatusBar, 8); });
  Suggerimento(IcnMenu, [] { return LOADTXT2::Testo(LOADTXT2::StatusBar, 7); });
  SuggerimentiCornice(8, 140);
  // Draws and caches the background once; every later redraw starts from that cache.
  Sfondo();
}

void FRMINS_SCARICO::Collega(Generale::CasellaNumerica* c, CasellaScarico tipo, int k) {
  Cambio[c] = [this, c, tipo, k] {
    // The counts before the edit, used to tell whether the set of shown boxes must change.
    const int16_t n = Modello.n, m = Modello.m;
    // The unit factor is refreshed before Imposta converts the text.
    Modello.f = F();
    Modello.Imposta(tipo, k, Leggi(c));
    // Boxes are re-shown and sections redrawn only when a count changed or the model asked for it.
    // The flag is cleared here so the next edit does not redraw again without need.
    if (Modello.n != n || Modello.m != m || Modello.ridisegna) {
      Modello.ridisegna = false;
      MostraPartizioni();
      DisegnaSettori(tipo == CasellaScarico::Dati && k == 5 ? -1 : 0, 0, 0, 0);
    }
    // The tail caption and the total follow every edit, whether or not the counts changed.
    Platform::SetText(LblDF_fin, Modello.coda);
    AggiornaTotale();
  };
}

void FRMINS_SCARICO::AggiornaTotale() {
  // The model's total is in internal units; F() converts it for display in the length format.
  Platform::SetText(LblLunghezzaMarmitta,
                    Generale::FormattaNumero(Modello.totale * F(), Generale::FormatoUnita[Generale::UnitaLunghezza]));
}

void FRMINS_SCARICO::MostraPartizioni() {
  // A partition's pair of boxes shows only when its number is within the count: n = 3 shows
  // divergent partitions 1 to 3 and hides 4 to 8.
  for (int k = 1; k <= 8; ++k) {
    TxtDF_div[static_cast<size_t>(k)]->setVisible(k <= Modello.n);
    TxtL_div[static_cast<size_t>(k)]->setVisible(k <= Modello.n);
  }
  for (int k = 1; k <= 4; ++k) {
    TxtDF_conv[static_cast<size_t>(k)]->setVisible(k <= Modello.m);
    TxtL_conv[static_cast<size_t>(k)]->setVisible(k <= Modello.m);
  }
  // The boxes shown now take their places in the Tab order.
  if (isVisible()) Platform::OrdinaTab(this, false);
}

void FRMINS_SCARICO::ImpostaTesto() {
  const std::string& u = Generale::EtichettaUnita[Generale::UnitaLunghezza];
  // L is a shared word from the unit table that heads several length captions.
  const std::string& L = LOADTXT2::Testo(LOADTXT2::Unita, 38);
  const auto& A = LOADTXT2::FrmAlimentazione;
  Platform::SetText(this, Platform::UCase(TS(1)));
  Platform::SetText(IcnMenu, Platform::UCase(LOADTXT2::Testo(LOADTXT2::Common, 10)));
  Platform::SetText(OptFasaturaVariabileScarico[0], LOADTXT2::Testo(LOADTXT2::Common, 35));
  Platform::SetText(OptFasaturaVariabileScarico[1], LOADTXT2::Testo(LOADTXT2::Common, 36));
  Platform::SetText(FrmScarico[0], TS(15) + " " + u);
  Platform::SetText(FrmScarico[1], TS(16) + " " + u);
  Platform::SetText(LblDatiScarico[8], TS(2));
  Platform::SetText(LblDatiScarico[0], TS(3) + " [RPM]:");
  Platform::SetText(LblDatiScarico[1], TS(4) + " " + LOADTXT2::Testo(LOADTXT2::Common, 28) + "[\xB0]:");
  Platform::SetText(LblDatiScarico[2], TS(5) + " [RPM]:");
  Platform::SetText(LblDatiScarico[3], NomeAngoloCondottoScarico() + " [\xB0]:");
  Platform::SetText(LblDatiScarico[4], TS(7) + ":");
  Platform::SetText(LblDatiScarico[5], TS(8) + ":");
  Platform::SetText(LblDatiScarico[6], L + " " + TS(17) + " " + u + ":");
  Platform::SetText(LblTrattoIniziale[0], TS(11) + " " + TS(13) + " " + u + ":");
  Platform::SetText(LblTrattoIniziale[1], TS(12) + " " + TS(13) + " " + u + ":");
  Platform::SetText(LblTrattoIniziale[2], L + " " + TS(13) + " " + u + ":");
  Platform::SetText(LblTrattoIniziale[3], L + " " + TS(18) + " " + TS(19) + " " + u + ":");
  Platform::SetText(LblTrattoFinale[0], TS(12) + " " + Platform::LCase(TS(14)) + " " + u + ":");
  Platform::SetText(LblTrattoFinale[1], L + " " + Platform::LCase(TS(14)) + " " + u + ":");
  Platform::SetText(LblTrattoDivergente[1], TS(10) + ":");
  Platform::SetText(LblTrattoConvergente[1], TS(10) + ":");
  Platform::SetText(LblTrattoDivergente[2], L + ":");
  Platform::SetText(LblTrattoConvergente[2], L + ":");
  Platform::SetText(LblInfoScarico, TS(6) + " " + u + ":");
  (void)A;
}

void FRMINS_SCARICO::InitDati() { CaricaDati(); }

void FRMINS_SCARICO::CaricaDati() {
  const DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  // The model builds the texts in the page's loading order and runs the live rules.
  // A fresh model but the texts: boxes beyond the counts keep theirs while the page is loaded.
  TestiScarico digitati = std::move(Modello.testi);
  Modello = PaginaScarico{};
  Modello.testi = std::move(digitati);
  Modello.f = F();
  // The model loads from the stored exhaust data and from the main exhaust port's and first
  // transfer port's entries.
  Modello.Carica(p.Scarico, p.Luci[LuceScaricoPrincipale], p.Luci[LuceTravaso1]);
  const auto& t = Modello.testi;
  OptFasaturaVariabileScarico[t.fasaturaVariabile ? 0 : 1]->setChecked(true);
  // Called directly because setChecked emits no toggle when the button is already checked, yet the
  // model and the box enabling must follow the choice anyway.
  OptFasaturaVariabileScarico_Click();
  // Each box takes the reading the model built for it.
  auto metti = [](Generale::CasellaNumerica* c, const Lettura& l) { c->Imposta(l); };
  for (size_t i = 0; i < 6; ++i) metti(TxtDatiScarico[i], t.dati[i]);
  metti(TxtL_cilindro, t.lCilindro);
  metti(TxtDI_iniz, t.dIniziale);
  metti(TxtDF_iniz, t.dFinaleIniziale);
  metti(TxtL_iniz, t.lIniziale);
  metti(TxtL_centr, t.lCentrale);
  metti(TxtL_fin, t.lFinale);
  for (size_t k = 1; k <= 8; ++k) {
    metti(TxtDF_div[k], t.dDiv[k]);
    metti(TxtL_div[k], t.lDiv[k]);
  }
  for (size_t k = 1; k <= 4; ++k) {
    metti(TxtDF_conv[k], t.dConv[k]);
    metti(TxtL_conv[k], t.lConv[k]);
  }
  Platform::SetText(LblDF_fin, Modello.coda);
  // Both partition pointers restart at partition 1, so hints for codes 15 and 16 refer to a box
  // that is shown.
  PartizioneDivergenteCorrente = PartizioneConvergenteCorrente = 1;
  // Order matters: the boxes are shown first, then the sections drawn, then the total written.
  MostraPartizioni();
  DisegnaSettori(0, 0, 0, 0);
  AggiornaTotale();
}

void FRMINS_SCARICO::OptFasaturaVariabileScarico_Click() {
  const bool si = OptFasaturaVariabileScarico[0]->isChecked();
  // The choice is kept in the model's texts, where the check reads it.
  Modello.testi.fasaturaVariabile = si;
  // The first three data boxes (a speed, an angle and a speed, by their captions) are enabled only
  // with variable timing.
  for (size_t i = 0; i < 3; ++i) {
    TxtDatiScarico[i]->setEnabled(si);
    LblDatiScarico[i]->setEnabled(si);
  }
}

QWidget* FRMINS_SCARICO::CasellaRifiutata(int k) {
  // Codes 0 to 5 are the data boxes in order; each named code maps to a single box.
  if (k >= 0 && k < 6) return TxtDatiScarico[static_cast<size_t>(k)];
  switch (k) {
  case CasellaLCilindro:
    return TxtL_cilindro;
  case CasellaLIniziale:
    return TxtL_iniz;
  case CasellaLCentrale:
    return TxtL_centr;
  case CasellaLFinale:
    return TxtL_fin;
  case CasellaDIniziale:
    return TxtDI_iniz;
  case CasellaDFinaleIniziale:
    return TxtDF_iniz;
  default:
    break;
  }
  // For partition codes, the box index is the code's last decimal digit. The range tests accept
  // only codes just above each base, up to 8 divergent or 4 convergent partitions.
  const auto j = static_cast<size_t>(k % 10);
  if (k > CasellaLDiv && k <= CasellaLDiv + 8) return TxtL_div[j];
  if (k > CasellaDDiv && k <= CasellaDDiv + 8) return TxtDF_div[j];
  if (k > CasellaLConv && k <= CasellaLConv + 4) return TxtL_conv[j];
  if (k > CasellaDConv && k <= CasellaDConv + 4) return TxtDF_conv[j];
  // Any other code names no box on this page.
  return nullptr;
}

bool FRMINS_SCARICO::ControlloVariabili() {
  DatiProva& p = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  // The model's texts are checked against its limits, and the result goes to Memorizza together
  // with CaricaDatiScarico.
  const auto e = ControllaScarico(Modello.testi, Modello.limiti, F(), p.Scarico);
  return Memorizza(e, p.Scarico, Calcoli::CaricaDatiScarico);
}

void FRMINS_SCARICO::MostraIntervallo(int16_t codice) {
  // Codes 15 and 16 need the current partition numbers, which the partition hints set.
  const std::string t =
      IntervalloScarico(codice, Modello.limiti, PartizioneDivergenteCorrente, PartizioneConvergenteCorrente, F());
  if (!t.empty()) Suggerisci(t);
}

void FRMINS_SCARICO::IcnMenu_Click() {
  // Without a launcher the click does nothing.
  if (Entry::LanciaProgramma) Entry::LanciaProgramma("Drel");
}

// Side view of the cylinder and the pipe along its centre line, in twips of the picture:
// header (blue), divergent cone (light blue, 10 degrees), central section (green),
// convergent cone (yellow, 20 degrees), tail pipe and silencer (red).
void FRMINS_SCARICO::Sfondo() {
  auto& s = PicSfondo->Surface();
  // Cls clears the surface; the painter then draws straight into the surface's image.
  s.Cls();
  QImage& img = const_cast<QImage&>(s.Image());
  QPainter p(&img);
  // Scaling by 1/15 turns twips into pixels at 15 twips per pixel.
  p.scale(1.0 / 15, 1.0 / 15);
  p.setPen(QPen(QColor(40, 40, 40), 15));
  auto forma = [&](std::initializer_list<QPointF> punti, QColor colore) {
    p.setBrush(colore);
    p.drawPolygon(QPolygonF(QList<QPointF>(punti)));
  };
  // Cylinder with its exhaust duct.
  forma({{150, 600}, {1200, 600}, {1200, 2550}, {150, 2550}}, QColor(215, 215, 215));
  forma({{900, 1300}, {1500, 1300}, {1500, 1850}, {900, 1850}}, QColor(150, 150, 255));
  // Over its 1950 twips the divergent cone widens by 1950 × tan 10° ≈ 344 twips on each side, from
  // 1300–1850 to about 956–2194. The central section then spans 950–2150.
  const double t10 = std::tan(10 * M_PI / 180), t20 = std::tan(20 * M_PI / 180);
  forma({{1500, 1300}, {3150, 1300}, {3150, 1850}, {1500, 1850}}, QColor(0, 0, 255));
  forma({{3150, 1300}, {5100, 1300 - 1950 * t10}, {5100, 1850 + 1950 * t10}, {3150, 1850}}, QColor(150, 200, 255));
  forma({{5100, 1300 - 1950 * t10}, {5850, 950}, {5850, 2150}, {5100, 1850 + 1950 * t10}}, QColor(0, 190, 0));
  // Over 1500 twips the convergent cone narrows by 1500 × tan 20° ≈ 546 on each side, from
  // 950–2150 to about 1496–1604, close to the tail pipe's 1475–1675.
  forma({{5850, 950}, {7350, 950 + 1500 * t20}, {7350, 2150 - 1500 * t20}, {5850, 2150}}, QColor(255, 255, 0));
  forma({{7350, 1475}, {10200, 1475}, {10200, 1675}, {7350, 1675}}, QColor(255, 0, 0));
  forma({{8400, 1150}, {9900, 1150}, {9900, 2000}, {8400, 2000}}, QColor(255, 90, 90));
  // Dimension lines: initial, central and final lengths above, the total below.
  p.setPen(QPen(Qt::red, 15));
  p.drawLine(QPointF(1500, 1100), QPointF(3150, 1100));
  p.drawLine(QPointF(5100, 850), QPointF(5850, 850));
  p.drawLine(QPointF(7350, 1050), QPointF(10200, 1050));
  p.drawLine(QPointF(1200, 3550), QPointF(7350, 3550));
  p.drawLine(QPointF(1200, 3450), QPointF(1200, 3650));
  p.drawLine(QPointF(7350, 3450), QPointF(7350, 3650));
  // Leaders from the diameter boxes to the pipe.
  p.drawLine(QPointF(2700, 2790), QPointF(1600, 1850));
  p.drawLine(QPointF(4230, 2790), QPointF(3100, 1850));
  p.drawLine(QPointF(9330, 2790), QPointF(9000, 1675));
  p.end();
  // A copy of the finished background. DisegnaSettori restores it before each redraw, so
  // highlights never pile up.
  kept_ = img.copy();
}

// Draws both cones' section lines over the cached background. cono -1 puts the highlight in the
// convergent cone and 0 in the divergent. una -1 thickens line L; coppia -1 thickens lines L-1 and
// L and joins them at the mid height of line L-1. An L below 1 or past a cone's last line gives no
// highlight.
void FRMINS_SCARICO::DisegnaSettori(int16_t cono, int16_t una, int16_t coppia, int16_t L) {
  auto& s = PicSfondo->Surface();
  QImage& img = const_cast<QImage&>(s.Image());
  // Until Sfondo has cached a background, the lines go over the image as it stands.
  if (!kept_.isNull()) img = kept_.copy();
  auto disegna = [&](const std::vector<QLineF>& linee, bool evidenzia) {
    s.SetDrawWidth(1);
    // Entry 0 of each line list is never drawn; lines count from 1.
    for (size_t i = 1; i < linee.size(); ++i)
      s.Line(linee[i].x1(), linee[i].y1(), linee[i].x2(), linee[i].y2(), Grigio);
    if (!evidenzia || L < 1 || L >= static_cast<int>(linee.size())) return;
    s.SetDrawWidth(3);
    const QLineF& l = linee[static_cast<size_t>(L)];
    if (una == -1) s.Line(l.x1(), l.y1(), l.x2(), l.y2(), Rosso);
    if (coppia == -1 && L >= 2) {
      const QLineF& p = linee[static_cast<size_t>(L - 1)];
      s.Line(l.x1(), l.y1(), l.x2(), l.y2(), Rosso);
      s.Line(p.x1(), p.y1(), p.x2(), p.y2(), Rosso);
      const double y = p.y1() + (p.y2() - p.y1()) / 2;
      s.Line(p.x1(), y, l.x1(), y, Rosso);
    }
    // The width goes back to 1 for the next cone's lines.
    s.SetDrawWidth(1);
  };
  disegna(LineeConvergente(Modello.m), cono == -1);
  disegna(LineeDivergente(Modello.n), cono == 0);
  // Refresh shows the redrawn image.
  PicSfondo->Refresh();
}
