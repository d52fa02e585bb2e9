#include "portshape/AREE_MENULUCI.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <optional>

#include "core/CasellaNumerica.h"
#include "core/FiltroNumerico.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "core/SuggerimentiStato.h"
#include "core/Testo.h"
#include "platform/FormsKit.h"
#include "platform/OrdineTab.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "portlayout/SviluppoLuci.h"
#include "project/CalcoliVariabili.h"
#include "project/Caricatori.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/ValoriRifiutati.h"

namespace {

using Platform::Pixels;
using Platform::Twips;

QFont Carattere(double punti) { return Platform::RuntimeFont("MS Sans Serif", punti, true); }

float Fattore() { return Generale::FattoreUnita[Generale::UnitaLunghezza]; }
const std::string& Formato() { return Generale::FormatoUnita[Generale::UnitaLunghezza]; }

constexpr int kPicLarghezza = AnteprimaForma::LarghezzaQuadro, kPicAltezza = AnteprimaForma::AltezzaQuadro;
constexpr int32_t kFondoAnteprima = 0xE0E0E0;

// Sample ports the template buttons show.
const std::array<AnteprimaForma::Caselle, 6> kCampioni = {{
    {40, 25, 28, 0, 0, 0, 0, 0, 0, 0},
    {40, 25, 0, 24, 0, 0, 0, 0, 0, 0},
    {32, 22, 0, 0, 5, 6, 0, 0, 0, 0},
    {40, 22, 0, 0, 0, 0, 5, 6, 4, 7},
    {36, 22, 0, 0, 0, 0, 0, 0, 0, 0},
    {34, 22, 0, 0, 0, 0, 0, 0, 0, 0},
}};

AnteprimaForma::MisuraLettera MisuraSu(const Platform::Surface& s) {
  return [&s](std::string_view t) {
    const std::string testo(t);
    return std::pair<float, float>(float(s.TextWidth(testo)), float(s.TextHeight(testo)));
  };
}

} // namespace

AREE_MENULUCI::AREE_MENULUCI(QWidget* parent) : QDialog(parent) {
  setObjectName("AREE_MENULUCI");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Carattere(8.25));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);
  setFixedSize(Pixels(11070), Pixels(7215));
  setWindowTitle("Progetto luce");

  StatusBar = Platform::NewControlAt<QStatusBar>(this, "StatusBar", Twips{0, 6840, 11070, 375});
  StatusBar->setSizeGripEnabled(false);
  Pannelli = Platform::PannelliStato(StatusBar);
  suggerimenti_ = new Generale::SuggerimentiStato(this, Pannelli[0]);

  PAnteprima = Platform::NewControlAt<QGroupBox>(this, "PAnteprima", Twips{1500, 90, 9555, 6675});

  for (int i = 0; i < 6; ++i) CostruisciModello(i);

  for (int i = 0; i < 7; ++i) {
    auto* b = Platform::NewArrayControl<QToolButton>(this, "CmdForma", i);
    Platform::PlaceTwips(b, {30, 60 + 960 * i, 1395, 975});
    b->setIcon(IconaModello(i));
    b->setIconSize(i < 6 ? QSize(Pixels(1395) - 8, Pixels(975) - 8) : QSize(Pixels(1395) - 8, Pixels(975) - 26));
    b->setToolButtonStyle(i < 6 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    connect(b, &QToolButton::clicked, this, [this, i] { CmdForma_Click(i); });
    CmdForma[size_t(i)] = b;
    suggerimenti_->Aggiungi(b, LOADTXT2::StatusBar, 135);
  }

  // The width box lies over the first row of whichever picture is shown.
  TxtDati[0] = Casella(PAnteprima, 0, 1230, 600);
  TxtDati[0]->raise();

  auto etichettaAltezza = [this](int n, int y) {
    auto* l = Platform::NewArrayControl<QLabel>(PAnteprima, "LblDati", n);
    Platform::PlaceTwips(l, {120, y, 5595, 285});
    l->setFont(Carattere(12));
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet("color: #FF0000; background-color: #E0E0E0;");
    LblDati[size_t(n)] = l;
  };
  etichettaAltezza(0, 5430);
  etichettaAltezza(1, 5760);
  LblH = Platform::NewControlAt<QLabel>(PAnteprima, "LblH", Twips{5700, 5430, 1005, 285});
  LblH->setFrameStyle(QFrame::Box | QFrame::Plain);
  LblH->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblH->setTextFormat(Qt::PlainText);
  TxtDati[1] = Casella(PAnteprima, 1, 5700, 5760);
  Platform::PlaceTwips(TxtDati[1], {5700, 5760, 1005, 285}); // as wide as the swept height above it
  TxtDati[1]->setFont(Carattere(9.75));
  CmdRestore = Platform::NewControlAt<QPushButton>(PAnteprima, "CmdRestore", Twips{6810, 5460, 555, 585}, "=");
  CmdRestore->setAutoDefault(false); // Enter in a box presses nothing
  connect(CmdRestore, &QPushButton::clicked, this, &AREE_MENULUCI::CmdRestore_Click);

  CmdOK = Platform::NewControlAt<QPushButton>(this, "CmdOK", Twips{10140, 5670, 795, 945}, "OK");
  CmdOK->setAutoDefault(false);
  connect(CmdOK, &QPushButton::clicked, this, &AREE_MENULUCI::CmdOK_Click);

  for (int k = 0; k < ProgettoLuce::NumeroCaselleDati; ++k) {
    connect(TxtDati[size_t(k)], &QLineEdit::textChanged, this, [this, k] { TxtDati_Change(k); });
    Suggerisci(TxtDati[size_t(k)], k);
  }
  Suggerisci(LblDati[1], 1);
  for (int k = 4; k < ProgettoLuce::NumeroCaselleDati; ++k) LimitaAllaStanza(TxtDati[size_t(k)], k);
  for (int t = 0; t < ProgettoLuce::NumeroModelli; ++t)
    for (int r = 0; r < 4; ++r) LimitaAllaStanza(TxtRaccordi[size_t(t)][size_t(r)], ProgettoLuce::CasellaRaggi, t, r);
  suggerimenti_->Aggiungi(CmdOK, LOADTXT2::StatusBar, 12);
  suggerimenti_->Aggiungi(this, LOADTXT2::StatusBar, 134);

  ImpostaTesto();
}

