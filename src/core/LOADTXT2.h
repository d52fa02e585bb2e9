#pragma once
// Language texts: one array per section of the language file, texts numbered from 1.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace LOADTXT2 {

// Element 0 is unused; text n of a section is element n.
using Sezione = std::vector<std::string>;

// Text n of a section, or "" when the section holds fewer texts.
const std::string& Testo(const Sezione& s, int n);

inline Sezione Lingua, Menu, LabelsMenu, Common, MsgBox, StatusBar, FrmTastiComuni, AboutBox,
    FrmAlimentazione, FrmMANOV, FrmSCARICO, FrmCombustione, FrmLamelle, FrmConfLuci, ValvolaRotante,
    DiagrammaDistribuzione, Simulazione, FrmPrestazioni, ToolTip, Quantity, Curve, Lettore, Unita,
    Etichette, FrmGRAFLUNG, FrmGRAFREND, Tab, Preview;

} // namespace LOADTXT2
