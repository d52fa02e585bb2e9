/*
 * Runs the port-distances page: a fixed black picture of the developed cylinder, drawn by the
 * nested Disegno, with one numeric box per distance placed over it and a read-only offset label.
 * The first show calls Attiva, which takes the limits from the current test and has InitDati fill
 * the boxes, enabling only the open ones. Either step button goes through Passo, which lets
 * Entry::EseguiPasso run ControlloVariabili as its check. When that passes, the page it names is
 * kept and the dialog is accepted, and Apri returns that page to its caller.
 */
#include "portlayout/AREE_DISPOLUCI.h"

#include <QPainter>

#include "core/GeneraleFinestreForm.h"
#include "core/GeneraleNumeri.h"
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"
#include "entry/PaginaDati.h"
#include "platform/FormsKit.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "project/CalcoliVariabili.h"
#include "project/Caricatori.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/ValoriRifiutati.h"

using Platform::Pixels;

namespace {
// Looks up the test by Generale::ProvaCorrente on every call, so it always gives the test that is
// current at that moment.
DatiProva& Prova() { return Generale::Prove[static_cast<size_t>(Generale::ProvaCorrente)]; }
} // namespace

// The developed cylinder with its ports and the dimension lines the boxes sit on,
// in the picture's own pixels.
class AREE_DISPOLUCI::Disegno : public QWidget {
public:
  explicit Disegno(QWidget* parent) : QWidget(parent) { setObjectName("PicDisegno"); }

protected:
  // All coordinates are fixed pixels, so the drawing keeps its size and does not stretch with the
  // widget.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QColor bianco(Qt::white), rosso(255, 0, 0), blu(0, 0, 255), ciano(0, 255, 255), giallo(255, 255, 0);
    auto box = [&p](int x1, int y1, int x2, int y2, const QColor& c) {
      p.setPen(QPen(c, 1));
      p.setBrush(c);
      p.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    };
    p.setPen(QPen(bianco, 1));
    p.setBrush(Qt::NoBrush);
    // The cylinder's outline; the two dash-dot lines drawn next cross it at (358, 188) and split
    // it into halves.
    p.drawRect(QRect(QPoint(23, 36), QPoint(695, 340)));
    p.setPen(QPen(bianco, 1, Qt::DashDotLine));
    p.drawLine(358, 36, 358, 340);
    p.drawLine(23, 188, 695, 188);
    box(299, 89, 354, 187, rosso);
    box(362, 89, 417, 187, rosso);
    box(264, 90, 294, 108, rosso);
    box(422, 90, 452, 108, rosso);
    // Six blue ports share the band from y 140 to 187; the two drawn next are shorter, starting at
    // y 150.
    for (auto [a, b] : {std::pair{218, 270}, {157, 210}, {97, 149}, {446, 498}, {506, 558}, {567, 619}})
      box(a, 140, b, 187, blu);
    box(30, 150, 86, 187, blu);
    box(630, 150, 686, 187, blu);
    box(25, 196, 165, 288, ciano);
    box(554, 196, 694, 288, ciano);
    // Dimension lines: a line with a tick at each end.
    p.setPen(QPen(giallo, 1));
    auto quota = [&p](int x1, int x2, int y) {
      p.drawLine(x1, y, x2, y);
      p.drawLine(x1, y - 4, x1, y + 4);
      p.drawLine(x2, y - 4, x2, y + 4);
    };
    quota(23, 30, 144);             // boost bridge (box 0)
    quota(149, 157, 134);           // third to second transfer (box 2)
    quota(210, 218, 134);           // second to main transfer (box 3)
    quota(294, 299, 84);            // auxiliary to main exhaust (box 5)
    quota(354, 362, 84);            // exhaust bridge (box 6)
    quota(270, 299, 200);           // main transfer to main exhaust (box 4)
    p.drawLine(190, 188, 190, 196); // crown line to the intake's top (label)
    // Leaders from each box down (or up) to the dimension it stands for.
    p.setPen(QPen(giallo, 1, Qt::DotLine));
    // Each triple is x, first y and last y: five leaders fall from y 19 at the top, and the last
    // runs from 200 down to 292 toward the lower box.
    for (auto [x, y1, y2] :
         {std::array{26, 19, 144}, {153, 19, 134}, {214, 19, 134}, {297, 19, 84}, {358, 19, 84}, {285, 200, 292}})
      p.drawLine(x, y1, x, y2);
    p.setPen(QPen(giallo, 1));
    // Short joins from the ends of each dimension line to the edges drawn above. For example, x 23
    // and 30 run from 144 to 150, the top of the blue box at 30..86.
    for (int x : {23, 30}) p.drawLine(x, 144, x, 150);
    for (int x : {149, 157, 210, 218}) p.drawLine(x, 134, x, 140);
    for (int x : {294, 299, 354, 362}) p.drawLine(x, 84, x, 89);
    for (int x : {270, 299}) p.drawLine(x, 188, x, 200);
  }
};