AREE_MENULUCI::~AREE_MENULUCI() = default;

Generale::CasellaNumerica* AREE_MENULUCI::Casella(QWidget* parent, int k, int x, int y, const std::string& nome) {
  // Typing runs from 0; the ranges themselves follow the bore and stroke at activation.
  Generale::CasellaNumerica::Campo campo;
  campo.grandezza = Generale::UnitaLunghezza;
  campo.massimo = 15;
  auto* c = new Generale::CasellaNumerica(
      parent, nome.empty() ? Platform::ToLatin1(Platform::ControlName("TxtDati", k)) : nome, campo);
  Platform::PlaceTwips(c, {x, y, 825, 285});
  c->setStyleSheet("background-color: white; color: black;");
  return c;
}

QLabel* AREE_MENULUCI::EtichettaMisura(QWidget* parent, int x, int y, const char* testo) {
  auto* l = new QLabel(QString::fromLatin1(testo), parent);
  Platform::PlaceTwips(l, {x, y, 780, 285});
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet("color: #FFFF00; background-color: #FF0000;");
  return l;
}

// One template's picture: its row labels and boxes, options and radius boxes.
void AREE_MENULUCI::CostruisciModello(int i) {
  auto* pic = Platform::NewArrayControl<Platform::PictureBox>(PAnteprima, "PicAnteprima", i, Pixels(kPicLarghezza),
                                                              Pixels(kPicAltezza));
  pic->Surface().SetScaleMode(Platform::vbTwips);
  pic->Surface().BackColor = kFondoAnteprima;
  pic->Surface().FontName = Platform::ToLatin1(Platform::FontFamily("MS Sans Serif"));
  pic->Surface().FontBold = true;
  pic->hide();
  PicAnteprima[size_t(i)] = pic;
  suggerimenti_->Aggiungi(pic, LOADTXT2::StatusBar, 134);

  // Row captions, and the boxes of the rows after the first (the width box lies over it).
  struct Riga {
    const char* etichetta;
    int casella; // TxtDati index, 0 for the shared width box, -1 for the b value of template 3
  };
  std::vector<Riga> righe;
  switch (i) {
  case 0:
    righe = {{"B", 0}, {"b", 2}};
    break;
  case 1:
    righe = {{"B", 0}, {"b", 3}};
    break;
  case 2:
    righe = {{"B", 0}, {"d1", 4}, {"d2", 5}, {"b", -1}};
    break;
  case 3:
    righe = {{"LB", 0}, {"d1", 6}, {"d2", 7}, {"d3", 8}, {"d4", 9}};
    break;
  case 4:
    righe = {{"B", 0}};
    break;
  default:
    righe = {{"D", 0}};
    break;
  }
  // Hovering a row label of templates 1 to 4 shows the range of that template's first own box.
  const int casellaSuggerita = i <= 1 ? 2 : i == 2 ? 4 : i == 3 ? 6 : -1;
  // Each caption names the unit its box holds, the one the hints give.
  const std::string unita = " " + Generale::EtichettaUnita[Generale::UnitaLunghezza];
  for (size_t r = 0; r < righe.size(); ++r) {
    const int y = 120 + 300 * int(r);
    QLabel* l = EtichettaMisura(pic, 180, y, (righe[r].etichetta + unita).c_str());
    l->setObjectName(QString("LblMisura%1(%2)").arg(i).arg(r));
    LblMisura[size_t(i)].push_back(l);
    if (casellaSuggerita >= 0) Suggerisci(l, casellaSuggerita);
    const int k = righe[r].casella;
    if (k > 0) {
      TxtDati[size_t(k)] = Casella(pic, k, 1020, y);
    } else if (k < 0) {
      LblDati2 = Platform::NewControlAt<QLabel>(pic, "LblDati2", Twips{1020, y, 825, 285});
      LblDati2->setFrameStyle(QFrame::Box | QFrame::Plain);
      LblDati2->setAlignment(Qt::AlignCenter);
      LblDati2->setStyleSheet("color: #0000C0;");
    }
  }
  // The form's starting texts are millimetres, shown in the chosen unit.
  auto iniziale = [](float mm) { return ProgettoLuce::Proposta(mm, Fattore(), Formato()); };
  for (int k : {2, 3})
    if (TxtDati[size_t(k)] && i == k - 2) TxtDati[size_t(k)]->Imposta(iniziale(20));
  if (i == 2) {
    TxtDati[4]->Imposta(iniziale(3));
    TxtDati[5]->Imposta(iniziale(4));
  }
  if (i == 3)
    for (int k = 6; k <= 9; ++k) TxtDati[size_t(k)]->Imposta(iniziale(k % 2 == 0 ? 3 : 4));

  auto opzione = [&](const char* nome, int x, int y) {
    auto* c = Platform::NewControlAt<QCheckBox>(pic, nome, Twips{x, y, 1815, 285});
    return c;
  };
  if (i == 0) ChkSpecchioH[0] = opzione("ChkSpecchioH(0)", 180, 810);
  if (i == 2) {
    ChkSpecchioH[1] = opzione("ChkSpecchioH(1)", 150, 1350);
    ChkSpecchioV[0] = opzione("ChkSpecchioV(0)", 150, 1650);
  }
  if (i == 3) {
    ChkSpecchioH[2] = opzione("ChkSpecchioH(2)", 150, 1710);
    ChkSpecchioV[1] = opzione("ChkSpecchioV(1)", 150, 2010);
  }
  if (i == 5) {
    ChkCerchio = opzione("ChkCerchio", 150, 720);
    connect(ChkCerchio, &QCheckBox::clicked, this, &AREE_MENULUCI::ChkCerchio_Click);
  }
  for (int h = 0; h < 3; ++h)
    if (ChkSpecchioH[size_t(h)] && ChkSpecchioH[size_t(h)]->parent() == pic)
      connect(ChkSpecchioH[size_t(h)], &QCheckBox::clicked, this, [this, h] { ChkSpecchioH_Click(h); });
  for (int v = 0; v < 2; ++v)
    if (ChkSpecchioV[size_t(v)] && ChkSpecchioV[size_t(v)]->parent() == pic)
      connect(ChkSpecchioV[size_t(v)], &QCheckBox::clicked, this, [this, v] { ChkSpecchioV_Click(v); });

  if (i < ProgettoLuce::NumeroModelli) {
    for (int r = 0; r < 4; ++r) {
      const int y = 2400 + 300 * r;
      QLabel* l = EtichettaMisura(pic, 180, y, ("R" + std::to_string(r + 1) + unita).c_str());
      l->setObjectName(QString("LblRaccordi%1(%2)").arg(i).arg(r + 1));
      LblRaccordi[size_t(i)][size_t(r)] = l;
      Generale::CasellaNumerica* c =
          Casella(pic, -1, 990, y, "TxtRaccordi" + std::to_string(i) + "(" + std::to_string(r + 1) + ")");
      c->Imposta(iniziale(ProgettoLuce::RaggioProposto));
      TxtRaccordi[size_t(i)][size_t(r)] = c;
      Suggerisci(l, ProgettoLuce::CasellaRaggi, r);
      Suggerisci(c, ProgettoLuce::CasellaRaggi, r);
    }
  }

  Schemi[size_t(i)] = AnteprimaForma::SchemaIniziale(int16_t(i + 1), MisuraSu(pic->Surface()));
  Ridisegna(i);
}

