// Lays out the user manual (HTML source) as an A4 PDF file.
// Usage: manualgen source.html output.pdf version
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

#include "platform/CartellaRuntime.h"

// Turns the HTML manual into an A4 PDF, putting the third argument wherever the source says
// @VERSION@. The source is read as UTF-8 and laid out in portrait at 300 dpi, with 20 mm side
// margins, 18 mm top and bottom margins and 10.5-point Liberation Serif as the default font. The
// PDF writer lives in its own block, so it is destroyed and its file closed before the output is
// checked. A missing or empty output then fails with 1, as an unreadable source does, while a
// wrong argument count returns 2.
int main(int argc, char** argv) {
  Platform::CartellaRuntimePrivata cartellaRuntime; // a build step has no login session
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: manualgen source.html output.pdf version\n");
    return 2;
  }
  QFile sorgente(QString::fromLocal8Bit(argv[1]));
  if (!sorgente.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "manualgen: cannot read %s\n", argv[1]);
    return 1;
  }
  QString html = QString::fromUtf8(sorgente.readAll());
  html.replace(QStringLiteral("@VERSION@"), QString::fromLocal8Bit(argv[3]));

  const QString uscita = QString::fromLocal8Bit(argv[2]);
  {
    QPdfWriter pdf(uscita);
    pdf.setTitle(QStringLiteral("Zarvel user manual"));
    pdf.setCreator(QStringLiteral("Zarvel"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                  QPageLayout::Millimeter));
    QTextDocument doc;
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPointSizeF(10.5);
    doc.setDefaultFont(f);
    doc.setHtml(html);
    doc.print(&pdf);
  }
  QFile risultato(uscita);
  if (!risultato.exists() || risultato.size() == 0) {
    std::fprintf(stderr, "manualgen: nothing written to %s\n", argv[2]);
    return 1;
  }
  return 0;
}
