/*
 * Runs the print preview dialog: a scaled thumbnail of the printed graph page whose area labels
 * are placed from the shared print layout, where the user drags areas, resizes the graph area by
 * its edges or types its limits, and sets line widths, grid density and colour, the page font, the
 * logo and the current test's notes. The constructor builds the controls, texts and hints, and
 * each show redraws the thumbnail from the layout through DisegnaPagina. Mouse events on the area
 * labels reach the LblAreaStampa handlers, and a drag keeps its state in trascinata_ while the
 * window holds the mouse grab, until SpostaArea or AnnullaTrascinamento ends it. rettangoli_ holds
 * each placed control's rectangle in twips, and a mouse move over a label writes that label's
 * rectangle back to the layout in centimetres. done saves once and redraws the graph window;
 * ChiamaAnteprima opens the dialog modally.
 */
#include "report/PREVIEW.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <cmath>
#include <map>

#include "core/FiltroNumerico.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "platform/VbVal.h"
#include "project/OpzioniGrafici.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/StatoEsecuzione.h"
#include "project/Titoli.h"
#include "report/StampaGrafico.h"
#include "report/Stampante.h"

using Platform::NewArrayControl;
using Platform::NewControlAt;
using Platform::Twips;

namespace {

// Every read and write of the layout goes through the shared graph options, so whatever this
// window changes is what the printout uses.
PaginaStampa& PS() { return Grafici::Opzioni.Stampa; }
// The current test number is clamped to 1..MassimoProve, so a ProvaCorrente of 0 reads test 1 and
// one past the last reads the last test.
DatiProva& ProvaAttuale() {
  return Generale::Prove[static_cast<size_t>(std::clamp<int>(Generale::ProvaCorrente, 1, Generale::MassimoProve))];
}
void Testo(QObject* c, const LOADTXT2::Sezione& s, int n) { Platform::SetText(c, LOADTXT2::Testo(s, n)); }
// Builds a "#rrggbb" style-sheet colour, each channel padded to two hex digits: RGB(0, 128, 0)
// gives "#008000".
QString Css(int32_t c) {
  return QStringLiteral("#%1%2%3")
      .arg(Platform::ColorRed(c), 2, 16, QLatin1Char('0'))
      .arg(Platform::ColorGreen(c), 2, 16, QLatin1Char('0'))
      .arg(Platform::ColorBlue(c), 2, 16, QLatin1Char('0'));
}
// The areas that get a label on the thumbnail; area 10's label uses a larger bold font and takes
// the resize cursors.
constexpr std::array<int, 6> AreeConEtichetta{0, 1, 2, 5, 6, 10};
// The hint of graph-area limit box i (left, right, top, bottom): its range on the paper in
// the printer now, and that paper's printable size.
std::string SuggerimentoLimite(int i) {
  const Generale::Ambito a = Grafici::AmbitoBordo(i, Grafici::AreaStampabileStampante());
  // The range is worked out from the printer's paper at the moment the hint is asked for, so a
  // printer change shows at once.
  std::string t = Generale::TestoIntervalloAmmesso(LOADTXT2::Testo(LOADTXT2::StatusBar, 103), a);
  // The maximum's origin is added only when it has one, in parentheses after the range.
  if (!a.massimo.origine.empty()) t += " (" + a.massimo.origine + ")";
  return t;
}
// An outline k is kept under key Contorno + k in PosizionaArea and rettangoli_, so the outlines
// (keys 100 to 112) never clash with the labels (keys 0 to 10).
constexpr int Contorno = 100; // outlines are 100 + their index
// Height of the tab strip of SSTabGrafico: the tab's controls are placed from its top.
constexpr int AltezzaLinguette = 360;
// Tab positions are given from the tab widget's top: a control at top 720 lands at 360 inside the
// page widget.
Twips SuScheda(int left, int top, int width, int height) { return {left, top - AltezzaLinguette, width, height}; }

// The face of `famiglia` that prints for the bold and italic flags, by the style name the
// font database gives it: the face the printout resolves to when it has that name, else
// the listed face with those flags whose weight is nearest to regular or bold. Families
// name their faces as they please ("Book", "Oblique", "Roman"): the dialog must be told the
// name, or it opens on its first style. Empty when the family has no such face.
QString StileCorrispondente(const QString& famiglia, bool grassetto, bool corsivo, const QString& risolto) {
  // The styles listed for the family; an uninstalled family lists none, and the function then
  // returns an empty name.
  const QStringList stili = QFontDatabase::styles(famiglia);
  // Slanted as the printout slants it: an oblique face counts as italic, as in a QFont.
  auto adatto = [&](const QString& s) {
    // The face is looked up at 10 points only to read its bold and italic flags; the size does not
    // matter to them.
    const QFont f = QFontDatabase::font(famiglia, s, 10);
    return f.italic() == corsivo && f.bold() == grassetto;
  };
  // The resolved face wins when the family lists it under that name and its flags match.
  if (stili.contains(risolto) && adatto(risolto)) return risolto;
  // Otherwise the matching face nearest in weight to regular or bold is taken: with bold wanted
  // (700), a face of 600 (distance 100) beats one of 900 (distance 200).
  const int voluto = grassetto ? QFont::Bold : QFont::Normal;
  QString scelto;
  int distanza = 0;
  for (const QString& s : stili) {
    if (!adatto(s)) continue;
    const int d = std::abs(QFontDatabase::weight(famiglia, s) - voluto);
    // With the strict comparison, two faces at the same distance keep the one listed first.
    if (scelto.isEmpty() || d < distanza) scelto = s, distanza = d;
  }
  return scelto;
}

std::optional<Grafici::FontStampa> DialogoFontQt(const Grafici::FontStampa& f) {
  // The dialog lists installed families only: it opens on the one that prints for the
  // stored name (Times New Roman has a metric twin here), or it would open on a
  // fallback family in its regular style.
  QFont font =
      Platform::RuntimeFont(f.Nome, std::max(1, Platform::NInt(f.Dimensione)), f.Grassetto, f.Corsivo, f.Sottolineato);
  font.setStrikeOut(f.Barrato);
  const QFontInfo stampato(font);
  // QFontInfo reports the family the font actually resolves to, which is the one the dialog can
  // list.
  font.setFamily(stampato.family());
  // On the face that prints for the stored bold and italic, whatever the family calls it.
  const QString stile = StileCorrispondente(font.family(), f.Grassetto, f.Corsivo, stampato.styleName());
  if (!stile.isEmpty()) font.setStyleName(stile);
  QFontDialog dialogo(font, QApplication::activeWindow());
  // What it shows on opening: a face the family lacks shows as the one it falls back on.
  const QFont aperto = dialogo.currentFont();
  // Cancelling the font dialog returns nothing, and the caller changes nothing.
  if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
  const QFont scelto = dialogo.selectedFont();
  // The font dialog has no colour: the colour dialog follows it, and cancelling it
  // cancels the whole choice.
  const QColor c = QColorDialog::getColor(
      QColor(Platform::ColorRed(f.Colore), Platform::ColorGreen(f.Colore), Platform::ColorBlue(f.Colore)),
      QApplication::activeWindow());
  // A cancelled colour dialog gives an invalid colour and drops the font chosen as well.
  if (!c.isValid()) return std::nullopt;
  Grafici::FontStampa r;
  // The family it opened on keeps the stored name, and the face it opened on the stored
  // bold and italic (a family without a bold or italic face prints them made up from its
  // regular one): OK without a change stores nothing new.
  const bool stessaFamiglia = scelto.family().compare(aperto.family(), Qt::CaseInsensitive) == 0;
  // Styles are compared by their style strings only when the family stayed the same, because a
  // different family makes the old flags meaningless.
  const bool stessoStile = stessaFamiglia && QFontDatabase::styleString(scelto) == QFontDatabase::styleString(aperto);
  r.Nome = stessaFamiglia ? f.Nome : Platform::ToLatin1(scelto.family());
  r.Grassetto = stessoStile ? f.Grassetto : scelto.bold();
  r.Corsivo = stessoStile ? f.Corsivo : scelto.italic();
  r.Barrato = scelto.strikeOut();
  r.Sottolineato = scelto.underline();
  // The point size may be fractional here; CmdFont_Click rounds it when storing.
  r.Dimensione = scelto.pointSizeF();
  r.Colore = Platform::RGB(c.red(), c.green(), c.blue());
  return r;
}

// The same colour dialog on its own, for the grid colour; cancelling returns nothing.
std::optional<int32_t> DialogoColoreQt(int32_t colore) {
  const QColor c = QColorDialog::getColor(
      QColor(Platform::ColorRed(colore), Platform::ColorGreen(colore), Platform::ColorBlue(colore)),
      QApplication::activeWindow());
  if (!c.isValid()) return std::nullopt;
  return Platform::RGB(c.red(), c.green(), c.blue());
}

} // namespace