QIcon AREE_MENULUCI::IconaModello(int i) const {
  // The pictures depend only on the template and the screen's scale: drawn once for the
  // program, not at every opening of the dialog.
  const QSize dim(Pixels(1395) - 8, i < 6 ? Pixels(975) - 8 : Pixels(975) - 26);
  const QSize quadro(Pixels(kPicLarghezza), Pixels(kPicAltezza));
  struct Disegnata {
    QSize dim, quadro;
    QImage immagine;
  };
  static std::array<std::optional<Disegnata>, 7> disegnate;
  auto& d = disegnate[size_t(i)];
  if (!d || d->dim != dim || d->quadro != quadro) d = Disegnata{dim, quadro, DisegnaIconaModello(i, dim)};
  return QIcon(QPixmap::fromImage(d->immagine));
}

QImage AREE_MENULUCI::DisegnaIconaModello(int i, QSize dim) {
  QImage icona(dim, QImage::Format_ARGB32_Premultiplied);
  icona.fill(Qt::transparent);
  QPainter p(&icona);
  if (i == 6) {
    // A free outline: a closed, irregular curve.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0, 0), 2));
    const double w = dim.width(), h = dim.height();
    QPainterPath c(QPointF(w * 0.30, h * 0.90));
    c.cubicTo(w * 0.05, h * 0.80, w * 0.15, h * 0.15, w * 0.40, h * 0.12);
    c.cubicTo(w * 0.60, h * 0.08, w * 0.62, h * 0.35, w * 0.78, h * 0.25);
    c.cubicTo(w * 0.98, h * 0.15, w * 0.95, h * 0.85, w * 0.70, h * 0.88);
    c.cubicTo(w * 0.55, h * 0.90, w * 0.45, h * 0.95, w * 0.30, h * 0.90);
    p.drawPath(c);
    p.end();
    return icona;
  }
  // The template's own schematic with a sample port, outline only.
  Platform::ImageSurface s(Pixels(kPicLarghezza), Pixels(kPicAltezza));
  s.SetScaleMode(Platform::vbTwips);
  s.BackColor = 0xFFFFFF;
  s.Cls();
  AnteprimaForma::Schema schema = AnteprimaForma::SchemaIniziale(int16_t(i + 1), MisuraSu(s));
  std::array<AnteprimaForma::Schema, 6> schemi;
  schemi[size_t(i)] = schema;
  AnteprimaForma::Scostamenti sc;
  AnteprimaForma::AggiornaAnteprima(int16_t(i + 1), kCampioni[size_t(i)], false, false, schemi, sc);
  AnteprimaForma::Schema contorno;
  for (const auto& e : schemi[size_t(i)].Elementi)
    if (e.Contorno && e.Tipo != AnteprimaForma::TipoElemento::Tratteggio &&
        (e.Tipo == AnteprimaForma::TipoElemento::Linea || i >= 4))
      contorno.Elementi.push_back(e);
  AnteprimaForma::DisegnaSchema(s, contorno, 0x000080);
  // Crop to the drawing and fit it into the button.
  const QImage& img = s.Image();
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
  if (box.isEmpty()) {
    p.end();
    return icona;
  }
  QImage ritaglio = img.copy(box.adjusted(-2, -2, 2, 2));
  ritaglio = ritaglio.scaled(dim - QSize(6, 6), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  ritaglio = ritaglio.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < ritaglio.height(); ++y)
    for (int x = 0; x < ritaglio.width(); ++x) {
      const QRgb c = ritaglio.pixel(x, y);
      // White becomes transparent, darker pixels keep their share of the ink.
      const int inchiostro = 255 - std::min({qRed(c), qGreen(c), qBlue(c)});
      ritaglio.setPixel(x, y, qRgba(0, 0, 0x80, inchiostro));
    }
  p.drawImage(QPoint((dim.width() - ritaglio.width()) / 2, (dim.height() - ritaglio.height()) / 2), ritaglio);
  p.end();
  return icona;
}

