#pragma once
// Drawing surface on a printer page (a real printer or a PDF file), with the rules of
// a printer object: the document begins with the first output; a new page is only
// started when something is drawn on it, so ending right after a page break adds no
// blank sheet; a printed line that does not fit below the current position goes to
// the top of a new page; positions start at the top-left corner of the printable area.
// Failures to begin the document, to start a page or to end it are kept for the
// caller (Failed, EndDoc), who reports them and discards the job (Abort).
//
// A PDF file is written under a temporary name in its folder; only when the document has
// ended and the file proves whole (PdfComplete) does it take the named file's place, in
// one step. A PDF that cannot be written whole (a full disk, a file-size limit) fails the
// job and leaves the named file as it was, and nothing else behind.
//
// Everything drawn is also drawn on a coarse shadow image of the page, so that a flood
// fill can find its closed region there; the region is then filled on the page as one path.
#include <QByteArray>
#include <QPainter>
#include <QString>
#include <memory>

#include "platform/BinaryIO.h"
#include "platform/SurfaceImage.h"

class QPrinter;

namespace Platform {

// True when the bytes are a whole PDF file: its header, a cross-reference table that
// the trailer's "startxref" points at, every object it lists at its offset, and the end
// marker. A file cut short or with a gap fails.
bool PdfComplete(const QByteArray& pdf);

class PrinterSurface : public Surface {
public:
  // The printer must be set up (page, margins, output) before this. A resolution above
  // 0 is asked of the printer for this document and given back when the surface ends.
  explicit PrinterSurface(QPrinter& printer, int resolution = 0);
  ~PrinterSurface() override;

  int DeviceWidth() const override { return width_; }
  int DeviceHeight() const override { return height_; }
  double DpiX() const override { return dpi_; }
  double DpiY() const override { return dpi_; }

  // True once the document has begun (something was output) and not ended.
  bool IsActive() const { return painter_.isActive(); }
  // True when beginning the document or a page failed: nothing more is drawn.
  bool Failed() const { return failed_; }
  // Why the PDF file the job prints to was not written, as far as that is known (None
  // when it was, or the job prints no PDF file).
  WriteFailure PdfFailure() const { return pdfFailure_; }
  // Pages begun so far (0 before the first output).
  int Pages() const { return pages_; }
  void NewPage() override;
  void Print(const std::string& text, bool newLine = false) override;
  // Finishes the document (also done by the destructor) and puts a PDF file in place.
  // False when anything of the job failed; a job with no output ends without a document,
  // leaves every file as it was and returns true.
  bool EndDoc();
  // Discards the job: nothing more is drawn, the print run is cancelled and a partial
  // output file is removed (a PDF file named by the job stays as it was).
  void Abort();

protected:
  void DevClear(int32_t colour) override;
  void DevLine(QPointF a, QPointF b, int32_t colour) override;
  void DevPolyline(const QPolygonF& pts, int32_t colour) override;
  void DevFillRect(QRectF r, int32_t colour) override;
  void DevPoint(QPointF p, int32_t colour) override;
  void DevText(QPointF topLeft, const QString& text) override;
  QSizeF DevTextSize(const QString& text) const override;
  int32_t DevPixel(int x, int y) const override;
  void DevFloodFill(int x, int y, int32_t fill, int32_t border) override;
  void DevImage(const QImage& image, const QRectF& device) override;

private:
  // Begins the document or the deferred page before output; false when there is no page to draw on.
  bool Output();
  QPen Pen(int32_t colour) const;
  void SyncShadow();
  // Ends the PDF file's replacement: the printer names its file again, and the file is put
  // in place when `commit` and it proves whole; false when that failed.
  bool FinishPdf(bool commit);
  QPrinter& printer_;
  QPainter painter_;
  QString pdfFile_;                         // the PDF file the job replaces, when it prints to one
  std::unique_ptr<FileReplacement> pdfNew_; // its replacement, while the job writes it
  int width_ = 1, height_ = 1;
  double dpi_ = 96;
  int previousResolution_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  bool pagePending_ = false;
  WriteFailure pdfFailure_ = WriteFailure::None;
  int pages_ = 0;
  double shadowFactor_ = 1; // shadow pixels per device pixel
  std::unique_ptr<ImageSurface> shadow_;
};

} // namespace Platform
