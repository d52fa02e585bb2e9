#include "project/VersionePrecedente.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/BinaryIO.h"
#include "platform/Rounding.h"
#include "project/CalcoliVariabili.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace LUCI {

namespace {

// The values of an older file one after another: separated by commas or line ends,
// texts in double quotes, numbers as the older version wrote them (".5", "1E-03").
// The first failure stops the reading and is remembered with the number of the value.
class LettoreValori {
public:
  explicit LettoreValori(std::string_view testo) : t_(testo) {}

  bool Ok() const { return errore_.empty(); }
  const std::string& Errore() const { return errore_; }
  void Rifiuta(const std::string& motivo) {
    if (Ok()) errore_ = "value " + std::to_string(indice_) + ": " + motivo;
  }

  bool F32(float& v) {
    double x = 0;
    if (!Numero(x)) return false;
    if (std::fabs(x) > 3.4e38) {
      Rifiuta("number out of range");
      return false;
    }
    v = static_cast<float>(x);
    return true;
  }
  // A whole number, rounded half to even as the older version read it.
  bool I16(int16_t& v) {
    double x = 0;
    if (!Numero(x)) return false;
    auto n = Platform::ToInt16Checked(x);
    if (!n) {
      Rifiuta("whole number out of range");
      return false;
    }
    v = *n;
    return true;
  }
  bool Testo(std::string& v) {
    bool virgolette = false;
    return Prossimo(v, virgolette);
  }
  bool Qualsiasi() {
    std::string s;
    return Testo(s);
  }
  // n values of one kind, dropped.
  bool SaltaF32(int n) {
    float x = 0;
    for (int i = 0; i < n; ++i)
      if (!F32(x)) return false;
    return true;
  }
  bool SaltaI16(int n) {
    int16_t x = 0;
    for (int i = 0; i < n; ++i)
      if (!I16(x)) return false;
    return true;
  }
  bool SaltaQualsiasi(int n) {
    for (int i = 0; i < n; ++i)
      if (!Qualsiasi()) return false;
    return true;
  }

private:
  static bool Spazio(char c) { return c == ' ' || c == '\t'; }
  static bool FineRiga(char c) { return c == '\r' || c == '\n'; }

  // The next value's text; false at the end of the file.
  bool Prossimo(std::string& v, bool& virgolette) {
    if (!Ok()) return false;
    ++indice_;
    // Blank lines between values are skipped.
    while (p_ < t_.size() && (Spazio(t_[p_]) || FineRiga(t_[p_]))) ++p_;
    if (p_ >= t_.size()) {
      Rifiuta("the file ends before its last section");
      return false;
    }
    virgolette = t_[p_] == '"';
    if (virgolette) {
      size_t fine = t_.find('"', p_ + 1);
      if (fine == std::string_view::npos) {
        Rifiuta("a text has no closing quote");
        return false;
      }
      v.assign(t_.substr(p_ + 1, fine - p_ - 1));
      p_ = fine + 1;
      while (p_ < t_.size() && Spazio(t_[p_])) ++p_;
      if (p_ < t_.size() && t_[p_] != ',' && !FineRiga(t_[p_])) {
        Rifiuta("unexpected characters after a text");
        return false;
      }
    } else {
      size_t inizio = p_;
      while (p_ < t_.size() && t_[p_] != ',' && !FineRiga(t_[p_])) ++p_;
      size_t fine = p_;
      while (fine > inizio && Spazio(t_[fine - 1])) --fine;
      v.assign(t_.substr(inizio, fine - inizio));
    }
    // One separator belongs to the value.
    if (p_ < t_.size()) {
      if (t_[p_] == '\r' && p_ + 1 < t_.size() && t_[p_ + 1] == '\n') ++p_;
      ++p_;
    }
    return true;
  }

  bool Numero(double& x) {
    std::string s;
    bool virgolette = false;
    if (!Prossimo(s, virgolette)) return false;
    if (virgolette || !NumeroValido(s, x)) {
      Rifiuta("\"" + s.substr(0, 20) + "\" is not a number");
      return false;
    }
    return true;
  }

