/*
 * A modal dialog for choosing which ports a cylinder has. Schema paints the ports of the
 * SchemaLuci::Stato held in stato_, transparent labels over it act as click areas, and three
 * tri-state boxes edit the same state. A click on an area or a box, or a keyboard choice, goes
 * through a SchemaLuci call on stato_ and then through Mostra, which sets the controls' enabled
 * and checked states from the state and redraws the mark. CaricaDati loads the state from the
 * current test on the first show; CmdNext stores the choice through ControlloVariabili and closes
 * with the next page, while CmdChiudi closes with none, and Apri returns that page.
 */
#include "portlayout/AREE_CONFIGURAZIONE_LUCI.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "core/GeneraleFinestreForm.h"
#include "core/LOADTXT2.h"
#include "entry/PaginaDati.h"
#include "platform/FormsKit.h"
#include "platform/OrdineTab.h"
#include "platform/Rounding.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "portlayout/DistanzeRegole.h"
#include "project/Caricatori.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"

using Platform::Pixels;

namespace {

// R turns a rectangle given in twips (x, y, width, height) into pixels, so every layout number
// below is in twips.
QRect R(int x, int y, int w, int h) { return Platform::Twips{x, y, w, h}.Pixels(); }

// CL(n) returns text n of LOADTXT2's FrmConfLuci table by reference.
const std::string& CL(int n) { return LOADTXT2::Testo(LOADTXT2::FrmConfLuci, n); }

} // namespace

// The schematic under the click areas, painted from the state. It takes the keyboard
// focus in the Tab order: the arrows move a mark through the ports it offers.
class AREE_CONFIGURAZIONE_LUCI::Schema : public Platform::PictureBox {
public:
  // s_ refers to the dialog's stato_, so each repaint shows the current state.
  Schema(QWidget* parent, const SchemaLuci::Stato& s, int w, int h) : Platform::PictureBox(w, h, parent), s_(s) {
    setObjectName("Schema");
    setMouseTracking(true);
    // Painted over the page's grey, not from the picture's own image.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // StrongFocus lets both Tab and a click give the schematic focus; eventFilter tells the two
    // apart to decide whether the mark shows.
    setFocusPolicy(Qt::StrongFocus);
  }
  // The keyboard's mark: the click areas of the marked port (empty: none shown).
  std::vector<QRect> Marca;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor rosso = Platform::RuntimeColor(0x0000FF), blu = Platform::RuntimeColor(0xFF0000),
                 ciano = Platform::RuntimeColor(0xFFFF00), grigio = Platform::RuntimeColor(0xC0C0C0);
    p.setPen(QPen(Platform::RuntimeColor(0x404040), 3));
    p.setBrush(Qt::NoBrush);
    // The frame and the dash-dot axes are painted every time; after them, the state decides which
    // port shapes appear.
    p.drawRect(R(450, 360, 8535, 3675));
    QPen asse(Platform::RuntimeColor(0x800000), 1, Qt::DashDotLine);
    p.setPen(asse);
    p.drawLine(Pixels(4710), Pixels(390), Pixels(4710), Pixels(3990));
    p.drawLine(Pixels(510), Pixels(2460), Pixels(8940), Pixels(2460));
    auto tondo = [&p](const QRect& r, const QColor& c) {
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRoundedRect(r, 6, 6);
    };
    auto piatto = [&p](const QRect& r, const QColor& c) {
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRect(r);
    };
    // The two main exhaust halves are always painted; LuceSca[0] adds a flat piece at 4500-4905
    // twips that covers the gap between them (4620-4800).
    tondo(R(3870, 810, 750, 1665), rosso);
    tondo(R(4800, 810, 750, 1665), rosso);
    if (s_.LuceSca[0]) piatto(R(4500, 810, 405, 1665), rosso);
    if (s_.LuceSca[4]) tondo(R(3270, 840, 495, 435), rosso);
    if (s_.LuceSca[5]) tondo(R(5640, 810, 495, 435), rosso);
    // The x positions come in left/right pairs: 2730 and 6060 first, then each pair lies 750 twips
    // further out (1980/6810, 1230/7560).
    const int tra[6] = {2730, 6060, 1980, 6810, 1230, 7560};
    for (size_t i = 0; i < 6; ++i)
      if (s_.LuceTra[i]) tondo(R(tra[i], 1830, 645, 645), blu);
    if (s_.Boost[0]) tondo(R(480, 1950, 645, 525), blu);
    if (s_.Boost[1]) tondo(R(8310, 1950, 645, 525), blu);
    // Boost[2] and Boost[3] add thin grey strips at the outer edges, painted over the boost
    // shapes.
    if (s_.Boost[2]) piatto(R(480, 1950, 105, 555), grigio);
    if (s_.Boost[3]) piatto(R(8850, 1920, 105, 555), grigio);
    if (s_.LuceAsp[0]) tondo(R(480, 2610, 1080, 1095), ciano);
    if (s_.LuceAsp[1]) tondo(R(7890, 2610, 1080, 1095), ciano);
    // LuceAsp[2] and LuceAsp[3] share the boost shapes' corners but are taller (945 against 525
    // twips), and they are painted later, so they cover them.
    if (s_.LuceAsp[2]) tondo(R(480, 1950, 645, 945), ciano);
    if (s_.LuceAsp[3]) tondo(R(8310, 1950, 645, 945), ciano);
    // A dashed frame a little outside each area of the marked port, apart from the
    // single border the pointer shows.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The frame is widened by 4 pixels on each side so that it does not sit on the 1-pixel border
    // that Bordi gives the area under the pointer.
    for (const QRect& r : Marca) p.drawRect(r.adjusted(-4, -4, 4, 4));
  }

