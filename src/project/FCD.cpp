#include "project/FCD.h"

#include <QButtonGroup>
#include <algorithm>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/GeneraleFinestre.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/FormsKit.h"
#include "platform/Rounding.h"
#include "platform/SurfacePicture.h"
#include "platform/Text.h"
#include "project/CommonDialog.h"
#include "project/OpzioniGrafici.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"

namespace {
QColor Colore(int32_t c) { return QColor(Platform::ColorRed(c), Platform::ColorGreen(c), Platform::ColorBlue(c)); }
} // namespace

FCD::FCD(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);

  TB = Platform::NewControl<QToolButton>(this, "TB");
  Platform::SetText(TB, "Anteprima");
  TB->setCheckable(true);
  connect(TB, &QToolButton::clicked, this, &FCD::TB_ButtonClick);
  v->addWidget(TB, 0, Qt::AlignLeft);

  // Graph area: the renderer draws the piston travel here.
  Picture1 = Platform::NewControl<QWidget>(this, "Picture1");
  Picture1->setAutoFillBackground(true);
  QPalette nero = Picture1->palette();
  nero.setColor(QPalette::Window, Qt::black);
  Picture1->setPalette(nero);
  auto* g = new QVBoxLayout(Picture1);
  LblTitleGrafico = Platform::NewControl<QLabel>(Picture1, "LblTitleGrafico");
  LblTitleGrafico->setAlignment(Qt::AlignCenter);
  PicGrafico = Platform::NewControl<Platform::PictureBox>(Picture1, "PicGrafico", 240, 160);
  PicGrafico->Surface().BackColor = 0; // black, as the graph area around it
  PicGrafico->Surface().Cls();
  LblTitleBottom = Platform::NewControl<QLabel>(Picture1, "LblTitleBottom");
  LblTitleBottom->setAlignment(Qt::AlignCenter);
  for (QLabel* l : {LblTitleGrafico, LblTitleBottom}) {
    l->setFont(Platform::RuntimeFont("Times New Roman", 9.75, true));
    l->setStyleSheet(QStringLiteral("color: #8080ff;"));
  }
  g->addWidget(LblTitleGrafico);
  g->addWidget(PicGrafico, 1);
  g->addWidget(LblTitleBottom);
  v->addWidget(Picture1, 1);

  // Legend under the graph, 117 pixels high: name, bore, stroke, rod and study speed
  // one above the other, the notes beside them.
  PicLegenda = Platform::NewControl<QWidget>(this, "PicLegenda");
  PicLegenda->setFixedHeight(AltezzaLegenda);
  auto* righe = new QHBoxLayout(PicLegenda);
  righe->setContentsMargins(2, 2, 2, 2);
  auto* l = new QVBoxLayout;
  l->setSpacing(0);
  righe->addLayout(l);
  for (size_t i = 0; i < LblLeg.size(); ++i) {
    LblLeg[i] = Platform::NewArrayControl<QLabel>(PicLegenda, "LblLeg", static_cast<int>(i));
    LblLeg[i]->setAlignment(Qt::AlignCenter);
    LblLeg[i]->setStyleSheet(QStringLiteral("color: red;"));
    LblLeg[i]->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, i == 0));
    if (i < 5) l->addWidget(LblLeg[i]);
  }
  TxtLegNote = Platform::NewControl<QPlainTextEdit>(PicLegenda, "TxtLegNote");
  TxtLegNote->setReadOnly(true);
  righe->addWidget(TxtLegNote, 1);
  v->addWidget(PicLegenda);

  // Test selector of Save As.
  FrameSelezione = Platform::NewControl<QGroupBox>(this, "FrameSelezione");
  Platform::SetText(FrameSelezione, "Selezione prove");
  FrameSelezione->setStyleSheet(QStringLiteral("QGroupBox { color: red; font-weight: bold; }"));
  auto* s = new QVBoxLayout(FrameSelezione);
  auto* gruppo = new QButtonGroup(this);
  gruppo->setExclusive(true);
  for (int16_t i = 1; i <= 6; ++i) {
    auto* b = Platform::NewArrayControl<QPushButton>(FrameSelezione, "OptCurva", i);
    Platform::SetText(b, "Prova " + std::to_string(i));
    b->setCheckable(true);
    b->setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
    gruppo->addButton(b, i);
    s->addWidget(b);
    OptCurva[static_cast<size_t>(i)] = b;
    connect(b, &QPushButton::clicked, this, [this, i] { OptCurva_Click(i); });
  }
  s->addStretch(1);
  v->addWidget(FrameSelezione, 1);

  Form_Load();
}