// ---- area labels -------------------------------------------------------------------------

EtichettaArea::EtichettaArea(PREVIEW* finestra, int indice, QWidget* parent)
    : QLabel(parent), finestra_(finestra), indice_(indice) {
  // Mouse tracking delivers moves with no button held, which the graph area needs to change its
  // cursor over a resize edge.
  setMouseTracking(true);
}

namespace {
// 1 while the left button is held, else 0: the handlers test for 1 to tell a resize or drag from a
// hover.
int PulsanteSinistro(const QMouseEvent* e) { return (e->buttons() & Qt::LeftButton) ? 1 : 0; }
// Pixels to twips, the unit the window's handlers and rettangoli_ work in.
double Tw(double px) { return px * Platform::TwipsPerPixel; }
} // namespace

void EtichettaArea::mousePressEvent(QMouseEvent* e) {
  // Left press is button 1; any other button is sent as 2.
  finestra_->LblAreaStampa_MouseDown(indice_, e->button() == Qt::LeftButton ? 1 : 2, Tw(e->position().x()),
                                     Tw(e->position().y()));
}
void EtichettaArea::mouseMoveEvent(QMouseEvent* e) {
  finestra_->LblAreaStampa_MouseMove(indice_, PulsanteSinistro(e), Tw(e->position().x()), Tw(e->position().y()));
}
// The release is passed on only for the label that saw it; once a drag starts, the window's grab
// takes the release instead.
void EtichettaArea::mouseReleaseEvent(QMouseEvent*) { finestra_->LblAreaStampa_MouseUp(indice_); }
void EtichettaArea::mouseDoubleClickEvent(QMouseEvent*) { finestra_->LblAreaStampa_DblClick(indice_); }
// The base handler runs first, then the window clears a stale resize outline if the graph area was
// left.
void EtichettaArea::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  finestra_->LblAreaStampa_Leave(indice_);
}

// The box's 285-twip height is split between two arrows; the lower one takes the remainder, so an
// odd pixel count still fills the height.
UpDownLarghezza::UpDownLarghezza(QLineEdit* casella, QWidget* parent) : QWidget(parent), casella_(casella) {
  auto* su = new QToolButton(this);
  auto* giu = new QToolButton(this);
  su->setArrowType(Qt::UpArrow);
  giu->setArrowType(Qt::DownArrow);
  su->setObjectName(QStringLiteral("Su"));
  giu->setObjectName(QStringLiteral("Giu"));
  su->setGeometry(0, 0, Platform::Pixels(240), Platform::Pixels(285) / 2);
  giu->setGeometry(0, Platform::Pixels(285) / 2, Platform::Pixels(240),
                   Platform::Pixels(285) - Platform::Pixels(285) / 2);
  connect(su, &QToolButton::clicked, this, [this] { Passo(1); });
  connect(giu, &QToolButton::clicked, this, [this] { Passo(-1); });
}

void UpDownLarghezza::Passo(int delta) {
  // Adds the step to the box's value and keeps the result in 1..10: "10" and Up stays 10, an empty
  // box and Up gives 1, "0" and Down gives 1.
  const int v = std::clamp(static_cast<int>(Platform::Val(Platform::ToLatin1(casella_->text()))) + delta, 1, 10);
  casella_->setText(QString::number(v));
}

// ---- the window --------------------------------------------------------------------------

PREVIEW::PREVIEW(Grafici::FinestraStampaGrafico* grafico, QWidget* parent) : QDialog(parent), grafico_(grafico) {
  setObjectName(QStringLiteral("PREVIEW"));
  Costruisci();
  ImpostaTesto();
  ImpostaSuggerimenti();
  // The Qt dialogs are installed only when no other service is set, so dialogs installed earlier
  // take precedence.
  if (!Grafici::ServiziAnteprima.DialogoFont) Grafici::ServiziAnteprima.DialogoFont = DialogoFontQt;
  if (!Grafici::ServiziAnteprima.DialogoColore) Grafici::ServiziAnteprima.DialogoColore = DialogoColoreQt;
}

// Clears the open-preview flag however the window ends; Form_Activate sets it to -1.
PREVIEW::~PREVIEW() { Generale::AnteprimaStampaAperta = 0; }

