#include "ports/AreeSagomaMisura.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "core/LOADTXT2.h"
#include "core/PrestCostanti.h"
#include "platform/Rounding.h"
#include "platform/SpanFill.h"
#include "platform/VbFormat.h"
#include "ports/Disegno.h"
#include "ports/SagomaLuce.h"
#include "project/ConfigurazioneLuci.h"
#include "project/Prove.h"

namespace LUCI {

namespace {

constexpr int32_t kNero = 0;
// More crown rows than this add nothing on a 493-pixel picture (a very low port would
// otherwise ask for millions of frames).
constexpr int kMassimoRighe = 4 * AltezzaSagomaPixel;

std::string Gradi(double v) { return Platform::Format(v, "###.00"); }

void Mostra(OsservatoreSagoma* oss, const Platform::ImageSurface& pic, const std::string& dati1,
            const std::string& stato, const std::string& valore0, const std::string& valore1) {
  if (!oss) return;
  oss->Etichette(dati1, stato, valore0, valore1);
  oss->Fotogramma(pic);
}

// The two values the last frame showed: the pause and the end change only the state.
struct Valori {
  std::string v0, v1;
};

// The pause between the measuring pass and the replay, with its state text.
void AttesaReplay(OsservatoreSagoma& oss, const std::string& dati1, int statoSezione, const Valori& v) {
  oss.Etichette(dati1,
                LOADTXT2::Testo(LOADTXT2::FrmConfLuci, statoSezione) + " " + LOADTXT2::Testo(LOADTXT2::Common, 25), v.v0,
                v.v1);
  oss.Attendi(3.0f);
}

// The last state once the replay has ended.
void FineReplay(OsservatoreSagoma& oss, const Platform::ImageSurface& pic, const std::string& dati, int stato,
                const Valori& v) {
  oss.Etichette(dati, LOADTXT2::Testo(LOADTXT2::FrmConfLuci, stato) + "  " + LOADTXT2::Testo(LOADTXT2::Common, 26),
                v.v0, v.v1);
  oss.Fotogramma(pic);
}

void DisegnaSagoma(Platform::ImageSurface& pic, const DatiLuce& r) {
  pic.Cls();
  Disegno::DisegnaContornoLuce(pic, r, static_cast<float>(pic.ScaleWidth() / 2),
                               static_cast<float>(pic.ScaleHeight() / 2), ScalaX, ScalaY, kNero);
}

// The line a frame draws over the outline (the crown or the disc edge), picture units.
struct Tratto {
  double x1, y1, x2, y2;
};

// A frame as the picture holds it, for the measurement: the outline read once, the
// frame's line laid over it without drawing, and the fills of the frame.
class Fotogramma {
public:
  // Draws the outline on the picture and reads it.
  Fotogramma(Platform::ImageSurface& pic, const DatiLuce& r)
      : pic_(pic), r_(r), parti_(Contorno(pic, r), kNero, ColoreRiempimentoSagoma) {}
  // Starts a frame with line t over the outline and nothing filled.
  void Inizia(const Tratto& t) {
    tratto_ = t;
    semi_.clear();
    parti_.SetOverlay(pic_.LinePixels(t.x1, t.y1, t.x2, t.y2));
  }
  int32_t PixelAt(int x, int y) const { return parti_.PixelAt(x, y); }
  void Riempi(QPoint q) {
    parti_.Fill(q.x(), q.y());
    semi_.push_back(q);
  }
  // Draws the frame on the picture for a window to show: the outline, the line and
  // the same fills from the same seeds.
  void Disegna() {
    DisegnaSagoma(pic_, r_);
    pic_.Line(tratto_.x1, tratto_.y1, tratto_.x2, tratto_.y2, kNero);
    for (const QPoint& q : semi_) pic_.FloodFill(q.x(), q.y(), ColoreRiempimentoSagoma, kNero);
  }

private:
  static const QImage& Contorno(Platform::ImageSurface& pic, const DatiLuce& r) {
    DisegnaSagoma(pic, r);
    return pic.Image();
  }
  Platform::ImageSurface& pic_;
  const DatiLuce& r_;
  Platform::SpanFill parti_;
  Tratto tratto_{};
  std::vector<QPoint> semi_;
};

// The outline as DisegnaContornoLuce joins it: point 0, every PassoPunti-th point, the
// last point, closed back to point 0 (port millimetres).
std::vector<QPointF> VerticiDisegnati(const DatiLuce& r) {
  const int ultimo = std::clamp<int>(r.UltimoPunto, 0, ::NumeroPuntiContorno - 1);
  std::vector<QPointF> v{{r.PuntiContorno[0].X, r.PuntiContorno[0].Y}};
  int a = 1, unito = 0;
  for (int i = 1; i <= ultimo; ++i)
    if (static_cast<float>(a * r.PassoPunti) == static_cast<float>(i)) {
      v.emplace_back(r.PuntiContorno[size_t(i)].X, r.PuntiContorno[size_t(i)].Y);
      unito = i;
      ++a;
    }
  if (unito != ultimo) v.emplace_back(r.PuntiContorno[size_t(ultimo)].X, r.PuntiContorno[size_t(ultimo)].Y);
  return v;
}

// A closed polygon for the even-odd test. Its edges are sorted into horizontal bands, so
// a point is tested only against the edges its height can cross: the rays of the rotary
// valve ask thousands of points per frame.
class Poligono {
public:
  explicit Poligono(std::vector<QPointF> v) : v_(std::move(v)) {
    bool finito = true;
    for (const QPointF& p : v_) {
      finito = finito && std::isfinite(p.y());
      y0_ = std::min(y0_, p.y());
      y1_ = std::max(y1_, p.y());
    }
    // A point off every finite height is outside; a vertex without one leaves a single band.
    const size_t n = finito && y1_ > y0_ ? v_.size() : 1;
    if (!finito) y0_ = -std::numeric_limits<double>::infinity(), y1_ = -y0_;
    fasce_.resize(n);
    perAltezza_ = static_cast<double>(n) / (y1_ - y0_);
    for (size_t i = 0, j = v_.size() - 1; i < v_.size(); j = i++) {
      const double a = v_[i].y(), b = v_[j].y();
      if (std::isnan(a) || std::isnan(b)) continue; // never crossed
      const Lato l{v_[i].x(), a, b, v_[j].x() - v_[i].x(), b - a};
      for (size_t k = Fascia(std::min(a, b)); k <= Fascia(std::max(a, b)); ++k) fasce_[k].push_back(l);
    }
  }

