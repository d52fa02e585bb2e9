#include "project/CommonDialogForm.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QBoxLayout>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "core/App.h"
#include "core/GeneraleFinestreForm.h"
#include "core/LOADTXT2.h"
#include "core/Percorsi.h"
#include "core/Testo.h"
#include "platform/FormsKit.h"
#include "platform/MessageService.h"
#include "platform/OrdineTab.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/CommonDialog.h"
#include "project/FCD.h"
#include "project/LoadSaveFile.h"
#include "project/PathHelpers.h"
#include "project/Prove.h"
#include "project/ProveNonSalvate.h"
#include "project/Titoli.h"

namespace CommonDialog {
namespace {

std::string Titolo(bool salva, const std::string& modo) {
  int testo = salva ? 15 : modo == "Apri" ? 13 : modo == "Compara" ? 14 : 0;
  if (testo == 0) return {};
  return LOADTXT2::Testo(LOADTXT2::Common, testo) + " " + LOADTXT2::Testo(LOADTXT2::Tab, 3);
}

struct Clessidra {
  Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Clessidra() { QApplication::restoreOverrideCursor(); }
};

} // namespace

DialogoFile::DialogoFile(QWidget* owner, bool salvaCome, const std::string& modo)
    : QFileDialog(owner), salva_(salvaCome) {
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::DontConfirmOverwrite); // the dialog asks in its own words
  setWindowTitle(Platform::FromLatin1(Titolo(salvaCome, modo)));
  setDirectory(Platform::PathToQString(Generale::CartellaOppureDocumenti(LoadSaveFile::CartellaCorrente)));
  if (salvaCome) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({QStringLiteral("ZARVEL (*.zrv)")});
  } else {
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    setNameFilters({QStringLiteral("ZARVEL 3.0 (*.zrv)"), QStringLiteral("ZRVEL 1.0 - 2.0 (*.zrp)")});
    if (!LoadSaveFile::NomeFileCorrente.empty()) selectFile(Platform::PathToQString(LoadSaveFile::NomeFileCorrente));
  }

  // The panel stands beside the file list, as high as the list; the name and type rows
  // run on under both. It is the list splitter's last pane.
  pannello_ = new FCD(this);
  if (auto* divisore = findChild<QSplitter*>(QStringLiteral("splitter"))) {
    divisore_ = divisore;
    divisore->addWidget(pannello_);
    divisore->setCollapsible(divisore->indexOf(pannello_), false);
  } else if (auto* g = qobject_cast<QGridLayout*>(layout())) {
    g->addWidget(pannello_, 0, g->columnCount(), g->rowCount(), 1);
  }
  if (!salvaCome) {
    // The preview button sits beside the dialog's own tool buttons, where it stays when
    // the preview is off and the panel gives its room back to the list.
    auto* dettagli = findChild<QToolButton*>(QStringLiteral("detailModeButton"));
    auto* g = qobject_cast<QGridLayout*>(layout());
    for (int i = 0; dettagli && g && i < g->count(); ++i) {
      auto* riga = qobject_cast<QBoxLayout*>(g->itemAt(i)->layout());
      if (!riga || riga->indexOf(dettagli) < 0) continue;
      riga->addSpacing(5);
      riga->addWidget(pannello_->TB);
      break;
    }
    connect(pannello_->TB, &QToolButton::toggled, this, [this](bool acceso) {
      pannello_->setVisible(acceso);
      Ripartisci();
    });
  }
  // Names the list cannot show are named under it, so that a file missing from the list
  // is explained.
  nascosti_ = new QLabel(this);
  nascosti_->setObjectName(QStringLiteral("NomiNascosti"));
  nascosti_->setWordWrap(true);
  nascosti_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (auto* g = qobject_cast<QGridLayout*>(layout())) g->addWidget(nascosti_, g->rowCount(), 0, 1, g->columnCount());
  // The folder shown is the list's root, however it was reached (a double click, the tool
  // buttons, a path typed into the name box or the look-in box, the test proposed).
  if (auto* modello = findChild<QFileSystemModel*>())
    connect(modello, &QFileSystemModel::rootPathChanged, this, &DialogoFile::SegnalaNomiNascosti);
  SegnalaNomiNascosti();
  // Size and date of a file are read whole whenever the list has room for them.
  if (auto* albero = findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* h = albero->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < h->count(); ++c) h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  // A name holding double quotes picked in the list is one file all the same: Open takes
  // it, though the dialog, reading the quotes as marks around names, greys its button.
  if (auto* pulsanti = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")); pulsanti && !salvaCome) {
    apri_ = pulsanti->button(QDialogButtonBox::Open);
    if (apri_) apri_->installEventFilter(this);
  }
  nome_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (nome_) {
    // Typing is the user's word (its signal comes before the change's own).
    connect(nome_, &QLineEdit::textEdited, this, [this](const QString& testo) {
      nomeUtente_ = testo;
      cursoreUtente_ = nome_->cursorPosition();
      scrittoUltimo_ = true;
    });
    connect(nome_, &QLineEdit::textChanged, this, &DialogoFile::CustodisciNome);
  }
  // Straight into the name box: selectFile leaves a focused box as it is. The list lets
  // go of the row it held first, or it would keep that row beside the new name's and
  // write both names into the box.
  pannello_->ImpostaNomeFile = [this](const QString& nome) {
    if (!nome_) {
      selectFile(nome);
      return;
    }
    ImpostaNome(nome);
  };
  pannello_->SelezioneCorrente = [this] {
    const QStringList s = selectedFiles();
    return s.isEmpty() ? QString() : s.first();
  };
  if (salvaCome) {
    TieniAccettaPerNomiLunghi(this);
    pannello_->ProponiProva = [this](int16_t t) { ProponiProva(t); };
    ProponiProva(ProvaSelezionata);
  }
  if (!salvaCome) {
    // The preview follows the selection, and of several files shows the first (the first
    // name in the box), not the one clicked last.
    auto anteprima = [this] {
      if (!pannello_->TB->isChecked()) return;
      std::string cartella, nome;
      LUCI::DividiPercorso(
          Platform::Trim(Platform::PathFromQString(QDir::toNativeSeparators(pannello_->SelezioneCorrente()))), cartella,
          nome);
      pannello_->MostraAnteprima(cartella, nome);
    };
    connect(this, &QFileDialog::currentChanged, this, anteprima);
    if (auto* lista = findChild<QAbstractItemView*>(QStringLiteral("listView")); lista && lista->selectionModel())
      connect(lista->selectionModel(), &QItemSelectionModel::selectionChanged, this, anteprima);
    connect(this, &QFileDialog::directoryEntered, this, [this] { pannello_->PulisciAnteprima(); });
  }

  // Enlarged to almost the size of the calling window and centred on it.
  if (QWidget* f = owner ? owner->window() : QApplication::activeWindow()) {
    resize(std::max(sizeHint().width(), f->width() - 20), std::max(sizeHint().height(), f->height() - 50));
    Generale::CentraForm(f, this);
  }
}

