#include "simulation/PaginaDatiSimulazione.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <QStyle>

#include "project/ProveNonSalvate.h"
#include "core/FiltroNumerico.h"
#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "project/AbilitaMenu.h"
#include "core/GeneraleReport.h"
#include "project/Prove.h"

namespace {
QFont Carattere(bool grassetto) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(8.25);
  f.setBold(grassetto);
  return f;
}
} // namespace

QRect PaginaDatiSimulazione::Twip(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

PaginaDatiSimulazione::PaginaDatiSimulazione(QWidget* parent, const char* nome, int larghezzaTwip, int altezzaTwip)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(nome));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Carattere(true));
  setMouseTracking(true);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  Pannello = new QLabel(StatusBar);
  Pannello->setFont(Carattere(false));
  StatusBar->addWidget(Pannello, 1);
  const int altezzaBarra = StatusBar->sizeHint().height();
  // The controls' area, then the status bar below it.
  const QRect area = Twip(0, 0, larghezzaTwip, altezzaTwip);
  setFixedSize(area.width(), area.height() + altezzaBarra);
  StatusBar->setGeometry(0, height() - altezzaBarra, width(), altezzaBarra);
  installEventFilter(this);
}

QLabel* PaginaDatiSimulazione::Etichetta(QWidget* parent, QRect r) {
  auto* l = new QLabel(parent);
  l->setGeometry(r);
  l->setMouseTracking(true);
  return l;
}

QLineEdit* PaginaDatiSimulazione::Casella(QWidget* parent, QRect r,
                                          std::function<Prest::RegolaCasellaSimulazione()> regola) {
  auto* c = new QLineEdit(parent);
  c->setGeometry(r);
  c->setAlignment(Qt::AlignCenter);
  c->setStyleSheet(QStringLiteral("color: #0000FF;"));
  c->setMouseTracking(true);
  new Generale::FiltroNumerico(c, [regola = std::move(regola)] {
    const Prest::RegolaCasellaSimulazione r = regola();
    return Generale::FiltroNumerico::Regola{r.minimo, r.massimo, r.decimali, false};
  });
  return c;
}

QPushButton* PaginaDatiSimulazione::Pulsante(QRect r) {
  auto* b = new QPushButton(this);
  b->setGeometry(r);
  b->setAutoDefault(false);
  b->setMouseTracking(true);
  return b;
}

QPushButton* PaginaDatiSimulazione::PulsantePrevious(QRect r) {
  QPushButton* b = Pulsante(r);
  b->setObjectName(QStringLiteral("CmdPrevious"));
  b->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  b->setIconSize(QSize(32, 32));
  return b;
}

void PaginaDatiSimulazione::EsciConPrevious() {
  DatiProva& prova = Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)];
  bool cambiato = prova.Simulazione.Inserito != -1;
  prova.Simulazione.Inserito = -1;
  Generale::PaginaReport = 2;
  if (prova.NomeFile.empty()) {
    prova.NomeFile = LOADTXT2::Testo(LOADTXT2::Tab, 3) + " " + Generale::FormattaNumero(Generale::ProvaCorrente, "00");
    cambiato = true;
  }
  if (cambiato) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  Generale::AbilitaMenu();
  Esci(Uscita::Previous);
}

void PaginaDatiSimulazione::Suggerimento(QWidget* w, std::function<std::string()> testo) {
  suggerimenti_[w] = std::move(testo);
  w->setMouseTracking(true);
  if (w != this) w->installEventFilter(this);
}

void PaginaDatiSimulazione::Esci(Uscita u) {
  esito_ = u;
  uscendo_ = true;
  done(u == Uscita::Chiudi ? QDialog::Rejected : QDialog::Accepted);
}

void PaginaDatiSimulazione::reject() {
  if (uscendo_) return;
  CmdChiudi_Click();
}

bool PaginaDatiSimulazione::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
    const auto it = suggerimenti_.find(o);
    if (it != suggerimenti_.end()) Pannello->setText(Platform::FromLatin1(it->second()));
  }
  return QDialog::eventFilter(o, e);
}