  // Whether (x, y) lies inside: the edges crossing height y counted left of x.
  bool Dentro(double x, double y) const {
    if (!(y >= y0_ && y <= y1_)) return false;
    bool dentro = false;
    for (const Lato& l : fasce_[Fascia(y)])
      if ((l.ay > y) != (l.by > y) && x < l.ax + (y - l.ay) * l.dx / l.dy) dentro = !dentro;
    return dentro;
  }

private:
  // Band of height y: never falling as y rises, so an edge from a to b lies in every
  // band of a height it can cross.
  size_t Fascia(double y) const {
    if (fasce_.size() == 1) return 0;
    const double k = (y - y0_) * perAltezza_;
    return static_cast<size_t>(std::clamp(k, 0.0, static_cast<double>(fasce_.size() - 1)));
  }

  // An edge from a to b, with the differences the test divides.
  struct Lato {
    double ax, ay, by, dx, dy;
  };
  std::vector<QPointF> v_;
  double y0_ = std::numeric_limits<double>::max(), y1_ = std::numeric_limits<double>::lowest();
  std::vector<std::vector<Lato>> fasce_;
  double perAltezza_ = 0; // bands per unit of height
};

// Where the horizontal line at height y (port mm) runs inside the closed polygon: pairs
// of x from its crossings with the edges, left to right.
std::vector<std::pair<double, double>> TrattiDentro(const std::vector<QPointF>& v, double y) {
  std::vector<double> xs;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const QPointF& a = v[i];
    const QPointF& b = v[j];
    if ((a.y() > y) != (b.y() > y)) xs.push_back(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
  }
  std::sort(xs.begin(), xs.end());
  std::vector<std::pair<double, double>> tratti;
  for (size_t k = 0; k + 1 < xs.size(); k += 2) tratti.emplace_back(xs[k], xs[k + 1]);
  return tratti;
}

// Fills, on the device row 'riga', every part of the outline that the row crosses and
// that is not filled yet, seeding each from a pixel well inside its stretch of the row.
// One seed at the picture's middle is not enough: the middle may lie outside the outline
// (a notch, an outline off the middle), where its fill floods the picture, and a concave
// outline can stand above the crown in several separate parts. Returns the seeds used.
std::vector<QPoint> RiempiRiga(const Platform::ImageSurface& pic, Fotogramma& f, const std::vector<QPointF>& vertici,
                               int riga, float cx, float cy) {
  std::vector<QPoint> semi;
  const double y = (cy - pic.FromDeviceY(riga)) / ScalaY;
  for (const auto& [xa, xb] : TrattiDentro(vertici, y)) {
    const double da = std::ceil(pic.ToDeviceX(cx + xa * ScalaX)) + 1;
    const double db = std::floor(pic.ToDeviceX(cx + xb * ScalaX)) - 1;
    if (!(da <= db)) continue; // no column, or a point of the outline without a value
    // Held to where an int holds them: a damaged point can put a stretch anywhere.
    constexpr double kLontano = 1 << 30;
    const int ca = static_cast<int>(std::clamp(da, -kLontano, kLontano));
    const int cb = static_cast<int>(std::clamp(db, -kLontano, kLontano));
    // The pixel nearest the stretch's middle that is neither line nor fill already.
    // Columns off the picture hold neither: the search runs over the columns on it only.
    const int centro = (ca + cb) / 2;
    const int lo = std::max(ca, 0), hi = std::min(cb, pic.DeviceWidth() - 1);
    const int primo = centro < lo ? lo - centro : centro > hi ? centro - hi : 0;
    for (int k = primo; k <= std::max(centro - lo, hi - centro); ++k) {
      int trovata = -1;
      for (int col : {centro - k, centro + k}) {
        if (col < lo || col > hi) continue;
        const int c = f.PixelAt(col, riga);
        if (c == ColoreRiempimentoSagoma) {
          trovata = -2; // this part is filled already
          break;
        }
        if (c != kNero && c != -1) {
          trovata = col;
          break;
        }
      }
      if (trovata == -2) break;
      if (trovata >= 0) {
        f.Riempi(QPoint(trovata, riga));
        semi.emplace_back(trovata, riga);
        break;
      }
    }
  }
  return semi;
}

} // namespace

float MmInPixelX(float a, float b, float c) { return a * c / b; }
float MmInPixelY(float a, float c) { return a * c / 130.9689f; }

bool ImpostaScalaSagoma(Platform::Surface& pic, const DatiLuce& r) {
  pic.SetScaleMode(Platform::vbMillimeters);
  pic.SetScaleWidth(LarghezzaSagomaMm);
  pic.SetScaleHeight(AltezzaSagomaMm);
  const float sw = static_cast<float>(pic.ScaleWidth()), sh = static_cast<float>(pic.ScaleHeight());
  const float larghezza = r.Traversino != 0 ? (r.Larghezza - r.LarghezzaTraversino) / 2 : r.Larghezza;
  // A port without width or height has nothing to measure: no scale instead of a
  // division by zero.
  if (!(larghezza > 0) || !(r.AltezzaSpazzata > 0)) {
    ScalaX = 0;
    ScalaY = 0;
    return false;
  }
  ScalaX = (sw - 1) / larghezza;
  ScalaY = (sh - 1) / r.AltezzaSpazzata;
  return std::isfinite(ScalaX) && std::isfinite(ScalaY);
}

float ProfiloSagoma::AreaA(float d) const {
  if (profondita.empty() || !(d > 0)) return 0.0f;
  if (d >= profondita.back()) return area.back();
  const auto it = std::upper_bound(profondita.begin(), profondita.end(), d);
  const size_t i = static_cast<size_t>(it - profondita.begin());
  if (i == 0) return 0.0f;
  const float d0 = profondita[i - 1], d1 = profondita[i];
  const float f = d1 > d0 ? (d - d0) / (d1 - d0) : 1.0f;
  return area[i - 1] + f * (area[i] - area[i - 1]);
}

bool MisuraProfiloContorno(Platform::ImageSurface& pic, const DatiLuce& r, ProfiloSagoma& profilo,
                           OsservatoreSagoma* oss) {
  profilo = {};
  pic.BackColor = ColoreFondoSagoma;
  if (!ImpostaScalaSagoma(pic, r)) {
    pic.Cls();
    return false;
  }
  const float sw = static_cast<float>(pic.ScaleWidth()), sh = static_cast<float>(pic.ScaleHeight());
  const float cx = sw / 2, cy = sh / 2;
  const int ultimo = std::clamp<int>(r.UltimoPunto, 0, ::NumeroPuntiContorno - 1);

  // Vertical extent of the outline, picture units from the top.
  float emin = std::numeric_limits<float>::max(), emax = -emin;
  for (int i = 0; i <= ultimo; ++i) {
    const float e = cy / ScalaY - r.PuntiContorno[size_t(i)].Y;
    emin = std::min(emin, e);
    emax = std::max(emax, e);
  }
  const float top = ScalaY * emin, bottom = ScalaY * emax;

  // Capped before the conversion: a port a hair high has more rows than an int holds.
  const float righe = std::floor(ScalaY * sh);
  int N = kMassimoRighe;
  float passoRiga = 1.0f / ScalaY;
  if (righe > kMassimoRighe) passoRiga = sh / N;
  else N = static_cast<int>(righe);

  // Sample columns of a scan row: j / ScalaX picture units apart, j = 0..ScalaX * width.
  // The samples on one pixel column count together, each column with how many fall on
  // it: a port a hair wide puts millions of samples on each column.
  const int campioni = Platform::NInt(ScalaX * sw);
  auto colonna = [&](int64_t j) { return Platform::NInt(pic.ToDeviceX(static_cast<int>(j) / ScalaX)); };
  std::vector<std::pair<int, int64_t>> colonne; // column, samples on it
  for (int64_t j = 0; j <= campioni;) {
    // Columns only grow with j: the run of column c ends where a doubling step first
    // leaves it, found then by halving.
    const int c = colonna(j);
    int64_t dentro = j, fuori = j + 1;
    for (int64_t passo = 1; fuori <= campioni && colonna(fuori) == c; passo *= 2) {
      dentro = fuori;
      fuori = std::min<int64_t>(fuori + passo, int64_t(campioni) + 1);
    }
    while (fuori - dentro > 1) {
      const int64_t m = dentro + (fuori - dentro) / 2;
      (colonna(m) == c ? dentro : fuori) = m;
    }
    colonne.emplace_back(c, fuori - j);
    j = fuori;
  }
  Fotogramma f(pic, r);
  auto conta = [&](int riga) {
    int64_t c = 0;
    for (const auto& [col, n] : colonne)
      if (f.PixelAt(col, riga) == ColoreRiempimentoSagoma) c += n;
    return c;
  };

  const std::string dati1 = LOADTXT2::Testo(LOADTXT2::Common, 32) + " [\xB0]:";
  const int rigaTop = Platform::NInt(pic.ToDeviceY(top));
  const std::vector<QPointF> vertici = VerticiDisegnati(r);
  int rigaScan = -1;
  // The seeds of the deepest crossing: with the crown below the port they fill all of it.
  std::vector<QPoint> semiInteri;
  std::string statoMostrato;
  enum Tipo : char { Sopra, Taglio, Margine, Sotto };
  std::vector<Tipo> tipo(static_cast<size_t>(N) + 1, Sopra);
  std::vector<float> larghezza(static_cast<size_t>(N) + 1, 0.0f);

  Valori mostrati;
  for (int I = 0; I <= N; ++I) {
    // A window closed while it measures shows no more: the rest is measured off-screen.
    if (oss && oss->Interrotta()) oss = nullptr;
    const float yL = I * passoRiga;
    f.Inizia({0, yL, sw, yL});
    std::string stato = statoMostrato, valore0 = Gradi(I / 4.0 + 180);
    if (top + 0.2f < yL && yL < bottom - 0.5f) {
      // The fill starts on the pixel row just above the crown's: a seed less than a
      // pixel above the line would land on the line itself and fill nothing.
      const int rigaSeme = Platform::NInt(pic.ToDeviceY(yL)) - 1;
      std::vector<QPoint> semi;
      if (rigaSeme > rigaTop) semi = RiempiRiga(pic, f, vertici, rigaSeme, cx, cy);
      if (!semi.empty()) {
        rigaScan = rigaSeme;
        semiInteri = semi;
        tipo[size_t(I)] = Taglio;
      } else {
        tipo[size_t(I)] = Margine;
      }
      stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 65);
    } else if (yL <= top) {
      stato.clear();
      valore0.clear();
    } else if (yL >= bottom) {
      tipo[size_t(I)] = Sotto;
      stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 67);
      // The deepest crossing's seed lies inside the outline: with the crown below the
      // port it fills the whole outline.
      for (const QPoint& q : semiInteri)
        if (f.PixelAt(q.x(), q.y()) != ColoreRiempimentoSagoma) f.Riempi(q);
    } else {
      // Inside the margins at the outline's top and bottom nothing more is drawn and the
      // state stays as the last frame left it.
      tipo[size_t(I)] = Margine;
    }
    statoMostrato = stato;
    if (tipo[size_t(I)] == Taglio) larghezza[size_t(I)] = conta(rigaScan) / (ScalaX * ScalaX);
    if (oss) {
      f.Disegna();
      mostrati = {valore0, Gradi(I / 4.0)};
    }
    Mostra(oss, pic, dati1, stato, valore0, Gradi(I / 4.0));
  }

  // Area above the crown against its depth: the widths of the crossing rows integrated
  // over the crown's travel. Rows inside the outline that could not be filled (the
  // margins at its top and bottom) take the width of the nearest crossing row.
  const float altezza = (bottom - top) / ScalaY;
  int primo = -1;
  for (int I = 0; I <= N && primo < 0; ++I)
    if (tipo[size_t(I)] == Taglio) primo = I;
  profilo.profondita.push_back(0.0f);
  profilo.area.push_back(0.0f);
  if (primo >= 0 && altezza > 0) {
    float w = larghezza[size_t(primo)], dPrima = 0.0f, a = 0.0f;
    for (int I = 0; I <= N; ++I) {
      const float d = (I * passoRiga - top) / ScalaY;
      if (d <= 0) continue;
      if (tipo[size_t(I)] == Taglio) w = larghezza[size_t(I)];
      const float dFine = std::min(d, altezza);
      a += w * (dFine - dPrima);
      profilo.profondita.push_back(dFine);
      profilo.area.push_back(a);
      dPrima = dFine;
      if (d >= altezza) break;
    }
    if (dPrima < altezza) {
      a += w * (altezza - dPrima);
      profilo.profondita.push_back(altezza);
      profilo.area.push_back(a);
    }
  }

  if (!oss) return true;
  AttesaReplay(*oss, dati1, 67, mostrati);
  // Replay in the closing direction, without measuring.
  const std::string datiReplay = LOADTXT2::Testo(LOADTXT2::Common, 33) + " [\xB0]:";
  for (int I = N; I >= 0; --I) {
    if (oss->Interrotta()) return true;
    const float yL = I * passoRiga;
    f.Inizia({0, yL, sw, yL});
    std::string stato;
    if (top < yL && yL < bottom) {
      RiempiRiga(pic, f, vertici, Platform::NInt(pic.ToDeviceY(yL)) + 1, cx, cy);
      stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 68);
    } else if (yL <= top) {
      stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 70);
    } else {
      stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 67);
    }
    f.Disegna();
    mostrati = {Gradi(I / 4.0 + 180), Gradi(I / 4.0)};
    Mostra(oss, pic, datiReplay, stato, mostrati.v0, mostrati.v1);
  }
  FineReplay(*oss, pic, datiReplay, 70, mostrati);
  return true;
}