void AREE_MENULUCI::ImpostaTesto() {
  using LOADTXT2::FrmConfLuci;
  setWindowTitle(Testo(LOADTXT2::FrmConfLuci, 21));
  CmdForma[6]->setText(Testo(LOADTXT2::FrmConfLuci, 36));
  PAnteprima->setTitle(Testo(LOADTXT2::FrmConfLuci, 42));
  ChkCerchio->setText(Testo(LOADTXT2::FrmConfLuci, 31));
  const QString specchio = Testo(LOADTXT2::FrmConfLuci, 41) + " ";
  for (auto* c : ChkSpecchioH) c->setText(specchio + Testo(LOADTXT2::FrmConfLuci, 38));
  for (auto* c : ChkSpecchioV) c->setText(specchio + Testo(LOADTXT2::FrmConfLuci, 40));
  const QString etichetta = Platform::FromLatin1(Generale::EtichettaUnita[Generale::UnitaLunghezza]);
  LblDati[0]->setText(Testo(LOADTXT2::FrmConfLuci, 22) + " (" + Testo(LOADTXT2::Common, 26) + ") " + etichetta);
  LblDati[1]->setText(Testo(LOADTXT2::FrmConfLuci, 23) + " " + etichetta);
}

int AREE_MENULUCI::Apri(QWidget* owner) {
  if (!owner) owner = QApplication::activeWindow();
  int esito = Chiuso;
  const Generale::PrimaDelSalvataggio prima(Generale::ProvaCorrente);
  {
    AREE_MENULUCI finestra(owner);
    Generale::CentraForm(owner, &finestra);
    esito = finestra.exec();
  }
  // A shape stored: its figures follow, and the values other pages now refuse of it (a
  // header inlet wider than a narrower exhaust takes) are said at once.
  if (esito == Memorizzato) {
    Calcoli::AggiornaLuci(Generale::ProvaCorrente);
    prima.Segnala();
  }
  // Every closing shows the stored shapes; the editor opens only once the dialog has gone.
  if (SviluppoLuci::RidisegnaSviluppo) SviluppoLuci::RidisegnaSviluppo();
  if (esito == Libera && SviluppoLuci::ApriEditorLibero) SviluppoLuci::ApriEditorLibero(owner);
  return esito;
}

