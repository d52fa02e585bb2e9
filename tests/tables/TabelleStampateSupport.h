#pragma once
// A printed table read back where its words stand (pdftotext's word boxes), and the check
// that every test's figures print on the page under a header naming that test.
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace TabelleStampate {

// A word of a printed page where poppler reads it (points from the top left corner).
struct ParolaPdf {
  QString testo;
  double sinistra, alto, destra, basso;
};
struct PaginaPdf {
  double larghezza = 0, altezza = 0; // points
  std::vector<ParolaPdf> parole;
};

// The pages of the PDF (from `da` to `a`, every one when 0), as pdftotext's word boxes give them.
inline std::vector<PaginaPdf> PaginePdf(const QString& pdf, int da = 0, int a = 0) {
  QStringList argomenti{QStringLiteral("-bbox")};
  if (da > 0) argomenti << QStringLiteral("-f") << QString::number(da);
  if (a > 0) argomenti << QStringLiteral("-l") << QString::number(a);
  const QString html = TestSupport::Strumento(QStringLiteral("pdftotext"), argomenti << pdf << QStringLiteral("-"));
  EXPECT_FALSE(html.isEmpty()) << "pdftotext -bbox read nothing of " << pdf.toStdString();
  std::vector<PaginaPdf> pagine;
  const QRegularExpression voce(QStringLiteral(
      "<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|"
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto m = voce.globalMatch(html); m.hasNext();) {
    const auto w = m.next();
    if (!w.captured(1).isEmpty()) {
      pagine.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(), {}});
      continue;
    }
    if (pagine.empty()) continue;
    QString t = w.captured(7);
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    pagine.back().parole.push_back({t.normalized(QString::NormalizationForm_C), w.captured(3).toDouble(),
                                    w.captured(4).toDouble(), w.captured(5).toDouble(), w.captured(6).toDouble()});
  }
  return pagine;
}

// What the check knows of the table printed.
struct TabellaAttesa {
  std::vector<QString> nomi; // the tests' names, left to right
  QString titolo0;           // column 0's title (speed or angle)
  QString unita;             // the unit under every test's name
  // The test (1 on) a figure belongs to where its value tells it; none: told by its column.
  std::function<int(const QString&)> provaDellaCifra;
  int righe = 0; // the table's data rows: every test's figures, one a row
};

