#include "platform/SurfacePrinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPrinter>
#include <QRegion>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sys/statvfs.h>

#include "platform/BinaryIO.h"
#include "platform/FormsKit.h"
#include "platform/Rounding.h"
#include "platform/Text.h"

namespace Platform {

namespace {
// The shadow page needs no more detail than this to find a fill's region.
constexpr double kShadowDpi = 150.0;
// Lines are placed on pixel centres, as on the image surface.
const QPointF kHalf(0.5, 0.5);
} // namespace

bool PdfComplete(const QByteArray& pdf) {
  if (!pdf.startsWith("%PDF-")) return false;
  qsizetype end = pdf.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(pdf[end - 1]))) --end;
  if (!QByteArrayView(pdf).first(end).endsWith("%%EOF")) return false;
  // "startxref", the table's offset, then "%%EOF".
  const qsizetype start = pdf.lastIndexOf("startxref");
  if (start < 0) return false;
  qsizetype i = start + 9;
  auto blanks = [&] {
    while (i < end && std::isspace(static_cast<unsigned char>(pdf[i]))) ++i;
  };
  auto number = [&](qint64& n) {
    blanks();
    const qsizetype from = i;
    n = 0;
    while (i < end && std::isdigit(static_cast<unsigned char>(pdf[i])) && i - from < 12) n = n * 10 + (pdf[i++] - '0');
    return i > from;
  };
  qint64 table = 0;
  if (!number(table) || table <= 0 || table >= start) return false;
  i = table;
  if (!QByteArrayView(pdf).sliced(i).startsWith("xref")) return false;
  i += 4;
  // Sections of "first count" and count entries "offset generation n|f"; every object in
  // use must stand at its offset.
  qint64 objects = 0;
  for (;;) {
    blanks();
    if (QByteArrayView(pdf).sliced(i).startsWith("trailer")) break;
    qint64 first = 0, count = 0;
    if (!number(first) || !number(count) || count > end) return false;
    for (qint64 k = 0; k < count; ++k) {
      qint64 offset = 0, generation = 0;
      if (!number(offset) || !number(generation)) return false;
      blanks();
      if (i >= end) return false;
      const char kind = pdf[i++];
      if (kind == 'n') {
        const QByteArray header = QByteArray::number(first + k) + ' ' + QByteArray::number(generation) + " obj";
        if (offset >= start || !QByteArrayView(pdf).sliced(offset).startsWith(header)) return false;
      } else if (kind != 'f') {
        return false;
      }
    }
    objects = std::max(objects, first + count);
  }
  // The trailer counts them all.
  const qsizetype size = pdf.indexOf("/Size", i);
  if (size < 0 || size > start) return false;
  i = size + 5;
  qint64 declared = 0;
  return number(declared) && declared == objects;
}

PrinterSurface::PrinterSurface(QPrinter& printer, int resolution) : printer_(printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    pdfFile_ = printer.outputFileName();
    // The printer's file is read back before it is put in place: a device never serves.
    pdfNew_ = std::make_unique<FileReplacement>(pdfFile_, FileReplacement::Ends::RegularOnly);
    // A folder where no file can be made: the job fails before it draws.
    if (pdfNew_->Ok()) printer.setOutputFileName(pdfNew_->TemporaryPath());
    else {
      failed_ = true;
      pdfFailure_ = pdfNew_->Failure();
    }
  }
  if (resolution > 0 && resolution != printer.resolution()) {
    previousResolution_ = printer.resolution();
    printer.setResolution(resolution);
  }
  dpi_ = printer.resolution() > 0 ? printer.resolution() : 96;
  width_ = std::max(1, printer.width());
  height_ = std::max(1, printer.height());
  shadowFactor_ = std::min(1.0, kShadowDpi / dpi_);
  shadow_ = std::make_unique<ImageSurface>(std::max(1, static_cast<int>(std::ceil(width_ * shadowFactor_))),
                                           std::max(1, static_cast<int>(std::ceil(height_ * shadowFactor_))),
                                           dpi_ * shadowFactor_);
  shadow_->SetScaleMode(vbPixels);
  ResetScale();
}

PrinterSurface::~PrinterSurface() {
  EndDoc();
  if (previousResolution_ > 0) printer_.setResolution(previousResolution_);
}