void AREE_MENULUCI::Installa() {
  SviluppoLuci::ApriProgettoLuce = [](QWidget* owner) { Apri(owner); };
}

void AREE_MENULUCI::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The activation steps run when the dialog is shown, not when focus comes back to it,
  // which would reload the boxes over what the user typed.
  if (!attivato_) {
    attivato_ = true;
    Attiva();
    Platform::OrdinaTab(this);
  }
}

void AREE_MENULUCI::Attiva() {
  CaricaDati();
  TxtDati[0]->hide();
  for (auto* p : PicAnteprima) p->hide();
  for (int i = 0; i < 6; ++i) CmdForma[size_t(i)]->setEnabled(true);
  // An intake extended by the boost port can only be given a free outline.
  const auto& luci = Generale::Prove[size_t(Generale::ProvaCorrente)].Luci;
  const DatiLuce& aspirazione = luci[LuceAspirazione];
  const DatiLuce& prolungata = luci[LuceAspirazioneProlungata];
  if ((!aspirazione.Lato.empty() || !prolungata.Lato.empty()) && aspirazione.Presente == -1 &&
      prolungata.Presente == -1)
    for (int i = 0; i < 6; ++i) CmdForma[size_t(i)]->setEnabled(false);
  CmdForma[6]->setEnabled(true);
  for (auto* c : TxtDati) c->setEnabled(true);
  for (auto& serie : TxtRaccordi)
    for (auto* c : serie) c->setEnabled(true);
  // The crank of the test in front, as the run's check reads it.
  const DatiManovellismo& manovella = Generale::Prove[size_t(Generale::ProvaCorrente)].Manovellismo;
  LimiteAltezza = manovella.Corsa;
  LimiteLarghezza = manovella.Alesaggio;
  // Typing is held to the bore for the widths and to the stroke for the height.
  for (int k : {0, 2, 3}) TxtDati[size_t(k)]->ImpostaIntervallo(0, LimiteLarghezza);
  TxtDati[1]->ImpostaIntervallo(0, LimiteAltezza);
}

