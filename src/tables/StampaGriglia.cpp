#include "tables/StampaGriglia.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

#include "core/LOADTXT2.h"
#include "platform/FormsKit.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace Tabelle {

namespace {

constexpr float SinistraCornice = 0.1f;
constexpr float MargineCornice = 0.2f;
constexpr float CimaPagineSeguenti = 0.01f;
constexpr int SpessoreLinee = 4;
// Lines a column's title may take: more would leave a page too few rows.
constexpr size_t MassimoRigheTitolo = 5;
// The last page number stands at the bottom edge; a hair above it, so that the printer
// never finds it a line too low.
constexpr double MargineFondo = 1e-3;
// The gap between the maker's logo and what stands beside it, cm.
constexpr double SpazioMarchio = 0.3;

std::string NumeroPagina(int n) { return "- " + std::to_string(n) + " -"; }

// Widths in the character cells a text shows: a test's name counts as its characters,
// whatever its script, never as its bytes; printed, as its font draws them.
int Larghezza(const std::string& testo, const Celle& celle) { return Platform::ShownChars(testo, celle).Width(); }

} // namespace

BloccoStampa BloccoDaStampare(const IstantaneaGriglia& g) {
  const DatiGriglia& d = g.Celle;
  BloccoStampa b;
  if (g.Row == g.RowSel && g.Col == g.ColSel) {
    b.PrimaRiga = d.FixedRows;
    b.UltimaRiga = d.Rows() - 1;
    b.PrimaColonna = d.FixedCols;
    b.UltimaColonna = d.Cols() - 1;
  } else {
    b.PrimaRiga = std::min(g.Row, g.RowSel);
    b.UltimaRiga = std::max(g.Row, g.RowSel);
    b.PrimaColonna = std::min(g.Col, g.ColSel);
    b.UltimaColonna = std::max(g.Col, g.ColSel);
  }
  // Column 0 prints on every line anyway; a block never repeats it.
  b.PrimaColonna = std::max(b.PrimaColonna, 1);
  return b;
}

std::vector<int> LarghezzeCampi(const DatiGriglia& g, const BloccoStampa& b, const Celle& celle) {
  std::vector<int> l(size_t(std::max(g.Cols(), 1)), 10);
  // A field is as wide as its header asks, and never narrower than its longest printed
  // text and a blank before it: a number is never cut, nor printed over the frame.
  auto campo = [&](int k, int minimo) {
    int n = Larghezza(g.TextMatrix(0, k), celle);
    n = n >= minimo ? n + 1 : minimo;
    for (int r = 1; r < std::min(2, g.Rows()); ++r) n = std::max(n, Larghezza(g.TextMatrix(r, k), celle) + 1);
    for (int r = std::max(b.PrimaRiga, 0); r <= b.UltimaRiga && r < g.Rows(); ++r)
      n = std::max(n, Larghezza(g.TextMatrix(r, k), celle) + 1);
    return n;
  };
  l[0] = campo(0, 6);
  for (int k = b.PrimaColonna; k <= b.UltimaColonna && k < g.Cols(); ++k)
    // A column the window hides (a hidden test's) is not printed either.
    l[size_t(k)] = k > 0 && g.ColWidth(k) == 0 ? 0 : campo(k, 10);
  return l;
}

namespace {

// What each field of the block needs for its figures: its longest text below the header
// and a blank, at least 10 characters, never more than its width.
std::vector<int> MinimiCampi(const std::vector<int>& larghezze, const DatiGriglia& g, const BloccoStampa& b,
                             const Celle& celle) {
  std::vector<int> minimo(larghezze.size(), 0);
  for (int k = std::max(1, b.PrimaColonna); k <= b.UltimaColonna && k < static_cast<int>(larghezze.size()); ++k) {
    if (larghezze[size_t(k)] == 0) continue;
    int n = 10;
    for (int r = 1; r < g.Rows() && r <= std::max(1, b.UltimaRiga); ++r)
      if (r == 1 || r >= b.PrimaRiga) n = std::max(n, Larghezza(g.TextMatrix(r, k), celle) + 1);
    minimo[size_t(k)] = std::min(n, larghezze[size_t(k)]);
  }
  return minimo;
}

} // namespace