namespace {

// The valve's passage as last measured, for the few outlines measured last: a store of a
// rotary-valve engine measures its valve again, and a page that changed nothing the valve
// depends on gets the figures of the same 721 frames at once. What the measurement reads is
// the key: the outline as drawn, the polygon of its points, the picture's scale and the disc
// distance; anything that changes one of them is measured anew.
struct ChiaveValvola {
  QImage contorno;
  std::vector<QPointF> vertici;
  std::array<double, 11> scala{};
  bool operator==(const ChiaveValvola& o) const {
    return scala == o.scala && vertici == o.vertici && contorno == o.contorno;
  }
};

class MemoriaValvola {
public:
  static MemoriaValvola& Sola() {
    static MemoriaValvola m;
    return m;
  }
  bool Cerca(const ChiaveValvola& k, std::array<float, 721>& passata) {
    const std::lock_guard<std::mutex> chiave(mutex_);
    for (auto it = voci_.begin(); it != voci_.end(); ++it)
      if (it->first == k) {
        passata = it->second;
        std::rotate(voci_.begin(), it, it + 1);
        return true;
      }
    return false;
  }
  void Metti(ChiaveValvola k, const std::array<float, 721>& passata) {
    const std::lock_guard<std::mutex> chiave(mutex_);
    if (voci_.size() == kVoci) voci_.pop_back();
    voci_.insert(voci_.begin(), {std::move(k), passata});
  }
  void Svuota() {
    const std::lock_guard<std::mutex> chiave(mutex_);
    voci_.clear();
  }

private:
  static constexpr size_t kVoci = 8;
  std::mutex mutex_;
  std::vector<std::pair<ChiaveValvola, std::array<float, 721>>> voci_;
};

// The disc edge in port millimetres: centre below the port, rays turning from the
// left (0 degrees) over the top to the right (180 degrees).
struct RaggiValvola {
  const Platform::ImageSurface& pic;
  float cx, cy;    // outline origin on the picture
  double xc, yc;   // disc centre, port mm (y up, origin at the outline's origin)
  double kxp, kyp; // device pixels per port mm
  double rho0, rho1, passo;

