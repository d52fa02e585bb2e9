#include "project/FCD.h"

#include <QButtonGroup>
#include <algorithm>
#include <QVBoxLayout>

#include "core/GeneraleFinestre.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/CommonDialog.h"
#include "project/OpzioniGrafici.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"

namespace {
QString T(const std::string& s) { return Platform::FromLatin1(s); }
QColor Colore(int32_t c) { return QColor(Platform::ColorRed(c), Platform::ColorGreen(c), Platform::ColorBlue(c)); }
} // namespace

FCD::FCD(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);

  TB = new QToolButton(this);
  TB->setObjectName(QStringLiteral("PREVIEW"));
  TB->setText(QStringLiteral("Anteprima"));
  TB->setCheckable(true);
  connect(TB, &QToolButton::clicked, this, &FCD::TB_ButtonClick);
  v->addWidget(TB, 0, Qt::AlignLeft);

  // Graph area: the renderer draws the piston travel here.
  Picture1 = new QWidget(this);
  Picture1->setAutoFillBackground(true);
  QPalette nero = Picture1->palette();
  nero.setColor(QPalette::Window, Qt::black);
  Picture1->setPalette(nero);
  auto* g = new QVBoxLayout(Picture1);
  LblTitleGrafico = new QLabel(Picture1);
  LblTitleGrafico->setAlignment(Qt::AlignCenter);
  PicGrafico = new QWidget(Picture1);
  PicGrafico->setMinimumSize(240, 160);
  LblTitleBottom = new QLabel(Picture1);
  LblTitleBottom->setAlignment(Qt::AlignCenter);
  for (QLabel* l : {LblTitleGrafico, LblTitleBottom}) {
    QFont f(QStringLiteral("Serif"));
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #8080ff;"));
  }
  g->addWidget(LblTitleGrafico);
  g->addWidget(PicGrafico, 1);
  g->addWidget(LblTitleBottom);
  v->addWidget(Picture1, 1);

  // Legend: name, bore, stroke, rod, study speed and notes.
  PicLegenda = new QWidget(this);
  auto* l = new QVBoxLayout(PicLegenda);
  for (size_t i = 0; i < LblLeg.size(); ++i) {
    LblLeg[i] = new QLabel(PicLegenda);
    LblLeg[i]->setAlignment(Qt::AlignCenter);
    LblLeg[i]->setStyleSheet(QStringLiteral("color: red;"));
    if (i == 0) {
      QFont f = LblLeg[i]->font();
      f.setBold(true);
      LblLeg[i]->setFont(f);
    }
    if (i < 5) l->addWidget(LblLeg[i]);
  }
  TxtLegNote = new QPlainTextEdit(PicLegenda);
  TxtLegNote->setReadOnly(true);
  TxtLegNote->setMaximumHeight(70);
  l->addWidget(TxtLegNote);
  v->addWidget(PicLegenda);

  // Test selector of Save As.
  FrameSelezione = new QGroupBox(QStringLiteral("Selezione prove"), this);
  FrameSelezione->setStyleSheet(QStringLiteral("QGroupBox { color: red; font-weight: bold; }"));
  auto* s = new QVBoxLayout(FrameSelezione);
  auto* gruppo = new QButtonGroup(this);
  gruppo->setExclusive(true);
  for (int16_t i = 1; i <= 6; ++i) {
    auto* b = new QPushButton(QStringLiteral("Prova %1").arg(i), FrameSelezione);
    b->setCheckable(true);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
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
    b->setText(T(Generale::Prove[static_cast<size_t>(j)].NomeProva));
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
  if (ImpostaNomeFile) ImpostaNomeFile(OptCurva[static_cast<size_t>(index)]->text() + T(stExt));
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
  PicGrafico->update();
}

void FCD::MostraAnteprima(std::string cartella, std::string nomi) {
  if (!nomi.empty() && nomi.front() == '"') nomi.erase(0, 1);
  const std::string nome = CommonDialog::EstraiElemento(nomi, 1, "\" ");
  PulisciAnteprima();
  if (nome.empty() || LUCI::EsisteFile(cartella, nome, "") == 0) return;
  if (!CommonDialog::LeggiAnteprima(LUCI::UnisciPercorso(cartella, nome))) return;
  LblTitleGrafico->setText(T(LOADTXT2::Testo(LOADTXT2::Quantity, 1) + " " + Generale::EtichettaUnita[1]));
  LblTitleBottom->setText(T(LOADTXT2::Testo(LOADTXT2::Quantity, 5) + " [\xB0]"));
  MostraLegendaAnteprima(CommonDialog::ProvaAnteprima);
}

void FCD::MostraLegendaAnteprima(const DatiProva& prova) {
  const DatiManovellismo& m = prova.Manovellismo;
  auto misura = [](int testo, float valore) {
    return LOADTXT2::Testo(LOADTXT2::FrmMANOV, testo) + " " + Generale::EtichettaUnita[1] + ": " +
           Generale::FormattaNumero(Generale::FattoreUnita[1] * valore, Generale::FormatoUnita[1]);
  };
  LblLeg[0]->setText(T(Generale::AbbreviaTesto(prova.NomeProva, 15)));
  LblLeg[1]->setText(T(misura(3, m.Alesaggio)));
  LblLeg[2]->setText(T(misura(4, m.Corsa)));
  LblLeg[3]->setText(T(misura(5, m.LunghezzaBiella)));
  LblLeg[4]->setText(T(LOADTXT2::Testo(LOADTXT2::FrmMANOV, 24) + " " + LOADTXT2::Testo(LOADTXT2::Etichette, 1) + ": " +
                       Generale::FormattaNumero(m.RegimeStudio, Generale::FormatoUnita[10])));
  TxtLegNote->setVisible(true);
  TxtLegNote->setPlainText(T(prova.Note));
}