  // Plain decimal notation only: sign, digits with one point, exponent (E or D).
  // An empty field is 0, as the older version read it.
  static bool NumeroValido(std::string s, double& x) {
    if (s.empty()) {
      x = 0;
      return true;
    }
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t cifre = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++cifre;
    if (i < s.size() && s[i] == '.') {
      ++i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++cifre;
    }
    if (cifre == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
      s[i] = 'E';
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      size_t esponente = 0;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++esponente;
      if (esponente == 0) return false;
    }
    if (i != s.size()) return false;
    const char* a = s.data() + (s[0] == '+' ? 1 : 0);
    auto r = std::from_chars(a, s.data() + s.size(), x, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(x);
  }

  std::string_view t_;
  size_t p_ = 0;
  long indice_ = 0;
  std::string errore_;
};

// A value read into `v` that must lie in [minimo, massimo].
bool Entro(LettoreValori& r, float v, float minimo, float massimo, const char* cosa) {
  if (v >= minimo && v <= massimo) return true;
  r.Rifiuta(std::string(cosa) + " out of range");
  return false;
}
bool Entro(LettoreValori& r, int16_t v, int minimo, int massimo, const char* cosa) {
  if (v >= minimo && v <= massimo) return true;
  r.Rifiuta(std::string(cosa) + " out of range");
  return false;
}

bool LeggiI16(LettoreValori& r, int16_t& v, int minimo, int massimo, const char* cosa) {
  return r.I16(v) && Entro(r, v, minimo, massimo, cosa);
}
bool LeggiF32(LettoreValori& r, float& v, float minimo, float massimo, const char* cosa) {
  return r.F32(v) && Entro(r, v, minimo, massimo, cosa);
}

constexpr float MassimaQuota = 10000.0f; // mm: beyond any engine
bool Quota(LettoreValori& r, float& v) { return LeggiF32(r, v, 0.0f, MassimaQuota, "dimension"); }
bool Raggio(LettoreValori& r, float& v) { return LeggiF32(r, v, -MassimaQuota, MassimaQuota, "dimension"); }
bool Angolo(LettoreValori& r, float& v) { return LeggiF32(r, v, 0.0f, 180.0f, "angle"); }

bool Intestazione(LettoreValori& r, FileVersionePrecedente& f) {
  return r.SaltaI16(1) && LeggiI16(r, f.ScaricoConTraversino, 0, 1, "bridge switch") &&
         LeggiI16(r, f.ScarichiAusiliari, 0, 1, "auxiliary exhaust switch") &&
         LeggiI16(r, f.ConfigTravasi, 1, 3, "number of transfer pairs") &&
         LeggiI16(r, f.ConfigBoost, 0, 2, "boost port") && LeggiI16(r, f.ConfigAspirazione, 0, 2, "intake") &&
         LeggiI16(r, f.AspirazioneConTraversino, 0, 1, "intake bridge switch") &&
         LeggiI16(r, f.ConfigValvolaRotante, 0, 1, "rotary valve switch") &&
         LeggiF32(r, f.Alesaggio, 1e-3f, MassimaQuota, "bore") && LeggiF32(r, f.Corsa, 1e-3f, MassimaQuota, "stroke") &&
         LeggiF32(r, f.LunghezzaBiella, 1e-3f, MassimaQuota, "connecting rod") && r.SaltaQualsiasi(2) &&
         r.SaltaI16(1) &&
         [&] {
           for (int s = 15; s <= 22; ++s)
             if (!LeggiI16(r, f.Sezioni[static_cast<size_t>(s)], 0, 1, "section switch")) return false;
           return true;
         }() &&
         r.SaltaI16(1);
}

bool TabellaGruppi(LettoreValori& r, FileVersionePrecedente& f) {
  for (size_t e = 0; e < EntrateVersionePrecedente; ++e)
    if (!r.SaltaI16(1) || !LeggiI16(r, f.NumeroLuci[e], 0, 32767, "number of ports") ||
        !LeggiI16(r, f.Forma[e], 0, 9, "shape code"))
      return false;
  return true;
}

bool Fasature(LettoreValori& r, FileVersionePrecedente& f) {
  auto gruppo = [&](size_t g) {
    return Angolo(r, f.Fasatura[g]) && Angolo(r, f.MassimaApertura[g]) && Angolo(r, f.AngoloInizio[g]);
  };
  if (!gruppo(1)) return false;
  if (f.ScarichiAusiliari == 1 && !gruppo(2)) return false;
  if (!gruppo(3)) return false;
  if (f.ConfigTravasi >= 2 && !gruppo(4)) return false;
  if (f.ConfigTravasi >= 3 && !gruppo(5)) return false;
  if (f.ConfigBoost >= 1 && !gruppo(6)) return false;
  if (f.ConfigAspirazione >= 1 && !(Angolo(r, f.FasaturaAspirazione) && Angolo(r, f.MassimaAperturaAspirazione)))
    return false;
  if (f.ConfigAspirazione == 2 &&
      !(Angolo(r, f.FasaturaAspirazioneProlungata) && Angolo(r, f.AngoloInizioAspirazioneProlungata)))
    return false;
  if (f.ConfigValvolaRotante == 1 && !(LeggiF32(r, f.AperturaValvolaRotante, 0.0f, 360.0f, "rotary-valve angle") &&
                                       LeggiF32(r, f.DurataValvolaRotante, 0.0f, 360.0f, "rotary-valve angle")))
    return false;
  return true;
}

// Groups 1..7 that carry the per-group tables; the rotary valve takes group 7's place.
int UltimoGruppoTabelle(const FileVersionePrecedente& f) { return f.ConfigValvolaRotante == 1 ? 6 : 7; }

bool AltezzeLuci(LettoreValori& r, FileVersionePrecedente& f) {
  for (int g = 1; g <= UltimoGruppoTabelle(f); ++g) {
    if (!f.Esiste(g)) continue;
    if (!Quota(r, f.AltezzaLuci[static_cast<size_t>(g)]) || !r.SaltaF32(ValoriTabellaVersionePrecedente)) return false;
  }
  return true;
}

bool ConTraversino(const FileVersionePrecedente& f, int g) {
  return (g == 1 && f.ScaricoConTraversino == 1) || (g == 6 && f.ConfigBoost == 2) ||
         (g == 7 && f.AspirazioneConTraversino == 1);
}

bool Contorno(LettoreValori& r, FileVersionePrecedente& f, int g) {
  const size_t i = static_cast<size_t>(g);
  auto& q = f.Quote[i];
  float s = 0;
  if (!LeggiF32(r, s, -32767.0f, 32767.0f, "outline step")) return false;
  f.Passo[i] = s;
  int32_t passo = Platform::NInt(s);
  if (passo == 0) passo = 1;
  const int ultimo = (g == 1 && f.ScaricoConTraversino == 1) || (g == 6 && f.ConfigBoost == 2) ? 361 : 181;
  f.Contorno[i].assign(static_cast<size_t>(ultimo) + 1, PuntoLuce{});
  f.PuntoLetto[i].assign(static_cast<size_t>(ultimo) + 1, false);
  if (passo > 0) {
    for (int j = 1; j <= ultimo; j += passo) {
      PuntoLuce& p = f.Contorno[i][static_cast<size_t>(j)];
      if (!LeggiF32(r, p.X, -1e6f, 1e6f, "outline point") || !LeggiF32(r, p.Y, -1e6f, 1e6f, "outline point"))
        return false;
      f.PuntoLetto[i][static_cast<size_t>(j)] = true;
    }
  }
  if (g <= 6) {
    if (!Quota(r, q.w)) return false;
    f.LarghezzaLetta[i] = true;
    return !ConTraversino(f, g) || Quota(r, q.t);
  }
  if (f.ConfigAspirazione == 1) {
    if (!Quota(r, q.w)) return false;
    f.LarghezzaLetta[i] = true;
  } else if (f.ConfigAspirazione == 2 && !r.SaltaF32(1)) {
    return false;
  }
  if (f.ConfigValvolaRotante == 1) {
    // The valve's distance from the crankshaft within the rotary-valve page's range: one
    // outside it is no valve the older version's page stored.
    if (!r.SaltaF32(1) || !r.F32(f.DistanzaAsseValvola)) return false;
    if (!Entro(r, f.DistanzaAsseValvola, DistanzaValvolaMinima, DistanzaValvolaMassima, "rotary-valve distance")) {
      f.DistanzaValvolaRifiutata = true;
      return false;
    }
    if (!LeggiI16(r, f.AngoloValvola, -360, 360, "rotary-valve angle")) return false;
    f.ValvolaLetta = true;
  }
  return !ConTraversino(f, g) || Quota(r, q.t);
}

bool Sagome(LettoreValori& r, FileVersionePrecedente& f) {
  for (int g = 1; g <= 7; ++g) {
    if (!f.Esiste(g)) continue;
    const size_t i = static_cast<size_t>(g);
    const int16_t codice = f.Forma[i];
    if (codice == 0 || codice == 6) continue;
    auto& q = f.Quote[i];
    float h = 0;
    if (!Quota(r, h)) return false;
    const bool ponte = g == 1 || g == 6 || g == 7;
    bool ok = true;
    switch (codice) {
    case 1:
      ok = Quota(r, q.w) && Raggio(r, q.r1) && Raggio(r, q.r2);
      break;
    case 2:
      ok = Quota(r, q.w2) && Quota(r, q.b) && Raggio(r, q.r1) && Raggio(r, q.r2);
      break;
    case 3:
      q.w = h;
      break;
    case 4:
      ok = Quota(r, q.w) && Raggio(r, q.r1) && Raggio(r, q.r2) &&
           (!ponte || (Quota(r, q.t) && Raggio(r, q.t1) && Raggio(r, q.t2)));
      break;
    case 5:
      ok = Quota(r, q.w2) && Quota(r, q.b) && Raggio(r, q.r1) && Raggio(r, q.r2) &&
           (!ponte || (Quota(r, q.t) && Raggio(r, q.t1) && Raggio(r, q.t2)));
      break;
    case 7:
      ok = Quota(r, q.w) && Raggio(r, q.r1) && Raggio(r, q.r2) && Raggio(r, q.d) &&
           (!ConTraversino(f, g) || Quota(r, q.t));
      break;
    case 8: {
      // One open width per quarter degree from the group's opening to its widest opening.
      const bool aspirazione = g == 7;
      const float da = aspirazione ? 180.0f - f.MassimaAperturaAspirazione : f.AngoloInizio[i];
      const float a = aspirazione ? f.FasaturaAspirazione : f.MassimaApertura[i];
      const int32_t passi = std::max<int32_t>(0, Platform::NInt(a * 4.0) - Platform::NInt(da * 4.0) + 1);
      // Beside a bridge each step carries one more value; all are dropped, so they are
      // read as values of any type whichever way they are laid out.
      ok = r.SaltaI16(1) && Quota(r, q.w) && (ConTraversino(f, g) ? r.SaltaQualsiasi(2 * passi) : r.SaltaF32(passi));
      break;
    }
    case 9:
      ok = Contorno(r, f, g);
      break;
    default:
      break;
    }
    if (!ok) return false;
    // Codes 2 and 5 give the trapezoid's widths w2 and b instead of w.
    if (codice != 9) f.LarghezzaLetta[i] = codice != 2 && codice != 5;
  }
  return true;
}

bool SezioniFinali(LettoreValori& r, FileVersionePrecedente& f) {
  const auto S = [&](int s) { return f.Sezioni[static_cast<size_t>(s)] == 1; };
  const int ultimo = UltimoGruppoTabelle(f);
  // Open areas, or the rotary valve's areas.
  if (S(15)) {
    for (int g = 1; g <= 7; ++g)
      if (f.Esiste(g) && !r.SaltaF32(ValoriTabellaVersionePrecedente)) return false;
  } else if (f.Forma[7] == 9 && f.ConfigValvolaRotante == 1) {
    if (!r.SaltaF32(ValoriTabellaVersionePrecedente)) return false;
  }
  // Open widths.
  for (int g = 1; g <= ultimo; ++g) {
    const int16_t c = f.Forma[static_cast<size_t>(g)];
    if (f.Esiste(g) && c != 0 && c != 8 && !r.SaltaF32(ValoriTabellaVersionePrecedente)) return false;
  }
  // Blowdown figures and the study speed.
  auto regime = [&] { return LeggiI16(r, f.RegimeStudio, 0, 32767, "engine speed"); };
  if (S(16)) {
    if (!r.SaltaF32(4)) return false;
    if (S(17) && !(regime() && r.SaltaI16(3))) return false;
  } else if (S(17)) {
    if (!(regime() && r.SaltaF32(4) && r.SaltaI16(3))) return false;
  }
  if (S(16) || S(17)) {
    for (int e = 1; e <= 8; ++e)
      if (f.Esiste(e) && !(r.SaltaF32(2) && r.SaltaI16(1))) return false;
  }
  if (S(18)) {
    std::string testo;
    if (!(r.Testo(testo) && r.SaltaF32(1) && r.SaltaI16(3))) return false;
    if (f.ConfigAspirazione != 2 && !r.SaltaI16(2)) return false;
    if (S(19) && !r.SaltaI16(2)) return false;
    if (S(20) && !r.SaltaI16(2)) return false;
  }
  int esistenti = 0;
  for (int g = 1; g <= ultimo; ++g) esistenti += f.Esiste(g) ? 1 : 0;
  auto righe = [&](int colonne, int perGruppo) {
    int16_t n = 0;
    if (!LeggiI16(r, n, 0, 32766, "number of rows")) return false;
    for (int i = 0; i <= n; ++i)
      if (!r.SaltaQualsiasi(colonne + perGruppo * esistenti)) return false;
    return true;
  };
  if (S(21) && !(r.SaltaF32(7) && righe(6, 1))) return false;
  if (S(22) && !(r.SaltaF32(6) && r.SaltaI16(1) && righe(5, 2))) return false;
  return true;
}

} // namespace

qint64 DimensioneMassimaVersionePrecedente() {
  constexpr qint64 tabella = ValoriTabellaVersionePrecedente;
  constexpr qint64 gruppi = 7;
  // Rows of the last two sections: their i16 count n gives n + 1 rows.
  constexpr qint64 righe = 32766 + 1;
  // Shape data of a group at its most: code 8 beside a bridge, two values per quarter
  // degree over a whole half turn (opening and widest opening within 0..180 degrees), after
  // the effective height, the dropped word and the width. A code-9 outline of 361 points
  // takes fewer.
  constexpr qint64 sagoma = 3 + 2 * (180 * 4 + 1);
  constexpr qint64 valori = 23 +                // header
                            3 * EntrateVersionePrecedente + // group table
                            6 * 3 + 4 + 2 +     // timing: six port groups, the intakes, the rotary valve
                            tabella +           // piston travel
                            gruppi * (1 + tabella) + // port heights and open heights
                            gruppi * sagoma +   // shape data
                            gruppi * tabella +  // open areas
                            gruppi * tabella +  // open widths
                            8 + 8 * 3 +         // blowdown figures, study speed, per group entry
                            1 + 1 + 3 + 2 + 2 + 2 +           // section 18
                            7 + 1 + righe * (6 + gruppi) +    // section 21
                            6 + 1 + 1 + righe * (5 + 2 * gruppi); // section 22
  // The widest value the older version wrote: a number in double precision with sign,
  // fifteen digits, point and three-digit exponent (22 characters), then a line end (2). The
  // one free text (section 18) may be as long as a text of the current format.
  constexpr qint64 larghezza = 22 + 2;
  return valori * larghezza + Platform::BinaryReader::LongestText + 2;
}

bool LeggiVersionePrecedente(std::string_view testo, FileVersionePrecedente& f, std::string& errore) {
  f = FileVersionePrecedente{};
  LettoreValori r(testo);
  const bool ok = Intestazione(r, f) && TabellaGruppi(r, f) && Fasature(r, f) &&
                  r.SaltaF32(ValoriTabellaVersionePrecedente) && AltezzeLuci(r, f) && Sagome(r, f) &&
                  SezioniFinali(r, f);
  errore = ok ? std::string() : r.Errore();
  return ok;
}

bool LarghezzaValvolaMancante(const FileVersionePrecedente& f) {
  const int16_t codice = f.Forma[7];
  return f.ConfigValvolaRotante == 1 && (codice == 8 || codice == 9) && !(f.Quote[7].w > 0);
}

bool LarghezzaValvolaMancante() {
  const int16_t codice = FormaVersionePrecedente[7];
  return ConfigValvolaRotante == 1 && (codice == 8 || codice == 9) && !(QuoteGruppoVersionePrecedente[7].w > 0);
}

void ApplicaVersionePrecedente(const FileVersionePrecedente& f) {
  ScaricoConTraversino = f.ScaricoConTraversino;
  ScarichiAusiliari = f.ScarichiAusiliari;
  ConfigTravasi = f.ConfigTravasi;
  ConfigBoost = f.ConfigBoost;
  ConfigAspirazione = f.ConfigAspirazione;
  ConfigValvolaRotante = f.ConfigValvolaRotante;
  AspirazioneConTraversinoVersionePrecedente = f.AspirazioneConTraversino;

  Calcoli::Alesaggio = f.Alesaggio;
  Calcoli::Corsa = f.Corsa;
  Calcoli::LunghezzaBiella = f.LunghezzaBiella;
  Calcoli::RegimeStudio = f.RegimeStudio > 0 ? f.RegimeStudio : RegimeStudioPredefinito;

  // Every timing value is given, so a port the file lacks reads 0, not an earlier test's.
  FasaturaScarico = f.Fasatura[1];
  MassimaAperturaScarico = f.MassimaApertura[1];
  AngoloInizioScarico = f.AngoloInizio[1];
  FasaturaScaricoAusiliario = f.Fasatura[2];
  MassimaAperturaScaricoAusiliario = f.MassimaApertura[2];
  AngoloInizioScaricoAusiliario = f.AngoloInizio[2];
  FasaturaTravaso1 = f.Fasatura[3];
  MassimaAperturaTravaso1 = f.MassimaApertura[3];
  AngoloInizioTravaso1 = f.AngoloInizio[3];
  FasaturaTravasi = {f.Fasatura[4], f.Fasatura[5]};
  MassimaAperturaTravasi = {f.MassimaApertura[4], f.MassimaApertura[5]};
  AngoloInizioTravaso2 = f.AngoloInizio[4];
  AngoloInizioTravaso3 = f.AngoloInizio[5];
  FasaturaBoost = f.Fasatura[6];
  MassimaAperturaBoost = f.MassimaApertura[6];
  AngoloInizioBoost = f.AngoloInizio[6];
  FasaturaAspirazione = f.FasaturaAspirazione;
  MassimaAperturaAspirazione = f.MassimaAperturaAspirazione;
  FasaturaAspirazioneProlungata = f.FasaturaAspirazioneProlungata;
  AngoloInizioAspirazioneProlungata = f.AngoloInizioAspirazioneProlungata;
  AperturaValvolaRotante = f.AperturaValvolaRotante;
  DurataValvolaRotante = f.DurataValvolaRotante;

  for (size_t g = 1; g <= 7; ++g) AltezzaLuci[g] = f.AltezzaLuci[g];
  for (size_t e = 1; e < EntrateVersionePrecedente; ++e) {
    NumeroLuciGruppo[e] = f.NumeroLuci[e];
    FormaVersionePrecedente[e] = f.Forma[e];
  }

  QuoteGruppoVersionePrecedente = f.Quote;
  for (size_t g = 1; g <= 7; ++g) {
    PassoPuntiVersionePrecedente[g] = f.Passo[g];
    PuntiLettiVersionePrecedente[g] = f.PuntoLetto[g];
    for (size_t j = 1; j < f.PuntoLetto[g].size(); ++j) {
      if (!f.PuntoLetto[g][j]) continue;
      ContorniVersionePrecedente(j, 2 * g - 1) = f.Contorno[g][j].X;
      ContorniVersionePrecedente(j, 2 * g) = f.Contorno[g][j].Y;
    }
  }
  // Width slots of the groups whose width the file gives.
  auto larghezza = [&](size_t g, float& slot) {
    if (f.LarghezzaLetta[g]) slot = f.Quote[g].w;
  };
  larghezza(1, LarghezzaLuceScarico);
  larghezza(2, LarghezzaLuceScaricoAusiliario);
  larghezza(3, LarghezzaLuceTravaso1);
  larghezza(4, LarghezzaLuciTravasi[1]);
  larghezza(5, LarghezzaLuciTravasi[2]);
  larghezza(6, LarghezzaLuceBoost);
  larghezza(7, LarghezzaLuceAspirazione);
  if (f.Esiste(3) && (f.Forma[3] == 2 || f.Forma[3] == 5)) {
    SecondaLarghezzaLuceTravaso1 = f.Quote[3].w2;
    TerzaLarghezzaLuceTravaso1 = f.Quote[3].b;
  }
  if (f.ValvolaLetta) DistanzaAsseValvolaRotante = f.DistanzaAsseValvola;
  // A file without the valve's angle has none, whatever an earlier import gave.
  AngoloValvolaVersionePrecedente = f.ValvolaLetta ? f.AngoloValvola : int16_t{0};
}

} // namespace LUCI

