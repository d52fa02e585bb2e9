/*
 * Clears the language sections the shape dialog and its messages read, then writes a few short
 * texts into chosen slots, so every caller sees the same captions whatever a test before it left
 * there.
 */
#pragma once
// Short, distinct language texts for the port shape tests, millimetres as the length
// unit: the tests compare whole captions and messages built from them.
#include "core/GeneraleUnita.h"
#include "core/LOADTXT2.h"

inline void ImpostaTestiProgettoLuce() {
  // Each section is refilled with n + 1 empty strings, so index n itself exists and every slot not
  // written below reads as empty.
  auto sezione = [](LOADTXT2::Sezione& s, int n) { s.assign(size_t(n + 1), ""); };
  sezione(LOADTXT2::FrmConfLuci, 91);
  sezione(LOADTXT2::StatusBar, 140);
  sezione(LOADTXT2::Common, 40);
  LOADTXT2::FrmConfLuci[5] = "transfer";
  LOADTXT2::FrmConfLuci[6] = "boost";
  LOADTXT2::FrmConfLuci[9] = "port";
  LOADTXT2::FrmConfLuci[15] = "Bridge width";
  LOADTXT2::FrmConfLuci[22] = "Swept height";
  LOADTXT2::FrmConfLuci[23] = "Effective height";
  LOADTXT2::FrmConfLuci[43] = "main";
  LOADTXT2::FrmConfLuci[44] = "aux";
  LOADTXT2::FrmConfLuci[45] = "left";
  LOADTXT2::FrmConfLuci[46] = "right";
  LOADTXT2::FrmConfLuci[47] = "port";
  LOADTXT2::FrmConfLuci[91] = "No room beside";
  // Tab and DiagrammaDistribuzione are replaced whole rather than sized, so only the entries
  // listed exist.
  LOADTXT2::Tab = {"", "", "", "Test"};
  LOADTXT2::Common[20] = "intake";
  LOADTXT2::Common[21] = "exhaust";
  LOADTXT2::Common[26] = "BDC";
  LOADTXT2::DiagrammaDistribuzione = {"", "", "", "", "pair"};
  // MsgBox is sized to 107 entries before its writes, so index 106 below exists.
  sezione(LOADTXT2::MsgBox, 106);
  LOADTXT2::MsgBox[1] = "Bad value";
  LOADTXT2::MsgBox[2] = "Fix it.";
  LOADTXT2::MsgBox[18] = "Allowed";
  LOADTXT2::MsgBox[104] = "none";
  LOADTXT2::MsgBox[105] = "while";
  LOADTXT2::MsgBox[106] = "and";
  LOADTXT2::StatusBar[12] = "ok hint";
  LOADTXT2::StatusBar[26] = "Range";
  LOADTXT2::StatusBar[134] = "window hint";
  LOADTXT2::StatusBar[135] = "template hint";
}
