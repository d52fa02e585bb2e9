#pragma once
// Writes project files of the older version from parameters, value by value in the
// order that version wrote them: comma-separated values, texts in double quotes.
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>

struct GruppoVecchio {
  int numero = 0; // ports in the group; 0: the group does not exist
  int codice = 0; // older shape code 0..9
  float altezza = 0;
  float h = 0, w = 0, w2 = 0, b = 0, r1 = 0, r2 = 0, t = 0, t1 = 0, t2 = 0, d = 0;
  float s = 1; // outline step of code 9
  float valvolaValore = 0;
  int valvolaAngolo = 0;
};

struct FileVecchio {
  int traversino = 0, ausiliari = 0, travasi = 1, boost = 0, aspirazione = 1, traversinoAsp = 0, valvola = 0;
  float alesaggio = 54, corsa = 54.5f, biella = 110;
  std::array<int, 23> S{};                    // section switches 15..22
  std::array<GruppoVecchio, 9> g{};           // entries 0..8
  std::array<std::array<float, 3>, 7> fasi{}; // groups 1..6: timing, maximum opening, opening angle
  float fasAsp = 0, maxAsp = 0, fasProl = 0, inizioProl = 0, apertura = 0, durata = 0;
  int regime = 0;
  int righe21 = 0, righe22 = 0; // counts n and m of sections 11 and 12
  int righe21Scritte = -1;      // rows of section 11 actually written (-1: n + 1)
  // Outline point j of group g in editor units.
  std::function<std::pair<float, float>(int g, int j)> punto = [](int g, int j) {
    return std::pair<float, float>{100.0f * static_cast<float>(j) + static_cast<float>(g),
                                   50.0f * static_cast<float>(j)};
  };
  std::string fineRiga = "\r\n";
  // Decimal numbers as the older version wrote them: no leading zero before the point.
  bool senzaZeroIniziale = true;