private:
  const SchemaLuci::Stato& s_;
};

AREE_CONFIGURAZIONE_LUCI::AREE_CONFIGURAZIONE_LUCI() : QDialog(Entry::FinestraPrincipale) {
  setObjectName("AREE_CONFIGURAZIONE_LUCI");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  setStyleSheet("#AREE_CONFIGURAZIONE_LUCI { background: #C0C0C0; }");
  setFixedSize(Pixels(9480), Pixels(6405));
  setMouseTracking(true);
  // The dialog filters its own events, and every control below installs the same filter, so
  // eventFilter sees mouse moves over the background, the areas and the controls.
  installEventFilter(this);
  suggerimenti_ = new Generale::SuggerimentiStato(this);

  // The schematic is created before the labels, so the labels, as later siblings, lie above it and
  // receive the clicks.
  schema_ = new Schema(this, stato_, width(), Pixels(4200));
  schema_->move(0, 0);
  schema_->installEventFilter(this);

  auto area = [this](const char* nome, int i, int x, int y, int w, int h) {
    auto* l = Platform::NewArrayControl<QLabel>(this, nome, i);
    Platform::PlaceTwips(l, {x, y, w, h});
    l->setStyleSheet("background: transparent; border: none;");
    l->setMouseTracking(true);
    l->installEventFilter(this);
    return l;
  };
  // LblLuceSca[0] spans 3840-5595 twips: a single area over both exhaust halves and the gap
  // between them.
  LblLuceSca[0] = area("LblLuceSca", 0, 3840, 810, 1755, 1665);
  LblLuceSca[4] = area("LblLuceSca", 4, 3270, 840, 495, 435);
  LblLuceSca[5] = area("LblLuceSca", 5, 5640, 810, 495, 435);
  LblTra[2] = area("LblTra", 2, 1980, 1830, 645, 645);
  LblTra[3] = area("LblTra", 3, 6810, 1830, 645, 645);
  LblTra[4] = area("LblTra", 4, 1230, 1830, 645, 645);
  LblTra[5] = area("LblTra", 5, 7560, 1830, 645, 645);
  LblBoost[0] = area("LblBoost", 0, 480, 1920, 645, 555);
  LblBoost[1] = area("LblBoost", 1, 8340, 1950, 645, 555);
  LblAsp[0] = area("LblAsp", 0, 480, 2610, 1080, 1125);
  LblAsp[1] = area("LblAsp", 1, 7890, 2610, 1080, 1125);
  LblScreen = Platform::NewControlAt<QLabel>(this, "LblScreen", Platform::Twips{0, 0, 9495, 135});
  LblScreen->setStyleSheet("background: transparent;");
  LblScreen->setMouseTracking(true);
  LblScreen->installEventFilter(this);

  FrmControl = Platform::NewControlAt<QGroupBox>(this, "FrmControl", Platform::Twips{3240, 4290, 3525, 1695});
  FrmControl->installEventFilter(this);
  auto casella = [this](const char* nome, int y, int32_t colore) {
    auto* c = Platform::NewControlAt<CasellaConfigurazione>(FrmControl, nome, Platform::Twips{90, y, 3315, 285});
    // Tristate lets Mostra show a valore of 2 as partly checked.
    c->setTristate(true);
    // A greyed box's caption is grey too, so an impossible choice looks it.
    c->setStyleSheet(QString("QCheckBox { color: %1; } QCheckBox:disabled { color: #808080; }")
                         .arg(Platform::RuntimeColor(colore).name()));
    c->installEventFilter(this);
    return c;
  };
  ChkBoost = casella("ChkBoost", 480, 0xFF0000);
  ChkValvola = casella("ChkValvola", 840, 0xC0C000);
  ChkAsp = casella("ChkAsp", 1200, 0xC0C000);
  // Each box's Click changes stato_ through its SchemaLuci call, then Mostra shows the outcome.
  ChkBoost->Click = [this] {
    SchemaLuci::CliccaBoost(stato_);
    Mostra();
  };
  ChkValvola->Click = [this] {
    SchemaLuci::CliccaValvola(stato_);
    Mostra();
  };
  ChkAsp->Click = [this] {
    SchemaLuci::CliccaAsp(stato_);
    Mostra();
  };

  FrmLegenda = Platform::NewControlAt<QGroupBox>(this, "FrmLegenda", Platform::Twips{420, 4290, 2685, 1695});
  const int32_t legenda[3] = {0xC0C000, 0xFF0000, 0x0000FF};
  for (int i = 0; i < 3; ++i) {
    auto* linea = Platform::NewArrayControl<QFrame>(FrmLegenda, "LineLegenda", i);
    Platform::PlaceTwips(linea, {180, 510 + i * 390, 600, 30});
    linea->setStyleSheet(QString("background: %1;").arg(Platform::RuntimeColor(legenda[i]).name()));
    auto* l = Platform::NewArrayControl<QLabel>(FrmLegenda, "LblLegenda", i);
    Platform::PlaceTwips(l, {900, 390 + i * 390, 1700, 285});
    l->setFont(Platform::RuntimeFont("MS Sans Serif", 9.75, true));
    l->setStyleSheet(QString("color: %1;").arg(Platform::RuntimeColor(legenda[i]).name()));
    LblLegenda[static_cast<size_t>(i)] = l;
  }
  CmdChiudi = Platform::NewControlAt<QPushButton>(this, "CmdChiudi", Platform::Twips{7920, 4710, 1485, 495});
  CmdNext = Platform::NewControlAt<QPushButton>(this, "CmdNext", Platform::Twips{7920, 5400, 1485, 495});
  CmdNext->setText(QString::fromUtf8("\u25B6\u25B6"));
  for (auto* b : {CmdChiudi, CmdNext}) {
    // Neither button becomes the default on focus, so Return does not press them.
    b->setAutoDefault(false);
    b->installEventFilter(this);
  }
  connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
  connect(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });

  const auto& sb = LOADTXT2::StatusBar;
  // The numbers are StatusBar text indices; the dialog and the schematic share 106.
  suggerimenti_->Aggiungi(this, sb, 106);
  suggerimenti_->Aggiungi(schema_, sb, 106);
  suggerimenti_->Aggiungi(CmdChiudi, sb, 11);
  suggerimenti_->Aggiungi(CmdNext, sb, 107);
  suggerimenti_->Aggiungi(ChkAsp, sb, 108);
  suggerimenti_->Aggiungi(ChkBoost, sb, 109);
  suggerimenti_->Aggiungi(ChkValvola, sb, 110);
  // A port's hint shows as the pointer comes over it and as the keyboard marks it.
  auto porto = [this, &sb](QLabel* l, int n) {
    suggerimenti_->Aggiungi(l, sb, n);
    // The number is also kept as the "Suggerimento" property, which Marca reads to show the hint
    // of a port the keyboard marks.
    l->setProperty("Suggerimento", n);
  };
  for (auto* l : LblAsp) porto(l, 111);
  for (auto* l : LblBoost) porto(l, 112);
  porto(LblLuceSca[0], 113);
  // Both auxiliary exhaust areas share hint 114, and all four transfer areas share 115.
  for (int i : {4, 5}) porto(LblLuceSca[static_cast<size_t>(i)], 114);
  for (int i = 2; i <= 5; ++i) porto(LblTra[static_cast<size_t>(i)], 115);
  // ImpostaTesto runs last, once every control it names exists.
  ImpostaTesto();
}

