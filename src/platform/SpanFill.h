#pragma once
// Flood fills answered from a picture's runs instead of its pixels. The picture is read
// once; a few border pixels may then be laid over it (a line drawn on it), and each fill
// marks whole runs of a row. It finds exactly the pixels FloodFillImage would fill on the
// picture with those pixels drawn, without touching the picture: the area measurement
// asks the same outline hundreds of times with only one line moved, and filling and
// redrawing the pixels of every frame cost almost all of its time.
#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

namespace Platform {

class SpanFill {
public:
  // Reads the runs of pixels not of the border colour (&HBBGGRR) in 'image'; fills
  // read back in the fill colour.
  SpanFill(const QImage& image, int32_t border, int32_t fill);

  // Border pixels laid over the picture in place of the last ones (those outside it
  // count for nothing). Every fill is undone.
  void SetOverlay(const std::vector<QPoint>& pixels);
  // Fills, as FloodFillImage would, every pixel 4-connected to (x, y) across pixels not
  // of the border colour; nothing from outside the picture or from a border pixel.
  void Fill(int x, int y);
  // The colour (&HBBGGRR) the pixel would read in the picture with the overlay drawn in
  // the border colour and the fills made, as ImageSurface::PixelAt reads it (-1 outside).
  int32_t PixelAt(int x, int y) const;

private:
  struct Span {
    int x0, x1; // first and last column
    int y;
  };
  // The span of row y holding column x, or -1 (a border pixel).
  int SpanAt(int x, int y) const;

  QImage base_;
  int w_, h_;
  int32_t border_, fill_;
  // Spans of every row of the picture (rows in order), then those of the rows the
  // overlay cuts, which replace them.
  std::vector<Span> spans_;
  size_t baseSpans_;
  std::vector<int> baseBegin_; // per row, and one past the last row
  std::vector<int> begin_, end_;
  std::vector<int> cutRows_;
  // A span is filled when its mark equals the present round; a new overlay starts a new round.
  std::vector<uint32_t> mark_;
  uint32_t round_ = 1;
  std::vector<int> stack_;
  std::vector<QPoint> sorted_;
  mutable int last_ = -1; // the span SpanAt found last
};

} // namespace Platform