void AREE_MENULUCI::CaricaDati() {
  DatiProva& prova = Generale::Prove[size_t(Generale::ProvaCorrente)];
  const ProgettoLuce::Caricamento c =
      ProgettoLuce::CaricaDati(prova.Luci, FormaScelta, Fattore(), Formato(), prova.Manovellismo.Corsa,
                               prova.Manovellismo.Alesaggio, SpecchioOrizzontale, SpecchioVerticale);
  // The mirrors the port holds, shown before the boxes redraw the preview by them.
  SpecchioOrizzontale = c.SpecchioOrizzontale;
  SpecchioVerticale = c.SpecchioVerticale;
  for (auto* b : ChkSpecchioH) b->setChecked(SpecchioOrizzontale != 0);
  for (auto* b : ChkSpecchioV) b->setChecked(SpecchioVerticale != 0);
  if (c.Titolo) Platform::SetText(this, *c.Titolo);
  if (c.AltezzaSpazzata) {
    Platform::SetText(LblH, *c.AltezzaSpazzata);
    AltezzaSpazzata = c.AltezzaSpazzataMm;
  }
  Luce = c.Luce;
  Traversino = c.Traversino;
  // Each write raises the box's change, as a loaded value would.
  for (const auto& s : c.Scritture) {
    Generale::CasellaNumerica* box = s.Casella == ProgettoLuce::CasellaRaggi
                                         ? TxtRaccordi[size_t(s.Modello)][size_t(s.Raggio)]
                                         : TxtDati[size_t(s.Casella)];
    box->Imposta(s.Testo);
  }
}

void AREE_MENULUCI::CmdForma_Click(int i) {
  FormaScelta = int16_t(i + 1);
  CaricaDati();
  if (i == 6) {
    // The caller opens the editor once this dialog is gone.
    done(Libera);
    return;
  }
  for (const DatiLuce& luce : Generale::Prove[size_t(Generale::ProvaCorrente)].Luci) MostraForma(luce, i);
}

void AREE_MENULUCI::MostraForma(const DatiLuce& luce, int i) {
  TxtDati[0]->show();
  TxtDati[0]->raise();
  TxtDati_Change(0);
  for (auto* p : PicAnteprima) p->hide();
  Generale::PosizionaControllo(PicAnteprima[size_t(i)], float(Pixels(480)), float(Pixels(200)), Pixels(kPicAltezza),
                               float(Pixels(PAnteprima->width() * 15 - 400)));
  PicAnteprima[size_t(i)]->show();
  TxtDati[0]->raise();
  if (luce.Lato.empty()) return;
  ColoreContorno = luce.Colore;
  for (int p = 0; p < 6; ++p) Ridisegna(p);
}

void AREE_MENULUCI::TxtDati_Change(int) {
  // Redraws only while the width, the height and both top widths hold non-zero numbers.
  for (int k = 0; k <= 3; ++k)
    if (ProgettoLuce::Lunghezza(Platform::ToLatin1(TxtDati[size_t(k)]->text()), 1) == 0) return;
  AggiornaAnteprima();
}