void AdattaLarghezze(std::vector<int>& larghezze, const DatiGriglia& g, const BloccoStampa& b, int caratteri,
                     const Celle& celle) {
  const std::vector<int> cifre = MinimiCampi(larghezze, g, b, celle);
  // First the titles keep their words whole; where the line is still too long, a field
  // gives way down to its figures and its title's long words are broken.
  std::vector<int> parole = cifre;
  for (size_t k = 1; k < larghezze.size(); ++k)
    if (cifre[k] > 0)
      parole[k] = std::min(larghezze[k],
                           std::max(cifre[k], Platform::ShownChars(g.TextMatrix(0, int(k)), celle).LongestWord() + 1));
  auto totale = [&] {
    int t = larghezze.empty() ? 0 : larghezze[0];
    for (int k = b.PrimaColonna; k <= b.UltimaColonna && k < static_cast<int>(larghezze.size()); ++k)
      t += larghezze[size_t(k)];
    return t;
  };
  for (const std::vector<int>* minimo : {static_cast<const std::vector<int>*>(&parole), &cifre})
    while (totale() > caratteri) {
      // The field with the most to spare gives one character.
      size_t scelto = 0;
      int margine = 0;
      for (int k = std::max(1, b.PrimaColonna); k <= b.UltimaColonna && k < static_cast<int>(larghezze.size()); ++k)
        if (larghezze[size_t(k)] - (*minimo)[size_t(k)] > margine) {
          margine = larghezze[size_t(k)] - (*minimo)[size_t(k)];
          scelto = size_t(k);
        }
      if (margine == 0) break;
      --larghezze[scelto];
    }
}

std::vector<BloccoStampa> BlocchiAffiancati(const std::vector<int>& larghezze, const DatiGriglia& g,
                                            const BloccoStampa& b, int caratteri, const Celle& celle) {
  const std::vector<int> minimo = MinimiCampi(larghezze, g, b, celle);
  std::vector<BloccoStampa> blocchi;
  const int prima = larghezze.empty() ? 0 : larghezze[0];
  int riga = prima;
  for (int k = b.PrimaColonna; k <= b.UltimaColonna && k < static_cast<int>(larghezze.size()); ++k) {
    const int w = minimo[size_t(k)];
    // A field that would pass the line starts the next block; a block holds one at least.
    if (blocchi.empty() || (w > 0 && riga + w > caratteri && riga > prima)) {
      blocchi.push_back(b);
      blocchi.back().PrimaColonna = k;
      riga = prima;
    }
    blocchi.back().UltimaColonna = k;
    riga += w;
  }
  if (blocchi.empty()) blocchi.push_back(b);
  return blocchi;
}

std::string Campo(const std::string& testo, int n, const Celle& celle) {
  return Platform::ShownChars(testo, celle).Fit(n, Platform::ShownChars::Align::Right);
}

std::vector<std::vector<std::string>> TitoliACapo(const DatiGriglia& g, const BloccoStampa& b,
                                                  const std::vector<int>& larghezze, const Celle& celle) {
  std::vector<std::vector<std::string>> titoli;
  for (int k : ColonneStampate(b, larghezze)) {
    const int w = larghezze[size_t(k)];
    // A title that fits its field with a blank before it prints as it stands.
    titoli.push_back(w <= 0 ? std::vector<std::string>{}
                            : Platform::ShownChars(g.TextMatrix(0, k), celle).Wrap(w - 1, MassimoRigheTitolo));
  }
  return titoli;
}

std::vector<int> ColonneStampate(const BloccoStampa& b, const std::vector<int>& larghezze) {
  std::vector<int> colonne{0};
  for (int k = b.PrimaColonna; k <= b.UltimaColonna && k < static_cast<int>(larghezze.size()); ++k)
    colonne.push_back(k);
  return colonne;
}

std::vector<std::string> RigheTitoli(const DatiGriglia& g, const BloccoStampa& b, const std::vector<int>& larghezze,
                                     const Celle& celle) {
  const std::vector<int> colonne = ColonneStampate(b, larghezze);
  const std::vector<std::vector<std::string>> titoli = TitoliACapo(g, b, larghezze, celle);
  size_t righe = 1;
  for (const auto& t : titoli) righe = std::max(righe, t.size());
  std::vector<std::string> linee(righe);
  for (size_t i = 0; i < colonne.size(); ++i)
    for (size_t r = 0; r < righe; ++r)
      linee[r] += Campo(r < titoli[i].size() ? titoli[i][r] : std::string(), larghezze[size_t(colonne[i])], celle);
  return linee;
}