void FCD::Form_Load() {
  const bool salva = LoadSaveFile::ModoSalvaCome == -1;
  TB->setVisible(!salva);
  Picture1->setVisible(!salva);
  PicLegenda->setVisible(!salva);
  FrameSelezione->setVisible(salva);
  if (!salva) {
    TB->setChecked(true);
    PulisciAnteprima();
    return;
  }
  for (int16_t j = 1; j <= 6; ++j) {
    QPushButton* b = OptCurva[static_cast<size_t>(j)];
    if (j > Generale::ProvaCorrente) {
      b->hide();
      continue;
    }
    Platform::SetText(b, Generale::Prove[static_cast<size_t>(j)].NomeProva);
    const QColor c = Colore(Grafici::Opzioni.ColoriScale.ColoriProve[static_cast<size_t>(j)]);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; } QPushButton:checked { border: 3px solid black; }")
                         .arg(c.name()));
  }
  // The dialog proposes the current test's name: start with that test chosen, so the
  // name shown and the test written agree until the user picks another.
  const int16_t corrente = std::clamp<int16_t>(Generale::ProvaCorrente, 1, 6);
  OptCurva[static_cast<size_t>(corrente)]->setChecked(true);
  CommonDialog::ProvaSelezionata = corrente;
  stExt = ".zrv";
}

void FCD::OptCurva_Click(int16_t index) {
  CommonDialog::ProvaSelezionata = index;
  OptCurva[static_cast<size_t>(index)]->setChecked(true);
  if (ImpostaNomeFile) ImpostaNomeFile(OptCurva[static_cast<size_t>(index)]->text() + Platform::FromLatin1(stExt));
}

void FCD::TB_ButtonClick() {
  const bool acceso = TB->isChecked();
  Picture1->setVisible(acceso);
  PicLegenda->setVisible(acceso);
  if (acceso && SelezioneCorrente) {
    std::string cartella, nome;
    LUCI::DividiPercorso(Platform::Trim(Platform::ToLatin1(SelezioneCorrente())), cartella, nome);
    MostraAnteprima(cartella, nome);
  }
}

void FCD::PulisciAnteprima() {
  for (QLabel* l : {LblTitleGrafico, LblTitleBottom}) l->clear();
  for (QLabel* l : LblLeg) l->clear();
  TxtLegNote->clear();
  PicGrafico->Surface().Cls();
  PicGrafico->Refresh();
}

void FCD::MostraAnteprima(std::string cartella, std::string nomi) {
  if (!nomi.empty() && nomi.front() == '"') nomi.erase(0, 1);
  const std::string nome = CommonDialog::EstraiElemento(nomi, 1, "\" ");
  PulisciAnteprima();
  if (nome.empty() || LUCI::EsisteFile(cartella, nome, "") == 0) return;
  if (!CommonDialog::LeggiAnteprima(LUCI::UnisciPercorso(cartella, nome))) return;
  Platform::SetText(LblTitleGrafico, LOADTXT2::Testo(LOADTXT2::Quantity, 1) + " " + Generale::EtichettaUnita[1]);
  Platform::SetText(LblTitleBottom, LOADTXT2::Testo(LOADTXT2::Quantity, 5) + " [\xB0]");
  MostraLegendaAnteprima(CommonDialog::ProvaAnteprima);
}

void FCD::MostraLegendaAnteprima(const DatiProva& prova) {
  const DatiManovellismo& m = prova.Manovellismo;
  auto misura = [](int testo, float valore) {
    return LOADTXT2::Testo(LOADTXT2::FrmMANOV, testo) + " " + Generale::EtichettaUnita[1] + ": " +
           Generale::FormattaNumero(Generale::FattoreUnita[1] * valore, Generale::FormatoUnita[1]);
  };
  Platform::SetText(LblLeg[0], Generale::AbbreviaTesto(prova.NomeProva, 15));
  Platform::SetText(LblLeg[1], misura(3, m.Alesaggio));
  Platform::SetText(LblLeg[2], misura(4, m.Corsa));
  Platform::SetText(LblLeg[3], misura(5, m.LunghezzaBiella));
  Platform::SetText(LblLeg[4], LOADTXT2::Testo(LOADTXT2::FrmMANOV, 24) + " " + LOADTXT2::Testo(LOADTXT2::Etichette, 1) +
                                  ": " + Generale::FormattaNumero(m.RegimeStudio, Generale::FormatoUnita[10]));
  TxtLegNote->setVisible(true);
  Platform::SetText(TxtLegNote, prova.Note);
}