void DialogoFile::SegnalaNomiNascosti() {
  const std::vector<std::string> nomi = Platform::NamesNotText(Platform::PathFromQString(directory().absolutePath()));
  QStringList mostrati;
  for (const std::string& n : nomi) mostrati << Platform::PathWithBytes(n);
  nascosti_->setText(nomi.empty() ? QString()
                                  : Testo(LOADTXT2::Common, 61) + QLatin1Char(' ') + mostrati.join(QStringLiteral(", ")));
  nascosti_->setVisible(!nomi.empty());
}

QStringList DialogoFile::FileScelti() const { return digitato_.isEmpty() ? selectedFiles() : QStringList{digitato_}; }

QString DialogoFile::NomeDaLeggere() const {
  if (!nome_ || nome_->text().isEmpty()) return {};
  const QString testo = nome_->text();
  const QString percorso =
      QFileInfo(QDir::isAbsolutePath(testo) ? testo : directory().absoluteFilePath(testo)).absoluteFilePath();
  if (testo.contains(QLatin1Char('"')) && QFileInfo(percorso).isFile()) return percorso;
  // A link there that leads round in a loop.
  const QByteArray nome = QFile::encodeName(percorso);
  struct stat st {};
  if (::lstat(nome.constData(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(nome.constData(), &st) != 0 && errno == ELOOP)
    return percorso;
  return {};
}

void DialogoFile::AbilitaApri() {
  if (apri_ && !apri_->isEnabled() && !NomeDaLeggere().isEmpty()) apri_->setEnabled(true);
}

void DialogoFile::SceltaNellaCartella() {
  auto* lista = findChild<QAbstractItemView*>(QStringLiteral("listView"));
  if (!lista || !lista->selectionModel()) return;
  QItemSelection altrove;
  for (const QModelIndex& i : lista->selectionModel()->selectedRows())
    if (i.parent() != lista->rootIndex()) altrove.select(i, i);
  if (!altrove.isEmpty())
    lista->selectionModel()->select(altrove, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

bool DialogoFile::eventFilter(QObject* o, QEvent* e) {
  // Whenever the dialog greys Open for such a name, the button comes back.
  if (o == apri_ && e->type() == QEvent::EnabledChange) AbilitaApri();
  return QFileDialog::eventFilter(o, e);
}

void DialogoFile::ImpostaNome(const QString& testo) {
  const QScopedValueRollback<bool> voluto(consentito_, true);
  if (auto* lista = findChild<QAbstractItemView*>(QStringLiteral("listView")); lista && lista->selectionModel())
    lista->selectionModel()->clearSelection();
  nome_->setText(testo);
  scrittoUltimo_ = true;
}

bool DialogoFile::SceltaDallaLista() const {
  const QWidget* f = focusWidget();
  if (!f) return false;
  for (const char* vista : {"listView", "treeView"})
    if (const auto* v = findChild<QAbstractItemView*>(QLatin1String(vista)); v && (f == v || v->isAncestorOf(f)))
      return true;
  return false;
}

bool DialogoFile::SceltaDalCompletamento(const QString& testo) const {
  const QCompleter* c = nome_->completer();
  const auto* modello = c ? qobject_cast<const QAbstractProxyModel*>(c->completionModel()) : nullptr;
  if (!modello || !c->popup() || !c->popup()->isVisible()) return false;
  // A row the user highlights (with the keys or the pointer) is selected as well; the
  // completer's own first match is current only.
  const QModelIndex i = c->popup()->currentIndex();
  return i.isValid() && c->popup()->selectionModel() && c->popup()->selectionModel()->isSelected(i) &&
         c->pathFromIndex(modello->mapToSource(i)) == testo;
}

void DialogoFile::CustodisciNome(const QString& testo) {
  if (!custodito_ || ripristino_ || testo == nomeUtente_) return;
  const bool lista = SceltaDallaLista();
  if (consentito_ || (svuotamento_ && testo.isEmpty()) || lista || SceltaDalCompletamento(testo)) {
    // The user's choice in the list or the completer, or the program's on purpose.
    nomeUtente_ = testo;
    cursoreUtente_ = nome_->cursorPosition();
    scrittoUltimo_ = !lista;
    return;
  }
  // The dialog's own doing: the user's text comes back. The dialog's slots see it again,
  // and one of them may answer with a change of its own (its list's selection written
  // into the box): that is undone too, until the box holds the user's text.
  ripristino_ = true;
  for (int volta = 0; volta < 3 && nome_->text() != nomeUtente_; ++volta) nome_->setText(nomeUtente_);
  ripristino_ = false;
  nome_->setCursorPosition(cursoreUtente_);
}

void DialogoFile::ProponiProva(int16_t t) {
  if (t < 1 || t > Generale::MassimoProve) return;
  // The title says which test the dialog saves: with several loaded it stays open for each.
  const std::string mostrato = Generale::NomeProvaMostrato(t);
  setWindowTitle(Platform::ShownText(Titolo(true, "") + (mostrato.empty() ? "" : " - " + mostrato)));
  // A test read from a file of its own is proposed under that file; any other under its
  // name as the windows show it (an imported one's, its older file's real name), in the
  // last folder used.
  const std::string& proprio = LoadSaveFile::PercorsoProva[static_cast<size_t>(t)];
  QString nome = Platform::ShownText(Generale::NomeProvaMostrato(t) + ".zrv");
  if (!proprio.empty()) {
    const QFileInfo f(Platform::PathToQString(proprio));
    if (f.dir().exists()) setDirectory(f.absolutePath());
    nome = f.fileName();
  }
  if (pannello_->ImpostaNomeFile) pannello_->ImpostaNomeFile(nome);
}

void DialogoFile::Ripartisci() {
  if (!divisore_ || !pannello_->isVisible()) return;
  QList<int> misure = divisore_->sizes();
  const int k = divisore_->indexOf(pannello_);
  if (k < 1 || misure.size() <= k) return;
  // The list area runs from the list's left edge to the dialog's right one; the preview
  // takes its right half less 15 pixels. The test selector takes its right third whatever
  // the tests are called, so the file list keeps its width: a longer name is cut in its
  // middle, later the wider the dialog.
  const int area = divisore_->width() - divisore_->widget(k - 1)->x();
  misure[k] = salva_ ? std::max(pannello_->minimumSizeHint().width(), Platform::NInt(area / 3.0))
                     : Platform::NInt(area / 2.0) - 15;
  misure[k - 1] = area - divisore_->handleWidth() - misure[k];
  divisore_->setSizes(misure);
}

void DialogoFile::resizeEvent(QResizeEvent* e) {
  QFileDialog::resizeEvent(e);
  Ripartisci();
}

void DialogoFile::showEvent(QShowEvent* e) {
  QFileDialog::showEvent(e);
  AbilitaApri(); // a name proposed on opening, greyed before the dialog was shown
  if (nome_ && !custodito_) {
    custodito_ = true;
    nomeUtente_ = nome_->text();
    cursoreUtente_ = nome_->cursorPosition();
  }
  Ripartisci();
  // The panel joins the dialog's Tab order in its place; the file name keeps the focus.
  Platform::OrdinaTab(this, false, pannello_);
  Platform::OrdinaTab(this, false, pannello_->TB); // beside the dialog's own tool buttons
}

QString PercorsoNelNome(const QFileDialog* d) {
  const auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString testo = e ? e->text().trimmed() : QString();
  if (testo.isEmpty()) return {};
  return QDir::isAbsolutePath(testo) ? QDir::cleanPath(testo) : d->directory().absoluteFilePath(testo);
}

namespace {
// Whether the path's name, or the whole path, is longer in bytes than the file system holds
// (a folder that is not there yet holds the usual 255 bytes).
bool NomeTroppoLungo(const QString& percorso) {
  if (percorso.isEmpty()) return false;
  const QFileInfo f(percorso);
  const QByteArray cartella = QFile::encodeName(f.absolutePath());
  const long massimo = ::pathconf(cartella.constData(), _PC_NAME_MAX);
  const qsizetype nome = QFile::encodeName(f.fileName()).size();
  return nome > (massimo > 0 ? massimo : 255) || QFile::encodeName(f.absoluteFilePath()).size() >= PATH_MAX;
}

// Gives the accept button back whenever the dialog greys it for a name too long.
class AccettaNomiLunghi : public QObject {
public:
  AccettaNomiLunghi(QFileDialog* d, QPushButton* b) : QObject(d), dialogo_(d), pulsante_(b) {
    b->installEventFilter(this);
    Riabilita();
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == pulsante_ && e->type() == QEvent::EnabledChange) Riabilita();
    return QObject::eventFilter(o, e);
  }

private:
  void Riabilita() {
    if (!pulsante_->isEnabled() && NomeTroppoLungo(PercorsoNelNome(dialogo_))) pulsante_->setEnabled(true);
  }
  QFileDialog* dialogo_;
  QPushButton* pulsante_;
};
} // namespace

void TieniAccettaPerNomiLunghi(QFileDialog* d) {
  auto* pulsanti = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  QPushButton* accetta = pulsanti ? pulsanti->button(QDialogButtonBox::Open) : nullptr;
  if (!accetta && pulsanti) accetta = pulsanti->button(QDialogButtonBox::Save);
  if (accetta) new AccettaNomiLunghi(d, accetta);
}

bool NomeScrivibile(const QString& percorso) {
  if (!NomeTroppoLungo(percorso)) return true;
  LUCI::SegnalaScritturaFallita(Platform::PathFromQString(QDir::toNativeSeparators(percorso)),
                                Platform::WriteFailure::NameTooLong);
  return false;
}

void DialogoFile::accept() {
  if (!salva_) {
    // The files chosen are the names in the box when the user's last word was typed
    // there: a row the list still holds from before (the file proposed) is not chosen.
    if (auto* lista = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        scrittoUltimo_ && lista && lista->selectionModel())
      lista->selectionModel()->clearSelection();
    // The dialog reads double quotes in the box as marks around several names: a typed
    // name that holds them and names a file as it stands is that one file. A name whose
    // links go round in a loop is chosen too: opening it says why it cannot be read.
    digitato_ = NomeDaLeggere();
    if (!digitato_.isEmpty()) {
      QDialog::accept();
      return;
    }
    // A folder typed is entered and the box emptied, as the user asked; what is chosen next
    // is chosen in that folder.
    const QScopedValueRollback<bool> cartella(svuotamento_, true);
    QFileDialog::accept();
    SceltaNellaCartella();
    return;
  }
  // Save As writes to the name the box shows: the list's selection may still hold a row
  // of another test's file.
  const QString percorso = PercorsoNelNome(this);
  if (percorso.isEmpty()) return;
  if (QFileInfo(percorso).isDir()) {
    setDirectory(percorso);
    if (nome_) ImpostaNome(QString());
    return;
  }
  std::string cartella, nome;
  LUCI::DividiPercorso(Platform::Trim(Platform::PathFromQString(QDir::toNativeSeparators(percorso))), cartella, nome);
  if (nome.empty()) return;
  // A name typed into a folder that is not there names no place to write: the dialog
  // makes no folder the user did not ask for.
  if (!QFileInfo(Platform::PathToQString(cartella)).isDir()) {
    Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 92), Platform::vbCritical, Platform::PathInText(cartella));
    return;
  }
  if (LUCI::ControllaEstensione(nome, pannello_->stExt, -1) == 0) return;
  if (!NomeScrivibile(Platform::PathToQString(LUCI::UnisciPercorso(cartella, nome)))) return;
  if (LUCI::EsisteFile(cartella, nome, "") == -1 &&
      Platform::MsgBox(Platform::PathInText(nome) + ": " + LOADTXT2::Testo(LOADTXT2::MsgBox, 33),
                       Platform::vbYesNo | Platform::vbExclamation, App::ProductName) != Platform::vbYes)
    return;
  {
    Clessidra c;
    if (SalvaConNome(cartella, nome) && Generale::ProvaCorrente >= 2) {
      const int16_t t = ProvaSelezionata;
      Platform::SetText(pannello_->OptCurva[static_cast<size_t>(t)], Generale::NomeProvaMostrato(t));
      ProponiProva(t);
    }
  }
  // With several tests the dialog stays for the next one.
  if (Generale::ProvaCorrente <= 1) QDialog::accept();
}

int16_t MostraApri(QWidget* owner, const std::string& modo) {
  LoadSaveFile::ModoSalvaCome = 0;
  DialogoFile d(owner, false, modo);
  if (d.exec() != QDialog::Accepted) return 0;
  const QStringList scelti = d.FileScelti();
  if (scelti.isEmpty()) return 0;
  std::string cartella = Platform::PathFromQString(QDir::toNativeSeparators(QFileInfo(scelti.first()).absolutePath()));
  std::string nomi;
  for (const QString& s : scelti) {
    if (!nomi.empty()) nomi += '\0';
    nomi += Platform::PathFromQString(QFileInfo(s).fileName());
  }
  Clessidra c;
  ApriFileMultipli(cartella, nomi);
  return 1;
}

int16_t MostraSalvaCome(QWidget* owner) {
  LoadSaveFile::ModoSalvaCome = -1;
  DialogoFile d(owner, true, "");
  d.exec();
  return 0;
}

} // namespace CommonDialog

namespace LUCI {

int16_t ChiamaDialogoApri(QWidget* form, const std::string& modo) {
  if (Generale::ModoConfronto == 0 && Generale::ChiediSalvataggio(-1, LOADTXT2::Testo(LOADTXT2::MsgBox, 5),
                                                                  Platform::vbYesNoCancel | Platform::vbQuestion) != 0)
    return 0;
  return CommonDialog::MostraApri(form, modo);
}

} // namespace LUCI
