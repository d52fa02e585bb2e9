/*
 * Builds the shared frame of an engine data page as a fixed-size modal dialog centred over the
 * main window, and turns its five buttons into steps on the road. The first show runs Attiva,
 * which sets the texts, loads the group and clears the save request. A button's step goes through
 * EseguiPasso with the page's ControlloVariabili as the check, and only a step that names a page
 * stores it and closes the dialog. Numeric boxes made by Casella register a limits rule and a
 * change rule, and the page's event filter refreshes each box's limits before input reaches it.
 */
#include "entry/PaginaDati.h"

#include <QEvent>
#include <QMouseEvent>
#include <cfloat>

#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/LOADTXT2.h"
#include "platform/FormsKit.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"

namespace Entry {

PaginaDati::PaginaDati(Pagina pagina, int larghezzaTwips, int altezzaTwips)
    : QDialog(FinestraPrincipale), pagina_(pagina) {
  setModal(true);
  // Sizes are given in twips and turned into pixels by Px; the status bar below takes the last 375
  // twips of this height.
  setFixedSize(Px(larghezzaTwips), Px(altezzaTwips));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  auto bottone = [this](const char* nome) {
    auto* b = Platform::NewControl<QPushButton>(this, nome);
    // With auto-default off, Enter typed in a box does not press a frame button.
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

  StatusBar = Platform::NewControl<QStatusBar>(this, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setGeometry(0, height() - Px(375), width(), Px(375));
  Pannello = Platform::NewControl<QLabel>(StatusBar, "Pannello1");
  StatusBar->addWidget(Pannello, 1);
  // Suggerimento and Suggerisci write their texts into Pannello through this object.
  suggerimenti_ = new Generale::SuggerimentiStato(this, Pannello);

  Platform::SetText(CmdChiudi, LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 3));
  Platform::SetText(CmdDati, LOADTXT2::Testo(LOADTXT2::FrmTastiComuni, 5));
  Platform::SetText(CmdSalva, "&" + LOADTXT2::Testo(LOADTXT2::Common, 15));
}

// Blocks in exec until a step accepts or Close rejects. A window closed from its title bar also
// returns prossima_ as Nessuna, so it ends the road like Close.
Pagina PaginaDati::Mostra() {
  if (FinestraPrincipale) Generale::CentraForm(FinestraPrincipale, this);
  exec();
  return prossima_;
}

void PaginaDati::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // attivata_ limits this to the first show, so later shows of the same dialog do not reload the
  // group.
  if (!attivata_) {
    attivata_ = true;
    Attiva();
    // Typing goes into the first field at once; Tab follows the reading order.
    Platform::OrdinaTab(this);
  }
}

void PaginaDati::Attiva() {
  ImpostaTesto();
  InitDati();
  // The save request stays 0 except while CmdSalva_Click runs its step.
  RichiestaSalvataggio = 0;
}

void PaginaDati::Passo_(Passo s) {
  // EseguiPasso gives nothing when the test number is invalid, the check refuses, or the step is
  // Save or Data. In those cases the page stays open.
  const auto dopo = EseguiPasso(pagina_, s, [this] { return ControlloVariabili(); });
  if (!dopo) return;
  prossima_ = *dopo;
  accept();
}

void PaginaDati::CmdSalva_Click() {
  // -1 lasts only for the Save step, so code called during it can tell Save from Next.
  RichiestaSalvataggio = -1;
  Passo_(Passo::Salva);
  RichiestaSalvataggio = 0;
}

void PaginaDati::CmdDati_Click() {
  if (!RiepilogoDisponibile()) return;
  bool aperto = false;
  const auto servizio = Servizi.ApriRiepilogo;
  // The report service is wrapped just for this step, so the page learns whether the report really
  // opened. The step may stop earlier, for example on a refused check. The original service is put
  // back right after.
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
  // Close names no next page: Percorri stops at Nessuna.
  reject();
}

void PaginaDati::Rifiuta(const Rifiuto& r) {
  MostraRifiuto(r);
  // CasellaRifiutata may return nullptr when the refusal names no box on this page.
  Platform::TornaAllaCasella(CasellaRifiutata(r.casella));
}

void PaginaDati::Suggerisci(const std::string& testo) { suggerimenti_->Mostra(Platform::FromLatin1(testo)); }

void PaginaDati::Suggerimento(QWidget* w, std::function<std::string()> testo) {
  // Hint texts are Latin-1 std::string and are converted each time they are shown.
  suggerimenti_->Aggiungi(w, [t = std::move(testo)] { return Platform::FromLatin1(t()); });
}

// Runs before the box's filter (filters installed later run first): the box takes the
// limits its page computes for this very key.
bool PaginaDati::eventFilter(QObject* o, QEvent* e) {
  const auto t = e->type();
  if (t == QEvent::KeyPress || t == QEvent::ShortcutOverride || t == QEvent::ContextMenu || t == QEvent::Drop) {
    auto it = regole_.find(o);
    if (it != regole_.end()) {
      // The cast holds because only boxes made by Casella are keys of regole_.
      auto* c = static_cast<Generale::CasellaNumerica*>(o);
      // The rule is evaluated now, not when the box was made. If a box's maximum follows another
      // box, a new value typed there changes this box's limit at its next key.
      const auto r = it->second();
      Generale::CasellaNumerica::Campo campo = c->Dati();
      campo.minimo = static_cast<float>(r.minimo);
      campo.massimo = static_cast<float>(r.massimo);
      campo.decimali = r.decimali;
      campo.intero = r.intero;
      c->ImpostaCampo(campo);
    }
  }
  // Returning the base result lets the event go on to the box's own filter with the new limits.
  return QDialog::eventFilter(o, e);
}

Generale::CasellaNumerica* PaginaDati::Casella(QWidget* genitore, const char* nome, int index, int x, int y, int w,
                                               int h, std::function<Generale::FiltroNumerico::Regola()> regola) {
  Generale::CasellaNumerica::Campo campo;
  campo.formato = "##0.0#";
  auto* c = new Generale::CasellaNumerica(genitore, "", campo);
  c->setObjectName(Platform::ControlName(nome, index));
  if (index >= 0) c->setProperty("Index", index);
  Platform::PlaceTwips(c, {x, y, w, h});
  c->setAlignment(Qt::AlignCenter);
  regole_[c] = std::move(regola);
  // The page filters this box's events, and only the boxes in regole_ are touched there.
  c->installEventFilter(this);
  // textEdited fires only on the user's typing; fills run the same change rule through
  // ImpostaTestoCasella.
  connect(c, &QLineEdit::textEdited, this, [this, c] {
    auto it = Cambio.find(c);
    if (it != Cambio.end()) it->second();
  });
  return c;
}

void PaginaDati::FilaTasti(int larghezzaForm) {
  // Values are in twips, and Next is placed against the right edge: a 12000-twip form puts it at
  // 12000 - 1695 - 150 = 10155.
  const int x[5] = {60, 3990, 6360, 8700, larghezzaForm - 1695 - 150};
  QPushButton* fila[5] = {CmdPrevious, CmdChiudi, CmdDati, CmdSalva, CmdNext};
  for (int i = 0; i < 5; ++i) Platform::PlaceTwips(fila[i], {x[i], 8070, 1695, 675});
}

void PaginaDati::SuggerimentiCornice(int sfondo, int avanti) {
  const std::pair<QWidget*, int> voci[] = {{this, sfondo}, {CmdChiudi, 11},    {CmdSalva, 40},
                                           {CmdDati, 76},  {CmdPrevious, 116}, {CmdNext, avanti}};
  // The frame buttons' hint numbers are fixed here; only the background and Next hints vary by
  // page.
  for (const auto& [w, n] : voci) Suggerimento(w, [n = n] { return LOADTXT2::Testo(LOADTXT2::StatusBar, n); });
}

QLabel* PaginaDati::Etichetta(QWidget* genitore, const char* nome, int index, int x, int y, int w, int h) {
  auto* l = Platform::NewControlAt<QLabel>(genitore, "", Platform::Twips{x, y, w, h});
  l->setObjectName(Platform::ControlName(nome, index));
  l->setWordWrap(true);
  return l;
}

Generale::FiltroNumerico::Regola PaginaDati::Regola(const std::optional<Generale::Ambito>& ambito, int16_t decimali) {
  const auto d = ambito ? Generale::DigitabileDa(*ambito) : std::nullopt;
  // With no range, or a range DigitabileDa turns into no value, the rule allows 0 to FLT_MAX with
  // 9 decimals, which filters nothing.
  if (!d) return {0, FLT_MAX, 9, false};
  return {d->minimo, d->massimo, decimali, false};
}

std::string PaginaDati::Testo(const QLineEdit* c) { return Platform::ToLatin1(c->text()); }

void PaginaDati::ImpostaTestoCasella(Generale::CasellaNumerica* c, const Generale::Lettura& testo) {
  c->Imposta(testo);
  auto it = Cambio.find(c);
  if (it != Cambio.end()) it->second();
}

void PaginaDati::Mostra(Generale::CasellaNumerica* c, float interno, float fattore, const std::string& formato,
                        double riserva) {
  // The box shows interno x fattore but keeps interno as its stored value; for example, 0.05 with
  // fattore 1000 shows 50.
  ImpostaTestoCasella(c, Generale::LetturaNumero(interno * fattore, interno, formato, riserva));
}

} // namespace Entry