void AREE_CONFIGURAZIONE_LUCI::ImpostaTesto() {
  const auto& CO = [](int n) -> const std::string& { return LOADTXT2::Testo(LOADTXT2::Common, n); };
  // Texts are fetched by index, from FrmConfLuci through CL and from Common through CO; some
  // captions join two texts with a blank.
  Platform::SetText(this, CL(1));
  Platform::SetText(CmdChiudi, CO(3));
  Platform::SetText(FrmLegenda, CO(18));
  Platform::SetText(FrmControl, CL(2));
  Platform::SetText(ChkBoost, CL(6) + " " + CL(3));
  Platform::SetText(ChkValvola, CL(7));
  Platform::SetText(ChkAsp, CO(20) + " " + CL(4));
  Platform::SetText(LblLegenda[0], CO(20));
  Platform::SetText(LblLegenda[1], CL(5));
  Platform::SetText(LblLegenda[2], CO(21));
}

void AREE_CONFIGURAZIONE_LUCI::CaricaDati() {
  // The state is built from the Luci of test ProvaCorrente; the index is cast to size_t, so
  // ProvaCorrente must be a valid index of Prove.
  stato_ = SchemaLuci::Carica(Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)].Luci);
  Mostra();
}

void AREE_CONFIGURAZIONE_LUCI::Mostra() {
  auto casella = [](QCheckBox* c, const SchemaLuci::Casella& v) {
    c->setEnabled(v.abilitata);
    // A valore of 1 is checked, 2 is partly checked, and anything else is unchecked.
    c->setCheckState(v.valore == 1 ? Qt::Checked : v.valore == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  };
  casella(ChkBoost, stato_.ChkBoost);
  casella(ChkAsp, stato_.ChkAsp);
  casella(ChkValvola, stato_.ChkValvola);
  // LblTra3Abilitate switches only LblTra[4] and LblTra[5]; the intake areas are hidden rather
  // than disabled.
  for (int i : {4, 5}) LblTra[static_cast<size_t>(i)]->setEnabled(stato_.LblTra3Abilitate);
  for (auto* l : LblBoost) l->setEnabled(stato_.LblBoostAbilitate);
  for (auto* l : LblAsp) l->setVisible(stato_.LblAspVisibili);
  // A box that became possible takes its place in the Tab order.
  if (isVisible()) Platform::OrdinaTab(this, false);
  // Marca comes last, so a port that has just stopped being offered loses the mark at once.
  Marca();
}

std::array<QLabel*, 6> AREE_CONFIGURAZIONE_LUCI::Porti() const {
  // In the order of the port records: exhaust bridge, auxiliary exhausts, second and
  // third transfer pair, boost port, intake port; each stands for its pair.
  return {LblLuceSca[0], LblLuceSca[4], LblTra[2], LblTra[4], LblBoost[0], LblAsp[0]};
}

// isHidden tests the label's own hidden state and not its ancestors', so the answer does not
// depend on whether the dialog is already on screen.
bool AREE_CONFIGURAZIONE_LUCI::Offerto(const QLabel* l) { return l->isEnabled() && !l->isHidden(); }

QLabel* AREE_CONFIGURAZIONE_LUCI::PortoMarcato() const {
  // A port no longer offered (a box or another port changed it) passes the mark on.
  const auto porti = Porti();
  // The search starts at marcato_ and wraps: with marcato_ at 4 and ports 4 and 5 not offered,
  // port 0 is next. Null comes back only when none of the six ports is offered.
  for (size_t k = 0; k < porti.size(); ++k)
    if (QLabel* l = porti[(static_cast<size_t>(marcato_) + k) % porti.size()]; Offerto(l)) return l;
  return nullptr;
}

void AREE_CONFIGURAZIONE_LUCI::Marca() {
  schema_->Marca.clear();
  QLabel* l = PortoMarcato();
  // Storing the index of the port actually found makes a port the search wrapped to the new
  // starting point.
  if (l) marcato_ = Indice(l); // the mark stays where it is seen
  if (l && marcaVisibile_) {
    // geometry() is in dialog coordinates; the schematic sits at 0,0, so these match its own
    // coordinates.
    schema_->Marca.push_back(l->geometry());
    // Every port in Porti except LblLuceSca[0] has a partner, so the mark frames one area or two.
    if (QLabel* p = Partner(l)) schema_->Marca.push_back(p->geometry());
    suggerimenti_->Mostra(
        Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::StatusBar, l->property("Suggerimento").toInt())));
  }
  schema_->update();
}