std::string RigaStampata(const DatiGriglia& g, int r, const BloccoStampa& b, const std::vector<int>& larghezze) {
  std::string riga = Campo(g.TextMatrix(r, 0), larghezze[0]);
  for (int k = b.PrimaColonna; k <= b.UltimaColonna && k < static_cast<int>(larghezze.size()); ++k)
    riga += Campo(g.TextMatrix(r, k), larghezze[size_t(k)]);
  return riga;
}

std::string FontRichiesto(const std::string& famiglia) {
  const bool sloveno = Platform::UCase(LOADTXT2::Testo(LOADTXT2::Lingua, 1)) == "SLOVENO";
  return sloveno ? famiglia + " CE" : famiglia;
}

std::string FamigliaStampa(const std::string& richiesto) {
  std::string nome = richiesto;
  const std::string ce = " CE";
  if (nome.size() > ce.size() && nome.compare(nome.size() - ce.size(), ce.size(), ce) == 0 &&
      !QFontDatabase::hasFamily(Platform::FromLatin1(nome)))
    nome.resize(nome.size() - ce.size());
  return Platform::ToLatin1(Platform::FontFamily(nome));
}

bool IntestazioneEntra(double y, double h, int righeIntestazione, double altezza) {
  // The header's lines, a row, and the page number under the frame.
  return y + (righeIntestazione + 2) * h <= altezza;
}

int PaginePerRighe(double h, double altezza, double y, int righe, int righeIntestazione) {
  int pagine = 1;
  if (!(h > 0)) return pagine;
  for (int r = 0; r < righe; ++r) {
    if (y + 2 * h > altezza) y += h; // the page number under the frame
    if (y + h > altezza) {
      y = righeIntestazione * h; // the header at the top of the next page
      ++pagine;
    }
    y += h;
  }
  return pagine;
}

