#include "project/OptionsFile.h"

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"
#include "project/RecordIO.h"

namespace LUCI {

using Platform::BinaryReader;
using Platform::BinaryWriter;
using namespace RecordIO;

namespace {

template <class IO, class F> void Flag(IO& io, F& f) {
  Valori(io, f.Griglia, f.NoteVisibili, f.RipresaTraccia);
  Elementi(io, f.Riservati1);
  Valore(io, f.ScalaPersonalizzata);
  Elementi(io, f.Riservati2);
  Elementi(io, f.ProveNascoste);
  Valore(io, f.Marcatori);
  Elementi(io, f.Riservati3);
}

template <class IO, class C> void Colori(IO& io, C& c) {
  Valori(io, c.ColoreSfondo, c.ColoreGriglia, c.ColoreAssi, c.ColoreEtichette, c.ColoreTitoli);
  Elementi(io, c.ColoriProve, 1);
  Elementi(io, c.ColoriCurve, 1);
  Valori(io, c.PassoTonalita, c.Riservato, c.XMin, c.XMax);
  Elementi(io, c.Riservati);
  Valori(io, c.YMin, c.YMax, c.AsseX, c.UltimoGrafico, c.MargineAlto, c.MargineSinistro, c.Destra, c.Larghezza, c.Basso,
         c.Altezza, c.UnitaPerPixelX, c.UnitaPerPixelY);
  Elementi(io, c.XMinPersonalizzato, 1);
  Elementi(io, c.XMaxPersonalizzato, 1);
  Elementi(io, c.YMinPersonalizzato, 1);
  Elementi(io, c.YMaxPersonalizzato, 1);
}

template <class IO, class P> void Pagina(IO& io, P& p) {
  Elementi(io, p.Sinistro);
  Elementi(io, p.Destro);
  Elementi(io, p.Superiore);
  Elementi(io, p.Inferiore);
  Elementi(io, p.Visibile);
  Valori(io, p.GrigliaFitta, p.Verticale, p.SpessoreCurve, p.SpessoreGriglia);
  io.FixedText(p.FontNome, LunghezzaFontNome);
  Valori(io, p.FontColore, p.FontGrassetto, p.FontCorsivo, p.FontBarrato, p.FontDimensione, p.FontSottolineato,
         p.ColoreGriglia, p.LogoPresente);
  io.FixedText(p.FileLogo, LunghezzaFileLogo);
  io.FixedText(p.TestoIntestazione, LunghezzaTestoIntestazione);
  Valori(io, p.MargineAltoStampa, p.MargineSinistroStampa, p.DestraStampa, p.LarghezzaStampa, p.BassoStampa,
         p.AltezzaStampa, p.UnitaPerCmX, p.UnitaPerCmY);
}

template <class IO, class O> void Opzioni(IO& io, O& o) {
  Flag(io, o.Flag);
  Colori(io, o.ColoriScale);
  Pagina(io, o.Stampa);
}

template <class IO, class R> void Riserva(IO& io, R& o) {
  io.Bytes(o.Riservati1.data(), o.Riservati1.size());
  Elementi(io, o.TipiValori);
  io.Bytes(o.Riservati2.data(), o.Riservati2.size());
}

} // namespace

void ScriviPaginaStampa(BinaryWriter& w, const PaginaStampa& p) { Pagina(w, p); }

bool LeggiPaginaStampa(BinaryReader& r, PaginaStampa& p) {
  Pagina(r, p);
  return r.Ok();
}

void ScriviOpzioniGrafici(BinaryWriter& w, const OpzioniGrafici& o) { Opzioni(w, o); }

bool LeggiOpzioniGrafici(BinaryReader& r, OpzioniGrafici& o) {
  Opzioni(r, o);
  return r.Ok();
}

std::string PercorsoOpzioni() { return LoadSaveFile::CartellaProgramma + App::ProductName + ".ini"; }

void LeggiOpzioni() {
  QByteArray dati;
  // A missing file reads as an empty one: the first-run defaults follow.
  if (!BinaryReader::LoadFile(Platform::FromLatin1(PercorsoOpzioni()), dati)) return;
  BinaryReader r(dati);
  Opzioni(r, Grafici::Opzioni);
  Riserva(r, Generale::OpzioniRiserva);
}

bool SalvaOpzioni() {
  BinaryWriter w;
  Opzioni(w, Grafici::Opzioni);
  Riserva(w, Generale::OpzioniRiserva);
  // A failed write leaves the old file in place; the user learns that the options were
  // not kept rather than finding them gone at the next start.
  if (w.SaveTo(Platform::FromLatin1(PercorsoOpzioni()))) return true;
  Platform::MsgBox(LOADTXT2::Testo(LOADTXT2::MsgBox, 24), Platform::vbCritical, PercorsoOpzioni());
  return false;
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
  const int32_t prove[] = {RGB(255, 0, 0),   RGB(0, 255, 0), RGB(0, 255, 255),
                           RGB(255, 128, 0), RGB(0, 0, 255), RGB(255, 0, 255)};
  for (size_t t = 1; t <= 6; ++t) {
    c.ColoriProve[t] = prove[t - 1];
    c.ColoriCurve[t] = prove[t - 1];
  }
  c.PassoTonalita = 0;
  c.Riservato = 0;
}

} // namespace Generale