int AREE_CONFIGURAZIONE_LUCI::Indice(const QLabel* l) const {
  const auto porti = Porti();
  // A label not among the six gives 6; Marca and Schema_KeyDown pass only labels taken from Porti.
  return static_cast<int>(std::find(porti.begin(), porti.end(), l) - porti.begin());
}

void AREE_CONFIGURAZIONE_LUCI::Schema_KeyDown(int tasto) {
  QLabel* l = PortoMarcato();
  if (!l) return;
  const auto porti = Porti();
  const int n = static_cast<int>(porti.size());
  auto passo = [&](int verso) {
    for (int k = 1; k < n; ++k)
      if (QLabel* o = porti[static_cast<size_t>((marcato_ + verso * k + n * k) % n)]; Offerto(o)) return Indice(o);
    return marcato_;
  };
  switch (tasto) {
  case Qt::Key_Right:
  case Qt::Key_Down:
    marcato_ = passo(1);
    break;
  case Qt::Key_Left:
  case Qt::Key_Up:
    marcato_ = passo(-1);
    break;
  case Qt::Key_Space:
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // It acts on the port PortoMarcato found and returns early, since Clicca ends in Mostra, which
    // already redraws the mark.
    Clicca(l); // as a click on the marked port
    return;
  default:
    return;
  }
  // An arrow key turns the mark on even when focus came from a mouse click.
  marcaVisibile_ = true;
  Marca();
}

