#include "report/PaginaStampaLayout.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/App.h"
#include "core/LOADTXT2.h"
#include "platform/BinaryIO.h"
#include "platform/MessageService.h"
#include "platform/Path.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "project/OptionsFile.h"
#include "project/PathHelpers.h"

namespace Grafici {

namespace {
void Rettangolo(PaginaStampa& p, int a, float sinistro, float destro, float superiore, float inferiore) {
  p.Sinistro[a] = sinistro;
  p.Destro[a] = destro;
  p.Superiore[a] = superiore;
  p.Inferiore[a] = inferiore;
}
} // namespace

namespace {
// The areas the default layout places.
constexpr std::array<int, 6> AreePredefinite{AreaLogo, AreaGrafico, AreaCodiceProgetto, AreaDatiGenerali,
                                              AreaNoteLibere, AreaIntestazione};

// The default layout's edges are fixed numbers made for A4 paper. On paper whose printable
// area is shorter (A4 landscape with wider margins, A5, Letter), everything below the logo
// strip is drawn together to end at the printable height, and on paper narrower than the
// logo area that area ends half a centimetre inside it: a default layout that the graph
// printout's own fit check refused would ask a question on every printout.
void AdattaAllaCarta(PaginaStampa& p, AreaStampabile carta, float cimaGrafico) {
  // Edges in hundredths, as the page-layout window keeps them; the lowest one never past
  // the paper's last whole hundredth.
  const double fondoCarta = std::floor(carta.Altezza * 100 + 1e-6) / 100;
  float fondo = 0;
  for (int a : AreePredefinite) fondo = std::max(fondo, p.Inferiore[a]);
  if (fondo > fondoCarta) {
    // A paper too short even for the logo strip and a graph gets everything scaled from the top.
    const double cima = fondoCarta - cimaGrafico >= 5 ? cimaGrafico : 0;
    const double k = (fondoCarta - cima) / (fondo - cima);
    auto y = [&](float v) { return v <= cima ? v : float(ArrotondaCm(cima + (v - cima) * k)); };
    for (int a : AreePredefinite) {
      p.Superiore[a] = y(p.Superiore[a]);
      p.Inferiore[a] = std::min(y(p.Inferiore[a]), float(fondoCarta));
    }
  }
  const double destraCarta = std::floor(carta.Larghezza * 100 + 1e-6) / 100;
  if (p.Destro[AreaLogo] > destraCarta) p.Destro[AreaLogo] = float(ArrotondaCm(std::max(0.5, destraCarta - 0.5)));
}

} // namespace

void PaginaPredefinita(PaginaStampa& p, std::optional<AreaStampabile> carta) {
  const bool verticale = !carta || carta->Altezza > carta->Larghezza;
  // Without the printer's width the edges that depend on it keep their values.
  auto w = [&](float daDestra, float vecchio) { return carta ? float(carta->Larghezza) - daDestra : vecchio; };
  Rettangolo(p, AreaLogo, 0.5f, 10, 0, 2);
  if (verticale) {
    Rettangolo(p, AreaGrafico, 0.5f, w(0.5f, p.Destro[AreaGrafico]), 2.77f, 14.7f);
    Rettangolo(p, AreaCodiceProgetto, 0.5f, w(0.5f, p.Destro[AreaCodiceProgetto]), p.Inferiore[AreaGrafico] + 0.5f,
               16.1f);
    Rettangolo(p, AreaDatiGenerali, 0.5f, w(0.5f, p.Destro[AreaDatiGenerali]), p.Inferiore[AreaCodiceProgetto] + 0.1f,
               20);
    Rettangolo(p, AreaNoteLibere, 0.5f, w(0.5f, p.Destro[AreaNoteLibere]), p.Inferiore[AreaDatiGenerali] + 0.1f, 26.5f);
    Rettangolo(p, AreaIntestazione, 0.5f, w(0.5f, p.Destro[AreaIntestazione]), p.Inferiore[AreaNoteLibere] + 0.1f,
               27.7f);
  } else {
    Rettangolo(p, AreaGrafico, 0.5f, w(8, p.Destro[AreaGrafico]), 2.5f, 15);
    Rettangolo(p, AreaCodiceProgetto, p.Destro[AreaGrafico] + 0.1f, w(0.5f, p.Destro[AreaCodiceProgetto]), 2.5f, 3.5f);
    Rettangolo(p, AreaDatiGenerali, 0.5f, p.Destro[AreaGrafico], p.Inferiore[AreaGrafico] + 0.5f,
               p.Inferiore[AreaGrafico] + 4);
    Rettangolo(p, AreaNoteLibere, p.Destro[AreaGrafico] + 0.1f, w(0.5f, p.Destro[AreaNoteLibere]),
               p.Inferiore[AreaCodiceProgetto] + 0.1f, 19);
    Rettangolo(p, AreaIntestazione, 0.5f, w(0.5f, p.Destro[AreaIntestazione]), p.Inferiore[AreaDatiGenerali], 20.2f);
  }
  if (carta) AdattaAllaCarta(p, *carta, verticale ? 2.77f : 2.5f);
  for (int a = 0; a <= 6; ++a) p.Visibile[a] = -1;
  p.Visibile[AreaIntestazione] = 0;
  p.Visibile[AreaRiservata3] = 0;
  p.Visibile[AreaRiservata4] = 0;
  p.Verticale = verticale ? -1 : 0;
}

void RipristinaStili(PaginaStampa& p, std::optional<AreaStampabile> carta) {
  p.FontNome = Platform::FixedText("Times New Roman", LunghezzaFontNome);
  p.FontDimensione = 10;
  p.FontSottolineato = 0;
  p.FontGrassetto = -1;
  p.FontCorsivo = 0;
  p.FontBarrato = 0;
  p.FontColore = Platform::RGB(0, 0, 0);
  p.GrigliaFitta = 0;
  p.SpessoreCurve = 2;
  p.SpessoreGriglia = 2;
  p.ColoreGriglia = Platform::RGB(128, 128, 128);
  PaginaPredefinita(p, carta);
}

bool AreaGraficoDegenere(const PaginaStampa& p) {
  // Written so that a NaN edge counts as degenerate too.
  return !(p.Destro[AreaGrafico] > p.Sinistro[AreaGrafico] && p.Inferiore[AreaGrafico] > p.Superiore[AreaGrafico]);
}

std::optional<MiniaturaPagina> DimensioniMiniatura(int orientamento, AreaStampabile carta) {
  if (orientamento != 0 && orientamento != 1) return std::nullopt;
  MiniaturaPagina m;
  m.Larghezza = carta.Larghezza * TwipsPerCmMiniatura;
  m.Altezza = carta.Altezza * TwipsPerCmMiniatura;
  m.PaginaLeft = orientamento == 0 ? 4170 : 3500;
  m.PaginaTop = orientamento == 0 ? 840 : 1200;
  m.OmbraLeft = m.PaginaLeft + 120;
  m.OmbraTop = m.PaginaTop + 120;
  return m;
}

void StampaRiquadro(Platform::Surface& s, float sinistro, float superiore, float destro, float inferiore,
                    int32_t colore) {
  s.Line(sinistro, superiore, destro, superiore, colore);
  s.LineTo(destro, inferiore, colore);
  s.Line(sinistro, superiore, sinistro, inferiore, colore);
  s.LineTo(destro, inferiore, colore);
}

QRect RettangoloMarchio(double larghezzaCm, double dpiX, double dpiY) {
  const double h = 2.0 / 2.54 * dpiY;
  const double w = 6.4 / 2.54 * dpiX;
  const double x = larghezzaCm / 2.54 * dpiX - w;
  return QRect(Platform::NInt(x), 0, Platform::NInt(w), Platform::NInt(h));
}

namespace {
// The company's mark: a tuned exhaust chamber in white on a dark blue tile, the company
// name beside it and a red rule under the name. 640 x 200 pixels.
QImage DisegnaMarchio() {
  constexpr int W = 640, H = 200;
  QImage img(W, H, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor blu(16, 40, 96), rosso(200, 30, 30);

  QLinearGradient sfondo(0, 0, 0, H);
  sfondo.setColorAt(0, QColor(30, 64, 140));
  sfondo.setColorAt(1, blu);
  p.setPen(Qt::NoPen);
  p.setBrush(sfondo);
  p.drawRoundedRect(QRectF(8, 8, 184, 184), 22, 22);

  // Header pipe, diffuser, belly, baffle and stinger, drawn as one outline.
  QPainterPath camera;
  const double y0 = 100;
  const QPointF sopra[] = {{24, y0 - 7},  {54, y0 - 7},  {92, y0 - 26}, {130, y0 - 26},
                           {158, y0 - 8}, {176, y0 - 4}, {176, y0 + 4}};
  camera.moveTo(sopra[0]);
  for (size_t i = 1; i < std::size(sopra); ++i) camera.lineTo(sopra[i]);
  const QPointF sotto[] = {{158, y0 + 8}, {130, y0 + 26}, {92, y0 + 26}, {54, y0 + 7}, {24, y0 + 7}};
  for (const QPointF& q : sotto) camera.lineTo(q);
  camera.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(camera);
  // Pressure wave over the chamber.
  QPainterPath onda;
  onda.moveTo(24, 150);
  for (int x = 24; x <= 176; x += 2)
    onda.lineTo(x, 150 - 14 * std::exp(-std::pow((x - 110) / 26.0, 2)) * std::cos((x - 110) / 9.0));
  p.setPen(QPen(QColor(255, 190, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(onda);

  QFont nome(QStringLiteral("Liberation Sans"));
  nome.setPixelSize(62);
  nome.setBold(true);
  nome.setLetterSpacing(QFont::PercentageSpacing, 96);
  p.setFont(nome);
  p.setPen(blu);
  const QRectF riga(212, 28, W - 220, 84);
  p.drawText(riga, Qt::AlignLeft | Qt::AlignVCenter, Platform::FromLatin1(App::CompanyName));
  p.fillRect(QRectF(214, 118, W - 236, 6), rosso);
  QFont motto(QStringLiteral("Liberation Sans"));
  motto.setPixelSize(30);
  p.setFont(motto);
  p.setPen(QColor(60, 60, 60));
  p.drawText(QRectF(214, 132, W - 220, 44), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("two-stroke engine design"));
  return img;
}
} // namespace

const QImage& ImmagineMarchio() {
  static const QImage img = DisegnaMarchio();
  return img;
}

QRectF StampaMarchio(Platform::Surface& s, const QImage& logo) {
  s.Print("", true);
  const double larghezzaCm = s.DeviceWidth() / s.DpiX() * 2.54;
  const QRectF r(RettangoloMarchio(larghezzaCm, s.DpiX(), s.DpiY()));
  s.StretchImage(logo, r);
  return QRectF(QPointF(s.FromDeviceX(r.left()), s.FromDeviceY(r.top())),
                QPointF(s.FromDeviceX(r.right()), s.FromDeviceY(r.bottom())))
      .normalized();
}

Generale::Ambito AmbitoBordo(int bordo, std::optional<AreaStampabile> carta) {
  // Typed to hundredths, as the limit boxes take them.
  const Generale::ScalaCasella cm{1, 0, 2, "##0.0#", "cm"};
  if (!carta) return {Generale::Da(0), Generale::Da(1000), cm};
  const bool largo = bordo == BordoSinistro || bordo == BordoDestro;
  return {Generale::Da(0), Generale::Da(largo ? carta->Larghezza : carta->Altezza, TestoCarta(*carta)), cm};
}

std::string TestoCarta(AreaStampabile carta) {
  // To the hundredth inside the paper: the size named is an edge the range takes.
  auto dentro = [](double v) { return TestoLimite(std::floor(v * 100 + 1e-6) / 100); };
  return LOADTXT2::Testo(LOADTXT2::MsgBox, 90) + ": " + dentro(carta.Larghezza) + " x " + dentro(carta.Altezza) +
         " cm";
}

float ValoreBordo(const PaginaStampa& p, int area, int bordo) {
  const size_t a = size_t(std::clamp(area, 0, NumeroAreeStampa - 1));
  switch (bordo) {
  case BordoSinistro:
    return p.Sinistro[a];
  case BordoDestro:
    return p.Destro[a];
  case BordoSuperiore:
    return p.Superiore[a];
  default:
    return p.Inferiore[a];
  }
}

std::vector<BordoFuoriCarta> BordiFuoriCarta(const PaginaStampa& p, AreaStampabile carta) {
  std::vector<BordoFuoriCarta> fuori;
  for (int a : {0, 1, 2, 3, 4, 5, 6, int(AreaGrafico)})
    for (int b = BordoSinistro; b <= BordoInferiore; ++b) {
      const float v = ValoreBordo(p, a, b);
      if (!Generale::AmmessoDa(AmbitoBordo(b, carta), v)) fuori.push_back({a, b, v});
    }
  return fuori;
}

std::vector<int> AreeFuoriCarta(const PaginaStampa& p, AreaStampabile carta) {
  std::vector<int> fuori;
  for (const BordoFuoriCarta& b : BordiFuoriCarta(p, carta))
    if (fuori.empty() || fuori.back() != b.area) fuori.push_back(b.area);
  return fuori;
}

int AreaFuoriCarta(const PaginaStampa& p, AreaStampabile carta) {
  const std::vector<int> fuori = AreeFuoriCarta(p, carta);
  return fuori.empty() ? -1 : fuori.front();
}

std::string NomeArea(int area) {
  namespace L = LOADTXT2;
  switch (area) {
  case AreaLogo:
    return L::Testo(L::Preview, 17);
  case AreaIntestazione:
    return L::Testo(L::Preview, 18);
  case AreaCodiceProgetto:
    return L::Testo(L::Preview, 27);
  case AreaDatiGenerali:
    return L::Testo(L::Preview, 22);
  case AreaNoteLibere:
    return L::Testo(L::Preview, 24);
  case AreaGrafico:
    return L::Testo(L::Preview, 8);
  default:
    return L::Testo(L::MsgBox, 88) + " " + std::to_string(area);
  }
}

namespace {
// The captions of the limit boxes: left, right, top, bottom.
constexpr std::array<int, 4> TestiBordi{10, 12, 11, 13};
} // namespace

std::string NomeBordo(int area, int bordo) {
  return NomeArea(area) + " " + LOADTXT2::Testo(LOADTXT2::Preview, TestiBordi[size_t(std::clamp(bordo, 0, 3))]);
}

std::string ElencoBordiFuoriCarta(const PaginaStampa& p, AreaStampabile carta) {
  std::string testo;
  for (const BordoFuoriCarta& b : BordiFuoriCarta(p, carta)) {
    testo += "\n" + NomeBordo(b.area, b.bordo) + ": " + TestoLimite(b.valore) + " cm";
    if (p.Visibile[size_t(b.area)] == 0 && b.area != AreaGrafico)
      testo += " (" + LOADTXT2::Testo(LOADTXT2::MsgBox, 89) + ")";
  }
  return testo + "\n" + TestoCarta(carta) + ".";
}

std::string DomandaAreeFuoriCarta(const PaginaStampa& p, AreaStampabile carta) {
  namespace L = LOADTXT2;
  auto cm = [](double v) { return TestoLimite(v); };
  std::string testo = L::Testo(L::MsgBox, 14) + "\n";
  for (int a : AreeFuoriCarta(p, carta)) {
    const size_t i = size_t(a);
    testo += "\n" + NomeArea(a) + ": " + L::Testo(L::Preview, 10) + " " + cm(p.Sinistro[i]) + ", " +
             L::Testo(L::Preview, 12) + " " + cm(p.Destro[i]) + ", " + L::Testo(L::Preview, 11) + " " +
             cm(p.Superiore[i]) + ", " + L::Testo(L::Preview, 13) + " " + cm(p.Inferiore[i]) + " cm";
    if (p.Visibile[i] == 0) testo += " (" + L::Testo(L::MsgBox, 89) + ")";
  }
  testo += "\n" + TestoCarta(carta) + ".";
  return testo;
}

std::vector<std::string> TestoACapo(const std::string& testo, int n) {
  // Counted in the characters the text shows: a name carried in it is never split.
  std::vector<std::string> righe;
  if (n < 1) n = 1;
  const Platform::ShownChars c(testo);
  const size_t fine = c.Count(), m = size_t(n);
  size_t r = 0; // the rest starts at character r
  auto trova = [&](char32_t x, size_t da, size_t a) {
    for (size_t i = da; i < a; ++i)
      if (c[i] == x) return i;
    return std::string::npos;
  };
  // The first line is always taken, so a text that fits ends with an empty line.
  for (bool primo = true;; primo = false) {
    const size_t l = std::min(fine, r + m); // the line's characters [r, l)
    const size_t cr = trova(U'\r', r, l);
    if (!primo && cr == std::string::npos && fine - r <= m) break;
    if (cr != std::string::npos) {
      righe.push_back(c.Piece(r, cr - r));
      // A CR LF pair counts as one break; a lone CR too.
      r = cr + 1 < fine && c[cr + 1] == U'\n' ? cr + 2 : cr + 1;
      continue;
    }
    const char32_t dopo = r + m < fine ? c[r + m] : U' ';
    if (dopo == U' ') {
      righe.push_back(c.Piece(r, l - r));
      r = std::min(fine, r + m + 1);
    } else if (dopo == U'\r') {
      righe.push_back(c.Piece(r, l - r));
      r = std::min(fine, r + m + (r + m + 1 < fine && c[r + m + 1] == U'\n' ? 2 : 1));
    } else {
      size_t blank = std::string::npos;
      for (size_t i = l; i > r; --i)
        if (c[i - 1] == U' ') {
          blank = i - 1;
          break;
        }
      // A word longer than the line (a file path) is broken after n characters.
      if (blank == std::string::npos) {
        righe.push_back(c.Piece(r, m));
        r += m;
      } else {
        righe.push_back(c.Piece(r, blank - r));
        r = blank + 1;
      }
    }
  }
  righe.push_back(c.Piece(r, fine - r));
  return righe;
}

double ArrotondaCm(double v) { return std::floor(v * 100 + 0.5) / 100; }

std::string TestoLimite(double cm) {
  const double v = ArrotondaCm(cm);
  const long centesimi = std::lround(std::fabs(v) * 100);
  // A whole part of 0 is written, as every number the program shows has one: 0.5, not .5.
  std::string t = std::to_string(centesimi / 100);
  if (centesimi % 100 != 0) {
    char dec[4];
    std::snprintf(dec, sizeof dec, "%02ld", centesimi % 100);
    std::string d = dec;
    if (d.back() == '0') d.pop_back();
    t += "." + d;
  }
  return (v < 0 && centesimi != 0 ? "-" : "") + t;
}

ZonaBordo ZonaSottoMouse(double x, double y, double w, double h) {
  const double m = MargineBordo;
  auto in = [](double v, double a, double b) { return v >= a && v <= b; };
  struct Zona {
    double x0, x1, y0, y1;
    int16_t puntatore;
  };
  const Zona zone[] = {
      {-m, m, -m, m, PuntatoreNOSE},        {-m, m, h - m, h + m, PuntatoreNESO},
      {w - m, w + m, -m, m, PuntatoreNESO}, {w - m, w + m, h - m, h + m, PuntatoreNOSE},
      {m, w - m, -m, m, PuntatoreNS},       {m, w - m, h - m, h + m, PuntatoreNS},
      {-m, m, m, h - m, PuntatoreOE},       {w - m, w + m, m, h - m, PuntatoreOE},
  };
  for (int16_t i = 0; i < 8; ++i)
    if (in(x, zone[i].x0, zone[i].x1) && in(y, zone[i].y0, zone[i].y1))
      return ZonaBordo{int16_t(i + 1), zone[i].puntatore};
  return {};
}

QRectF RidimensionaArea(int16_t stato, double x, double y, QRectF r) {
  double left = r.left(), top = r.top(), w = r.width(), h = r.height();
  const double mezzo = MargineBordo / 2;
  switch (stato) {
  case 1:
    if (x < w && y < h) {
      left += x;
      w -= x;
      top += y;
      h -= y;
    }
    break;
  case 2:
    if (x < w && y > 0) {
      left += x;
      w -= x;
      h = y + mezzo;
    }
    break;
  case 3:
    if (x > 0 && y < h) {
      top += y;
      h -= y;
      w = x + mezzo;
    }
    break;
  case 4:
    if (x > 0 && y > 0) {
      w = x + mezzo;
      h = y + mezzo;
    }
    break;
  case 5:
    if (y < h) {
      top += y;
      h -= y;
    }
    break;
  case 6:
    if (y > 0) h = y + mezzo;
    break;
  case 7:
    if (x < w) {
      left += x;
      w -= x;
    }
    break;
  case 8:
    if (x > 0) w = x + mezzo;
    break;
  default:
    break;
  }
  return QRectF(left, top, w, h);
}

RettangoloCm RettangoloDaMiniatura(const QRectF& t) {
  const double k = float(TwipsPerCmMiniatura);
  return RettangoloCm{float(ArrotondaCm(t.left() / k)), float(ArrotondaCm((t.left() + t.width()) / k)),
                      float(ArrotondaCm(t.top() / k)), float(ArrotondaCm((t.top() + t.height()) / k))};
}

RettangoloCm SullaCarta(RettangoloCm r, std::optional<AreaStampabile> carta) {
  if (!carta) return r;
  // The largest edge is the paper's last whole hundredth, as the limit boxes type it.
  const auto dentro = [](float v, double fine) {
    return float(std::clamp(double(v), 0.0, std::floor(fine * 100 + 1e-6) / 100));
  };
  return RettangoloCm{dentro(r.Sinistro, carta->Larghezza), dentro(r.Destro, carta->Larghezza),
                      dentro(r.Superiore, carta->Altezza), dentro(r.Inferiore, carta->Altezza)};
}

} // namespace Grafici

namespace LUCI {

bool SalvaPaginaStampa() {
  const std::string percorso = PercorsoOpzioni();
  const QString file = Platform::PathToQString(percorso);
  QByteArray dati;
  bool ok;
  // A file longer than an options file is not read: the whole options replace it.
  if (Platform::BinaryReader::LoadFile(file, dati, DimensioneFileOpzioni()) &&
      dati.size() >= DimensioneOpzioniGraficiFile) {
    Platform::BinaryWriter pagina;
    ScriviPaginaStampa(pagina, Grafici::Opzioni.Stampa);
    dati.replace(OffsetPaginaStampaFile, pagina.Size(), pagina.Data());
    Platform::BinaryWriter tutto;
    tutto.Bytes(dati.constData(), size_t(dati.size()));
    ok = ScriviOSegnala(tutto, percorso);
  } else {
    // The file does not hold the whole options record: nothing of it can be kept.
    // SalvaOpzioni reports its own failure.
    ok = SalvaOpzioni();
  }
  return ok;
}

} // namespace LUCI