  // Device position of the point at radius rho on the ray at angle (degrees), moved
  // by 'lato' pixels across the ray (positive: towards smaller angles).
  QPointF Punto(double gradi, double rho, double lato) const {
    const double a = gradi * Prest::GradoRadianti;
    return Punto(rho, std::cos(a), std::sin(a), Scosta(a, lato));
  }
  // Samples of a ray past the first. A ray of millions of half-pixel samples belongs to
  // no port (a damaged height or disc distance of kilometres): it has none, rather than
  // more than an int counts or hours of sampling.
  int Campioni() const {
    constexpr double kMassimo = 1 << 24;
    const double n = (rho1 - rho0) / passo;
    return n > -kMassimo && n < kMassimo ? static_cast<int>(n) : -1;
  }

  // The samples of the ray at angle (degrees), 'lato' pixels beside it, at radii
  // rho0 + j x passo: device points and the pixels they fall on, for j from primo to
  // ultimo. The samples before and after fall outside the picture and are not computed.
  struct Campionatura {
    int primo = 0, ultimo = -1;
    std::vector<QPointF> punti; // from sample primo on
    std::vector<QPoint> pixel;
    QPointF Punto(int j) const { return punti[size_t(j - primo)]; }
    QPoint Pixel(int j) const { return pixel[size_t(j - primo)]; }
  };
  void Raggio(double gradi, double lato, Campionatura& r) const {
    const double a = gradi * Prest::GradoRadianti;
    const double c = std::cos(a), s = std::sin(a);
    const QPointF d = Scosta(a, lato);
    const int K = Campioni();
    // The samples lie on a straight line: those more than 2 pixels off the picture are
    // outside, whatever their rounding.
    double t0 = 0, t1 = K;
    const QPointF p0 = Punto(rho0, c, s, d), pK = Punto(rho0 + K * passo, c, s, d);
    auto limita = [&](double u0, double uK, double estremo) {
      const double basso = -2.5, alto = estremo + 1.5;
      if (uK == u0) {
        if (u0 < basso || u0 > alto) t1 = -1;
        return;
      }
      double ja = (basso - u0) / (uK - u0) * K, jb = (alto - u0) / (uK - u0) * K;
      if (ja > jb) std::swap(ja, jb);
      t0 = std::max(t0, ja);
      t1 = std::min(t1, jb);
    };
    if (std::isfinite(p0.x()) && std::isfinite(p0.y()) && std::isfinite(pK.x()) && std::isfinite(pK.y())) {
      limita(p0.x(), pK.x(), pic.DeviceWidth() - 1);
      limita(p0.y(), pK.y(), pic.DeviceHeight() - 1);
    }
    r.primo = 0;
    r.ultimo = -1;
    if (!(t0 <= t1)) return;
    r.primo = static_cast<int>(std::max(0.0, std::floor(t0) - 1));
    r.ultimo = static_cast<int>(std::min(static_cast<double>(K), std::ceil(t1) + 1));
    r.punti.resize(size_t(r.ultimo - r.primo + 1));
    r.pixel.resize(r.punti.size());
    for (int j = r.primo; j <= r.ultimo; ++j) {
      const QPointF p = Punto(rho0 + j * passo, c, s, d);
      r.punti[size_t(j - r.primo)] = p;
      r.pixel[size_t(j - r.primo)] = QPoint(Platform::NInt(p.x()), Platform::NInt(p.y()));
    }
  }

private:
  // 'lato' pixels across the ray at angle a (radians), in device units (y down).
  QPointF Scosta(double a, double lato) const {
    if (lato == 0) return {0, 0};
    const double nx = -std::sin(a) * kxp, ny = std::cos(a) * kyp;
    const double l = std::hypot(nx, ny);
    return {lato * nx / l, lato * ny / l};
  }
  QPointF Punto(double rho, double c, double s, QPointF d) const {
    const double x = xc - rho * c, y = yc + rho * s;
    double px = pic.ToDeviceX(cx + x * ScalaX), py = pic.ToDeviceY(cy - y * ScalaY);
    if (d.x() != 0 || d.y() != 0) {
      px += d.x();
      py += d.y();
    }
    return {px, py};
  }
};

} // namespace

