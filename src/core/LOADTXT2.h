#pragma once
// Language texts: one array per section of the language file, texts numbered from 1,
// and the menu bars described by the two menu sections.
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace LOADTXT2 {

// Element 0 is unused; text n of a section is element n.
using Sezione = std::vector<std::string>;

// Text n of a section, or "" when the section holds fewer texts.
const std::string& Testo(const Sezione& s, int n);

inline Sezione Lingua, Menu, LabelsMenu, Common, MsgBox, StatusBar, FrmTastiComuni, AboutBox, FrmAlimentazione,
    FrmMANOV, FrmSCARICO, FrmCombustione, FrmLamelle, FrmConfLuci, ValvolaRotante, DiagrammaDistribuzione, Simulazione,
    FrmPrestazioni, ToolTip, Quantity, Curve, Lettore, Unita, Etichette, FrmGRAFLUNG, FrmGRAFREND, Tab, Preview;

// A text section's name and the array it loads into.
struct SezioneTesti {
  const char* Nome;
  Sezione* Testi;
};
// Every text section in load order.
const std::vector<SezioneTesti>& SezioniTesti();

// Full path of the decoded plain copy of the language file.
inline std::string FileLinguaTemporaneo;
// The user's language file that the plain copy is made from (the copy's name without
// its "@@"): the file the messages name, since the copy goes with the program.
std::string FileLingua();

// Limits of the readers.
constexpr size_t LunghezzaMassimaRiga = 110; // longer lines are cut
constexpr int MassimoTesti = 181;            // texts kept per section
constexpr int MassimoMenu = 30;              // menus and items per menu
constexpr size_t LunghezzaVoceMenu = 50;     // captions and items are fixed texts this long

// One parsed menu: caption and items 1..30, all 50-character fixed texts.
struct TestoMenu {
  std::string Titolo;
  std::array<std::string, MassimoMenu + 1> Voci; // element 0 unused
};

// Tables of the last menu parse (menus 1..NumeroMenu; element 0 unused).
inline int16_t NumeroMenu = 0;
inline std::array<int16_t, MassimoMenu + 1> NumeroVociMenu{};
inline std::array<TestoMenu, MassimoMenu + 1> TestiMenu;

// The largest language file: every text section at its most texts and both menu sections
// at their most menus of the most items (one line each), each section with its header and
// the empty line that ends it, one record per line. A longer file is not read, nor a
// longer plain copy.
qint64 DimensioneMassimaFileLingua();

// Start-up: decodes the language file of the program folder into the plain copy
// and loads every text section. A failure shows its message and ends the program.
void CaricaLingua();
// Loads every text section from the plain copy, in load order.
void CaricaTesti();
// Reads one text section of the plain copy into texts; ends the program on failure.
void LeggiSezione(const std::string& name, Sezione& texts);
// Parses one menu section of the plain copy into the menu tables; a missing
// section or file ends the program like a missing text section.
void LeggiMenu(const std::string& name);
// Field reader of the menu parser: takes characters from position start (1-based)
// up to and including the separator; token receives them without the separator.
// Returns -1 when text remains after the separator, else 0.
int16_t EstraiCampo(const std::string& text, const std::string& separator, int16_t& start, std::string& token);

// A parsed menu ready for a menu bar: caption and items stripped of blanks.
struct MenuLetto {
  std::string Titolo;
  std::vector<std::string> Voci; // item e is element e; element 0 unused
};
// The menus of the last parse, 1..NumeroMenu (element 0 unused), as a window puts them
// on its menu bar: item e of menu k goes to element e of that menu's item array.
std::vector<MenuLetto> MenuLetti();

// Shut-down: deletes the plain copy; errors are ignored.
void CancellaFileLinguaTemporaneo();

} // namespace LOADTXT2