void AREE_MENULUCI::AggiornaAnteprima() {
  const AnteprimaForma::Caselle v = ProgettoLuce::Lunghezze(Maschera(), Fattore());
  if (!AnteprimaForma::AggiornaAnteprima(FormaScelta, v, SpecchioOrizzontale != 0, SpecchioVerticale != 0, Schemi,
                                         Scostamenti))
    return;
  if (FormaScelta == FormaSmussata)
    Platform::SetText(LblDati2, Generale::FormattaNumero(double(Schemi[2].LarghezzaCorta * Fattore()), Formato()));
  Ridisegna(FormaScelta - 1);
}

void AREE_MENULUCI::Ridisegna(int i) {
  if (i < 0 || i >= 6) return;
  Platform::PictureBox* pic = PicAnteprima[size_t(i)];
  pic->Surface().Cls();
  AnteprimaForma::DisegnaSchema(pic->Surface(), Schemi[size_t(i)], ColoreContorno);
  pic->Refresh();
}

void AREE_MENULUCI::ChkCerchio_Click() {
  // A one-time copy: D takes H now, later changes of H do not follow.
  if (ChkCerchio->isChecked()) TxtDati[0]->setText(TxtDati[1]->text());
}

void AREE_MENULUCI::ChkSpecchioH_Click(int i) {
  const bool spunta = ChkSpecchioH[size_t(i)]->isChecked();
  SpecchioOrizzontale = spunta ? -1 : 0;
  // The three boxes share one flag: they show it alike.
  for (auto* c : ChkSpecchioH) c->setChecked(spunta);
  AggiornaAnteprima();
}

void AREE_MENULUCI::ChkSpecchioV_Click(int i) {
  const bool spunta = ChkSpecchioV[size_t(i)]->isChecked();
  SpecchioVerticale = spunta ? -1 : 0;
  for (auto* c : ChkSpecchioV) c->setChecked(spunta);
  AggiornaAnteprima();
}

// The swept height as shown, carrying the height itself: OK stores the swept height, which
// the height's range holds however short it is.
void AREE_MENULUCI::CmdRestore_Click() {
  TxtDati[1]->Imposta(Generale::Lettura(Platform::ToLatin1(LblH->text()), AltezzaSpazzata));
}

ProgettoLuce::Maschera AREE_MENULUCI::Maschera() const {
  ProgettoLuce::Maschera m;
  for (size_t k = 0; k < TxtDati.size(); ++k) m.Dati[k] = TxtDati[k]->Leggi();
  for (size_t t = 0; t < TxtRaccordi.size(); ++t)
    for (size_t r = 0; r < 4; ++r) m.Raccordi[t][r] = TxtRaccordi[t][r]->Leggi();
  m.FormaScelta = FormaScelta;
  m.SpecchioOrizzontale = SpecchioOrizzontale;
  m.SpecchioVerticale = SpecchioVerticale;
  m.Scostamenti = Scostamenti;
  m.LimiteAltezza = LimiteAltezza;
  m.LimiteLarghezza = LimiteLarghezza;
  m.AltezzaSpazzata = AltezzaSpazzata;
  m.Traversino = Traversino;
  m.Luce = Luce;
  return m;
}

void AREE_MENULUCI::CmdOK_Click() {
  const ProgettoLuce::Maschera m = Maschera();
  auto& luci = Generale::Prove[size_t(Generale::ProvaCorrente)].Luci;
  if (FormaScelta == 0) {
    MemorizzaSenzaModello(m);
    return;
  }
  if (const auto errore = ProgettoLuce::ControlloVariabiliSegnalato(m, Fattore())) {
    TornaAllErrore(*errore);
    return;
  }
  bool cambiata = false;
  for (DatiLuce& luce : luci) cambiata = ProgettoLuce::MemorizzaForma(luce, FormaScelta, m, Fattore()) || cambiata;
  if (cambiata) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  done(Memorizzato);
}

