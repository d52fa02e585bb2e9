#pragma once
// The frame every engine data page shares: the five frame buttons, the status bar, the
// activation that loads the page, hints under the pointer and numeric boxes. A page's
// step closes the page and names the next one; the road (PercorsoDati) opens it.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/CasellaNumerica.h"
#include "core/FiltroNumerico.h"
#include "core/SuggerimentiStato.h"
#include "entry/PercorsoDati.h"
#include "entry/RegoleDati.h"
#include "platform/FormsKit.h"
#include "project/Prove.h"
#include "project/ValoriRifiutati.h"

namespace Entry {

using Platform::Pixels;
constexpr int Px(int twips) { return Platform::Pixels(twips); }

// The main window every page is centred over, and the companion-program starter; the
// shell sets both.
inline QWidget* FinestraPrincipale = nullptr;
inline std::function<void(const std::string&)> LanciaProgramma;

class PaginaDati : public QDialog {
public:
  PaginaDati(Pagina pagina, int larghezzaTwips, int altezzaTwips);

  // Page procedures; the frame calls them.
  virtual void ImpostaTesto() {}
  virtual void CaricaDati() {}
  // Prepares the page, then loads it.
  virtual void InitDati() { CaricaDati(); }
  virtual bool ControlloVariabili() = 0;
  // The box a refusal names (Rifiuto::casella, in the page's numbering), made visible if
  // the page shows it on demand; nullptr when none.
  virtual QWidget* CasellaRifiutata(int) { return nullptr; }

  // Activation: the page shows its group again (when shown, and after a window opened
  // over it closed). Never on Qt's activation events, which follow every message box.
  virtual void Attiva();

  void CmdNext_Click() { Passo_(Passo::Avanti); }
  void CmdPrevious_Click() { Passo_(Passo::Indietro); }
  void CmdSalva_Click();
  void CmdDati_Click();
  void CmdChiudi_Click();

  // The page named by the step that closed the page.
  Pagina Prossima() const { return prossima_; }
  int16_t RichiestaSalvataggio = 0;

  QPushButton* CmdNext;
  QPushButton* CmdPrevious;
  QPushButton* CmdSalva;
  QPushButton* CmdDati;
  QPushButton* CmdChiudi;
  QStatusBar* StatusBar;
  QLabel* Pannello; // panel 1: hints

  // Shows a page of type P modally over the main window; returns the next page.
  template <class P> static Pagina Apri() {
    P pagina;
    return pagina.Mostra();
  }
  Pagina Mostra();

  // Text of panel 1.
  void Suggerisci(const std::string& testo);
  // A hint shown while the pointer is over the widget.
  void Suggerimento(QWidget* w, std::function<std::string()> testo);
  // A numeric box (the kit's) at a twips position; element index of a control array
  // when index >= 0. The rule is asked at every key, so limits follow other boxes.
  Generale::CasellaNumerica* Casella(QWidget* genitore, const char* nome, int index, int x, int y, int w, int h,
                                     std::function<Generale::FiltroNumerico::Regola()> regola);
  // The frame buttons in one row along the bottom (Previous, Close, Data, Save, Next).
  void FilaTasti(int larghezzaForm);
  // Hints of the form background and the frame buttons (texts of section StatusBar).
  void SuggerimentiCornice(int sfondo, int avanti);
  QLabel* Etichetta(QWidget* genitore, const char* nome, int index, int x, int y, int w, int h);
  // The filter rule of a box from its range, the one its check takes: what its hint shows
  // (Generale::DigitabileDa), with decimals d; no range, or one that holds no value (a box it
  // follows is to put right first), filters nothing.
  static Generale::FiltroNumerico::Regola Regola(const std::optional<Generale::Ambito>& ambito, int16_t decimali);

  static std::string Testo(const QLineEdit* c);
  // A box's text as the page's rule reads it, with the stored value it shows.
  static Generale::Lettura Leggi(const Generale::CasellaNumerica* c) { return c->Leggi(); }
  // The refusal's message, then the box it names takes the focus back, its text selected.
  void Rifiuta(const Rifiuto& r);
  // A check's outcome: its message, or the group stored into the current test and loaded.
  template <class G> bool Memorizza(const Esito<G>& e, G& gruppo, void (*carica)(int16_t)) {
    if (const auto* r = std::get_if<Rifiuto>(&e)) {
      Rifiuta(*r);
      return false;
    }
    const Generale::PrimaDelSalvataggio prima(Generale::ProvaCorrente);
    gruppo = std::get<G>(e);
    carica(Generale::ProvaCorrente);
    prima.Segnala();
    return true;
  }
  // Puts a stored value (internal unit, shown x fattore) into a box as MostraNumero does,
  // the fallback for a shown 0, then runs the box's change rule. The box keeps the value.
  void Mostra(Generale::CasellaNumerica* c, float interno, float fattore, const std::string& formato, double riserva);
  void ImpostaTestoCasella(Generale::CasellaNumerica* c, const Generale::Lettura& testo);
  // The change rule of each box, run by the user's typing and by every fill.
  std::map<QLineEdit*, std::function<void()>> Cambio;

protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void Passo_(Passo s);
  Pagina pagina_;
  Pagina prossima_ = Pagina::Nessuna;
  bool attivata_ = false;
  Generale::SuggerimentiStato* suggerimenti_;
  std::map<QObject*, std::function<Generale::FiltroNumerico::Regola()>> regole_;
};

// Installs the frame's services (menus, Save As) and the road's pages of this folder.
void RegistraPagineDati();

} // namespace Entry
