#include "project/OptionsFile.h"

#include <cmath>
#include <utility>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/LoadSaveFile.h"
#include "project/PathHelpers.h"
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
  Elementi(io, f.ScaleImpostate);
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

qint64 DimensioneFileOpzioni() {
  static const qint64 byte = [] {
    const OpzioniGrafici o{};
    const ::OpzioniRiserva riserva{};
    BinaryWriter w;
    Opzioni(w, o);
    Riserva(w, riserva);
    return qint64(w.Size());
  }();
  return byte;
}

std::string PercorsoOpzioni() { return LoadSaveFile::CartellaProgramma + App::ProductName + ".ini"; }

void LeggiOpzioni() {
  QByteArray dati;
  // A missing file reads as an empty one: the first-run defaults follow. So does one longer
  // than an options file, or one that is no regular file, which the user is told of (the
  // exit writes a whole one, or refuses to write over a pipe); a link to a character device
  // (/dev/null: the options are thrown away) is said nothing of.
  const auto letto = BinaryReader::Load(Platform::PathToQString(PercorsoOpzioni()), dati, DimensioneFileOpzioni());
  if (!letto) {
    if (!letto.device) SegnalaFileRifiutato(PercorsoOpzioni(), letto, DimensioneFileOpzioni());
    return;
  }
  BinaryReader r(dati);
  Opzioni(r, Grafici::Opzioni);
  Riserva(r, Generale::OpzioniRiserva);
  // A damaged file must not reach the graphs, nor be written back at the next exit.
  CorreggiOpzioni(Grafici::Opzioni);
}

bool SalvaOpzioni() {
  BinaryWriter w;
  Opzioni(w, Grafici::Opzioni);
  Riserva(w, Generale::OpzioniRiserva);
  // A failed write leaves the old file in place; the user learns that the options were
  // not kept rather than finding them gone at the next start.
  return ScriviOSegnala(w, PercorsoOpzioni());
}