AREE_DISPOLUCI::AREE_DISPOLUCI() : QDialog(Entry::FinestraPrincipale) {
  setObjectName("AREE_DISPOLUCI");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(Platform::RuntimeFont("MS Sans Serif", 8.25, true));
  setStyleSheet("#AREE_DISPOLUCI { background: #C0C0C0; }");
  setFixedSize(Pixels(11055), Pixels(6810));
  suggerimenti_ = new Generale::SuggerimentiStato(this);

  PicDisegno = new Disegno(this);
  Platform::PlaceTwips(PicDisegno, {120, 270, 10785, 5415});
  // Twip offsets inside PicDisegno, indexed by box number; box 4 alone sits low (y 4380), under
  // the dimension drawn at y 200.
  const int posti[Distanze::NumeroCaselle][2] = {{0, 0},       {9600, 180}, {1950, 0}, {2820, 0},
                                                 {3900, 4380}, {4140, 0},   {5100, 0}};
  for (int k = 0; k < Distanze::NumeroCaselle; ++k) {
    Generale::CasellaNumerica::Campo campo;
    campo.grandezza = Generale::UnitaLunghezza;
    // This is the maximum for the second argument 0; the live range is set per test later, by
    // ImpostaAmbito in InitDati.
    campo.massimo = Distanze::Massimo(k, 0);
    auto* c = new Generale::CasellaNumerica(PicDisegno, "", campo);
    c->setObjectName(Platform::ControlName("TxtDati", k));
    c->setProperty("Index", k);
    Platform::PlaceTwips(c, {posti[k][0], posti[k][1], 735, 285});
    c->setAlignment(Qt::AlignCenter);
    TxtDati[static_cast<size_t>(k)] = c;
    // The hint is built when it is asked for, so it reads the Limiti that Attiva sets after
    // construction.
    suggerimenti_->Aggiungi(c,
                            [this, k] { return Platform::FromLatin1(Distanze::Intervallo(k, Limiti)); });
  }
  // Box 1 keeps this fixed text. InitDati skips it, but ControlloVariabili still reads it along
  // with every other box.
  TxtDati[1]->setText("2");
  TxtDati[1]->hide(); // the spare distance is never shown
  LblDati = Platform::NewControlAt<QLabel>(PicDisegno, "LblDati", Platform::Twips{2940, 2880, 825, 285});
  LblDati->setAlignment(Qt::AlignCenter);
  LblDati->setStyleSheet("background: #C0C0C0; border: 1px solid black;");
  LblNotice = Platform::NewControlAt<QLabel>(this, "LblNotice", Platform::Twips{1700, 5730, 7600, 420});
  LblNotice->setAlignment(Qt::AlignCenter);
  LblNotice->setWordWrap(true);
  CmdPrevious = Platform::NewControlAt<QPushButton>(this, "CmdPrevious", Platform::Twips{90, 6180, 1485, 495});
  CmdNext = Platform::NewControlAt<QPushButton>(this, "CmdNext", Platform::Twips{9390, 6180, 1485, 495});
  CmdPrevious->setText(QString::fromUtf8("\u25C0\u25C0"));
  CmdNext->setText(QString::fromUtf8("\u25B6\u25B6"));
  for (auto* b : {CmdPrevious, CmdNext}) b->setAutoDefault(false);
  connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
  connect(CmdPrevious, &QPushButton::clicked, this, [this] { CmdPrevious_Click(); });

  const auto& sb = LOADTXT2::StatusBar;
  suggerimenti_->Aggiungi(this, sb, 123);
  suggerimenti_->Aggiungi(PicDisegno, sb, 123);
  suggerimenti_->Aggiungi(CmdNext, sb, 124);
  suggerimenti_->Aggiungi(CmdPrevious, sb, 116);
  ImpostaTesto();
}