void AREE_CONFIGURAZIONE_LUCI::Clicca(QLabel* l) {
  // The area's "Index" property is passed to the calls for ports that come in pairs; LblLuceSca[0]
  // stands alone, and its call takes none.
  const int i = l->property("Index").toInt();
  if (l == LblLuceSca[0]) SchemaLuci::ClickScarico(stato_);
  else if (l == LblLuceSca[4] || l == LblLuceSca[5]) SchemaLuci::ClickAusiliari(stato_, i);
  else if (l == LblTra[2] || l == LblTra[3]) SchemaLuci::ClickTravaso2(stato_, i);
  else if (l == LblTra[4] || l == LblTra[5]) SchemaLuci::ClickTravaso3(stato_, i);
  else if (l == LblBoost[0] || l == LblBoost[1]) SchemaLuci::ClickBoost(stato_, i);
  else if (l == LblAsp[0] || l == LblAsp[1]) SchemaLuci::ClickAspirazione(stato_, i);
  Mostra();
}

bool AREE_CONFIGURAZIONE_LUCI::ControlloVariabili() {
  const int16_t t = Generale::ProvaCorrente;
  const auto aperte = Distanze::Aperte(Generale::Prove[static_cast<size_t>(t)]);
  // Order matters: the open distances and prima are taken before MemorizzaConfigurazione changes
  // the test, new distances are proposed from them, the figures are recalculated, and
  // prima.Segnala runs last.
  const Generale::PrimaDelSalvataggio prima(t);
  LUCI::MemorizzaConfigurazione(SchemaLuci::Scelta(stato_));
  Distanze::ProponiNuove(aperte, Generale::Prove[static_cast<size_t>(t)], LUCI::DistanzeProva(t));
  // A port added or removed: the figures are those of the ports the cylinder now has.
  Calcoli::AggiornaLuci(t);
  // A port added asks the pages that size it for its values (a transfer duct's width).
  prima.Segnala();
  // No step here refuses, so the check always lets the page advance.
  return true;
}

void AREE_CONFIGURAZIONE_LUCI::CmdNext_Click() {
  const auto dopo =
      Entry::EseguiPasso(Entry::Pagina::Configurazione, Entry::Passo::Avanti, [this] { return ControlloVariabili(); });
  if (!dopo) return;
  // prossima_ is set before accept so that Apri can read it once exec returns.
  prossima_ = *dopo;
  accept();
}