namespace {

// A text in lines no wider than `larghezza` in the surface's font: whole where it fits,
// else broken at its blanks (a word longer than the room where it must be).
std::vector<std::string> RigheNelloSpazio(Platform::Surface& s, const std::string& testo, double larghezza) {
  if (s.TextWidth(testo) <= larghezza) return {testo};
  const double zero = s.TextWidth("0");
  if (!(zero > 0)) return {testo};
  const Celle celle = [&s, zero](const std::string& c) { return s.TextWidth(c) / zero; };
  return Platform::ShownChars(testo, celle).Wrap(std::max(1, static_cast<int>(larghezza / zero)));
}

// The printed width of a text's longest word in the surface's font.
double ParolaPiuLarga(Platform::Surface& s, const std::string& testo) {
  double w = 0;
  size_t i = 0;
  while (i < testo.size()) {
    const size_t fine = std::min(testo.find(' ', i), testo.size());
    if (fine > i) w = std::max(w, s.TextWidth(testo.substr(i, fine - i)));
    i = fine + 1;
  }
  return w;
}

// One block of columns as it prints: its columns' widths, its titles' lines.
struct BloccoImpaginato {
  BloccoStampa b;
  std::vector<int> larghezze;
  std::vector<int> colonne;
  double larghezzaRiga = 0; // the printed fields
  std::vector<std::vector<std::string>> titoli;
  int righeTitoli = 1;
  // Lines the header takes: its titles', the units', and the empty line under the rule.
  int RigheIntestazione() const { return righeTitoli + 2; }
};

// The table in its type: the families, a line's height, a character's width, the cells
// the font draws a character in.
struct TipoTabella {
  std::string famigliaTitolo, famigliaTabella;
  double h = 0, cw = 0;
  Celle celle;
};

TipoTabella Tipo(Platform::Surface& s, EsitoStampa& esito) {
  TipoTabella t;
  esito.FontTitolo = FontRichiesto("Times New Roman");
  esito.FontTabella = FontRichiesto("Courier New");
  t.famigliaTitolo = FamigliaStampa(esito.FontTitolo);
  t.famigliaTabella = FamigliaStampa(esito.FontTabella);
  s.FontName = t.famigliaTabella;
  s.FontSize = 10;
  s.FontBold = true;
  t.h = s.TextHeight("A");
  const double cw = t.cw = s.TextWidth("0");
  // A character takes the cells the table's font draws it in (a hundredth of a cell being
  // the font's rounding), and never fewer than it shows in: a name in a script the face
  // lacks, drawn by another font, gets room for what that font draws.
  t.celle = [&s, cw](const std::string& c) {
    const double mostrate = Platform::ShownChars(c).Width();
    return cw > 0 ? std::max(mostrate, std::round(s.TextWidth(c) / cw * 100) / 100) : mostrate;
  };
  return t;
}

// The blocks of columns on a page `larghezza` wide: the lines fit it, the frame included;
// a long header gives way, and the columns that cannot stand beside the others at their
// figures' width print after them, on pages of their own, each line again after its column 0.
std::vector<BloccoImpaginato> Blocchi(const DatiGriglia& d, const BloccoStampa& intero, double larghezza,
                                      const TipoTabella& t) {
  const int caratteri = t.cw > 0 ? static_cast<int>((larghezza - SinistraCornice - MargineCornice) / t.cw) : 1 << 20;
  std::vector<int> larghezze = LarghezzeCampi(d, intero, t.celle);
  std::vector<BloccoImpaginato> blocchi;
  for (const BloccoStampa& b : BlocchiAffiancati(larghezze, d, intero, caratteri, t.celle)) {
    AdattaLarghezze(larghezze, d, b, caratteri, t.celle);
    BloccoImpaginato bi;
    bi.b = b;
    bi.larghezze = larghezze;
    bi.colonne = ColonneStampate(b, larghezze);
    for (int k : bi.colonne) bi.larghezzaRiga += t.cw * larghezze[size_t(k)];
    bi.titoli = TitoliACapo(d, b, larghezze, t.celle);
    for (const auto& tt : bi.titoli) bi.righeTitoli = std::max(bi.righeTitoli, static_cast<int>(tt.size()));
    blocchi.push_back(std::move(bi));
  }
  return blocchi;
}

// Page 1 above the table: the title, beside the logo where a word of it fits there, else
// under it; the files' names in the largest type that leaves the table's first header, a
// row and the page number room under them, else one line a name cut in its middle with an
// ellipsis (its end kept) in the smallest; the table where they end. Laid out on a page W wide
// and `altezza` high.
struct Testa {
  double yTitolo = 0;
  std::vector<std::string> titolo; // 18 points, bold
  float corpoFile = 14;
  std::vector<std::string> file;
  double yTabella = 0; // the table's first header line
};

// The sizes the files' names try, wrapped over the lines they need; then the last, cut.
constexpr float CorpiFile[] = {14, 12, 10, 8};

Testa ImpaginaTesta(Platform::Surface& s, const IntestazioneStampa& in, const QRectF& marchio, double y0,
                    const TipoTabella& t, const BloccoImpaginato* primo, double W, double altezza) {
  const Platform::FontSalvato salvato(s);
  Testa testa;
  // Where a line `larghezza` wide and `alto` high starts: at y, or under the logo where
  // beside it the line would run into it.
  const double accantoMarchio = marchio.isEmpty() ? W : marchio.left() - SpazioMarchio;
  auto sottoMarchio = [&](double y, double larghezza, double alto) {
    const bool accanto = !marchio.isEmpty() && y < marchio.bottom() && y + alto > marchio.top();
    return accanto && larghezza > accantoMarchio ? marchio.bottom() : y;
  };
  s.FontName = t.famigliaTitolo;
  s.FontBold = true;
  s.FontSize = 18;
  // A room beside the logo narrower than a word of the title would break it letter by
  // letter: the title then starts under the logo, across the page.
  const bool sotto = !marchio.isEmpty() && ParolaPiuLarga(s, in.Titolo) > accantoMarchio;
  testa.yTitolo = sotto ? std::max(y0, marchio.bottom()) : y0;
  testa.titolo = RigheNelloSpazio(s, in.Titolo, sotto || marchio.isEmpty() ? W : std::max(0.0, accantoMarchio));
  // Each line as high as the printer moves on under it (a name in another script may
  // take a taller font).
  double y = testa.yTitolo;
  for (const std::string& l : testa.titolo) y += s.TextHeight(l);
  s.FontSize = 14;
  y += s.TextHeight("A");
  s.FontBold = false;
  // Where the table starts under lines of the given height and widths from y.
  auto sottoLinee = [&](const std::vector<std::string>& linee) {
    double fondo = y;
    for (const std::string& l : linee) {
      const double alto = s.TextHeight(l);
      fondo = sottoMarchio(fondo, s.TextWidth(l), alto) + alto;
    }
    const Platform::FontSalvato tabella(s);
    s.FontName = t.famigliaTabella;
    s.FontSize = 10;
    fondo += s.TextHeight("A");
    return primo ? sottoMarchio(fondo, primo->larghezzaRiga + MargineCornice, t.h) : fondo;
  };
  auto entra = [&](double yTabella) {
    return !primo || IntestazioneEntra(yTabella, t.h, primo->RigheIntestazione(), altezza);
  };
  if (in.ConRigaFile) {
    bool trovato = false;
    for (const float corpo : CorpiFile) {
      s.FontSize = corpo;
      const double zero = s.TextWidth("0");
      const Celle celleFile = [&s, zero](const std::string& c) { return s.TextWidth(c) / zero; };
      const int n = zero > 0 ? static_cast<int>(W / zero) : 1 << 20;
      std::vector<std::string> linee;
      for (const std::string& riga : in.RigheFile)
        for (const std::string& linea : Platform::ShownChars(riga, celleFile).Wrap(n)) linee.push_back(linea);
      testa.corpoFile = corpo;
      testa.file = linee;
      testa.yTabella = sottoLinee(linee);
      if ((trovato = entra(testa.yTabella))) break;
    }
    if (!trovato) {
      testa.file.clear();
      for (const std::string& riga : in.RigheFile) testa.file.push_back(s.TextInWidth(riga, W));
      testa.yTabella = sottoLinee(testa.file);
    }
  } else {
    testa.yTabella = sottoLinee({});
  }
  return testa;
}

} // namespace