// All sizes and positions are in twips and converted to pixels by the Platform helpers, on a
// fixed-size window of 9495 x 6795.
void PREVIEW::Costruisci() {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(Platform::Pixels(9495), Platform::Pixels(6795));
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("PREVIEW{background:#808080}"));
  const QFont f = Platform::RuntimeFont("MS Sans Serif", 8.25);
  setFont(f);
  setMouseTracking(true);

  // The top row of five command buttons, each 1815 twips wide and spaced 1860 apart.
  PanelCommand0 = NewControlAt<QFrame>(this, "PanelCommand(0)", Twips{0, 0, 9495, 525});
  PanelCommand0->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelCommand0->setAutoFillBackground(true);
  auto bottone = [this](const char* nome, int x) {
    return NewControlAt<QPushButton>(PanelCommand0, nome, Twips{x, 60, 1815, 405});
  };
  CmdImposta = bottone("CmdImposta", 90);
  CmdCambiaTxt = bottone("CmdCambiaTxt", 1950);
  CmdFont = bottone("CmdFont", 3810);
  CmdChiudi = bottone("CmdChiudi", 5670);
  CmdStampa = bottone("CmdStampa", 7530);

  PanelCommand1 = NewControlAt<QFrame>(this, "PanelCommand(1)", Twips{0, 540, 2985, 5835});
  PanelCommand1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelCommand1->setAutoFillBackground(true);

  // Tab 0 holds the graph-area limits and curve width; tab 1 holds the grid density, colour and
  // width.
  SSTabGrafico = NewControlAt<QTabWidget>(this, "SSTabGrafico", Twips{60, 600, 2865, 2535});
  auto* scheda0 = new QWidget;
  auto* scheda1 = new QWidget;
  SSTabGrafico->addTab(scheda0, QString());
  SSTabGrafico->addTab(scheda1, QString());
  // Captions 0 to 3 name the four limit boxes; caption 4 is the wider title above them.
  const int posizioni[5][2] = {{330, 720}, {360, 1320}, {1920, 720}, {1980, 1320}, {660, 420}};
  for (int i = 0; i < 5; ++i) {
    LblGestioneArea[size_t(i)] = NewArrayControl<QLabel>(scheda0, "LblGestioneArea", i);
    Platform::PlaceTwips(LblGestioneArea[size_t(i)],
                         SuScheda(posizioni[i][0], posizioni[i][1], i == 4 ? 2100 : 900, i == 4 ? 255 : 225));
  }
  // Left and top on the first row, right and bottom on the second.
  const int caselle[4][2] = {{120, 930}, {120, 1560}, {1785, 930}, {1800, 1560}};
  for (int i = 0; i < 4; ++i) {
    TxtMargini[size_t(i)] = NewArrayControl<QLineEdit>(scheda0, "TxtMargini", i);
    Platform::PlaceTwips(TxtMargini[size_t(i)], SuScheda(caselle[i][0], caselle[i][1], 945, 285));
    // The keys take what the edge's range on the paper in the printer takes, asked at every key.
    new Generale::FiltroNumerico(TxtMargini[size_t(i)], [i] {
      const auto d = Generale::DigitabileDa(Grafici::AmbitoBordo(i, Grafici::AreaStampabileStampante()));
      return Generale::FiltroNumerico::Regola{d ? d->minimo : 0, d ? d->massimo : 0, 2, false};
    });
    // Enter in any limit box applies all four limits, as the OK button beside them does.
    connect(TxtMargini[size_t(i)], &QLineEdit::returnPressed, this, [this] { CMDOK2_Click(); });
  }
  CMDOK2 = NewControlAt<QPushButton>(scheda0, "CMDOK2", SuScheda(1140, 1200, 585, 405));
  // Not an auto-default button, so Enter in other controls does not press it.
  CMDOK2->setAutoDefault(false);
  // A line width: caption, box of a whole number 0 to 10, and the up-down beside it.
  const auto larghezza = [this](QWidget* scheda, const char* etichetta, const char* casella, const char* updown, int x,
                                int y, QLabel*& l, QLineEdit*& t, UpDownLarghezza*& u) {
    l = NewControlAt<QLabel>(scheda, etichetta, SuScheda(x, y, 1860 - x, 285));
    t = NewControlAt<QLineEdit>(scheda, casella, SuScheda(1890, y, 590, 285));
    u = new UpDownLarghezza(t, scheda);
    u->setObjectName(QString::fromLatin1(updown));
    Platform::PlaceTwips(u, SuScheda(2475, y, 240, 285));
    // The box takes whole numbers 0 to 10 as typed; leaving the box or closing the window raises
    // anything below 1 to 1.
    Generale::FiltroNumerico::Intero(t, 0, 10);
    // The window's event filter watches the box for focus loss to apply that minimum.
    t->installEventFilter(this);
  };
  larghezza(scheda0, "LblSpessore", "TxtSpessore", "UpDownSpessoreCurve", 120, 2040, LblSpessore, TxtSpessore,
            UpDownSpessoreCurve);

  LblGestioneArea[5] = NewArrayControl<QLabel>(scheda1, "LblGestioneArea", 5);
  Platform::PlaceTwips(LblGestioneArea[5], SuScheda(720, 480, 1575, 555));
  ComboGriglia = NewControlAt<QComboBox>(scheda1, "ComboGriglia", SuScheda(840, 600, 1335, 315));
  // Item 0 stores GrigliaFitta 0 and item 1 stores -1, in DisegnaPagina and
  // SalvaImpostazioniStampa alike.
  ComboGriglia->addItem(QString());
  ComboGriglia->addItem(QString());
  SSPanelColore = NewControlAt<QFrame>(scheda1, "SSPanelColore", SuScheda(840, 1200, 1335, 315));
  SSPanelColore->setFrameStyle(QFrame::Panel | QFrame::Raised);
  SSPanelColore->setLineWidth(2);
  auto* didascalia = NewControlAt<QLabel>(SSPanelColore, "SSPanelColoreCaption", Twips{60, 30, 930, 255});
  // The caption lets clicks through, so a press anywhere on the panel reaches the event filter
  // that opens the colour dialog.
  didascalia->setAttribute(Qt::WA_TransparentForMouseEvents);
  LblColore = NewControlAt<QLabel>(SSPanelColore, "LblColore", Twips{1020, 60, 180, 180});
  LblColore->setFrameStyle(QFrame::Box | QFrame::Plain);
  LblColore->setAutoFillBackground(true);
  // Both the panel and the swatch are filtered, so a click on either gives the pressed look and
  // the colour dialog.
  SSPanelColore->installEventFilter(this);
  LblColore->installEventFilter(this);
  larghezza(scheda1, "LblSpessoreGriglia", "TxtSpessoreGriglia", "UpDownSpessoreGriglia", 240, 1920, LblSpessoreGriglia,
            TxtSpessoreGriglia, UpDownSpessoreGriglia);

  // Rows of the check boxes, indexed by area; only 0, 1, 5 and 6 get a box, and 2, 3 and 4 stay
  // null.
  const int righe[7] = {2640, 4650, 0, 0, 0, 2940, 3240};
  for (int i : {0, 1, 5, 6}) {
    QCheckBox* c = NewArrayControl<QCheckBox>(PanelCommand1, "ChkPaginaStampa", i);
    Platform::PlaceTwips(c, Twips{i == 1 ? 0 : 30, righe[i], 2865, 285});
    // Only the user's click runs the handling: a value set by the redraw never asks
    // the logo question.
    connect(c, &QCheckBox::clicked, this, [this, i] { ChkPaginaStampa_Click(i); });
    ChkPaginaStampa[size_t(i)] = c;
  }
  // Box 1 is built and given its text but never shown, as is the label of area 1 below.
  ChkPaginaStampa[1]->hide();
  CmdOriginali = NewControlAt<QPushButton>(this, "CmdOriginali", Twips{330, 5790, 2145, 405});

  // The dark label is the page's shadow, offset 120 twips right and down; DisegnaPagina moves both
  // to the miniature's place for the paper.
  LblPage = NewControlAt<QLabel>(this, "LblPage", Twips{4290, 960, 3577, 5097});
  LblPage->setAutoFillBackground(true);
  LblPage->setStyleSheet(QStringLiteral("background:#404040"));
  PicPage = NewControlAt<QWidget>(this, "PicPage", Twips{4170, 840, 3577, 5097});
  PicPage->setAutoFillBackground(true);
  PicPage->setStyleSheet(QStringLiteral("#PicPage{background:white}"));
  PicPage->setMouseTracking(true);
  // The filter clears the graph area's resize outline and cursor when the mouse moves over the
  // bare page.
  PicPage->installEventFilter(this);
  ImageLogo = NewControlAt<QLabel>(PicPage, "ImageLogo", Twips{0, 0, 1145, 358});
  ImageLogo->setScaledContents(true);
  // The maker's logo comes from the graph window when there is one, else the default picture.
  ImageLogo->setPixmap(QPixmap::fromImage(grafico_ ? grafico_->Marchio() : Grafici::ImmagineMarchio()));
  ImageLogo->setAttribute(Qt::WA_TransparentForMouseEvents);

  // Dashed outlines for the movable areas 0, 1, 2, 5 and 6 follow the mouse during a drag; slots
  // 3, 4 and 7 to 11 stay null.
  for (int i = 0; i <= 6; ++i) {
    if (i == 3 || i == 4) continue;
    Box[size_t(i)] = NewArrayControl<QFrame>(PicPage, "Box", i);
    Box[size_t(i)]->setStyleSheet(QStringLiteral("border:1px dashed black;background:transparent"));
  }
  // Outline 12 is the grey frame shown while the graph area is resized.
  Box[12] = NewArrayControl<QFrame>(PicPage, "Box", 12);
  Box[12]->setStyleSheet(QStringLiteral("border:3px solid #c0c0c0;background:transparent"));
  for (QFrame* b : Box)
    if (b) {
      // The outlines let the mouse through, so the labels under them keep their events.
      b->setAttribute(Qt::WA_TransparentForMouseEvents);
      b->hide();
    }
  for (int i : AreeConEtichetta) {
    auto* l = new EtichettaArea(this, i, PicPage);
    l->setObjectName(Platform::ControlName("LblAreaStampa", i));
    l->setProperty("Index", i);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("border:1px solid black;background:transparent;color:black"));
    l->setFont(i == 10 ? Platform::RuntimeFont("MS Sans Serif", 9.75, true)
                       : Platform::RuntimeFont("MS Sans Serif", 8.25));
    LblAreaStampa[size_t(i)] = l;
  }
  LblAreaStampa[1]->hide();
  // The resize frame stays above the labels, where it can be seen over the graph area.
  Box[12]->raise();

  FrmChange = NewControlAt<QGroupBox>(this, "FrmChange", Twips{3150, 840, 6195, 3645});
  FrmChange->setFont(Platform::RuntimeFont("MS Sans Serif", 12, true));
  FrmChange->setAutoFillBackground(true);
  LblChange0 = NewControlAt<QLabel>(FrmChange, "LblChange(0)", Twips{2220, 300, 2400, 330});
  LblChange0->setStyleSheet(QStringLiteral("color:red"));
  // Notes are edited here in LF form; CmdOK_Click stores them with CR LF.
  TxtNote = NewControlAt<QPlainTextEdit>(FrmChange, "TxtNote", Twips{180, 690, 5835, 2175});
  TxtNote->setFont(f);
  TxtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtNote->setTabChangesFocus(true); // Tab leaves the notes for OK
  TxtNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TxtNote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  CmdOK = NewControlAt<QPushButton>(FrmChange, "CmdOK", Twips{2400, 3000, 1365, 495});
  CmdOK->setFont(f);
  // The notes editor and the data view open only on their buttons.
  FrmChange->hide();

  FrmVisu = NewControlAt<QGroupBox>(this, "FrmVisu", Twips{3360, 1440, 5865, 4185});
  FrmVisu->setAutoFillBackground(true);
  PicVisu = NewControlAt<QWidget>(FrmVisu, "PicVisu", Twips{120, 330, 5685, 3225});
  PicVisu->setAutoFillBackground(true);
  PicVisu->setStyleSheet(QStringLiteral("#PicVisu{background:black}"));
  const int yVisu[7] = {60, 480, 840, 1230, 1590, 1980, 2370};
  for (int i = 0; i < 7; ++i) {
    LblVisu[size_t(i)] = NewArrayControl<QLabel>(PicVisu, "LblVisu", i);
    Platform::PlaceTwips(LblVisu[size_t(i)], Twips{30, yVisu[i], 5595, 360});
    LblVisu[size_t(i)]->setStyleSheet(QStringLiteral("color:#c0c0c0;background:black"));
    LblVisu[size_t(i)]->setFont(Platform::RuntimeFont("MS Sans Serif", 12));
  }
  // Takes the place of the seven lines when the free notes are viewed.
  TxtVisu = Platform::NewControl<QPlainTextEdit>(PicVisu, "TxtVisu");
  TxtVisu->setReadOnly(true);
  TxtVisu->setStyleSheet(QStringLiteral("color:#c0c0c0;background:black"));
  TxtVisu->setFont(Platform::RuntimeFont("MS Sans Serif", 12, true));
  TxtVisu->hide();
  CmdOK3 = NewControlAt<QPushButton>(FrmVisu, "CmdOK3", Twips{2160, 3630, 1425, 465});
  FrmVisu->hide();

  // The bottom strip serves as the status bar that shows each control's hint.
  Toolbar = NewControlAt<QLabel>(this, "Toolbar", Twips{0, 6795 - 435, 9495, 435});
  Toolbar->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Toolbar->setAutoFillBackground(true);
  Toolbar->setIndent(6);

  connect(CmdImposta, &QPushButton::clicked, this, [this] { CmdImposta_Click(); });
  connect(CmdCambiaTxt, &QPushButton::clicked, this, [this] { CmdCambiaTxt_Click(); });
  connect(CmdFont, &QPushButton::clicked, this, [this] { CmdFont_Click(); });
  connect(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
  connect(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
  connect(CmdOriginali, &QPushButton::clicked, this, [this] { CmdOriginali_Click(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
  connect(CMDOK2, &QPushButton::clicked, this, [this] { CMDOK2_Click(); });
  connect(CmdOK3, &QPushButton::clicked, this, [this] { CmdOK3_Click(); });
  // No button presses on Enter by default; Enter in a limit box is routed to CMDOK2 alone.
  for (QPushButton* b : {CmdImposta, CmdCambiaTxt, CmdFont, CmdChiudi, CmdStampa, CmdOriginali, CmdOK, CmdOK3})
    b->setAutoDefault(false);
}

void PREVIEW::ImpostaTesto() {
  Testo(this, LOADTXT2::Preview, 1);
  Testo(CmdImposta, LOADTXT2::Preview, 2);
  Testo(CmdCambiaTxt, LOADTXT2::Preview, 3);
  Testo(CmdFont, LOADTXT2::Preview, 4);
  Testo(CmdChiudi, LOADTXT2::Preview, 5);
  Testo(CmdStampa, LOADTXT2::Preview, 6);
  Testo(CmdOriginali, LOADTXT2::Preview, 7);
  // The "&" gives the OK buttons an Alt mnemonic on their first letter.
  Platform::SetText(CmdOK, "&" + LOADTXT2::Testo(LOADTXT2::Common, 1));
  Platform::SetText(CMDOK2, "&" + LOADTXT2::Testo(LOADTXT2::Common, 1));
  Platform::SetText(CmdOK3, "&" + LOADTXT2::Testo(LOADTXT2::Common, 5));
  Platform::SetText(FrmVisu, Platform::UCase(LOADTXT2::Testo(LOADTXT2::Preview, 39)));
  Testo(FrmChange, LOADTXT2::Preview, 29);
  ComboGriglia->setItemText(0, Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Preview, 15)));
  ComboGriglia->setItemText(1, Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Preview, 16)));
  Testo(ChkPaginaStampa[0], LOADTXT2::Preview, 17);
  Testo(ChkPaginaStampa[1], LOADTXT2::Preview, 18);
  Testo(ChkPaginaStampa[5], LOADTXT2::Preview, 22);
  Testo(ChkPaginaStampa[6], LOADTXT2::Preview, 24);
  Testo(LblGestioneArea[0], LOADTXT2::Preview, 10);
  Testo(LblGestioneArea[1], LOADTXT2::Preview, 12);
  Testo(LblGestioneArea[2], LOADTXT2::Preview, 11);
  Testo(LblGestioneArea[3], LOADTXT2::Preview, 13);
  Testo(LblGestioneArea[4], LOADTXT2::Preview, 9);
  SSTabGrafico->setTabText(0, Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Preview, 8)));
  SSTabGrafico->setTabText(1, Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Preview, 14)));
  // Area captions share text numbers with their check boxes (18, 22, 24), so a box and its area
  // read the same.
  Testo(LblAreaStampa[1], LOADTXT2::Preview, 18);
  Testo(LblAreaStampa[2], LOADTXT2::Preview, 27);
  Testo(LblAreaStampa[5], LOADTXT2::Preview, 22);
  Testo(LblAreaStampa[6], LOADTXT2::Preview, 24);
  Testo(LblChange0, LOADTXT2::Preview, 24);
  Testo(LblSpessore, LOADTXT2::Preview, 40);
  Testo(LblSpessoreGriglia, LOADTXT2::Preview, 35);
  Testo(SSPanelColore->findChild<QLabel*>(QStringLiteral("SSPanelColoreCaption")), LOADTXT2::Preview, 41);
}

