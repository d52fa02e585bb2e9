#include "project/OptionsFile.h"

#include "core/App.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"
#include "project/RecordIO.h"

namespace LUCI {

using Platform::BinaryReader;
using Platform::BinaryWriter;
using namespace RecordIO;

namespace {

void ScriviFlag(BinaryWriter& w, const FlagGrafici& f) {
  w.I16(f.Griglia);
  w.I16(f.NoteVisibili);
  w.I16(f.RipresaTraccia);
  ScriviI16(w, f.Riservati1);
  w.I16(f.ScalaPersonalizzata);
  ScriviI16(w, f.Riservati2);
  ScriviI16(w, f.ProveNascoste);
  w.I16(f.Marcatori);
  ScriviI16(w, f.Riservati3);
}

bool LeggiFlag(BinaryReader& r, FlagGrafici& f) {
  r.I16(f.Griglia);
  r.I16(f.NoteVisibili);
  r.I16(f.RipresaTraccia);
  LeggiI16(r, f.Riservati1);
  r.I16(f.ScalaPersonalizzata);
  LeggiI16(r, f.Riservati2);
  LeggiI16(r, f.ProveNascoste);
  r.I16(f.Marcatori);
  return LeggiI16(r, f.Riservati3);
}

void ScriviColori(BinaryWriter& w, const ColoriScale& c) {
  w.I32(c.ColoreSfondo);
  w.I32(c.ColoreGriglia);
  w.I32(c.ColoreAssi);
  w.I32(c.ColoreEtichette);
  w.I32(c.ColoreTitoli);
  ScriviI32(w, c.ColoriProve, 1);
  ScriviI32(w, c.ColoriCurve, 1);
  w.I16(c.PassoTonalita);
  w.I16(c.Riservato);
  w.F32(c.XMin);
  w.F32(c.XMax);
  ScriviF32(w, c.Riservati);
  w.F32(c.YMin);
  w.F32(c.YMax);
  w.I16(c.AsseX);
  w.I16(c.UltimoGrafico);
  for (float v : {c.MargineAlto, c.MargineSinistro, c.Destra, c.Larghezza, c.Basso, c.Altezza, c.UnitaPerPixelX,
                  c.UnitaPerPixelY})
    w.F32(v);
  ScriviF32(w, c.XMinPersonalizzato, 1);
  ScriviF32(w, c.XMaxPersonalizzato, 1);
  ScriviF32(w, c.YMinPersonalizzato, 1);
  ScriviF32(w, c.YMaxPersonalizzato, 1);
}

bool LeggiColori(BinaryReader& r, ColoriScale& c) {
  r.I32(c.ColoreSfondo);
  r.I32(c.ColoreGriglia);
  r.I32(c.ColoreAssi);
  r.I32(c.ColoreEtichette);
  r.I32(c.ColoreTitoli);
  LeggiI32(r, c.ColoriProve, 1);
  LeggiI32(r, c.ColoriCurve, 1);
  r.I16(c.PassoTonalita);
  r.I16(c.Riservato);
  r.F32(c.XMin);
  r.F32(c.XMax);
  LeggiF32(r, c.Riservati);
  r.F32(c.YMin);
  r.F32(c.YMax);
  r.I16(c.AsseX);
  r.I16(c.UltimoGrafico);
  for (float* v : {&c.MargineAlto, &c.MargineSinistro, &c.Destra, &c.Larghezza, &c.Basso, &c.Altezza,
                   &c.UnitaPerPixelX, &c.UnitaPerPixelY})
    r.F32(*v);
  LeggiF32(r, c.XMinPersonalizzato, 1);
  LeggiF32(r, c.XMaxPersonalizzato, 1);
  LeggiF32(r, c.YMinPersonalizzato, 1);
  return LeggiF32(r, c.YMaxPersonalizzato, 1);
}

void ScriviRiserva(BinaryWriter& w, const OpzioniRiserva& o) {
  w.Bytes(o.Riservati1.data(), o.Riservati1.size());
  ScriviI16(w, o.TipiValori);
  w.Bytes(o.Riservati2.data(), o.Riservati2.size());
}

bool LeggiRiserva(BinaryReader& r, OpzioniRiserva& o) {
  r.Bytes(o.Riservati1.data(), o.Riservati1.size());
  LeggiI16(r, o.TipiValori);
  r.Bytes(o.Riservati2.data(), o.Riservati2.size());
  return r.Ok();
}

} // namespace

void ScriviPaginaStampa(BinaryWriter& w, const PaginaStampa& p) {
  ScriviF32(w, p.Sinistro);
  ScriviF32(w, p.Destro);
  ScriviF32(w, p.Superiore);
  ScriviF32(w, p.Inferiore);
  ScriviI16(w, p.Visibile);
  w.I16(p.GrigliaFitta);
  w.I16(p.Verticale);
  w.I16(p.SpessoreCurve);
  w.I16(p.SpessoreGriglia);
  w.FixedText(p.FontNome, LunghezzaFontNome);
  w.I32(p.FontColore);
  w.I16(p.FontGrassetto);
  w.I16(p.FontCorsivo);
  w.I16(p.FontBarrato);
  w.I16(p.FontDimensione);
  w.I16(p.FontSottolineato);
  w.I32(p.ColoreGriglia);
  w.I16(p.LogoPresente);
  w.FixedText(p.FileLogo, LunghezzaFileLogo);
  w.FixedText(p.TestoIntestazione, LunghezzaTestoIntestazione);
  for (float v : {p.MargineAltoStampa, p.MargineSinistroStampa, p.DestraStampa, p.LarghezzaStampa, p.BassoStampa,
                  p.AltezzaStampa, p.UnitaPerCmX, p.UnitaPerCmY})
    w.F32(v);
}

bool LeggiPaginaStampa(BinaryReader& r, PaginaStampa& p) {
  LeggiF32(r, p.Sinistro);
  LeggiF32(r, p.Destro);
  LeggiF32(r, p.Superiore);
  LeggiF32(r, p.Inferiore);
  LeggiI16(r, p.Visibile);
  r.I16(p.GrigliaFitta);
  r.I16(p.Verticale);
  r.I16(p.SpessoreCurve);
  r.I16(p.SpessoreGriglia);
  r.FixedText(p.FontNome, LunghezzaFontNome);
  r.I32(p.FontColore);
  r.I16(p.FontGrassetto);
  r.I16(p.FontCorsivo);
  r.I16(p.FontBarrato);
  r.I16(p.FontDimensione);
  r.I16(p.FontSottolineato);
  r.I32(p.ColoreGriglia);
  r.I16(p.LogoPresente);
  r.FixedText(p.FileLogo, LunghezzaFileLogo);
  r.FixedText(p.TestoIntestazione, LunghezzaTestoIntestazione);
  for (float* v : {&p.MargineAltoStampa, &p.MargineSinistroStampa, &p.DestraStampa, &p.LarghezzaStampa,
                   &p.BassoStampa, &p.AltezzaStampa, &p.UnitaPerCmX, &p.UnitaPerCmY})
    r.F32(*v);
  return r.Ok();
}

void ScriviOpzioniGrafici(BinaryWriter& w, const OpzioniGrafici& o) {
  ScriviFlag(w, o.Flag);
  ScriviColori(w, o.ColoriScale);
  ScriviPaginaStampa(w, o.Stampa);
}

bool LeggiOpzioniGrafici(BinaryReader& r, OpzioniGrafici& o) {
  LeggiFlag(r, o.Flag);
  LeggiColori(r, o.ColoriScale);
  return LeggiPaginaStampa(r, o.Stampa);
}

std::string PercorsoOpzioni() { return LoadSaveFile::CartellaProgramma + App::ProductName + ".ini"; }

void LeggiOpzioni() {
  QByteArray dati;
  // A missing file reads as an empty one: the first-run defaults follow.
  if (!BinaryReader::LoadFile(Platform::FromLatin1(PercorsoOpzioni()), dati)) return;
  BinaryReader r(dati);
  LeggiOpzioniGrafici(r, Grafici::Opzioni);
  LeggiRiserva(r, Generale::OpzioniRiserva);
}

bool SalvaOpzioni() {
  BinaryWriter w;
  ScriviOpzioniGrafici(w, Grafici::Opzioni);
  ScriviRiserva(w, Generale::OpzioniRiserva);
  return w.SaveTo(Platform::FromLatin1(PercorsoOpzioni()));
}

bool OpzioniPredefinite() {
  FlagGrafici& f = Grafici::Opzioni.Flag;
  f.Griglia = -1;
  f.NoteVisibili = 0;
  f.RipresaTraccia = 0;
  f.Riservati1 = {0, 0};
  f.ScalaPersonalizzata = 0;
  f.Riservati2 = {-1, 0, 0, -1, 0, 0};
  for (size_t t = 1; t < f.ProveNascoste.size(); ++t) f.ProveNascoste[t] = 0;
  f.Marcatori = 0;
  f.Riservati3 = {0, 0, 0};

  Generale::ImpostaColoriOriginari();
  Grafici::Opzioni.ColoriScale.AsseX = 1;
  Grafici::Opzioni.ColoriScale.UltimoGrafico = 1;

  PaginaStampa& p = Grafici::Opzioni.Stampa;
  p.SpessoreCurve = 2;
  p.SpessoreGriglia = 2;
  p.ColoreGriglia = 0;
  p.GrigliaFitta = 0;
  p.FontGrassetto = -1;
  p.FontCorsivo = 0;
  p.FontNome = Platform::FixedText("Times New Roman", LunghezzaFontNome);
  p.FontDimensione = 10;
  p.FontBarrato = 0;
  p.FontSottolineato = 0;
  p.FontColore = 0;
  p.FileLogo = std::string(LunghezzaFileLogo, ' ');
  p.LogoPresente = 0;
  p.TestoIntestazione = std::string(LunghezzaTestoIntestazione, ' ');
  p.Verticale = -1;
  for (size_t a = 1; a < NumeroAreeStampa; ++a) {
    p.Visibile[a] = -1;
    p.Destro[a] = 0;
    p.Sinistro[a] = 0;
    p.Inferiore[a] = 0;
    p.Superiore[a] = 0;
  }
  p.Visibile[AreaIntestazione] = 0;
  return SalvaOpzioni();
}

} // namespace LUCI

namespace Generale {

void ImpostaColoriOriginari() {
  using Platform::RGB;
  ColoriScale& c = Grafici::Opzioni.ColoriScale;
  c.ColoreSfondo = RGB(0, 0, 0);
  c.ColoreGriglia = RGB(192, 192, 192);
  c.ColoreAssi = RGB(255, 255, 255);
  c.ColoreEtichette = RGB(0, 255, 0);
  c.ColoreTitoli = RGB(128, 128, 255);
  const int32_t prove[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 255, 255),
                           RGB(255, 128, 0), RGB(0, 0, 255), RGB(255, 0, 255)};
  for (size_t t = 1; t <= 6; ++t) {
    c.ColoriProve[t] = prove[t - 1];
    c.ColoriCurve[t] = prove[t - 1];
  }
  c.PassoTonalita = 0;
  c.Riservato = 0;
}

} // namespace Generale