bool PrinterSurface::Output() {
  if (failed_ || ended_) return false;
  if (!painter_.isActive()) {
    if (!painter_.begin(&printer_)) {
      failed_ = true;
      return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // The printer's engine outlives a document and keeps the pen and brush the last job
    // ended with, while a new painter takes them for the defaults: a text in black would
    // print in the colour of the printout before. Both are set afresh for every document.
    painter_.setPen(Qt::NoPen);
    painter_.setPen(QPen(Qt::black));
    painter_.setBrush(Qt::black);
    painter_.setBrush(Qt::NoBrush);
    pages_ = 1;
    pagePending_ = false;
  } else if (pagePending_) {
    if (!printer_.newPage()) {
      failed_ = true;
      return false;
    }
    ++pages_;
    pagePending_ = false;
  }
  return true;
}

void PrinterSurface::NewPage() {
  // Nothing was output yet: the first page is still blank and serves.
  if (painter_.isActive()) pagePending_ = true;
  shadow_->Cls();
  Surface::NewPage();
}

void PrinterSurface::Print(const std::string& text, bool newLine) {
  // A line whose bottom would pass the printable area goes to the top of a new page,
  // unless it already stands at the top (it would not fit on any page).
  const double top = ToDeviceY(CurrentY);
  if (top > 0.5 && top + DevTextSize(ToQString(text)).height() > height_) {
    const double x = CurrentX;
    NewPage();
    CurrentX = x;
  }
  Surface::Print(text, newLine);
}

namespace {
// Why a PDF writer that says only that it failed could not write its file: a device with
// no block or no file left has no room; else the cause is not known.
WriteFailure CauseOnDevice(const QString& file) {
  struct statvfs device {};
  const bool full = ::statvfs(QFile::encodeName(file).constData(), &device) == 0 &&
                    (device.f_bavail == 0 || (device.f_files > 0 && device.f_favail == 0));
  return full ? WriteFailure::NoSpace : WriteFailure::Other;
}
} // namespace

bool PrinterSurface::FinishPdf(bool commit) {
  if (!pdfNew_) return true;
  printer_.setOutputFileName(pdfFile_);
  bool ok = true;
  if (commit) {
    // The PDF writer reports no short write: the file itself must show that it is whole.
    QFile written(pdfNew_->TemporaryPath());
    if (!written.open(QIODevice::ReadOnly) || !PdfComplete(written.readAll())) {
      ok = false;
      // A file cut short on a device with no room left was cut by the want of room.
      pdfFailure_ = CauseOnDevice(pdfNew_->TemporaryPath());
    } else if (!pdfNew_->Commit()) {
      ok = false;
      pdfFailure_ = pdfNew_->Failure();
    }
  }
  pdfNew_.reset(); // what was not put in place goes
  return ok;
}

bool PrinterSurface::EndDoc() {
  if (!ended_) {
    ended_ = true;
    pagePending_ = false;
    if (painter_.isActive() && !painter_.end()) failed_ = true;
    // A document that could not be begun, or ended, on a device already full: the cause is
    // found as for a file that proves cut short, before the temporary file goes.
    if (failed_ && pdfNew_ && pdfFailure_ == WriteFailure::None) pdfFailure_ = CauseOnDevice(pdfNew_->TemporaryPath());
    // A job that output nothing has no document to put in place.
    if (!FinishPdf(!failed_ && pages_ > 0)) failed_ = true;
  }
  return !failed_;
}

void PrinterSurface::Abort() {
  const bool begun = painter_.isActive() || pages_ > 0;
  ended_ = true;
  failed_ = true;
  pagePending_ = false;
  if (painter_.isActive()) {
    printer_.abort();
    painter_.end();
  }
  if (!pdfFile_.isEmpty()) {
    FinishPdf(false);
    return;
  }
  // Any other file output keeps what was written before the abort: remove it.
  if (begun && !printer_.outputFileName().isEmpty()) QFile::remove(printer_.outputFileName());
}

void PrinterSurface::SyncShadow() {
  shadow_->SetDrawWidth(std::max(1.0, DrawWidth() * shadowFactor_));
  shadow_->SetDrawStyle(vbSolid);
}

QPen PrinterSurface::Pen(int32_t colour) const {
  QPen pen(RuntimeColor(colour));
  // Width 1 is the thinnest line the device can draw.
  pen.setWidthF(DrawWidth() <= 1 ? 0.0 : DrawWidth());
  pen.setCapStyle(Qt::RoundCap);
  pen.setStyle(PenStyleOf(DrawWidth(), DrawStyle()));
  return pen;
}

void PrinterSurface::DevClear(int32_t colour) {
  // Clearing does not begin a document or a page of its own.
  if (painter_.isActive() && !pagePending_ && !failed_ && !ended_)
    painter_.fillRect(QRectF(0, 0, width_, height_), RuntimeColor(colour));
  shadow_->BackColor = colour;
  shadow_->Cls();
}

void PrinterSurface::DevLine(QPointF a, QPointF b, int32_t colour) {
  if (DrawStyle() == vbInvisible || !Output()) return;
  if (!ClipSegment(a, b, QRectF(-width_, -height_, 3.0 * width_, 3.0 * height_))) return;
  const QPointF ra(NInt(a.x()), NInt(a.y())), rb(NInt(b.x()), NInt(b.y()));
  painter_.setPen(Pen(colour));
  painter_.drawLine(ra + kHalf, rb + kHalf);
  SyncShadow();
  shadow_->Line(ra.x() * shadowFactor_, ra.y() * shadowFactor_, rb.x() * shadowFactor_, rb.y() * shadowFactor_, colour);
}

void PrinterSurface::DevPolyline(const QPolygonF& pts, int32_t colour) {
  for (qsizetype i = 1; i < pts.size(); ++i) DevLine(pts[i - 1], pts[i], colour);
}

void PrinterSurface::DevFillRect(QRectF r, int32_t colour) {
  if (!Output()) return;
  const double x0 = NInt(r.left()), y0 = NInt(r.top()), x1 = NInt(r.right()), y1 = NInt(r.bottom());
  painter_.fillRect(QRectF(x0, y0, x1 - x0 + 1, y1 - y0 + 1), RuntimeColor(colour));
  shadow_->Line(x0 * shadowFactor_, y0 * shadowFactor_, x1 * shadowFactor_, y1 * shadowFactor_, colour,
                LineBox::Filled);
}

void PrinterSurface::DevPoint(QPointF p, int32_t colour) {
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !Output()) return;
  const QPointF rp(NInt(p.x()), NInt(p.y()));
  if (DrawWidth() <= 1) {
    painter_.fillRect(QRectF(rp, QSizeF(1, 1)), RuntimeColor(colour));
  } else {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(RuntimeColor(colour));
    const double r = DrawWidth() / 2.0;
    painter_.drawEllipse(rp + kHalf, r, r);
    painter_.setBrush(Qt::NoBrush);
  }
  SyncShadow();
  shadow_->PSet(rp.x() * shadowFactor_, rp.y() * shadowFactor_, colour);
}