// Reads the printout back page by page: every word stands inside its page; the figures
// (numbers with decimals) stand in columns, each ending where its figures end; the first
// is the speed or angle, on every page with figures and on every line of them; every other
// column's header (what stands over its figures, right of the column before) names one
// test, whole or its start and end about an ellipsis, the tests in their order, and the
// headers of a page tell them apart. Returns the figures counted under each test's header
// (index 1 on).
inline std::vector<int> FigureSottoLeIntestazioni(const std::vector<PaginaPdf>& pagine, const TabellaAttesa& attesa) {
  const int n = static_cast<int>(attesa.nomi.size());
  std::vector<int> contate(size_t(n) + 1, 0);
  const QRegularExpression cifra(QStringLiteral("^-?\\d+\\.\\d+$"));
  const QChar ellissi(0x2026);
  for (size_t p = 0; p < pagine.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1) + " of " + std::to_string(pagine.size()));
    const PaginaPdf& pagina = pagine[p];
    for (const ParolaPdf& w : pagina.parole)
      EXPECT_TRUE(w.sinistra >= 0 && w.destra <= pagina.larghezza && w.alto >= 0 && w.basso <= pagina.altezza)
          << "\"" << w.testo.toStdString() << "\" at " << w.sinistra << ".." << w.destra << " on a page "
          << pagina.larghezza << " wide";
    // The figures in columns by where they end, left to right.
    std::vector<std::vector<const ParolaPdf*>> colonne;
    std::vector<const ParolaPdf*> cifre;
    for (const ParolaPdf& w : pagina.parole)
      if (cifra.match(w.testo).hasMatch()) cifre.push_back(&w);
    std::sort(cifre.begin(), cifre.end(), [](const ParolaPdf* a, const ParolaPdf* b) { return a->destra < b->destra; });
    for (const ParolaPdf* w : cifre) {
      if (colonne.empty() || w->destra > colonne.back().front()->destra + 1.5) colonne.emplace_back();
      colonne.back().push_back(w);
    }
    if (colonne.size() < 2) continue; // a page without tests' figures (a title page)
    const std::vector<const ParolaPdf*>& zero = colonne.front();
    double cimaFigure = 1e9;
    for (const ParolaPdf* w : cifre) cimaFigure = std::min(cimaFigure, w->alto);
    // The header's first line: column 0's title, the nearest above the figures.
    double cimaTitoli = -1;
    for (const ParolaPdf& w : pagina.parole)
      if (w.destra <= zero.front()->destra + 1 && w.alto < cimaFigure && attesa.titolo0.startsWith(w.testo))
        cimaTitoli = std::max(cimaTitoli, w.alto);
    EXPECT_GE(cimaTitoli, 0) << "no title over column 0";
    double bordo = zero.front()->destra; // the right edge of the column before
    int ultima = 0;
    std::set<QString> letti;
    for (size_t c = 1; c < colonne.size(); ++c) {
      const double destra = colonne[c].front()->destra;
      std::vector<const ParolaPdf*> titolo;
      for (const ParolaPdf& w : pagina.parole)
        if (w.alto >= cimaTitoli - 1 && w.basso <= cimaFigure && w.sinistra > bordo && w.destra <= destra + 1 &&
            w.testo != attesa.unita)
          titolo.push_back(&w);
      std::sort(titolo.begin(), titolo.end(), [](const ParolaPdf* a, const ParolaPdf* b) {
        return std::abs(a->alto - b->alto) > 1 ? a->alto < b->alto : a->sinistra < b->sinistra;
      });
      QString letto;
      for (const ParolaPdf* w : titolo) letto += w->testo;
      // The test the header names.
      int t = 0;
      for (int k = 1; k <= n && t == 0; ++k) {
        const QString nome = attesa.nomi[size_t(k - 1)].normalized(QString::NormalizationForm_C).remove(QLatin1Char(' '));
        const qsizetype taglio = letto.indexOf(ellissi);
        if (taglio < 0 ? letto == nome
                       : letto.size() > taglio + 1 && nome.startsWith(letto.left(taglio)) &&
                             nome.endsWith(letto.mid(taglio + 1)))
          t = k;
      }
      EXPECT_GT(t, 0) << "the header \"" << letto.toStdString() << "\" over the figures ending at " << destra
                      << " names no test, whole or by its start and end";
      EXPECT_GT(t, ultima) << "\"" << letto.toStdString() << "\": the tests' columns in their order";
      letti.insert(letto);
      ultima = std::max(ultima, t);
      for (const ParolaPdf* f : colonne[c]) {
        EXPECT_TRUE(std::any_of(zero.begin(), zero.end(),
                                [f](const ParolaPdf* z) { return std::abs(z->alto - f->alto) < 1; }))
            << f->testo.toStdString() << " has no speed or angle on its line";
        if (attesa.provaDellaCifra) {
          EXPECT_EQ(attesa.provaDellaCifra(f->testo), t) << f->testo.toStdString() << " stands under another test";
        }
      }
      if (t > 0) contate[size_t(t)] += static_cast<int>(colonne[c].size());
      bordo = destra;
    }
    EXPECT_EQ(letti.size(), colonne.size() - 1) << "the headers tell the tests apart";
  }
  return contate;
}

// The sheets are the pages the printout counts: every sheet holds figures and, where there
// is more than one, its own page number ("- n -" on sheet n). Returns the pages the printout
// counted: the highest number printed on any sheet (1 where none is).
inline int FogliComePagine(const std::vector<PaginaPdf>& pagine) {
  const QRegularExpression cifra(QStringLiteral("^-?\\d+\\.\\d+$"));
  int contate = 1;
  for (const PaginaPdf& pagina : pagine)
    for (size_t i = 1; i + 1 < pagina.parole.size(); ++i)
      if (pagina.parole[i - 1].testo == QLatin1String("-") && pagina.parole[i + 1].testo == QLatin1String("-"))
        contate = std::max(contate, pagina.parole[i].testo.toInt());
  for (size_t p = 0; p < pagine.size(); ++p) {
    const std::vector<ParolaPdf>& parole = pagine[p].parole;
    EXPECT_TRUE(std::any_of(parole.begin(), parole.end(),
                            [&](const ParolaPdf& w) { return cifra.match(w.testo).hasMatch(); }))
        << "sheet " << p + 1 << " of " << pagine.size() << " holds no figures";
    if (pagine.size() < 2) continue;
    const QString numero = QString::number(p + 1);
    bool numerata = false;
    for (size_t i = 1; i + 1 < parole.size() && !numerata; ++i)
      numerata = parole[i].testo == numero && parole[i - 1].testo == QLatin1String("-") &&
                 parole[i + 1].testo == QLatin1String("-");
    EXPECT_TRUE(numerata) << "sheet " << p + 1 << " of " << pagine.size() << " is not numbered \"- " << p + 1 << " -\"";
  }
  return contate;
}

} // namespace TabelleStampate