bool MisuraPassaggioValvola(Platform::ImageSurface& pic, const DatiLuce& r, std::array<float, 721>& passata,
                            OsservatoreSagoma* oss) {
  passata.fill(0.0f);
  pic.BackColor = ColoreFondoSagoma;
  if (!ImpostaScalaSagoma(pic, r)) {
    pic.Cls();
    return false;
  }
  const float sw = static_cast<float>(pic.ScaleWidth()), sh = static_cast<float>(pic.ScaleHeight());
  const float cx = sw / 2, cy = sh / 2;
  // The disc centre lies DistanzaAsse port millimetres below the port's lower edge,
  // which is the picture's bottom: sh + DistanzaAsse x ScalaY picture units down.
  const double discoY = -(sh / 2) / ScalaY - std::max(0.0f, r.DistanzaAsse);
  const double kxp = ScalaX * pic.PixelsPerUnitX(), kyp = ScalaY * pic.PixelsPerUnitY();
  double rho1 = 0;
  for (double px : {0.0, double(sw)})
    for (double py : {0.0, double(sh)})
      rho1 = std::max(rho1, std::hypot((px - cx) / ScalaX, (cy - py) / ScalaY - discoY));
  const RaggiValvola raggi{pic,    cx,
                           cy,     0.0,
                           discoY, kxp,
                           kyp,    std::max(0.0, -discoY - (sh / 2) / ScalaY - 1.0),
                           rho1,   0.5 / std::max(kxp, kyp)};
  const double lato = 1.5; // pixels beside the edge, on the side it has passed
  Fotogramma f(pic, r);
  ChiaveValvola chiave{pic.Image(),
                       VerticiDisegnati(r),
                       {ScalaX, ScalaY, r.DistanzaAsse, sw, sh, pic.PixelsPerUnitX(), pic.PixelsPerUnitY(),
                        pic.ToDeviceX(0), pic.ToDeviceY(0), pic.ToDeviceX(1), pic.ToDeviceY(1)}};
  // Without a window nothing is shown: the figures of the same outline measured before serve.
  if (!oss && MemoriaValvola::Sola().Cerca(chiave, passata)) return true;
  // The samples of the ray of the present frame.
  RaggiValvola::Campionatura raggio;
  auto colore = [&](int j) { return f.PixelAt(raggio.Pixel(j).x(), raggio.Pixel(j).y()); };
  auto tocca = [&](int n) {
    raggi.Raggio(n / 4.0, lato, raggio);
    for (int j = raggio.primo; j <= raggio.ultimo; ++j)
      if (colore(j) == kNero) return true;
    return false;
  };
  // A point inside the outline on the ray, for the fill: the middle of the longest run of
  // samples that lie inside the outline as drawn and on no line, as far from any line as
  // the ray allows. Reading the colours alone is not enough: the ray can slip through a
  // diagonal gap of a one-pixel line and then seed the fill outside the port, or find no
  // seed at all.
  const Poligono poligono(chiave.vertici);
  auto seme = [&](double gradi, double l) -> std::optional<QPoint> {
    raggi.Raggio(gradi, l, raggio);
    int inizio = -1, migliore = -1, lunghezza = 0;
    for (int j = raggio.primo; j <= raggio.ultimo + 1; ++j) {
      bool dentro = false;
      if (j <= raggio.ultimo) {
        const int c = colore(j);
        if (c != kNero && c != -1) {
          const QPointF p = raggio.Punto(j);
          dentro = poligono.Dentro((pic.FromDeviceX(p.x()) - cx) / ScalaX, (cy - pic.FromDeviceY(p.y())) / ScalaY);
        }
      }
      if (dentro && inizio < 0) inizio = j;
      if (!dentro && inizio >= 0) {
        if (j - inizio > lunghezza) {
          lunghezza = j - inizio;
          migliore = inizio;
        }
        inizio = -1;
      }
    }
    if (migliore < 0) return std::nullopt;
    return raggio.Pixel(migliore + lunghezza / 2);
  };
  auto bordoDisco = [&](int n) {
    const QPointF a = raggi.Punto(n / 4.0, 0, 0), b = raggi.Punto(n / 4.0, 2 * rho1, 0);
    f.Inizia({pic.FromDeviceX(a.x()), pic.FromDeviceY(a.y()), pic.FromDeviceX(b.x()), pic.FromDeviceY(b.y())});
  };

  int nInizio = 0, nFine = 0;
  for (int n = 1; n <= 720 && !nInizio; ++n)
    if (tocca(n)) nInizio = n;
  for (int n = 720; n >= 1 && !nFine; --n)
    if (tocca(n)) nFine = n;

  const std::string dati1 = LOADTXT2::Testo(LOADTXT2::Common, 32) + " [\xB0]:";
  const double dTheta = 0.25 * Prest::GradoRadianti;
  std::optional<QPoint> ultimoSeme;
  Valori mostrati;
  for (int n = 0; n <= 720; ++n) {
    // A window closed while it measures shows no more: the rest is measured off-screen.
    if (oss && oss->Interrotta()) oss = nullptr;
    bordoDisco(n);
    std::string stato, valore0 = Gradi(n / 4.0 + 180);
    const bool dentro = nInizio > 0 && nInizio <= n && n <= nFine;
    // With the edge inside the outline the ray's samples stay those of seme() below.
    std::optional<QPoint> s = dentro ? seme(n / 4.0, lato) : std::nullopt;
    bool riempito = false;
    if (s) {
      f.Riempi(*s);
      ultimoSeme = s;
      riempito = true;
    } else if (nInizio > 0 && n > nInizio && ultimoSeme) {
      // The edge has passed the whole outline (all of it is uncovered), or this ray found
      // no seed of its own: the part already passed holds the last one.
      f.Riempi(*ultimoSeme);
      riempito = true;
    }
    if (nInizio + 10 < n && n < nFine - 10) stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 65);
    else if (n > nInizio + 10) stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 66);
    else valore0.clear();
    // The area passed in this frame: the red samples along the edge, each standing for
    // rho x d(rho) x d(theta) of the port.
    double da = 0;
    if (riempito && dentro)
      for (int j = raggio.primo; j <= raggio.ultimo; ++j)
        if (colore(j) == ColoreRiempimentoSagoma) da += (raggi.rho0 + j * raggi.passo) * raggi.passo;
    if (n >= 1) passata[size_t(n)] = passata[size_t(n - 1)] + static_cast<float>(da * dTheta);
    if (oss) {
      f.Disegna();
      mostrati = {valore0, Gradi(n / 4.0)};
    }
    Mostra(oss, pic, dati1, stato, valore0, Gradi(n / 4.0));
  }
  MemoriaValvola::Sola().Metti(std::move(chiave), passata);

  if (!oss) return true;
  AttesaReplay(*oss, dati1, 66, mostrati);
  const std::string datiReplay = LOADTXT2::Testo(LOADTXT2::Common, 33) + " [\xB0]:";
  for (int n = 0; n <= 720; ++n) {
    if (oss->Interrotta()) return true;
    bordoDisco(n);
    std::string stato;
    if (nInizio + 10 < n && n < nFine - 10) {
      // The part still ahead of the edge.
      if (auto s = seme(n / 4.0, -lato)) f.Riempi(*s);
      stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 68);
    } else if (n <= nInizio + 10) {
      if (ultimoSeme) f.Riempi(*ultimoSeme);
      stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 66);
    } else {
      stato = LOADTXT2::Testo(LOADTXT2::FrmConfLuci, 69);
    }
    f.Disegna();
    mostrati = {Gradi(n / 4.0 + 180), Gradi(n / 4.0)};
    Mostra(oss, pic, datiReplay, stato, mostrati.v0, mostrati.v1);
  }
  FineReplay(*oss, pic, datiReplay, 69, mostrati);
  return true;
}