  bool Esiste(int e) const { return g[static_cast<size_t>(e)].numero >= 1; }
  bool Ponte(int e) const {
    return (e == 1 && traversino == 1) || (e == 6 && boost == 2) || (e == 7 && traversinoAsp == 1);
  }
  static int Arrotonda(double x) { // half to even, as the older version rounded
    double f = std::floor(x);
    double r = x - f;
    if (r > 0.5 || (r == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1;
    return static_cast<int>(f);
  }

  std::string Testo() const {
    std::string o;
    bool primo = true;
    auto valore = [&](const std::string& v) {
      if (!primo) o += ",";
      o += v;
      primo = false;
    };
    auto N = [&](float x) {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, x);
      std::string v(buf, r.ptr);
      if (senzaZeroIniziale && v.rfind("0.", 0) == 0) v.erase(0, 1);
      if (senzaZeroIniziale && v.rfind("-0.", 0) == 0) v.erase(1, 1);
      valore(v);
    };
    auto I = [&](int x) { valore(std::to_string(x)); };
    auto T = [&](const std::string& x) { valore("\"" + x + "\""); };
    auto riga = [&] {
      o += fineRiga;
      primo = true;
    };
    auto tabella = [&](float base) {
      for (int i = 0; i < 1441; ++i) {
        N(base + static_cast<float>(i) * 0.25f);
        if (i % 10 == 9) riga();
      }
      riga();
    };
    const int ultimoTabelle = valvola == 1 ? 6 : 7;

    I(1);
    I(traversino);
    I(ausiliari);
    I(travasi);
    I(boost);
    I(aspirazione);
    I(traversinoAsp);
    I(valvola);
    N(alesaggio);
    N(corsa);
    N(biella);
    T("older");
    N(1.5f);
    I(3);
    for (int s = 15; s <= 22; ++s) I(S[static_cast<size_t>(s)]);
    I(0);
    riga();
    for (int e = 0; e <= 8; ++e) {
      I(e);
      I(g[static_cast<size_t>(e)].numero);
      I(g[static_cast<size_t>(e)].codice);
      riga();
    }
    auto fase = [&](int e) {
      for (float v : fasi[static_cast<size_t>(e)]) N(v);
      riga();
    };
    fase(1);
    if (ausiliari == 1) fase(2);
    fase(3);
    if (travasi >= 2) fase(4);
    if (travasi >= 3) fase(5);
    if (boost >= 1) fase(6);
    if (aspirazione >= 1) {
      N(fasAsp);
      N(maxAsp);
    }
    if (aspirazione == 2) {
      N(fasProl);
      N(inizioProl);
    }
    if (valvola == 1) {
      N(apertura);
      N(durata);
    }
    riga();
    tabella(0.0f); // piston travel
    for (int e = 1; e <= ultimoTabelle; ++e) {
      if (!Esiste(e)) continue;
      N(g[static_cast<size_t>(e)].altezza);
      riga();
      tabella(1.0f);
    }
    for (int e = 1; e <= 7; ++e) {
      const GruppoVecchio& q = g[static_cast<size_t>(e)];
      if (!Esiste(e) || q.codice == 0 || q.codice == 6) continue;
      N(q.h);
      const bool tre = e == 1 || e == 6 || e == 7;
      switch (q.codice) {
      case 1:
        N(q.w);
        N(q.r1);
        N(q.r2);
        break;
      case 2:
        N(q.w2);
        N(q.b);
        N(q.r1);
        N(q.r2);
        break;
      case 4:
        N(q.w);
        N(q.r1);
        N(q.r2);
        if (tre) {
          N(q.t);
          N(q.t1);
          N(q.t2);
        }
        break;
      case 5:
        N(q.w2);
        N(q.b);
        N(q.r1);
        N(q.r2);
        if (tre) {
          N(q.t);
          N(q.t1);
          N(q.t2);
        }
        break;
      case 7:
        N(q.w);
        N(q.r1);
        N(q.r2);
        N(q.d);
        if (Ponte(e)) N(q.t);
        break;
      case 8: {
        I(0);
        N(q.w);
        const float da = e == 7 ? 180.0f - maxAsp : fasi[static_cast<size_t>(e)][2];
        const float a = e == 7 ? fasAsp : fasi[static_cast<size_t>(e)][1];
        for (int k = Arrotonda(da * 4.0); k <= Arrotonda(a * 4.0); ++k) {
          N(static_cast<float>(k) * 0.1f);
          if (Ponte(e)) T("b");
        }
        break;
      }
      case 9: {
        N(q.s);
        int passo = Arrotonda(q.s);
        if (passo == 0) passo = 1;
        const int ultimo = (e == 1 && traversino == 1) || (e == 6 && boost == 2) ? 361 : 181;
        if (passo > 0)
          for (int j = 1; j <= ultimo; j += passo) {
            auto [x, y] = punto(e, j);
            N(x);
            N(y);
            riga();
          }
        if (e <= 6) {
          N(q.w);
          if (Ponte(e)) N(q.t);
        } else {
          if (aspirazione == 1) N(q.w);
          if (aspirazione == 2) N(99.0f);
          if (valvola == 1) {
            N(7.0f);
            N(q.valvolaValore);
            I(q.valvolaAngolo);
          }
          if (traversinoAsp == 1) N(q.t);
        }
        break;
      }
      default:
        break;
      }
      riga();
    }
    if (S[15] == 1) {
      for (int e = 1; e <= 7; ++e)
        if (Esiste(e)) tabella(2.0f);
    } else if (g[7].codice == 9 && valvola == 1) {
      tabella(3.0f);
    }
    for (int e = 1; e <= ultimoTabelle; ++e) {
      const int c = g[static_cast<size_t>(e)].codice;
      if (Esiste(e) && c != 0 && c != 8) tabella(4.0f);
    }
    if (S[16] == 1) {
      N(1);
      N(2);
      N(3);
      N(4);
      if (S[17] == 1) {
        I(regime);
        I(1);
        I(2);
        I(3);
      }
    } else if (S[17] == 1) {
      I(regime);
      N(1);
      N(2);
      N(3);
      N(4);
      I(1);
      I(2);
      I(3);
    }
    if (S[16] == 1 || S[17] == 1)
      for (int e = 1; e <= 8; ++e)
        if (Esiste(e)) {
          N(1.5f);
          N(2.5f);
          I(3);
        }
    riga();
    if (S[18] == 1) {
      T("notes, with a comma");
      N(1.25f);
      I(1);
      I(2);
      I(3);
      if (aspirazione != 2) {
        I(4);
        I(5);
      }
      if (S[19] == 1) {
        I(6);
        I(7);
      }
      if (S[20] == 1) {
        I(8);
        I(9);
      }
      riga();
    }
    int esistenti = 0;
    for (int e = 1; e <= ultimoTabelle; ++e) esistenti += Esiste(e) ? 1 : 0;
    auto righe = [&](int n, int colonne, int scritte) {
      I(n);
      riga();
      for (int i = 0; i < scritte; ++i) {
        for (int c = 0; c < colonne; ++c) {
          if (c % 2) T("v" + std::to_string(c));
          else N(static_cast<float>(c) + 0.5f);
        }
        riga();
      }
    };
    if (S[21] == 1) {
      for (int i = 0; i < 7; ++i) N(static_cast<float>(i));
      righe(righe21, 6 + esistenti, righe21Scritte >= 0 ? righe21Scritte : righe21 + 1);
    }
    if (S[22] == 1) {
      for (int i = 0; i < 6; ++i) N(static_cast<float>(i));
      I(0);
      righe(righe22, 5 + 2 * esistenti, righe22 + 1);
    }
    return o;
  }
};

// A small engine: main exhaust, main transfer pair and intake port.
inline FileVecchio MotorePiccolo() {
  FileVecchio f;
  f.g[1] = {.numero = 1, .codice = 1, .altezza = 28, .w = 40, .r1 = 3, .r2 = 4};
  f.g[3] = {.numero = 2, .codice = 1, .altezza = 15, .w = 18, .r1 = 2, .r2 = 2.5f};
  f.g[7] = {.numero = 1, .codice = 1, .altezza = 20, .w = 30, .r1 = 5, .r2 = 6};
  f.fasi[1] = {94, 180, 86};
  f.fasi[3] = {64, 180, 116};
  f.fasAsp = 75;
  f.maxAsp = 5;
  return f;
}

// The same engine with a rotary-valve intake opening 140 and open 200 degrees; its valve
// outline (group 7, step 5) of height h gives the valve's angle `angolo`.
inline FileVecchio MotoreValvola(int angolo, float h = 20) {
  FileVecchio f = MotorePiccolo();
  f.aspirazione = 0;
  f.valvola = 1;
  f.apertura = 140;
  f.durata = 200;
  // Group 7 is the valve: its shape data are in the file, its height and width tables are not.
  f.g[7] = {.numero = 1, .codice = 9, .altezza = h, .s = 5, .valvolaValore = 22, .valvolaAngolo = angolo};
  return f;
}

// The rotary-valve engine with a closed valve outline: the annular sector of a disc
// valve whose centre lies 10 mm below a port 42 mm wide and 18 mm high (the rotary-valve
// reference engine's), in the editor's units, so that it spans the editor's whole width and
// height and closes at its last point (the outline of the others stays the straight line
// of the default points). The file gives no valve width, as the older format never does
// for a rotary valve.
inline FileVecchio MotoreValvolaChiusa(int angolo = 0) {
  FileVecchio f = MotoreValvola(angolo);
  // The ports and valve timing of the rotary-valve reference engine (its port heights for
  // its crank), so that the engine runs with that engine's other groups.
  f.g[1].altezza = 21.0f;
  f.g[3].altezza = 11.8f;
  f.fasi[1] = {84, 180, 96};
  f.fasi[3] = {62, 180, 118};
  f.durata = 210;
  f.g[7].valvolaValore = 10; // the valve's distance from the crankshaft
  const auto linea = f.punto;
  f.punto = [linea](int g, int j) {
    if (g != 7) return linea(g, j);
    constexpr double w = 42, h = 18, d = 10, pi = 3.14159265358979;
    const double esterno = d + h, beta = std::asin(w / 2 / esterno), interno = d / std::cos(beta), cy = -h / 2 - d;
    // Points 1..91 run along the outer arc from right to left, 91..181 back along the inner one.
    const double t = (j - 1) / 90.0;
    const bool fuori = t <= 1.0;
    const double a = fuori ? pi / 2 - beta + 2 * beta * t : pi / 2 + beta - 2 * beta * (t - 1.0);
    const double r = fuori ? esterno : interno;
    const double x = r * std::cos(a), y = cy + r * std::sin(a);
    return std::pair<float, float>{static_cast<float>(x * 11835.0 / w), static_cast<float>(y * 8475.0 / h)};
  };
  return f;
}