// With no template shown OK keeps every selected port's own template, whose rules hold as
// they would with its picture shown: a height outside the heights that template takes is
// refused as the height, naming them; any other value it refuses (one stored before these
// rules) is shown in that template's picture, the width and height kept as typed, and
// refused there.
void AREE_MENULUCI::MemorizzaSenzaModello(const ProgettoLuce::Maschera& m) {
  auto& luci = Generale::Prove[size_t(Generale::ProvaCorrente)].Luci;
  for (const DatiLuce& luce : luci) {
    if (luce.Lato.empty()) continue;
    const ProgettoLuce::Maschera propria = ProgettoLuce::MascheraDellaLuce(luce, m, Fattore());
    if (!ProgettoLuce::ControlloVariabili(propria, Fattore())) continue;
    const auto altezza = ProgettoLuce::AltezzaFuori(propria, Fattore());
    if (altezza || luce.Forma < 1 || luce.Forma > 6) {
      const ProgettoLuce::ErroreControllo e = altezza ? *altezza : *ProgettoLuce::ControlloVariabili(propria, Fattore());
      ProgettoLuce::SegnalaErrore(e);
      TornaAllErrore(e);
      return;
    }
    const QString larghezza = TxtDati[0]->text(), digitata = TxtDati[1]->text();
    CmdForma_Click(luce.Forma - 1);
    TxtDati[0]->setText(larghezza);
    TxtDati[1]->setText(digitata);
    if (const auto errore = ProgettoLuce::ControlloVariabiliSegnalato(Maschera(), Fattore())) TornaAllErrore(*errore);
    return;
  }
  bool cambiata = false;
  for (DatiLuce& luce : luci) cambiata = ProgettoLuce::MemorizzaAltezza(luce, m, Fattore()) || cambiata;
  if (cambiata) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  done(Memorizzato);
}

void AREE_MENULUCI::TornaAllErrore(const ProgettoLuce::ErroreControllo& e) {
  if (e.Casella >= 0) Platform::TornaAllaCasella(TxtDati[size_t(e.Casella)]);
  if (e.Raggio >= 0 && FormaScelta >= 1 && FormaScelta <= ProgettoLuce::NumeroModelli)
    Platform::TornaAllaCasella(TxtRaccordi[size_t(FormaScelta - 1)][size_t(e.Raggio)]);
}

void AREE_MENULUCI::MostraIntervallo(int k, int raggio) {
  // Insets and radii take what the other boxes leave them, as OK's check does.
  std::string testo;
  if (k >= 4) testo = ProgettoLuce::TestoIntervalloCasella(Maschera(), Fattore(), k, raggio);
  if (k == 0) testo = ProgettoLuce::TestoIntervalloCasella(Maschera(), Fattore(), 0);
  if (testo.empty()) testo = ProgettoLuce::TestoIntervallo(k, LimiteAltezza, LimiteLarghezza, AltezzaSpazzata);
  if (!testo.empty()) suggerimenti_->Mostra(Platform::FromLatin1(testo));
}

void AREE_MENULUCI::LimitaAllaStanza(Generale::CasellaNumerica* c, int k, int modello, int raggio) {
  filtri_[c] = [this, k, modello, raggio]() -> std::optional<ProgettoLuce::AmbitoCasella> {
    // A radius box of a template not shown takes no key.
    if (k == ProgettoLuce::CasellaRaggi && FormaScelta != modello + 1) return std::nullopt;
    return ProgettoLuce::AmbitoDellaCasella(Maschera(), Fattore(), k, raggio);
  };
  // A refused key shows the hint the status bar gives: the room, or the box that takes it.
  c->Filtro()->ImpostaSuggerimento([this, k, raggio] {
    return Platform::FromLatin1(ProgettoLuce::TestoIntervalloCasella(Maschera(), Fattore(), k, raggio));
  });
  c->installEventFilter(this);
}

bool AREE_MENULUCI::eventFilter(QObject* o, QEvent* e) {
  const auto t = e->type();
  if (t == QEvent::KeyPress || t == QEvent::ShortcutOverride || t == QEvent::ContextMenu || t == QEvent::Drop)
    if (const auto it = filtri_.find(o); it != filtri_.end())
      if (const auto a = it->second()) static_cast<Generale::CasellaNumerica*>(o)->ImpostaAmbito(a->Ambito);
  return QDialog::eventFilter(o, e);
}

void AREE_MENULUCI::Suggerisci(QWidget* controllo, int k, int raggio) {
  suggerimenti_->Aggiungi(controllo, [this, k, raggio] {
    MostraIntervallo(k, raggio);
    return Pannelli[0]->text();
  });
}