void DimenticaPassaggiValvola() { MemoriaValvola::Sola().Svuota(); }

void LeggeContorno(const ProfiloSagoma& profilo, int gruppo, int mezzi, std::array<float, NumeroPassi>& legge, float da,
                   float a) {
  if (gruppo < 0 || gruppo > 7) return;
  for (int s = 0; s <= PassoPMI; ++s) {
    const float theta = s / 4.0f;
    if (theta < da || theta > a) continue;
    const float v = static_cast<float>(mezzi) * profilo.AreaA(AltezzaAperta(size_t(s), size_t(gruppo)));
    legge[size_t(s)] = v;
    legge[size_t(UltimoPasso - s)] = v;
  }
}

void LeggeValvola(const std::array<float, 721>& passata, int mezzi, std::array<float, NumeroPassi>& legge) {
  for (int s = 0; s <= PassoPMI; ++s) {
    const float v = static_cast<float>(mezzi) * (passata[PassoPMI] - passata[size_t(s)]);
    legge[size_t(s)] = v;
    legge[size_t(UltimoPasso - s)] = v;
  }
}

std::vector<MisuraSagoma> MisureGruppo(int gruppo, int prova) {
  std::vector<MisuraSagoma> m;
  if (!Generale::ProvaValida(prova)) return m;
  const auto& luci = Generale::Prove[size_t(prova)].Luci;
  auto mezzi = [&](int k) { return Disegno::DivisaDaTraversino(k, luci[size_t(k)]) ? 2 : 1; };
  switch (gruppo) {
  case 1:
    m.push_back({LuceScaricoPrincipale, mezzi(LuceScaricoPrincipale), false});
    break;
  case 2:
  case 3:
  case 4:
  case 5:
    m.push_back({gruppo - 1, 2, false});
    break;
  case 6:
    m.push_back({LuceBoost, mezzi(LuceBoost), false});
    break;
  case 7:
    if (luci[LuceAspirazione].ValvolaRotante == -1) m.push_back({LuceAspirazione, 2, true});
    else m.push_back({LuceAspirazione, mezzi(LuceAspirazione), false});
    if (luci[LuceAspirazioneProlungata].Presente != 0)
      m.push_back({LuceAspirazioneProlungata, mezzi(LuceAspirazioneProlungata), false});
    break;
  default:
    break;
  }
  return m;
}