void PREVIEW::ImpostaSuggerimenti() {
  suggerimenti_ = new Generale::SuggerimentiStato(this, Toolbar);
  auto& s = *suggerimenti_;
  const auto& B = LOADTXT2::StatusBar;
  // The window, both panels and the page share the general hint 98.
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(PanelCommand0),
                     static_cast<QWidget*>(PanelCommand1), PicPage})
    s.Aggiungi(w, B, 98);
  s.Aggiungi(CmdImposta, B, 89);
  s.Aggiungi(CmdChiudi, B, 90);
  s.Aggiungi(CmdFont, B, 92);
  s.Aggiungi(CmdCambiaTxt, B, 94);
  s.Aggiungi(CmdOK, B, 94);
  s.Aggiungi(CMDOK2, B, 95);
  s.Aggiungi(CmdOriginali, B, 96);
  s.Aggiungi(CmdStampa, B, 97);
  for (QCheckBox* c : ChkPaginaStampa)
    if (c) s.Aggiungi(c, B, 89);
  s.Aggiungi(LblGestioneArea[5], B, 99);
  s.Aggiungi(ComboGriglia, B, 99);
  for (QWidget* w : {static_cast<QWidget*>(LblSpessore), static_cast<QWidget*>(TxtSpessore),
                     static_cast<QWidget*>(UpDownSpessoreCurve)})
    s.Aggiungi(w, B, 100);
  for (QWidget* w : {static_cast<QWidget*>(LblSpessoreGriglia), static_cast<QWidget*>(TxtSpessoreGriglia),
                     static_cast<QWidget*>(UpDownSpessoreGriglia)})
    s.Aggiungi(w, B, 101);
  // The limit boxes' hints are worked out on each hover from the paper in the printer.
  for (int i = 0; i < 4; ++i)
    s.Aggiungi(TxtMargini[size_t(i)], [i] { return Platform::FromLatin1(SuggerimentoLimite(i)); });
  s.Aggiungi(TxtNote, B, 104);
}

void PREVIEW::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Runs at every show, so the page is redrawn for the printer at that moment before tab order is
  // set.
  Form_Activate();
  Platform::OrdinaTab(this);
}

void PREVIEW::Form_Activate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // -1 marks the preview open; the destructor and done set it back to 0.
  Generale::AnteprimaStampaAperta = -1;
  DisegnaPagina();
  QApplication::restoreOverrideCursor();
  // Close and Print are enabled only when the preview was called from the graphs with a graph
  // window; otherwise Esc or the close box ends it.
  const bool daGrafici = Grafici::AnteprimaDaGrafici == 1 && grafico_;
  CmdChiudi->setEnabled(daGrafici);
  CmdStampa->setEnabled(daGrafici);
  CmdImposta->setEnabled(true);
  // The paper may have changed since the layout was made (another printer, one gone).
  SegnalaBordiFuoriCarta();
}

// Keeps a rectangle (thumbnail twips) on the page: with a page 3000 wide, a rectangle 500 wide at
// left 2800 moves to 2500; one wider than the page is pinned at 0 with the page's width. With no
// printer paper it is returned as is.
QRectF PREVIEW::SullaPagina(QRectF r) const {
  const auto carta = Grafici::AreaStampabileStampante();
  if (!carta) return r;
  const double w = carta->Larghezza * Scala, h = carta->Altezza * Scala;
  if (r.width() <= w) r.moveLeft(std::clamp(r.left(), 0.0, w - r.width()));
  else r = QRectF(0, r.top(), w, r.height());
  if (r.height() <= h) r.moveTop(std::clamp(r.top(), 0.0, h - r.height()));
  else r = QRectF(r.left(), 0, r.width(), h);
  return r;
}