void AREE_DISPOLUCI::ImpostaTesto() {
  Platform::SetText(this, Platform::UCase(LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 13)));
  Platform::SetText(LblNotice, LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 14));
}

void AREE_DISPOLUCI::Attiva() {
  // The crank and the ports of the test in front, as the run's check reads them.
  Limiti = Distanze::LimitiDi(Prova());
  InitDati();
}

void AREE_DISPOLUCI::InitDati() {
  const auto aperte = Distanze::Aperte(Prova());
  const auto memorizzate = LUCI::DistanzeProva(Generale::ProvaCorrente);
  // Every box except box 1 gets its range before its text, so the value it is given is judged
  // against this test's limits.
  for (int k : {6, 5, 4, 3, 2, 0}) {
    auto* c = TxtDati[static_cast<size_t>(k)];
    c->ImpostaAmbito(Distanze::AmbitoDistanza(k, Limiti));
    const bool aperta = aperte[static_cast<size_t>(k)];
    c->setEnabled(aperta);
    c->setStyleSheet(aperta ? "background: #FFFFFF;" : "background: #C0C0C0;");
    // A closed distance is greyed, disabled and emptied, so it cannot carry a value over from a
    // test read earlier.
    if (aperta) c->Imposta(Distanze::TestoApertura(k, Prova(), memorizzate));
    else c->Imposta({});
  }
  Platform::SetText(LblDati, Distanze::TestoScostamento(Prova()));
}

bool AREE_DISPOLUCI::ControlloVariabili() {
  std::array<Generale::Lettura, Distanze::NumeroCaselle> testi;
  for (size_t k = 0; k < testi.size(); ++k) testi[k] = TxtDati[k]->Leggi();
  // Controlla gives either a Rifiuto or the Letti values; the offset label's text goes in as
  // Latin-1, beside the boxes' readings.
  const auto e = Distanze::Controlla(testi, Platform::ToLatin1(LblDati->text()), Limiti);
  if (const auto* r = std::get_if<Entry::Rifiuto>(&e)) {
    Entry::MostraRifiuto(*r);
    // A negative casella marks a rejection tied to no box, so focus stays where it is.
    if (r->casella >= 0) Platform::TornaAllaCasella(TxtDati[static_cast<size_t>(r->casella)]);
    return false;
  }
  // The distances are kept beside the record: a change to them changes the test too.
  const auto prima = LUCI::DistanzeProva(Generale::ProvaCorrente);
  // Taken before Memorizza, so the guard holds the record as it was, while the check below
  // compares the stored distances before and after.
  const Generale::PrimaDelSalvataggio record(Generale::ProvaCorrente);
  Distanze::Memorizza(std::get<Distanze::Letti>(e));
  if (LUCI::DistanzeProva(Generale::ProvaCorrente) != prima) Generale::SegnaProvaModificata(Generale::ProvaCorrente);
  // The bridges' widths narrow the exhaust's and the boost port's areas.
  Calcoli::AggiornaLuci(Generale::ProvaCorrente);
  // Signalled only after AggiornaLuci, so whatever it reports includes the narrowed areas.
  record.Segnala();
  return true;
}

void AREE_DISPOLUCI::Passo(Entry::Passo s) {
  // An empty result means the check failed or the step was refused; the page then stays open and
  // prossima_ keeps its value.
  const auto dopo = Entry::EseguiPasso(Entry::Pagina::DistanzeLuci, s, [this] { return ControlloVariabili(); });
  if (!dopo) return;
  prossima_ = *dopo;
  accept();
}

void AREE_DISPOLUCI::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Later shows do nothing, so values already typed are not replaced by a reload.
  if (attivata_) return;
  attivata_ = true;
  Attiva();
  // Typing goes into the first distance at once, replacing it; Tab follows the reading order.
  Platform::OrdinaTab(this);
}

Entry::Pagina AREE_DISPOLUCI::Apri() {
  // A local modal page: Prossima is read after exec returns and before the page is destroyed. If
  // the page is closed without a step, the result is Pagina::Nessuna.
  AREE_DISPOLUCI pagina;
  if (Entry::FinestraPrincipale) Generale::CentraForm(Entry::FinestraPrincipale, &pagina);
  pagina.exec();
  return pagina.Prossima();
}