bool MisuraAreaContorno(Platform::ImageSurface& pic, const DatiLuce& r, int gruppo, int mezzi,
                        std::array<float, NumeroPassi>& legge, OsservatoreSagoma* oss, float da, float a) {
  ProfiloSagoma profilo;
  MisuraProfiloContorno(pic, r, profilo, oss); // an outline without a scale measures nothing
  LeggeContorno(profilo, gruppo, mezzi, legge, da, a);
  return true;
}

bool MisuraAreaValvola(Platform::ImageSurface& pic, const DatiLuce& r, int mezzi, std::array<float, NumeroPassi>& legge,
                       OsservatoreSagoma* oss) {
  std::array<float, 721> passata{};
  MisuraPassaggioValvola(pic, r, passata, oss);
  LeggeValvola(passata, mezzi, legge);
  return true;
}

bool MisuraGruppoSagoma(int gruppo, int prova, Platform::ImageSurface& pic, OsservatoreSagoma* oss) {
  if (gruppo < 1 || gruppo > 7 || !Generale::ProvaValida(prova)) return true;
  const auto& luci = Generale::Prove[size_t(prova)].Luci;
  // Steps the width laws already set stay: only free outlines and the valve are measured.
  std::array<float, NumeroPassi> legge{};
  for (int s = 0; s <= UltimoPasso; ++s) legge[size_t(s)] = AreaLuci[IndiceAreaLuci(gruppo, s)];
  for (const MisuraSagoma& m : MisureGruppo(gruppo, prova)) {
    const DatiLuce& r = luci[size_t(m.record)];
    if (m.valvola) {
      if (!MisuraAreaValvola(pic, r, m.mezzi, legge, oss)) return false;
      continue;
    }
    if (r.Forma != FormaLibera) continue;
    float da = 0.0f, a = 180.0f;
    if (gruppo == 7) {
      // The intake is open about TDC, its extension about BDC: each sets its own steps.
      const float F = FasaturaAspirazione > 0 && FasaturaAspirazione < 180 ? FasaturaAspirazione : 90.0f;
      if (m.record == LuceAspirazione) a = F;
      else da = F;
    }
    if (!MisuraAreaContorno(pic, r, gruppo, m.mezzi, legge, oss, da, a)) return false;
  }
  for (int s = 0; s <= UltimoPasso; ++s) {
    AreaLuci[IndiceAreaLuci(gruppo, s)] = legge[size_t(s)];
    Generale::AreaLuciAngolo[Generale::IndiceLuci(s, gruppo, prova)] = std::abs(legge[size_t(s)]);
  }
  for (int d = 0; d <= 360; ++d)
    Generale::AreaLuciGrado[Generale::IndiceLuci(d, gruppo, prova)] =
        Generale::AreaLuciAngolo[Generale::IndiceLuci(4 * d, gruppo, prova)];
  return true;
}

} // namespace LUCI