// Keys outside 0..112 are clamped to the nearest end.
QRectF PREVIEW::Rettangolo(int k) const { return rettangoli_[size_t(std::clamp(k, 0, 112))]; }

void PREVIEW::PosizionaArea(int k, double top, double height, double left, double width) {
  QWidget* w = nullptr;
  // Keys 0 to 10 are labels, and keys 100 to 112 are outlines 0 to 12.
  if (k >= 0 && k <= 10) w = LblAreaStampa[size_t(k)];
  else if (k >= Contorno && k <= Contorno + 12) w = Box[size_t(k - Contorno)];
  // An area without a control on the page is passed over.
  if (!w) return;
  // A non-finite size, from a layout that was never set, leaves the control and its stored
  // rectangle as they were.
  if (!std::isfinite(top) || !std::isfinite(height) || !std::isfinite(left) || !std::isfinite(width)) return;
  // Stored in twips before pixel rounding, so later moves and the layout write-back keep the
  // fractions.
  rettangoli_[size_t(k)] = QRectF(left, top, width, height);
  // Widgets cannot be narrower than nothing: a negative size shows as an empty label.
  w->setGeometry(static_cast<int>(std::floor(left / Platform::TwipsPerPixel)),
                 static_cast<int>(std::floor(top / Platform::TwipsPerPixel)),
                 std::max(0, static_cast<int>(width / Platform::TwipsPerPixel)),
                 std::max(0, static_cast<int>(height / Platform::TwipsPerPixel)));
  // A caption taller than its area (the file-name area is under 1 cm) shrinks to fit.
  if (k >= 0 && k <= 6) {
    QFont f = Platform::RuntimeFont("MS Sans Serif", 8.25);
    // A 10-pixel-high label whose font is 13 pixels gets a 7-pixel font; the font never goes below
    // 6 pixels.
    if (QFontMetrics(f).height() > w->height() - 2) f.setPixelSize(std::max(6, w->height() - 3));
    w->setFont(f);
  }
}

void PREVIEW::MostraEtichetta(int k, bool visibile) {
  if (k >= 0 && k <= 10 && LblAreaStampa[size_t(k)]) LblAreaStampa[size_t(k)]->setVisible(visibile);
}

// Shows the grid colour and keeps it; SalvaImpostazioniStampa stores it in the layout.
void PREVIEW::ColoreSwatch(int32_t colore) {
  coloreGriglia_ = colore;
  LblColore->setStyleSheet(QStringLiteral("background:%1;border:1px solid black").arg(Css(colore)));
}

// Rebuilds the thumbnail and every control from the layout, first replacing the layout with the
// default one when it no longer fits the paper.
void PREVIEW::DisegnaPagina() {
  PaginaStampa& p = PS();
  FrmChange->hide();
  FrmVisu->hide();
  const auto carta = Grafici::AreaStampabileStampante();
  const bool verticale = carta && carta->Altezza > carta->Larghezza;
  // A layout made for the other orientation, an unreadable page, or a graph area
  // without extent (a first run) gets the default layout for this paper.
  if (!carta || p.Verticale != (verticale ? -1 : 0) || Grafici::AreaGraficoDegenere(p))
    Grafici::ImpostaPaginaPredefinita();
  if (carta) {
    // 0 asks for the portrait miniature and 1 for the landscape one; the page and its shadow get
    // the same size.
    if (const auto m = Grafici::DimensioniMiniatura(verticale ? 0 : 1, *carta)) {
      Platform::PlaceTwips(PicPage, Twips{Platform::NInt(m->PaginaLeft), Platform::NInt(m->PaginaTop),
                                          Platform::NInt(m->Larghezza), Platform::NInt(m->Altezza)});
      Platform::PlaceTwips(LblPage, Twips{Platform::NInt(m->OmbraLeft), Platform::NInt(m->OmbraTop),
                                          Platform::NInt(m->Larghezza), Platform::NInt(m->Altezza)});
    }
  }
  // Both stay hidden while their children are rearranged and show together at the end.
  PicPage->hide();
  LblPage->hide();
  // The maker's logo is 6.4 x 2 cm scaled to the thumbnail, placed against the page's right edge
  // at the top.
  const double wLogo = 6.4 * Scala, hLogo = 2 * Scala;
  Platform::PlaceTwips(ImageLogo, Twips{Platform::NInt(PicPage->width() * Platform::TwipsPerPixel - wLogo), 0,
                                        Platform::NInt(wLogo), Platform::NInt(hLogo)});
  for (int k : AreeConEtichetta) {
    const size_t i = size_t(k);
    // Layout limits are centimetres; multiplied by Scala they become thumbnail twips, and width
    // and height come from right minus left and bottom minus top.
    PosizionaArea(k, p.Superiore[i] * Scala, (p.Inferiore[i] - p.Superiore[i]) * Scala, p.Sinistro[i] * Scala,
                  (p.Destro[i] - p.Sinistro[i]) * Scala);
  }
  for (int k : AreeConEtichetta)
    if (k != 10) MostraEtichetta(k, p.Visibile[size_t(k)] != 0);
  for (QFrame* b : Box)
    if (b) b->hide();
  ChkPaginaStampa[0]->setChecked(p.LogoPresente != 0);
  // Caption 30 when LogoPresente is -1, else 26, the same pair ChkPaginaStampa_Click switches
  // between.
  Testo(LblAreaStampa[0], LOADTXT2::Preview, p.LogoPresente == -1 ? 30 : 26);
  // Only boxes 1, 5 and 6 exist in this range; the null slots are skipped.
  for (int k = 1; k <= 6; ++k)
    if (QCheckBox* c = ChkPaginaStampa[size_t(k)]) {
      c->setChecked(p.Visibile[size_t(k)] != 0);
      c->setEnabled(true);
    }
  CmdCambiaTxt->setEnabled(true);
  // Values other than -1 and 0 leave the combo where it was.
  if (p.GrigliaFitta == -1) ComboGriglia->setCurrentIndex(1);
  else if (p.GrigliaFitta == 0) ComboGriglia->setCurrentIndex(0);
  std::string note = ProvaAttuale().Note;
  // The stored notes use CR LF; the editor wants LF.
  TxtNote->setPlainText(Platform::FromLatin1(note).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  TxtSpessore->setText(QString::number(p.SpessoreCurve));
  TxtSpessoreGriglia->setText(QString::number(p.SpessoreGriglia));
  ColoreSwatch(p.ColoreGriglia);
  // Box order is left, right, top, bottom, the order AmbitoBordo and CMDOK2_Click use for index i.
  TxtMargini[0]->setText(QString::fromStdString(Grafici::TestoLimite(p.Sinistro[AreaGrafico])));
  TxtMargini[1]->setText(QString::fromStdString(Grafici::TestoLimite(p.Destro[AreaGrafico])));
  TxtMargini[2]->setText(QString::fromStdString(Grafici::TestoLimite(p.Superiore[AreaGrafico])));
  TxtMargini[3]->setText(QString::fromStdString(Grafici::TestoLimite(p.Inferiore[AreaGrafico])));
  // No resize zone is active after a redraw, so the next move over the graph area detects it
  // afresh.
  StatoBordo = 0;
  LblAreaStampa[10]->unsetCursor();
  LblPage->show();
  PicPage->show();
  // Keeps the shadow under the page after both are shown.
  LblPage->stackUnder(PicPage);
}

void PREVIEW::SalvaImpostazioniStampa() {
  // A width below 1 becomes 1 however the window is left (Esc, the close box), not only
  // when its box loses the focus.
  for (QLineEdit* t : {TxtSpessore, TxtSpessoreGriglia}) TxtSpessore_LostFocus(t);
  PaginaStampa& p = PS();
  p.ColoreGriglia = coloreGriglia_;
  auto intero = [](QLineEdit* t) {
    // Half-even rounding: "2.5" stores 2 and "3.5" stores 4; a value outside 16-bit range stores
    // 0.
    return Platform::ToInt16Checked(Platform::RoundHalfEven(Platform::Val(Platform::ToLatin1(t->text())))).value_or(0);
  };
  p.SpessoreCurve = intero(TxtSpessore);
  p.GrigliaFitta = ComboGriglia->currentIndex() == 1 ? -1 : 0;
  p.SpessoreGriglia = intero(TxtSpessoreGriglia);
  // Area positions and the font are already written to the layout as they change; here the widths,
  // grid and colour join them before LUCI::SalvaPaginaStampa is called.
  LUCI::SalvaPaginaStampa();
}

void PREVIEW::CmdImposta_Click() {
  int16_t risultato = 0;
  Grafici::ImpostaStampante(risultato);
  // Unless the printer setup reports -1, the page is redrawn for the paper now selected and
  // checked against it.
  if (risultato != -1) {
    DisegnaPagina();
    SegnalaBordiFuoriCarta();
  }
}

void PREVIEW::CmdCambiaTxt_Click() {
  Platform::PlaceTwips(FrmChange, Twips{3150, 840, 6195, 3645});
  FrmChange->show();
  FrmChange->raise();
}

// The test is marked modified only when the notes changed, so OK without an edit leaves the test
// as saved.
void PREVIEW::CmdOK_Click() {
  const std::string note =
      Platform::ToLatin1(TxtNote->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
  DatiProva& d = ProvaAttuale();
  if (d.Note != note) {
    d.Note = note;
    Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  }
  FrmChange->hide();
}

void PREVIEW::CmdFont_Click() {
  PaginaStampa& p = PS();
  Grafici::FontStampa f;
  // The stored name is a fixed-length field and is trimmed before it reaches the dialog.
  f.Nome = Platform::Trim(p.FontNome);
  f.Grassetto = p.FontGrassetto != 0;
  f.Corsivo = p.FontCorsivo != 0;
  f.Barrato = p.FontBarrato != 0;
  f.Dimensione = p.FontDimensione;
  f.Sottolineato = p.FontSottolineato != 0;
  f.Colore = p.FontColore;
  // With no dialog service installed the button does nothing.
  const auto scelto = Grafici::ServiziAnteprima.DialogoFont ? Grafici::ServiziAnteprima.DialogoFont(f) : std::nullopt;
  if (!scelto) return;
  // The name is padded or cut to the layout field's fixed length.
  p.FontNome = Platform::FixedText(scelto->Nome, LunghezzaFontNome);
  p.FontGrassetto = Platform::VbBool(scelto->Grassetto);
  p.FontCorsivo = Platform::VbBool(scelto->Corsivo);
  p.FontBarrato = Platform::VbBool(scelto->Barrato);
  // The size is rounded half-even (10.5 gives 10, 11.5 gives 12); a size outside 16-bit range
  // keeps the old one.
  p.FontDimensione = Platform::ToInt16Checked(Platform::RoundHalfEven(scelto->Dimensione)).value_or(p.FontDimensione);
  p.FontSottolineato = Platform::VbBool(scelto->Sottolineato);
  p.FontColore = scelto->Colore;
}

void PREVIEW::CmdChiudi_Click() {
  SalvaImpostazioniStampa();
  close();
}

void PREVIEW::CmdStampa_Click() {
  // Saved before the check, so the settings are kept even when the printout is refused.
  SalvaImpostazioniStampa();
  // A layout off the paper prints nothing: the window says which edges to correct.
  if (SegnalaBordiFuoriCarta()) return;
  if (grafico_) Grafici::StampaGrafico(*grafico_);
}

bool PREVIEW::SegnalaBordiFuoriCarta() {
  const auto carta = Grafici::AreaStampabileStampante();
  // False when there is no printer paper or no edge off it; true after the warning lists the
  // edges.
  if (!carta || Grafici::BordiFuoriCarta(PS(), *carta).empty()) return false;
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::Preview, 42) + Grafici::ElencoBordiFuoriCarta(PS(), *carta),
                   Platform::vbExclamation);
  return true;
}