QSizeF CartaMinima(const IstantaneaGriglia& g, Platform::Surface& s, const IntestazioneStampa& intestazione,
                   const ServiziPagina& servizi, double larghezzaPagina) {
  // Without a logo the page keeps no room for one.
  const QSizeF marchioPagina = servizi.Marchio ? MisuraMarchio : QSizeF();
  const Platform::FontSalvato salvato(s);
  s.SetScaleMode(Platform::vbCentimeters);
  // The empty line the logo is printed with, in the surface's type as it comes.
  const double y0 = s.TextHeight("");
  EsitoStampa esito;
  const TipoTabella t = Tipo(s, esito);
  const DatiGriglia& d = g.Celle;
  const BloccoStampa intero = BloccoDaStampare(g);
  // The width: the logo, and the table with every column on pages of its own at its
  // figures' width.
  double larghezza = marchioPagina.width();
  for (const BloccoImpaginato& b : Blocchi(d, intero, 0, t))
    larghezza = std::max(larghezza, b.larghezzaRiga + SinistraCornice + MargineCornice);
  // The height on a page of the width asked (no narrower than the least), laid out as the
  // printout lays it out there: page 1 down to its first header, a row and the page number;
  // every further block's page its header, a row and the number.
  const double W = std::max(larghezza, larghezzaPagina);
  const std::vector<BloccoImpaginato> blocchi = Blocchi(d, intero, W, t);
  const QRectF marchio =
      marchioPagina.isEmpty() ? QRectF() : QRectF(QPointF(W - marchioPagina.width(), 0), marchioPagina);
  // The files' names in their least form: no page height lets a larger one stand.
  const Testa testa =
      ImpaginaTesta(s, intestazione, marchio, y0, t, blocchi.empty() ? nullptr : &blocchi.front(), W, 0);
  double altezza = testa.yTabella + (blocchi.empty() ? 0 : (blocchi.front().RigheIntestazione() + 2) * t.h);
  for (const BloccoImpaginato& b : blocchi)
    altezza = std::max(altezza, CimaPagineSeguenti + (b.RigheIntestazione() + 2) * t.h);
  return QSizeF(larghezza, altezza);
}

