#pragma once
// The Open and Save As dialogs: a file dialog enlarged over its caller with the panel
// FCD beside the file list. Open takes several files; Save As saves by itself and stays
// open while further loaded tests may be saved.
#include <QFileDialog>
#include <cstdint>
#include <string>

class FCD;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;

namespace CommonDialog {

class DialogoFile : public QFileDialog {
  Q_OBJECT
public:
  DialogoFile(QWidget* owner, bool salvaCome, const std::string& modo);
  FCD* Pannello() const { return pannello_; }
  bool SalvaCome() const { return salva_; }
  // Save As saves here and closes only when one test is loaded.
  void accept() override;
  // Save As: names test t in the title and proposes its own file, or its name.
  void ProponiProva(int16_t t);
  // Open: the files chosen (a name typed whole that holds double quotes is one file).
  QStringList FileScelti() const;
  // The line under the list naming the entries of the folder shown whose names are not
  // UTF-8, which the list cannot show (hidden when there are none).
  QLabel* NomiNascosti() const { return nascosti_; }

protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  // Gives the Open dialog's preview its share of the list area.
  void Ripartisci();
  // The file-name box holds what the user typed or chose. Once the dialog is shown, a
  // change of it that comes from neither (the folder listing arriving, the list's
  // selection following it, the completer) is undone: the user's text comes back.
  void CustodisciNome(const QString& testo);
  // Whether the user works the file list (the list or the detail view has the focus),
  // whose choice the box follows.
  bool SceltaDallaLista() const;
  // Whether the text is the completion the user has highlighted in the completer's list.
  bool SceltaDalCompletamento(const QString& testo) const;
  // Puts a name into the box on purpose (the test Save As proposes).
  void ImpostaNome(const QString& testo);
  // Shows in NomiNascosti() the names of the folder the list cannot show.
  void SegnalaNomiNascosti();
  // Open: the path the name box names when the dialog would not take it as it stands and
  // the file's reader must: one file whose name holds double quotes, which the dialog reads
  // as marks around several names (and so greys its Open button); a name whose links go
  // round in a loop, which the dialog calls not found and the reader names as a loop.
  // Empty for any other name.
  QString NomeDaLeggere() const;
  // Open: gives such a name its Open button back (when the dialog is shown, and whenever
  // the dialog greys it).
  void AbilitaApri();
  // Open: lets go of the rows selected outside the folder shown. The dialog, emptying its
  // name box in a folder it has just entered, selects that folder's own row in the folder
  // above, out of sight; Open would take that row for the choice and enter the folder
  // again, whatever files the user then picks there.
  void SceltaNellaCartella();
  FCD* pannello_;
  QLabel* nascosti_ = nullptr;
  QString digitato_; // Open: the typed name NomeDaLeggere gave, the file chosen
  bool salva_;
  QSplitter* divisore_ = nullptr;
  QPushButton* apri_ = nullptr; // Open's own button
  QLineEdit* nome_ = nullptr;
  QString nomeUtente_; // the box's text as the user left it
  int cursoreUtente_ = 0;
  bool custodito_ = false;  // from the showing on
  bool consentito_ = false; // while the program changes the box on purpose
  bool svuotamento_ = false; // while the Open dialog may empty the box (a folder typed)
  bool ripristino_ = false; // while the user's text is put back
  bool scrittoUltimo_ = false; // the user's last word was typed into the box
};

// The file dialogs that name a file to write (Save As, the PDF file of a print) refuse a name
// the file system cannot hold saying why, never by a greyed button: the dialog keeps its
// accept button for such a name (the file dialog greys it without a word), and its accept
// asks NomeScrivibile before anything is written.
void TieniAccettaPerNomiLunghi(QFileDialog* d);
// Whether a file may be written under the path's name; false, after the message a write
// refused for it gives (the reason, the file's path as its title), where the name is longer
// than its folder's file system holds or the path longer than a path may be.
bool NomeScrivibile(const QString& percorso);
// The full path of the name in a file dialog's name box ("" when it is empty).
QString PercorsoNelNome(const QFileDialog* d);

// Open dialog in mode "Apri" or "Compara"; opens the chosen files. Non-zero when the
// user chose files.
int16_t MostraApri(QWidget* owner, const std::string& modo);
// Save As dialog; the saving happens inside it. Returns 0.
int16_t MostraSalvaCome(QWidget* owner);

} // namespace CommonDialog

namespace LUCI {
// Entry point of Open and Compare: the save prompt (outside compare mode), then the
// Open dialog. 0 when the prompt is cancelled.
int16_t ChiamaDialogoApri(QWidget* form, const std::string& modo);
} // namespace LUCI