void PREVIEW::CmdOriginali_Click() {
  Grafici::RipristinaImpostazioniStampa();
  DisegnaPagina();
  const PaginaStampa& p = PS();
  const float v[4] = {p.Sinistro[AreaGrafico], p.Destro[AreaGrafico], p.Superiore[AreaGrafico],
                      p.Inferiore[AreaGrafico]};
  // After the redraw the limit boxes show the restored values in the "#.##" format.
  for (size_t i = 0; i < 4; ++i) TxtMargini[i]->setText(Platform::FromLatin1(Generale::FormattaNumero(v[i], "#.##")));
}

void PREVIEW::ChkPaginaStampa_Click(int k) {
  PaginaStampa& p = PS();
  if (k != 0) {
    // Only with test 1 do the area boxes change the layout and the label; with other tests the
    // layout stays as it was.
    if (Generale::ProvaCorrente == 1) {
      const bool c = ChkPaginaStampa[size_t(k)]->isChecked();
      p.Visibile[size_t(k)] = Platform::VbBool(c);
      MostraEtichetta(k, c);
    }
  } else {
    // At most two passes: a checked box with no logo file that stays without one is unchecked and
    // run again through the unchecked branch.
    for (;;) {
      if (ChkPaginaStampa[0]->isChecked()) {
        Testo(LblAreaStampa[0], LOADTXT2::Preview, 30);
        if (Platform::Trim(p.FileLogo).empty()) {
          if (Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 56), Platform::vbQuestion | Platform::vbYesNo) ==
              Platform::vbYes) {
            if (Grafici::ServiziAnteprima.ScegliLogo) Grafici::ServiziAnteprima.ScegliLogo();
            // A logo file set by the choice keeps the box checked; LogoPresente is not changed
            // here.
            if (!Platform::Trim(p.FileLogo).empty()) break;
            // No logo was set (the choice cancelled, or a path refused with its reason):
            // the box says so.
          }
          ChkPaginaStampa[0]->setChecked(false);
          continue;
        }
        break;
      }
      Testo(LblAreaStampa[0], LOADTXT2::Preview, 26);
      if (Grafici::ServiziAnteprima.TogliSpuntaLogo) Grafici::ServiziAnteprima.TogliSpuntaLogo();
      // An empty logo path is stored as spaces filling the fixed-length field.
      p.FileLogo = std::string(LunghezzaFileLogo, ' ');
      p.LogoPresente = 0;
      break;
    }
  }
  // The logo area and a reserved area (9 for test 1, 11 otherwise) are set visible after any box
  // is clicked, whichever it was.
  p.Visibile[AreaLogo] = -1;
  if (Generale::ProvaCorrente == 1) p.Visibile[AreaRiservata9] = -1;
  else p.Visibile[AreaRiservata11] = -1;
}

void PREVIEW::LblColore_Click() {
  if (!Grafici::ServiziAnteprima.DialogoColore) return;
  // A cancelled colour dialog leaves the swatch and the stored colour as they were.
  if (const auto c = Grafici::ServiziAnteprima.DialogoColore(coloreGriglia_)) ColoreSwatch(*c);
}

void PREVIEW::TxtSpessore_LostFocus(QLineEdit* casella) {
  // Only a value below 1 is raised, and an empty box reads as 0; values above 10 are left to the
  // key filter.
  if (Platform::Val(Platform::ToLatin1(casella->text())) < 1) casella->setText(QStringLiteral("1"));
}

void PREVIEW::mouseMoveEvent(QMouseEvent* e) {
  // During a drag the window holds the mouse grab, so the drag's moves and its release arrive
  // here.
  if (trascinata_ >= 0) TrascinaVerso(e->position().toPoint());
  else QDialog::mouseMoveEvent(e);
}

void PREVIEW::mouseReleaseEvent(QMouseEvent* e) {
  if (trascinata_ >= 0) RilasciaIn(e->position().toPoint());
  else QDialog::mouseReleaseEvent(e);
}

bool PREVIEW::eventFilter(QObject* o, QEvent* e) {
  if (o == SSPanelColore || o == LblColore) {
    if (e->type() == QEvent::MouseButtonPress) {
      SSPanelColore->setFrameShadow(QFrame::Sunken);
      // The swatch moves 15 twips right and down while pressed, and back on release.
      Platform::PlaceTwips(LblColore, Twips{1035, 75, 180, 180});
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      SSPanelColore->setFrameShadow(QFrame::Raised);
      Platform::PlaceTwips(LblColore, Twips{1020, 60, 180, 180});
      LblColore_Click();
      // The press and release are swallowed so the panel does nothing else with them.
      return true;
    }
  } else if ((o == TxtSpessore || o == TxtSpessoreGriglia) && e->type() == QEvent::FocusOut) {
    // The width box still gets its focus-out after the minimum is applied.
    TxtSpessore_LostFocus(static_cast<QLineEdit*>(o));
  } else if (o == PicPage && e->type() == QEvent::MouseMove && trascinata_ < 0) {
    PicPage_MouseMove();
  }
  return QDialog::eventFilter(o, e);
}

