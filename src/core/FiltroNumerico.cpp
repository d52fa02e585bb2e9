#include "core/FiltroNumerico.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <memory>

#include "platform/FormsKit.h"
#include "platform/Text.h"

namespace Generale {

StatoCasella StatoDi(const QLineEdit* casella) {
  StatoCasella s;
  s.testo = Platform::ToLatin1(casella->text());
  if (casella->hasSelectedText()) {
    s.cursore = casella->selectionStart();
    s.selezione = casella->selectionLength();
  } else {
    s.cursore = casella->cursorPosition();
  }
  return s;
}

namespace {
void ImpostaTesto(QLineEdit* casella, const std::string& testo) {
  QString nuovo = Platform::FromLatin1(testo);
  if (casella->text() != nuovo) casella->setText(nuovo);
}
} // namespace

void MostraNumero(QLineEdit* casella, double valore, std::string_view formato, int16_t flag, double riserva) {
  ImpostaTesto(casella, TestoNumero(Platform::ToLatin1(casella->text()), valore, formato, flag, riserva));
}

void MostraNumero(QLineEdit* casella, double valore, std::string_view formato, int16_t flag, std::string_view riserva) {
  ImpostaTesto(casella, TestoNumero(Platform::ToLatin1(casella->text()), valore, formato, flag, riserva));
}

int16_t FiltraTastoDecimale(QLineEdit* casella, float minimo, float massimo, int16_t decimali, int16_t tasto) {
  return FiltraTastoDecimale(StatoDi(casella), minimo, massimo, decimali, tasto);
}

int16_t FiltraTastoIntero(QLineEdit* casella, double minimo, double massimo, int16_t tasto) {
  return FiltraTastoIntero(StatoDi(casella), minimo, massimo, tasto);
}

FiltroNumerico::FiltroNumerico(QLineEdit* casella, std::function<Regola()> regola)
    : QObject(casella), casella_(casella), regola_(std::move(regola)) {
  // A dropped text would bypass every check; numeric boxes take none.
  casella_->setAcceptDrops(false);
  casella_->installEventFilter(this);
}

FiltroNumerico* FiltroNumerico::Decimale(QLineEdit* casella, float minimo, float massimo, int16_t decimali) {
  Regola r{minimo, massimo, decimali, false};
  return new FiltroNumerico(casella, [r] { return r; });
}

FiltroNumerico* FiltroNumerico::Intero(QLineEdit* casella, double minimo, double massimo) {
  Regola r{minimo, massimo, 0, true};
  return new FiltroNumerico(casella, [r] { return r; });
}

int16_t FiltroNumerico::Filtra(const StatoCasella& stato, int16_t tasto) {
  const Regola r = regola_();
  const int16_t esito =
      r.intero ? FiltraTastoIntero(stato, r.minimo, r.massimo, tasto)
               : FiltraTastoDecimale(stato, static_cast<float>(r.minimo), static_cast<float>(r.massimo), r.decimali,
                                     tasto);
  if (esito != 0) Segnala();
  return esito;
}

QString FiltroNumerico::TestoRifiuto() const {
  QString testo = suggerimento_ ? suggerimento_().trimmed() : QString();
  if (!testo.isEmpty()) return testo;
  const Regola r = regola_();
  return QStringLiteral("[%1; %2]").arg(QString::number(r.minimo, 'g', 10), QString::number(r.massimo, 'g', 10));
}

void FiltroNumerico::Segnala() {
  const QString testo = TestoRifiuto();
  // Just under the box, where the eyes are while typing; it goes by itself.
  Platform::MostraSuggerimento(casella_, casella_->mapToGlobal(QPoint(0, casella_->height())), testo, 4000);
  emit Rifiutato(testo);
}

bool FiltroNumerico::Inserisci(const QString& incollato) {
  // A number copied from a table or a message often brings blanks or a line end around it:
  // the number is what is pasted. Blanks inside it, or alone, are no number.
  const QString testo = incollato.trimmed().isEmpty() ? incollato : incollato.trimmed();
  const Regola r = regola_();
  const StatoCasella stato = StatoDi(casella_);
  const std::string inserito = Platform::ToLatin1(testo);
  int16_t esito = r.intero ? FiltraTestoIntero(stato, inserito, r.minimo, r.massimo)
                           : FiltraTestoDecimale(stato, inserito, static_cast<float>(r.minimo),
                                                 static_cast<float>(r.massimo), r.decimali);
  if (esito != 0) {
    Segnala();
    return false;
  }
  casella_->insert(testo);
  return true;
}

bool FiltroNumerico::CancellaTratto(int inizio, int lunghezza) {
  StatoCasella stato = StatoDi(casella_);
  stato.cursore = inizio;
  stato.selezione = lunghezza;
  if (Filtra(stato, TastoCanc) != 0) return false;
  if (lunghezza > 0) {
    casella_->setSelection(inizio, lunghezza);
    casella_->del();
  }
  return true;
}

bool FiltroNumerico::TastoPremuto(QKeyEvent* e) {
  const StatoCasella stato = StatoDi(casella_);
  const int n = static_cast<int>(stato.testo.size());

  if (e->matches(QKeySequence::Paste)) {
    Inserisci(QGuiApplication::clipboard()->text());
    return true;
  }
  if (e->matches(QKeySequence::Cut)) {
    if (stato.selezione > 0 && Filtra(stato, TastoCanc) == 0) casella_->cut();
    return true;
  }
  // Whole-span deletions are checked as Delete over that span.
  if (e->matches(QKeySequence::DeleteEndOfLine)) {
    CancellaTratto(stato.cursore, n - stato.cursore);
    return true;
  }
  if (e->matches(QKeySequence::DeleteCompleteLine)) {
    CancellaTratto(0, n);
    return true;
  }
  // Backspace and Delete, word-wise ones included, remove the selection or one
  // character: the edit made is the edit checked.
  if (e->key() == Qt::Key_Backspace || e->matches(QKeySequence::DeleteStartOfWord)) {
    if (Filtra(stato, TastoBackspace) == 0) casella_->backspace();
    return true;
  }
  if (e->key() == Qt::Key_Delete || e->matches(QKeySequence::DeleteEndOfWord)) {
    if (Filtra(stato, TastoCanc) == 0) casella_->del();
    return true;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return false; // always accepted
  const QString testo = e->text();
  if (testo.isEmpty() || !testo.at(0).isPrint()) return false; // caret keys, shortcuts
  if (testo.size() > 1) {
    Inserisci(testo);
    return true;
  }
  const char16_t c = testo.at(0).unicode();
  // Characters outside Latin-1 are no key the filters know: code 0 is refused.
  const int16_t codice = c <= 255 ? static_cast<int16_t>(c) : 0;
  return Filtra(stato, codice) != 0; // an accepted character is inserted by the box
}

void FiltroNumerico::MenuContestuale(QContextMenuEvent* evento) {
  std::unique_ptr<QMenu> menu(casella_->createStandardContextMenu());
  // The entries act on the selection the menu was opened for, even if losing focus to
  // the menu cleared it meanwhile.
  const StatoCasella aperto = StatoDi(casella_);
  auto ripristina = [this, aperto] {
    if (Platform::ToLatin1(casella_->text()) == aperto.testo && aperto.selezione > 0)
      casella_->setSelection(aperto.cursore, aperto.selezione);
  };
  // Paste, cut and delete from the menu take the same checks as their keys. The box's
  // own menu names them with its own (translated) captions, shortcut after a tab.
  enum class Voce { Incolla, Taglia, Cancella };
  const std::pair<QString, Voce> voci[] = {{QLineEdit::tr("&Paste"), Voce::Incolla},
                                           {QLineEdit::tr("Cu&t"), Voce::Taglia},
                                           {QLineEdit::tr("Delete"), Voce::Cancella}};
  for (QAction* a : menu->actions()) {
    const QString didascalia = a->text().section(QLatin1Char('\t'), 0, 0);
    for (const auto& [nome, voce] : voci) {
      if (didascalia != nome) continue;
      disconnect(a, &QAction::triggered, nullptr, nullptr);
      connect(a, &QAction::triggered, this, [this, voce = voce, ripristina] {
        ripristina();
        if (voce == Voce::Incolla) {
          Inserisci(QGuiApplication::clipboard()->text());
          return;
        }
        const StatoCasella stato = StatoDi(casella_);
        if (stato.selezione == 0 || Filtra(stato, TastoCanc) != 0) return;
        if (voce == Voce::Taglia) casella_->cut();
        else casella_->del();
      });
    }
  }
  menu->exec(evento->globalPos());
}

bool FiltroNumerico::eventFilter(QObject* oggetto, QEvent* evento) {
  // Only edits are looked at: other events also arrive while the box is being destroyed.
  const QEvent::Type tipo = evento->type();
  if (oggetto != casella_ || (tipo != QEvent::KeyPress && tipo != QEvent::InputMethod && tipo != QEvent::ContextMenu) ||
      casella_->isReadOnly())
    return QObject::eventFilter(oggetto, evento);
  switch (tipo) {
  case QEvent::KeyPress:
    return TastoPremuto(static_cast<QKeyEvent*>(evento));
  case QEvent::InputMethod: {
    auto* im = static_cast<QInputMethodEvent*>(evento);
    if (im->commitString().isEmpty()) return false;
    Inserisci(im->commitString());
    return true;
  }
  case QEvent::ContextMenu:
    MenuContestuale(static_cast<QContextMenuEvent*>(evento));
    return true;
  default:
    return QObject::eventFilter(oggetto, evento);
  }
}

} // namespace Generale