void PrinterSurface::DevText(QPointF topLeft, const QString& text) {
  if (!Output()) return;
  const QFont f = CurrentFont();
  painter_.setFont(f);
  painter_.setPen(RuntimeColor(ForeColor));
  const QFontMetricsF fm(f, &printer_);
  painter_.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), text);
  shadow_->FontName = FontName;
  shadow_->FontSize = FontSize;
  shadow_->FontBold = FontBold;
  shadow_->FontItalic = FontItalic;
  shadow_->ForeColor = ForeColor;
  shadow_->CurrentX = topLeft.x() * shadowFactor_;
  shadow_->CurrentY = topLeft.y() * shadowFactor_;
  shadow_->Print(ToLatin1(text));
}

QSizeF PrinterSurface::DevTextSize(const QString& text) const {
  const QFontMetricsF fm(CurrentFont(), &printer_);
  return QSizeF(fm.horizontalAdvance(text), fm.height());
}

int32_t PrinterSurface::DevPixel(int x, int y) const {
  return shadow_->PixelAt(NInt(x * shadowFactor_), NInt(y * shadowFactor_));
}

void PrinterSurface::DevFloodFill(int x, int y, int32_t fill, int32_t border) {
  std::vector<QRect> runs = shadow_->FloodFillRuns(NInt(x * shadowFactor_), NInt(y * shadowFactor_), fill, border);
  if (runs.empty() || !Output()) return;
  std::sort(runs.begin(), runs.end(),
            [](const QRect& a, const QRect& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
  QRegion region;
  region.setRects(runs.data(), static_cast<int>(runs.size()));
  QPainterPath path;
  path.addRegion(region);
  painter_.save();
  painter_.scale(1.0 / shadowFactor_, 1.0 / shadowFactor_);
  painter_.fillPath(path.simplified(), RuntimeColor(fill));
  painter_.restore();
}

void PrinterSurface::DevImage(const QImage& image, const QRectF& device) {
  if (!Output()) return;
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.drawImage(device, image);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

} // namespace Platform