void PREVIEW::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Esc with Shift, Ctrl or Alt is swallowed without closing.
    if ((e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) close();
    return;
  }
  QDialog::keyPressEvent(e);
}

void PREVIEW::done(int r) {
  // The guard makes the save and the graph redraw run once, however many times done is reached.
  if (!chiuso_) {
    chiuso_ = true;
    // A drag under way is cancelled first, so its grab is released and the labels show again.
    if (trascinata_ >= 0) AnnullaTrascinamento();
    SalvaImpostazioniStampa();
    if (Grafici::AnteprimaDaGrafici == 1 && grafico_) grafico_->Ridisegna();
    Generale::AnteprimaStampaAperta = 0;
  }
  QDialog::done(r);
}

// ---- area editing ---------------------------------------------------------------------------

void PREVIEW::RilevaBordoArea(int pulsante, double x, double y, double w, double h) {
  // z.Stato is non-zero when the mouse is in a resize zone of the graph area, and z.Puntatore
  // picks the cursor.
  const Grafici::ZonaBordo z = Grafici::ZonaSottoMouse(x, y, w, h);
  if (z.Stato != 0) {
    // With the left button held, a resize already started keeps its zone even if the mouse reaches
    // another zone.
    if (pulsante == 1 && StatoBordo != 0) return;
    StatoBordo = z.Stato;
  } else {
    // With the left button held outside any zone the state is kept, so a resize dragged past the
    // edge goes on.
    if (pulsante == 1) return;
    StatoBordo = 0;
    Box[12]->hide();
  }
  static const std::map<int, Qt::CursorShape> cursori{{Grafici::PuntatoreNOSE, Qt::SizeFDiagCursor},
                                                      {Grafici::PuntatoreNESO, Qt::SizeBDiagCursor},
                                                      {Grafici::PuntatoreNS, Qt::SizeVerCursor},
                                                      {Grafici::PuntatoreOE, Qt::SizeHorCursor}};
  // The cursor follows the zone: diagonal for corners, vertical or horizontal for edges.
  if (z.Stato != 0) LblAreaStampa[10]->setCursor(cursori.at(z.Puntatore));
  else LblAreaStampa[10]->unsetCursor();
}

void PREVIEW::LblAreaStampa_MouseMove(int k, int pulsante, double x, double y) {
  // During a drag the labels' moves are ignored; the window's grab handles them.
  if (trascinata_ >= 0) return;
  // The logo area's thumbnail position is recorded on every move over any label.
  SinistraRegistrata = rettangoli_[AreaLogo].left();
  AltoRegistrato = rettangoli_[AreaLogo].top();
  if (k == AreaGrafico) {
    QRectF r = rettangoli_[AreaGrafico];
    RilevaBordoArea(pulsante, x, y, r.width(), r.height());
    if (pulsante == 1 && StatoBordo != 0) {
      // The graph area's rectangle is reshaped by the zone and the mouse point in its own twips.
      r = Grafici::RidimensionaArea(StatoBordo, x, y, r);
      // An edge dragged past the page stops at its edge.
      if (const auto carta = Grafici::AreaStampabileStampante()) {
        const double w = carta->Larghezza * Scala, h = carta->Altezza * Scala;
        // Clamped to the page: with a page 3000 wide, a right edge dragged to 3200 stops at 3000
        // and a left edge at -50 stops at 0; right never passes left, so the width is never
        // negative.
        const double sinistra = std::clamp(r.left(), 0.0, w), alto = std::clamp(r.top(), 0.0, h);
        r = QRectF(sinistra, alto, std::clamp(r.right(), sinistra, w) - sinistra,
                   std::clamp(r.bottom(), alto, h) - alto);
      }
      PosizionaArea(AreaGrafico, r.top(), r.height(), r.left(), r.width());
      // The limit boxes follow the drag in centimetres.
      TxtMargini[0]->setText(QString::fromStdString(Grafici::TestoLimite(r.left() / Scala)));
      TxtMargini[1]->setText(QString::fromStdString(Grafici::TestoLimite((r.left() + r.width()) / Scala)));
      TxtMargini[2]->setText(QString::fromStdString(Grafici::TestoLimite(r.top() / Scala)));
      TxtMargini[3]->setText(QString::fromStdString(Grafici::TestoLimite((r.top() + r.height()) / Scala)));
    }
    if (StatoBordo != 0) {
      // The grey frame shows the graph area's rectangle whenever a zone is active, held or not.
      PosizionaArea(Contorno + 12, r.top(), r.height(), r.left(), r.width());
      Box[12]->show();
      Box[12]->raise();
    }
  } else {
    StatoBordo = 0;
    Box[12]->hide();
  }
  // The label's thumbnail rectangle is written back to the layout in centimetres, kept on the
  // paper; a dropped area's new place reaches the layout this way on the next move over its label.
  const Grafici::RettangoloCm c =
      Grafici::SullaCarta(Grafici::RettangoloDaMiniatura(rettangoli_[size_t(k)]), Grafici::AreaStampabileStampante());
  PaginaStampa& p = PS();
  p.Sinistro[size_t(k)] = c.Sinistro;
  p.Destro[size_t(k)] = c.Destro;
  p.Superiore[size_t(k)] = c.Superiore;
  p.Inferiore[size_t(k)] = c.Inferiore;
}

// Starts dragging area k: the labels give way to outlines, and the window grabs the mouse.
void PREVIEW::LblAreaStampa_MouseDown(int k, int, double x, double y) {
  // A press in a resize zone of the graph area starts no drag: the moves resize it.
  if (StatoBordo != 0) return;
  trascinata_ = k;
  for (int i : {0, 1, 2, 5, 6}) {
    const QRectF r = rettangoli_[size_t(i)];
    PosizionaArea(Contorno + i, r.top(), r.height(), r.left(), r.width());
    // With test 1 each visible area shows its outline; with other tests only the logo's outline
    // shows.
    const bool mostra =
        Generale::ProvaCorrente == 1 ? PS().Visibile[size_t(i)] != 0 : (i == AreaLogo && PS().Visibile[AreaLogo] != 0);
    Box[size_t(i)]->setVisible(mostra);
    MostraEtichetta(i, false);
  }
  PresaX = x;
  PresaY = y;
  // The press point in page pixels; a release at the same point counts as a click.
  pressione_ = LblAreaStampa[size_t(k)]->pos() +
               QPoint(static_cast<int>(x / Platform::TwipsPerPixel), static_cast<int>(y / Platform::TwipsPerPixel));
  // The graph area has no outline to follow the mouse; it is moved only by its drop point.
  if (k != AreaGrafico) {
    // The dragged area's outline follows the mouse.
    Box[size_t(k)]->show();
    Box[size_t(k)]->raise();
  }
  // Hiding the pressed label ends the grab Qt gives the widget under a press: the drag's
  // moves and its release would reach no widget. The window takes them for the drag.
  grabMouse();
}

void PREVIEW::LblAreaStampa_MouseUp(int k) {
  // Brings back the graph label after a press on it; the other areas come back through the drop.
  if (k == AreaGrafico) MostraEtichetta(AreaGrafico, true);
}

void PREVIEW::LblAreaStampa_Leave(int k) {
  // A resize under way keeps its outline; otherwise leaving the graph area by any side
  // clears it as a move over the bare page does.
  if (k == AreaGrafico && !(QApplication::mouseButtons() & Qt::LeftButton)) PicPage_MouseMove();
}

// Clears the resize state, cursor and frame.
void PREVIEW::PicPage_MouseMove() {
  StatoBordo = 0;
  LblAreaStampa[10]->unsetCursor();
  Box[12]->hide();
}

void PREVIEW::TrascinaVerso(QPoint pos) {
  // The point in the page's pixels; the press offset keeps the outline under the mouse at the
  // point where it was taken.
  const QPoint inPagina = pos - PicPage->pos();
  if (PicPage->rect().contains(inPagina)) {
    if (trascinata_ != AreaGrafico) {
      const QRectF r = rettangoli_[size_t(trascinata_)];
      PosizionaArea(Contorno + trascinata_, Tw(inPagina.y()) - PresaY, r.height(), Tw(inPagina.x()) - PresaX,
                    r.width());
    }
    return;
  }
  // Passing over the window's own background ends the drag there.
  if (rect().contains(pos) && !childAt(pos)) Form_DragOver(Tw(pos.x()), Tw(pos.y()));
}