namespace {

// The first-run defaults into o; the fields a first run does not set keep their values.
void ImpostaPredefinite(OpzioniGrafici& o) {
  FlagGrafici& f = o.Flag;
  f.Griglia = -1;
  f.NoteVisibili = 0;
  f.RipresaTraccia = 0;
  f.Riservati1 = {0, 0};
  f.ScalaPersonalizzata = 0;
  f.Riservati2 = {-1, 0, 0, -1, 0, 0};
  for (size_t t = 1; t < f.ProveNascoste.size(); ++t) f.ProveNascoste[t] = 0;
  f.Marcatori = 0;
  f.ScaleImpostate = {0, 0, 0};

  Generale::ImpostaColoriOriginari(o.ColoriScale);
  o.ColoriScale.AsseX = 1;
  o.ColoriScale.UltimoGrafico = 1;

  PaginaStampa& p = o.Stampa;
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
}

// Limits of the values the program itself stores.
constexpr int32_t ColoreMassimo = 0xFFFFFF;
constexpr float LatoPagina = 29.7f;        // cm: the long side of the A4 page the layout is made for
constexpr int16_t SpessoreMassimo = 10;    // line widths, as the page-layout window takes them
constexpr int16_t DimensioneMassima = 842; // points: a font no taller than the page

bool Colore(int32_t v) { return v >= 0 && v <= ColoreMassimo; }
bool Booleano(int16_t v) { return v == 0 || v == -1; }
// The graph kinds (TipoGrafico): kinematics 1 to 6, power and torque, port areas 17 to 23.
bool TipoGrafico(int16_t v) { return (v >= 1 && v <= 8) || (v >= 17 && v <= 23); }
bool Bordo(float v) { return v >= 0.0f && v <= LatoPagina; } // false for NaN too
// A fixed text holds printable characters only (the blanks that pad it included).
bool Testo(const std::string& t) {
  for (unsigned char c : t)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

template <class T, class Valido> void Correggi(T& v, const T& primoAvvio, Valido valido) {
  if (!valido(v)) v = primoAvvio;
}
template <class T, size_t N, class Valido>
void Correggi(std::array<T, N>& v, const std::array<T, N>& primoAvvio, Valido valido, size_t da = 0) {
  for (size_t i = da; i < N; ++i) Correggi(v[i], primoAvvio[i], valido);
}
void Finito(float& v) {
  Correggi(v, 0.0f, [](float x) { return std::isfinite(x); });
}
// A custom scale is a pair the scale dialog stores in order, or an unset pair of zeros.
void Scala(float& minimo, float& massimo, bool asseX) {
  const bool valida = std::isfinite(minimo) && std::isfinite(massimo) &&
                      ((minimo == 0.0f && massimo == 0.0f) || (minimo < massimo && (!asseX || minimo >= 0.0f)));
  if (valida) return;
  minimo = 0.0f;
  massimo = 0.0f;
}

} // namespace

OpzioniGrafici OpzioniPrimoAvvio() {
  OpzioniGrafici o;
  ImpostaPredefinite(o);
  return o;
}

void CorreggiOpzioni(OpzioniGrafici& o) {
  const OpzioniGrafici d = OpzioniPrimoAvvio();
  FlagGrafici& f = o.Flag;
  for (auto [v, primo] :
       {std::pair{&f.Griglia, d.Flag.Griglia}, std::pair{&f.NoteVisibili, d.Flag.NoteVisibili},
        std::pair{&f.RipresaTraccia, d.Flag.RipresaTraccia},
        std::pair{&f.ScalaPersonalizzata, d.Flag.ScalaPersonalizzata}, std::pair{&f.Marcatori, d.Flag.Marcatori}})
    Correggi(*v, primo, Booleano);
  Correggi(f.ProveNascoste, d.Flag.ProveNascoste, Booleano, 1);
  // The graph window never hides its last visible test: every slot hidden shows nothing.
  bool tutteNascoste = true;
  for (size_t t = 1; t < f.ProveNascoste.size(); ++t) tutteNascoste = tutteNascoste && f.ProveNascoste[t] != 0;
  if (tutteNascoste)
    Correggi(
        f.ProveNascoste, d.Flag.ProveNascoste, [](int16_t) { return false; }, 1);

  ColoriScale& c = o.ColoriScale;
  for (auto [v, primo] :
       {std::pair{&c.ColoreSfondo, d.ColoriScale.ColoreSfondo},
        std::pair{&c.ColoreGriglia, d.ColoriScale.ColoreGriglia}, std::pair{&c.ColoreAssi, d.ColoriScale.ColoreAssi},
        std::pair{&c.ColoreEtichette, d.ColoriScale.ColoreEtichette},
        std::pair{&c.ColoreTitoli, d.ColoriScale.ColoreTitoli}})
    Correggi(*v, primo, Colore);
  Correggi(c.ColoriProve, d.ColoriScale.ColoriProve, Colore, 1);
  Correggi(c.ColoriCurve, d.ColoriScale.ColoriCurve, Colore, 1);
  // 0 is left alone: it marks the first run, whose defaults follow at start-up.
  Correggi(c.AsseX, d.ColoriScale.AsseX, [](int16_t v) { return v >= 0 && v <= 3; });
  Correggi(c.UltimoGrafico, d.ColoriScale.UltimoGrafico, TipoGrafico);
  // The last drawing's scales and plot frame: any number the next drawing replaces.
  for (float* v : {&c.XMin, &c.XMax, &c.YMin, &c.YMax, &c.MargineAlto, &c.MargineSinistro, &c.Destra, &c.Larghezza,
                   &c.Basso, &c.Altezza, &c.UnitaPerPixelX, &c.UnitaPerPixelY})
    Finito(*v);
  for (size_t q = 1; q < c.XMinPersonalizzato.size(); ++q) {
    Scala(c.XMinPersonalizzato[q], c.XMaxPersonalizzato[q], true);
    Scala(c.YMinPersonalizzato[q], c.YMaxPersonalizzato[q], false);
  }
  // What the ranges were set for: a graph group 1 to 4 for a Y range that holds one, an
  // X quantity's mark only beside its range; anything else is set for nothing.
  const FlagGrafici letti = f;
  f.ScaleImpostate = {0, 0, 0};
  for (int s = 1; s <= 6; ++s) {
    const int16_t g = GruppoScalaY(letti, s);
    const auto i = static_cast<size_t>(s);
    if (g >= 1 && g <= 4 && c.YMinPersonalizzato[i] < c.YMaxPersonalizzato[i]) ImpostaGruppoScalaY(f, s, g);
  }
  for (int q = 1; q <= 3; ++q) {
    const auto i = static_cast<size_t>(q);
    ImpostaScalaX(f, q, ScalaXImpostata(letti, q) && c.XMinPersonalizzato[i] < c.XMaxPersonalizzato[i]);
  }

  PaginaStampa& p = o.Stampa;
  const PaginaStampa& dp = d.Stampa;
  Correggi(p.Sinistro, dp.Sinistro, Bordo);
  Correggi(p.Destro, dp.Destro, Bordo);
  Correggi(p.Superiore, dp.Superiore, Bordo);
  Correggi(p.Inferiore, dp.Inferiore, Bordo);
  Correggi(p.Visibile, dp.Visibile, Booleano);
  for (auto [v, primo] :
       {std::pair{&p.GrigliaFitta, dp.GrigliaFitta}, std::pair{&p.Verticale, dp.Verticale},
        std::pair{&p.FontGrassetto, dp.FontGrassetto}, std::pair{&p.FontCorsivo, dp.FontCorsivo},
        std::pair{&p.FontBarrato, dp.FontBarrato}, std::pair{&p.FontSottolineato, dp.FontSottolineato},
        std::pair{&p.LogoPresente, dp.LogoPresente}})
    Correggi(*v, primo, Booleano);
  const auto spessore = [](int16_t v) { return v >= 0 && v <= SpessoreMassimo; };
  Correggi(p.SpessoreCurve, dp.SpessoreCurve, spessore);
  Correggi(p.SpessoreGriglia, dp.SpessoreGriglia, spessore);
  Correggi(p.FontDimensione, dp.FontDimensione, [](int16_t v) { return v >= 1 && v <= DimensioneMassima; });
  Correggi(p.FontColore, dp.FontColore, Colore);
  Correggi(p.ColoreGriglia, dp.ColoreGriglia, Colore);
  Correggi(p.FontNome, dp.FontNome, Testo);
  Correggi(p.FileLogo, dp.FileLogo, Testo);
  Correggi(p.TestoIntestazione, dp.TestoIntestazione, Testo);
  for (float* v : {&p.MargineAltoStampa, &p.MargineSinistroStampa, &p.DestraStampa, &p.LarghezzaStampa, &p.BassoStampa,
                   &p.AltezzaStampa, &p.UnitaPerCmX, &p.UnitaPerCmY})
    Finito(*v);
}

bool OpzioniPredefinite() {
  ImpostaPredefinite(Grafici::Opzioni);
  return SalvaOpzioni();
}

} // namespace LUCI

namespace Generale {

void ImpostaColoriOriginari() { ImpostaColoriOriginari(Grafici::Opzioni.ColoriScale); }

void ImpostaColoriOriginari(ColoriScale& c) {
  using Platform::RGB;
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