EsitoStampa StampaGriglia(const IstantaneaGriglia& g, Platform::Surface& s, const IntestazioneStampa& intestazione,
                          const ServiziPagina& servizi) {
  const DatiGriglia& d = g.Celle;
  EsitoStampa esito;
  int pagina = 1;
  s.SetScaleMode(Platform::vbCentimeters);
  const QRectF marchio = servizi.Marchio ? servizi.Marchio(s) : QRectF();
  const double y0 = s.CurrentY;
  const double altezza = s.ScaleHeight();

  // The table is laid out first, in its font: the blocks of columns, their widths and titles.
  const TipoTabella t = Tipo(s, esito);
  const std::string& famigliaTitolo = t.famigliaTitolo;
  const std::string& famigliaTabella = t.famigliaTabella;
  const double h = t.h, cw = t.cw;
  const Celle& celle = t.celle;
  const BloccoStampa intero = BloccoDaStampare(g);
  const std::vector<BloccoImpaginato> blocchi = Blocchi(d, intero, s.ScaleWidth(), t);
  const Testa testa = ImpaginaTesta(s, intestazione, marchio, y0, t, blocchi.empty() ? nullptr : &blocchi.front(),
                                    s.ScaleWidth(), altezza);

  // The page numbers, in the table's type whatever is printing.
  double cimaPagina = 0;
  auto numero = [&](double y) {
    const Platform::FontSalvato salvato(s);
    s.FontName = famigliaTabella;
    s.FontSize = 10;
    s.FontBold = true;
    const std::string testo = NumeroPagina(pagina);
    s.CurrentY = y;
    s.CurrentX = (s.ScaleWidth() - s.TextWidth(testo)) / 2;
    s.Print(testo, true);
  };
  // The page ends numbered at its foot; the next begins, counted, at the top.
  auto paginaNuova = [&] {
    numero(altezza - h - MargineFondo);
    s.NewPage();
    ++pagina;
    cimaPagina = CimaPagineSeguenti;
  };

  // Page 1 above the table, as laid out.
  s.FontName = famigliaTitolo;
  s.FontBold = true;
  s.ForeColor = 0;
  s.FontSize = 18;
  s.CurrentY = testa.yTitolo;
  for (const std::string& riga : testa.titolo) {
    s.CurrentX = 0;
    s.Print(riga, true);
  }
  s.FontSize = 14;
  s.Print("", true);
  s.FontBold = false;
  if (intestazione.ConRigaFile) {
    s.FontSize = testa.corpoFile;
    const double accantoMarchio = marchio.isEmpty() ? s.ScaleWidth() : marchio.left() - SpazioMarchio;
    for (const std::string& linea : testa.file) {
      const double alto = s.TextHeight(linea);
      const bool accanto = !marchio.isEmpty() && s.CurrentY < marchio.bottom() && s.CurrentY + alto > marchio.top();
      if (accanto && s.TextWidth(linea) > accantoMarchio) s.CurrentY = marchio.bottom();
      // On paper smaller than CartaMinima lines may still pass the page: each goes on, numbered.
      if (s.CurrentY + alto > altezza - h - MargineFondo) paginaNuova();
      s.CurrentX = 0;
      s.Print(linea, true);
    }
  }
  s.FontName = famigliaTabella;
  s.FontSize = 10;
  s.Print("", true);
  if (pagina == 1) s.CurrentY = std::max(s.CurrentY, testa.yTabella);
  cimaPagina = s.CurrentY;
  s.FontBold = true;

  // The block being printed.
  const BloccoImpaginato* bi = nullptr;

  // One line of fields, testi[i] in the field of the block's column i: as one text where
  // the font draws each field in its cells; otherwise each text on its own, ending at its
  // field's right edge by its printed width.
  auto linea = [&](const std::vector<std::string>& testi) {
    std::vector<std::string> campi;
    bool aCelle = true;
    for (size_t i = 0; i < bi->colonne.size(); ++i) {
      const int n = bi->larghezze[size_t(bi->colonne[i])];
      campi.push_back(Campo(testi[i], n, celle));
      aCelle = aCelle && std::abs(s.TextWidth(campi.back()) - cw * n) <= cw / 100;
    }
    s.CurrentX = 0;
    if (aCelle) {
      std::string intera;
      for (const std::string& c : campi) intera += c;
      s.Print(intera, true);
      return;
    }
    double y = s.CurrentY;
    double bordo = 0;
    for (size_t i = 0; i < bi->colonne.size(); ++i) {
      bordo += cw * bi->larghezze[size_t(bi->colonne[i])];
      const std::string testo = Platform::Trim(campi[i]);
      if (testo.empty()) continue;
      s.CurrentX = bordo - s.TextWidth(testo);
      s.CurrentY = y;
      s.Print(testo);
      // A line that does not fit below the page's last goes with its first field to the top
      // of a new page, where the printer put it: the other fields follow it there.
      y = s.CurrentY;
    }
    s.CurrentX = 0;
    s.CurrentY = y;
    s.Print("", true);
  };
  auto riga = [&](int r) {
    std::vector<std::string> testi;
    for (int k : bi->colonne) testi.push_back(d.TextMatrix(r, k));
    linea(testi);
  };
  auto intestazioni = [&] {
    for (int r = 0; r < bi->righeTitoli; ++r) {
      std::vector<std::string> testi;
      for (const auto& t : bi->titoli) testi.push_back(size_t(r) < t.size() ? t[size_t(r)] : std::string());
      linea(testi);
    }
    riga(1);
    s.SetDrawWidth(SpessoreLinee);
    s.Line(SinistraCornice, s.CurrentY, bi->larghezzaRiga + MargineCornice, s.CurrentY, VerdeGriglia);
    s.CurrentX = 0;
    s.Print("", true);
  };
  auto cornice = [&] {
    const double fondo = s.CurrentY;
    s.SetDrawWidth(SpessoreLinee);
    if (servizi.Riquadro)
      servizi.Riquadro(s, SinistraCornice, float(cimaPagina), float(bi->larghezzaRiga + MargineCornice), float(fondo),
                       VerdeGriglia);
    const BloccoStampa& b = bi->b;
    const std::vector<int>& l = bi->larghezze;
    double bordo = cw * l[0];
    s.Line(bordo + SinistraCornice, cimaPagina, bordo + SinistraCornice, fondo, VerdeGriglia);
    // A separator after each printed column but the last printed one.
    int ultima = b.UltimaColonna;
    while (ultima > b.PrimaColonna && ultima < static_cast<int>(l.size()) && l[size_t(ultima)] == 0) --ultima;
    for (int k = b.PrimaColonna; k < ultima && k < static_cast<int>(l.size()); ++k) {
      if (l[size_t(k)] == 0) continue;
      bordo += cw * l[size_t(k)];
      s.Line(bordo + SinistraCornice, cimaPagina, bordo + SinistraCornice, fondo, VerdeGriglia);
    }
    s.CurrentY = fondo;
  };

  for (size_t blocco = 0; blocco < blocchi.size(); ++blocco) {
    bi = &blocchi[blocco];
    // A block starts a page of its own; its header never stands at a page's foot without a
    // row under it.
    if (blocco > 0 || !IntestazioneEntra(s.CurrentY, h, bi->RigheIntestazione(), altezza)) paginaNuova();
    intestazioni();
    if (blocco == 0) {
      esito.AltezzaRiga = h;
      esito.AltezzaPagina = altezza;
      esito.PrimaRiga = s.CurrentY;
    }
    for (int r = bi->b.PrimaRiga; r <= bi->b.UltimaRiga; ++r) {
      if (s.CurrentY + 2 * h > altezza) {
        cornice();
        numero(s.CurrentY);
      }
      if (s.CurrentY + h > altezza) {
        s.NewPage();
        ++pagina;
        cimaPagina = CimaPagineSeguenti;
        intestazioni();
      }
      riga(r);
      if (blocco == 0) ++esito.Righe;
    }
    cornice();
  }
  if (pagina > 1) numero(altezza - h - MargineFondo);
  esito.Pagine = pagina;
  return esito;
}

} // namespace Tabelle