void PREVIEW::RilasciaIn(QPoint pos) {
  const QPoint inPagina = pos - PicPage->pos();
  // A release where the press was (a click, or the first half of a double-click) moves
  // nothing: whole pixels would shift the area by a fraction of a millimetre.
  if (inPagina == pressione_) {
    const QRectF r = rettangoli_[size_t(trascinata_)];
    SpostaArea(trascinata_, r.left(), r.top());
  } else if (PicPage->rect().contains(inPagina)) {
    // A drop on the graph-area label counts as a drop on the page at that point.
    PicPage_DragDrop(Tw(inPagina.x()), Tw(inPagina.y()));
  } else {
    // A release off the page and away from the bare background cancels the drag.
    AnnullaTrascinamento();
  }
}

void PREVIEW::FineTrascinamento() {
  // Clears the drag state and gives the grab back only when this window holds it.
  trascinata_ = -1;
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void PREVIEW::PicPage_DragDrop(double x, double y) {
  if (trascinata_ < 0) return;
  // The drop point less the press offset gives the area's new top-left corner.
  SpostaArea(trascinata_, x - PresaX, y - PresaY);
}

void PREVIEW::Form_DragOver(double x, double y) {
  if (trascinata_ < 0) return;
  // The point is in window twips; the page's position is subtracted so the result is in page
  // twips.
  SpostaArea(trascinata_, x - PresaX - Tw(PicPage->x()), y - PresaY - Tw(PicPage->y()));
}

void PREVIEW::MostraEtichetteDopoTrascinamento() {
  // Every area shows again as the redraw shows it, with any number of tests: each test's
  // page of a printout carries them all, and an area dropped must stay in sight to be
  // moved again.
  for (int i : {0, 1, 2, 5, 6}) {
    Box[size_t(i)]->hide();
    MostraEtichetta(i, PS().Visibile[size_t(i)] != 0);
  }
  // The graph area's label is always shown again.
  MostraEtichetta(AreaGrafico, true);
}

void PREVIEW::SpostaArea(int k, double left, double top) {
  FineTrascinamento();
  // Width and height stay as they were; only the corner moves.
  const QRectF r = rettangoli_[size_t(std::clamp(k, 0, 10))];
  // An area dropped partly off the page stays on it, at the edge it crossed.
  const QRectF su = SullaPagina(QRectF(left, top, r.width(), r.height()));
  PosizionaArea(k, su.top(), r.height(), su.left(), r.width());
  MostraEtichetteDopoTrascinamento();
}

void PREVIEW::AnnullaTrascinamento() {
  FineTrascinamento();
  MostraEtichetteDopoTrascinamento();
}

void PREVIEW::CMDOK2_Click() {
  PaginaStampa& p = PS();
  // The limit boxes are read again at each use, so the pairs compare what the user typed.
  const auto v = [this](size_t i) { return Platform::Val(Platform::ToLatin1(TxtMargini[i]->text())); };
  // A limit past the paper is refused with the range its hint shows, naming the paper; nothing is taken.
  const auto carta = Grafici::AreaStampabileStampante();
  for (int i = 0; i < 4; ++i) {
    const Generale::Ambito a = Grafici::AmbitoBordo(i, carta);
    const auto valore = static_cast<float>(Grafici::ArrotondaCm(v(size_t(i))));
    // The first limit outside its range stops everything: the error is shown, the focus returns to
    // its box and no limit is taken.
    if (Generale::AmmessoDa(a, valore)) continue;
    Generale::SegnalaValoreErrato(Grafici::NomeBordo(AreaGrafico, i), Generale::CondizioneIntervallo(a, valore));
    Platform::TornaAllaCasella(TxtMargini[size_t(i)]);
    return;
  }
  // Each pair (left and right, top and bottom) is taken when it is in order; otherwise
  // its two boxes show the stored limits again and a beep sounds.
  const auto coppia = [&](size_t i, size_t j, float& primo, float& secondo) {
    // Pairs compare the typed values before rounding; left 2 and right 1.5 fails, the two boxes
    // show the stored limits again with a beep, and the other pair is still handled.
    if (v(j) >= v(i)) {
      primo = static_cast<float>(Grafici::ArrotondaCm(v(i)));
      secondo = static_cast<float>(Grafici::ArrotondaCm(v(j)));
      return;
    }
    TxtMargini[i]->setText(QString::fromStdString(Grafici::TestoLimite(primo)));
    TxtMargini[j]->setText(QString::fromStdString(Grafici::TestoLimite(secondo)));
    Platform::Beep();
  };
  coppia(0, 1, p.Sinistro[AreaGrafico], p.Destro[AreaGrafico]);
  coppia(2, 3, p.Superiore[AreaGrafico], p.Inferiore[AreaGrafico]);
  // The graph area is placed again from the layout, taken or restored.
  PosizionaArea(AreaGrafico, p.Superiore[AreaGrafico] * Scala,
                (p.Inferiore[AreaGrafico] - p.Superiore[AreaGrafico]) * Scala, p.Sinistro[AreaGrafico] * Scala,
                (p.Destro[AreaGrafico] - p.Sinistro[AreaGrafico]) * Scala);
}

void PREVIEW::LblAreaStampa_DblClick(int k) {
  // A double-click also ends the drag its first press started.
  if (trascinata_ >= 0) AnnullaTrascinamento();
  if (k == AreaGrafico) return;
  // The lines are cleared first so no text from an earlier view remains.
  for (QLabel* l : LblVisu) l->clear();
  const DatiProva& d = ProvaAttuale();
  if (k == AreaNoteLibere) {
    for (QLabel* l : LblVisu) l->hide();
    // The free notes show as one text in LF form, without the seven lines.
    TxtVisu->setPlainText(Platform::FromLatin1(d.Note).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    TxtVisu->setGeometry(0, 0, PicVisu->width(), PicVisu->height());
    TxtVisu->show();
  } else {
    for (QLabel* l : LblVisu) l->show();
    TxtVisu->hide();
    if (k == AreaCodiceProgetto) {
      // The file-name area shows caption 27 and the current test's file name as it is shown, with
      // the test number clamped as in ProvaAttuale.
      Platform::SetText(LblVisu[0], LOADTXT2::Testo(LOADTXT2::Preview, 27) + ": " +
                                        Generale::NomeFileMostrato(static_cast<int16_t>(
                                            std::clamp<int>(Generale::ProvaCorrente, 1, Generale::MassimoProve))));
    } else if (k == AreaDatiGenerali) {
      using namespace Generale;
      const DatiManovellismo& m = d.Manovellismo;
      Platform::SetText(LblVisu[0], Platform::UCase(LOADTXT2::Testo(LOADTXT2::Preview, 22)));
      // Bore, stroke and rod length are stored in one length unit and shown times the chosen
      // unit's factor, in its format.
      const float valori[3] = {m.Alesaggio, m.Corsa, m.LunghezzaBiella};
      for (int i = 0; i < 3; ++i)
        Platform::SetText(LblVisu[size_t(i + 1)],
                          LOADTXT2::Testo(LOADTXT2::FrmMANOV, 3 + i) + " " + EtichettaUnita[UnitaLunghezza] + ": " +
                              FormattaNumero(valori[i] * FattoreUnita[UnitaLunghezza], FormatoUnita[UnitaLunghezza]));
      // The fourth line shows RegimeStudio in the dimensionless format.
      Platform::SetText(LblVisu[4], LOADTXT2::Testo(LOADTXT2::FrmMANOV, 6) + " " + LOADTXT2::Testo(LOADTXT2::Unita, 1) +
                                        ": " + FormattaNumero(m.RegimeStudio, FormatoUnita[UnitaAdimensionale]));
    }
  }
  // The view is placed again at its fixed spot before showing.
  Platform::PlaceTwips(FrmVisu, Twips{3360, 1440, 5865, 4185});
  FrmVisu->show();
  FrmVisu->raise();
}

void PREVIEW::CmdOK3_Click() { FrmVisu->hide(); }

namespace Grafici {

void ChiamaAnteprima(FinestraStampaGrafico* grafico) {
  QWidget* principale = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("FRMMENU") && w->isVisible()) principale = w;
  if (!principale) principale = QApplication::activeWindow();
  // The dialog lives on the stack, so returning from exec destroys it and the destructor clears
  // the open-preview flag.
  PREVIEW finestra(grafico, principale);
  Generale::CentraForm(principale, &finestra);
  finestra.exec();
}

} // namespace Grafici
