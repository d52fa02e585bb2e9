#include "entry/PaginaDati.h"

#include <QEvent>
#include <QMouseEvent>
#include <cfloat>

#include "core/FRMMENU.h"
#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"

namespace Entry {

PaginaDati::PaginaDati(Pagina pagina, int larghezzaTwips, int altezzaTwips)
    : QDialog(FRMMENU::Istanza()), pagina_(pagina) {
  setModal(true);
  setFixedSize(Px(larghezzaTwips), Px(altezzaTwips));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont f("MS Sans Serif");
  f.setPointSizeF(8.25);
  f.setBold(true);
  setFont(f);
  auto bottone = [this](const char* nome) {
    auto* b = new QPushButton(this);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
  };
  CmdNext = bottone("CmdNext");
  CmdPrevious = bottone("CmdPrevious");
  CmdSalva = bottone("CmdSalva");
  CmdDati = bottone("CmdDati");
  CmdChiudi = bottone("CmdChiudi");
  CmdNext->setText(QString::fromUtf8("\u25B6\u25B6"));
  CmdPrevious->setText(QString::fromUtf8("\u25C0\u25C0"));
  connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
  connect(CmdPrevious, &QPushButton::clicked, this, [this] { CmdPrevious_Click(); });
  connect(CmdSalva, &QPushButton::clicked, this, [this] { CmdSalva_Click(); });
  connect(CmdDati, &QPushButton::clicked, this, [this] { CmdDati_Click(); });
  connect(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
  // The summary report does not exist yet: Data stays off until it does.
  CmdDati->setEnabled(RiepilogoDisponibile());

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setGeometry(0, height() - Px(375), width(), Px(375));
  Pannello = new QLabel(StatusBar);
  Pannello->setObjectName("Pannello1");
  StatusBar->addWidget(Pannello, 1);

  const auto& tc = LOADTXT2::FrmTastiComuni;
  CmdChiudi->setText(Platform::FromLatin1(LOADTXT2::Testo(tc, 3)));
  CmdDati->setText(Platform::FromLatin1(LOADTXT2::Testo(tc, 5)));
  CmdSalva->setText(Platform::FromLatin1("&" + LOADTXT2::Testo(LOADTXT2::Common, 15)));
  setMouseTracking(true);
  installEventFilter(this);
}

Pagina PaginaDati::Mostra() {
  if (FRMMENU::Istanza()) Generale::CentraForm(FRMMENU::Istanza(), this);
  exec();
  return prossima_;
}

void PaginaDati::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!attivata_) {
    attivata_ = true;
    Attiva();
  }
}

void PaginaDati::Attiva() {
  ImpostaTesto();
  CaricaDati();
  RichiestaSalvataggio = 0;
}

void PaginaDati::Passo_(Passo s) {
  const auto dopo = EseguiPasso(pagina_, s, [this] { return ControlloVariabili(); });
  if (!dopo) return;
  prossima_ = *dopo;
  accept();
}

void PaginaDati::CmdSalva_Click() {
  RichiestaSalvataggio = -1;
  Passo_(Passo::Salva);
  RichiestaSalvataggio = 0;
}

void PaginaDati::CmdDati_Click() {
  if (!RiepilogoDisponibile()) return;
  bool aperto = false;
  const auto servizio = Servizi.ApriRiepilogo;
  Servizi.ApriRiepilogo = [&] {
    aperto = true;
    servizio();
  };
  Passo_(Passo::Dati);
  Servizi.ApriRiepilogo = servizio;
  // The report closed over the page: the page shows the stored group again.
  if (aperto) Attiva();
}

void PaginaDati::CmdChiudi_Click() {
  prossima_ = Pagina::Nessuna;
  reject();
}

void PaginaDati::Suggerisci(const std::string& testo) { Pannello->setText(Platform::FromLatin1(testo)); }

void PaginaDati::Suggerimento(QWidget* w, std::function<std::string()> testo) {
  suggerimenti_[w] = std::move(testo);
  w->setMouseTracking(true);
  w->installEventFilter(this);
}

bool PaginaDati::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
    auto it = suggerimenti_.find(o);
    if (it != suggerimenti_.end()) Suggerisci(it->second());
  }
  return QDialog::eventFilter(o, e);
}

QLineEdit* PaginaDati::Casella(QWidget* genitore, const char* nome, int x, int y, int w, int h,
                               std::function<Generale::FiltroNumerico::Regola()> regola) {
  auto* c = new QLineEdit(genitore);
  c->setObjectName(nome);
  c->setGeometry(Px(x), Px(y), Px(w), Px(h));
  c->setAlignment(Qt::AlignCenter);
  new Generale::FiltroNumerico(c, std::move(regola));
  connect(c, &QLineEdit::textEdited, this, [this, c] {
    auto it = Cambio.find(c);
    if (it != Cambio.end()) it->second();
  });
  return c;
}

void PaginaDati::SuggerimentiCornice(int sfondo, int avanti) {
  const std::pair<QWidget*, int> voci[] = {{this, sfondo},     {CmdChiudi, 11},   {CmdSalva, 40},
                                           {CmdDati, 76},      {CmdPrevious, 116}, {CmdNext, avanti}};
  for (const auto& [w, n] : voci) Suggerimento(w, [n] { return LOADTXT2::Testo(LOADTXT2::StatusBar, n); });
}

QLabel* PaginaDati::Etichetta(QWidget* genitore, const char* nome, int x, int y, int w, int h) {
  auto* l = new QLabel(genitore);
  l->setObjectName(nome);
  l->setGeometry(Px(x), Px(y), Px(w), Px(h));
  l->setWordWrap(true);
  return l;
}

Generale::FiltroNumerico::Regola PaginaDati::Regola(double massimo, int16_t decimali, bool liberoSeZero) {
  if (liberoSeZero && massimo == 0) return {0, FLT_MAX, 9, false};
  return {0, massimo, decimali, false};
}

std::string PaginaDati::Testo(const QLineEdit* c) { return Platform::ToLatin1(c->text()); }

void PaginaDati::ImpostaTestoCasella(QLineEdit* c, const std::string& testo) {
  c->setText(Platform::FromLatin1(testo));
  auto it = Cambio.find(c);
  if (it != Cambio.end()) it->second();
}

void PaginaDati::Mostra(QLineEdit* c, double valore, const std::string& formato, double riserva) {
  ImpostaTestoCasella(c, Generale::TestoNumero(Testo(c), valore, formato, 0, riserva));
}

} // namespace Entry