void AREE_CONFIGURAZIONE_LUCI::CmdChiudi_Click() {
  // Nessuna tells the caller of Apri that no page follows.
  prossima_ = Entry::Pagina::Nessuna;
  reject();
}

void AREE_CONFIGURAZIONE_LUCI::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // showEvent comes on every show; attivata_ limits loading and Tab ordering to the first one.
  if (attivata_) return;
  attivata_ = true; // the page opens no window, so it is activated once
  CaricaDati();
  // The keyboard starts on the schematic, its mark shown.
  Platform::OrdinaTab(this);
}

// The other area of a pair (nullptr for the main exhaust's, which stands alone).
QLabel* AREE_CONFIGURAZIONE_LUCI::Partner(const QLabel* l) const {
  for (int i : {4, 5})
    if (l == LblLuceSca[static_cast<size_t>(i)]) return LblLuceSca[static_cast<size_t>(9 - i)];
  for (int i = 2; i <= 5; ++i)
    if (l == LblTra[static_cast<size_t>(i)]) return LblTra[static_cast<size_t>(i ^ 1)];
  for (int i = 0; i < 2; ++i) {
    if (l == LblBoost[static_cast<size_t>(i)]) return LblBoost[static_cast<size_t>(1 - i)];
    if (l == LblAsp[static_cast<size_t>(i)]) return LblAsp[static_cast<size_t>(1 - i)];
  }
  return nullptr;
}

// The click area under the pointer and its partner show a border; the others none.
void AREE_CONFIGURAZIONE_LUCI::Bordi(QLabel* sopra) {
  QLabel* altro = sopra ? Partner(sopra) : nullptr;
  for (auto* l : findChildren<QLabel*>()) {
    // Only the dialog's direct children named Lbl… count as areas; the legend labels belong to
    // FrmLegenda, and LblScreen is skipped.
    if (l->parent() != this || l == LblScreen || !l->objectName().startsWith("Lbl")) continue;
    const bool bordo = l == sopra || l == altro;
    // Every area keeps its transparent background, so the schematic shows through, with or without
    // a border.
    l->setStyleSheet(bordo ? "background: transparent; border: 1px solid black;"
                           : "background: transparent; border: none;");
  }
}

bool AREE_CONFIGURAZIONE_LUCI::eventFilter(QObject* o, QEvent* e) {
  if (o == schema_) {
    if (e->type() == QEvent::KeyPress) {
      const int tasto = static_cast<QKeyEvent*>(e)->key();
      if (tasto == Qt::Key_Right || tasto == Qt::Key_Left || tasto == Qt::Key_Up || tasto == Qt::Key_Down ||
          tasto == Qt::Key_Space || tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
        // Only these keys are consumed; Tab and any other key pass on, so focus can still leave
        // the schematic.
        Schema_KeyDown(tasto);
        return true;
      }
    } else if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      // The mark shows while the keyboard works on the schematic; a click picks by itself.
      marcaVisibile_ =
          e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason;
      Marca();
    }
  }
  if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
    auto* l = qobject_cast<QLabel*>(o);
    const bool area = l && l != LblScreen && l->parent() == this;
    // A move over the dialog itself or the schematic shows the forbidden cursor and clears the
    // borders; over any other watched widget the arrow shows, and the borders change only when
    // that widget is an area.
    if (o == schema_ || o == this) {
      // Over the background nothing can be chosen.
      setCursor(Qt::ForbiddenCursor);
      Bordi(nullptr);
    } else {
      setCursor(Qt::ArrowCursor);
      if (area) Bordi(l);
    }
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* l = qobject_cast<QLabel*>(o);
    // A disabled area ignores the click; the release is consumed and goes no further.
    if (l && l->isEnabled() && l != LblScreen && l->parent() == this) {
      Clicca(l);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

Entry::Pagina AREE_CONFIGURAZIONE_LUCI::Apri() {
  // The page lives on the stack for the length of exec, and Prossima is read before it is
  // destroyed.
  AREE_CONFIGURAZIONE_LUCI pagina;
  // The page is centred only when a main window exists.
  if (Entry::FinestraPrincipale) Generale::CentraForm(Entry::FinestraPrincipale, &pagina);
  pagina.exec();
  return pagina.Prossima();
}