namespace Calcoli {

namespace {

// New shape of an older shape code; -1 leaves the record's shape (code 6).
int16_t FormaDaCodice(int16_t codice) {
  switch (codice) {
  case 1:
  case 4:
    return FormaRaccordata;
  case 2:
  case 5:
    return FormaTrapezioIsoscele;
  case 3:
    return FormaOvale;
  case 7:
    return FormaQuadrilatero;
  case 8:
  case 9:
    return FormaLibera;
  case 6:
    return -1;
  default:
    return FormaRettangolo;
  }
}

void Raggi(DatiLuce& l, float r1, float r2, float r3, float r4) {
  l.Raggi(1) = r1;
  l.Raggi(2) = r2;
  l.Raggi(3) = r3;
  l.Raggi(4) = r4;
}

// Outline points of group g that the file gave, in millimetres and in editor units. The
// outline is the file's alone: the points between two the file gave lie on the line
// between them, those before its first and after its last repeat them, and every point is
// joined (step 1). The points of the outline the slot held before never mix into it.
void ConvertiContorno(DatiLuce& l, int g, bool ponte, const LUCI::QuoteVersionePrecedente& q) {
  using namespace LUCI;
  const size_t gi = static_cast<size_t>(g);
  l.UltimoPunto = static_cast<int16_t>(
      std::clamp<int32_t>(Platform::NInt(LUCI::NumeroPuntiContorno), 0, ::NumeroPuntiContorno - 1));
  l.PassoPunti = 1.0f;
  l.PuntiContorno.fill({});
  l.PuntiEditor.fill({});
  const int32_t passo = Platform::NInt(PassoPuntiVersionePrecedente[gi]);
  const auto& letti = PuntiLettiVersionePrecedente[gi];
  // A width beside a bridge is half of what the bridge leaves.
  const float larghezza = ponte ? (q.w - q.t) / 2.0f : q.w;
  std::vector<size_t> dati;
  for (int32_t j = 1; passo > 0 && j <= l.UltimoPunto; j += passo) {
    const size_t ji = static_cast<size_t>(j);
    if (ji >= letti.size() || !letti[ji]) continue;
    const float x = ContorniVersionePrecedente(ji, 2 * gi - 1);
    const float y = ContorniVersionePrecedente(ji, 2 * gi);
    l.PuntiContorno[ji] = {x * larghezza / UnitaLarghezzaEditorPrecedente,
                           y * l.AltezzaSpazzata / UnitaAltezzaEditorPrecedente};
    l.PuntiEditor[ji] = {x, y};
    dati.push_back(ji);
  }
  if (dati.empty()) {
    l.UltimoPunto = 0; // no outline in the file
    return;
  }
  auto tra = [](PuntoLuce a, PuntoLuce b, float t) { return PuntoLuce{a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t}; };
  const size_t ultimo = static_cast<size_t>(l.UltimoPunto);
  for (size_t i = 0; i <= ultimo; ++i) {
    const auto dopo = std::lower_bound(dati.begin(), dati.end(), i);
    if (dopo != dati.end() && *dopo == i) continue;
    size_t a = dati.front(), b = dati.front();
    if (dopo == dati.end()) a = b = dati.back();
    else if (dopo != dati.begin()) a = *(dopo - 1), b = *dopo;
    const float t = a == b ? 0.0f : static_cast<float>(i - a) / static_cast<float>(b - a);
    l.PuntiContorno[i] = tra(l.PuntiContorno[a], l.PuntiContorno[b], t);
    l.PuntiEditor[i] = tra(l.PuntiEditor[a], l.PuntiEditor[b], t);
  }
}

} // namespace

void ConvertiLuciVersionePrecedente(int16_t& test) {
  if (!Generale::ProvaValida(test)) return;
  using namespace LUCI;
  DatiProva& p = Generale::Prove[static_cast<size_t>(test)];
  auto& luci = p.Luci;
  const auto flag = [](bool b) { return Platform::VbBool(b); };
  // The reserved space of the port records holds what the file the slot held before left
  // there (the rotary valve's angle of an earlier import among it): the imported ports
  // start without it, so nothing of that file is written back with them.
  for (DatiLuce& l : luci) {
    l.Riservato = 0.0f;
    l.Riservati1.fill(0.0f);
    l.Riservati2.fill(0.0f);
    l.TestoRiservato.assign(LunghezzaTestoRiservatoLuce, ' ');
    l.Parametri[2] = 0.0f;
    std::fill(l.Parametri.begin() + 5, l.Parametri.end(), 0.0f);
    l.Misure[0] = l.Misure[9] = l.Misure[10] = 0.0f;
  }
  p.AngoloValvolaVersionePrecedente = AngoloValvolaVersionePrecedente;

  // Presence.
  luci[LuceScaricoPrincipale].Traversino = flag(ScaricoConTraversino == 1);
  auto presenza = [&](int k, bool c) {
    luci[static_cast<size_t>(k)].Presente = flag(c);
    luci[static_cast<size_t>(k)].Visibile = flag(c);
  };
  // Every engine has a main exhaust and a main transfer pair: without them marked present
  // their heights, widths and areas would never be computed.
  presenza(LuceScaricoPrincipale, true);
  presenza(LuceTravaso1, true);
  presenza(LuceScaricoAusiliario, ScarichiAusiliari == 1);
  presenza(LuceTravaso2, ConfigTravasi >= 2);
  presenza(LuceTravaso3, ConfigTravasi == 3);
  presenza(LuceBoost, ConfigBoost == 1 || ConfigBoost == 2);
  luci[LuceBoost].Traversino = flag(ConfigBoost == 2);
  presenza(LuceAspirazione, ConfigAspirazione == 1 || ConfigAspirazione == 2);
  presenza(LuceAspirazioneProlungata, ConfigAspirazione == 2);
  luci[LuceAspirazione].ValvolaRotante = flag(ConfigValvolaRotante == 1);
  // The older file says itself whether its intake is split by a bridge.
  luci[LuceAspirazione].Traversino = flag(AspirazioneConTraversinoVersionePrecedente == 1);
  luci[LuceAspirazioneProlungata].Traversino = luci[LuceAspirazione].Traversino;

  // Crank.
  p.Manovellismo.Alesaggio = Alesaggio;
  p.Manovellismo.Corsa = Corsa;
  p.Manovellismo.LunghezzaBiella = LunghezzaBiella;
  const int16_t regime = Platform::ToInt16Checked(RegimeStudio).value_or(0);
  p.Manovellismo.RegimeStudio = regime > 0 ? regime : RegimeStudioPredefinito;

  // Timing.
  auto fase = [&](int k, bool presente, float fasatura, float massima, int g) {
    if (!presente) return;
    DatiLuce& l = luci[static_cast<size_t>(k)];
    l.AngoloApertura = fasatura;
    l.AngoloMassimaApertura = massima;
    l.AltezzaSpazzata = AltezzaLuci[static_cast<size_t>(g)];
    // The window height the slot held belongs to the engine it held before: the port
    // opens over its own swept height, which the area calculation writes in here.
    l.AltezzaEffettiva = 0.0f;
  };
  fase(LuceScaricoPrincipale, true, FasaturaScarico, MassimaAperturaScarico, 1);
  fase(LuceScaricoAusiliario, ScarichiAusiliari == 1, FasaturaScaricoAusiliario, MassimaAperturaScaricoAusiliario, 2);
  fase(LuceTravaso1, true, FasaturaTravaso1, MassimaAperturaTravaso1, 3);
  fase(LuceTravaso2, ConfigTravasi >= 2, FasaturaTravasi[0], MassimaAperturaTravasi[0], 4);
  fase(LuceTravaso3, ConfigTravasi == 3, FasaturaTravasi[1], MassimaAperturaTravasi[1], 5);
  fase(LuceBoost, ConfigBoost >= 1, FasaturaBoost, MassimaAperturaBoost, 6);
  // The intake takes the file's own timing, never a value left by an earlier test.
  fase(LuceAspirazione, ConfigAspirazione >= 1, FasaturaAspirazione, MassimaAperturaAspirazione, 7);
  if (ConfigAspirazione == 2) {
    luci[LuceAspirazioneProlungata].AngoloApertura = FasaturaAspirazioneProlungata;
    luci[LuceAspirazioneProlungata].AltezzaSpazzata = AltezzaLuci[7];
    luci[LuceAspirazioneProlungata].AltezzaEffettiva = 0.0f;
  }
  if (ConfigValvolaRotante == 1) {
    luci[LuceAspirazione].AperturaValvolaRotante() = AperturaValvolaRotante;
    luci[LuceAspirazione].DurataValvolaRotante() = DurataValvolaRotante;
  }

  // Shapes and dimensions.
  for (size_t g = 1; g <= 7; ++g)
    if (PassoPuntiVersionePrecedente[g] == 0.0f) PassoPuntiVersionePrecedente[g] = 1.0f;
  if (LUCI::NumeroPuntiContorno == 0.0f) LUCI::NumeroPuntiContorno = 360.0f;
  for (int k = 0; k < NumeroTipiLuce; ++k) {
    DatiLuce& l = luci[static_cast<size_t>(k)];
    const int16_t forma = FormaDaCodice(FormaVersionePrecedente[static_cast<size_t>(k + 1)]);
    // Only a free outline has outline points, and only those the file gives: a port of
    // another shape keeps none of the outline the slot held. Code 6 carries no dimensions:
    // the port keeps its shape and its sizes, a free outline's points among them.
    if (forma != FormaLibera && !(forma < 0 && l.Forma == FormaLibera)) {
      l.UltimoPunto = 0;
      l.PassoPunti = 1.0f;
      l.PuntiContorno.fill({});
      l.PuntiEditor.fill({});
    }
    if (forma < 0) continue;
    l.Forma = forma;
    const int g = GruppoDiLuce(k);
    LUCI::QuoteVersionePrecedente q = QuoteGruppoVersionePrecedente[static_cast<size_t>(g)];
    // A rotary valve's outline with no width in the file (the older format writes it for a
    // piston-port intake only) is scaled by the width the slot's intake had, else by the
    // rotary-valve page's default; its height likewise, when the slot's intake had none,
    // and its distance from the crankshaft, the file's then.
    if (k == LuceAspirazione && forma == FormaLibera && LUCI::LarghezzaValvolaMancante()) {
      q.w = l.Larghezza > 0 ? l.Larghezza : LarghezzaValvolaPredefinita;
      if (!(l.AltezzaSpazzata > 0)) l.AltezzaSpazzata = AltezzaValvolaPredefinita;
      if (!(l.DistanzaAsse > 0) && DistanzaAsseValvolaRotante > 0) l.DistanzaAsse = DistanzaAsseValvolaRotante;
    }
    const bool ponte =
        (k == LuceScaricoPrincipale && ScaricoConTraversino == 1) || (k == LuceBoost && ConfigBoost == 2) ||
        ((k == LuceAspirazione || k == LuceAspirazioneProlungata) && AspirazioneConTraversinoVersionePrecedente == 1);
    // Corner radii: beside a bridge R1 and R2 are the bridge's own.
    auto Angoli = [&](bool conPonte) {
      if (conPonte) l.LarghezzaTraversino = q.t;
      if (conPonte) Raggi(l, q.t1, q.t2, q.r1, q.r2);
      else Raggi(l, q.r1, q.r2, q.r1, q.r2);
    };
    switch (forma) {
    case FormaRettangolo:
      l.Larghezza = q.w;
      Raggi(l, 0, 0, 0, 0);
      if (ponte) l.LarghezzaTraversino = q.t;
      break;
    case FormaTrapezioIsoscele:
      l.Larghezza = q.w2;
      l.Quote(1) = q.b;
      // The boost keeps the plain corners even when bridged.
      Angoli(ponte && k != LuceBoost);
      break;
    case FormaQuadrilatero:
    case FormaRaccordata:
      l.Larghezza = q.w;
      if (forma == FormaQuadrilatero) l.Quote(3) = l.Quote(4) = q.d / 2.0f;
      // An older quadrilateral has no bridge radii: t1 and t2 stay 0 (sharp corners).
      Angoli(ponte);
      break;
    case FormaOvale:
      l.Larghezza = q.w;
      Raggi(l, 0, 0, 0, 0);
      break;
    case FormaLibera:
      l.Larghezza = q.w;
      if (ponte) l.LarghezzaTraversino = q.t;
      ConvertiContorno(l, g, ponte, q);
      break;
    default:
      break;
    }
  }
}

} // namespace Calcoli
