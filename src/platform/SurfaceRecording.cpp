/*
 * Wraps each drawing call of ImageSurface. The call first appends a SurfaceCall holding its name,
 * its arguments and the current draw width and style, then lets the image surface draw, so the log
 * and the pixels stay in step. Make fills the fields every call shares, and Print and FloodFill
 * add their own (text and font, border). CallsOf filters the log by name and keeps the order;
 * ClearCalls empties it, so a test can record one routine at a time.
 */
#include "platform/SurfaceRecording.h"

namespace Platform {

// DrawWidth and DrawStyle are read at the moment of the call, so a later change of width leaves
// entries already logged as they were.
SurfaceCall RecordingSurface::Make(const char* op, std::vector<double> args, int32_t colour) const {
  SurfaceCall c;
  c.op = op;
  c.args = std::move(args);
  c.colour = colour;
  c.drawWidth = DrawWidth();
  c.drawStyle = DrawStyle();
  return c;
}

std::vector<SurfaceCall> RecordingSurface::CallsOf(const std::string& op) const {
  std::vector<SurfaceCall> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

void RecordingSurface::Cls() {
  // Cls logs BackColor as its colour, read before the base surface clears.
  calls_.push_back(Make("Cls", {}, BackColor));
  ImageSurface::Cls();
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, int32_t colour, LineBox box) {
  // One Line call covers three ops: box None gives "Line", Box gives "Box", and any other value
  // gives "BoxFilled".
  const char* op = box == LineBox::None ? "Line" : box == LineBox::Box ? "Box" : "BoxFilled";
  calls_.push_back(Make(op, {x1, y1, x2, y2}, colour));
  ImageSurface::Line(x1, y1, x2, y2, colour, box);
}

void RecordingSurface::PSet(double x, double y, int32_t colour) {
  calls_.push_back(Make("PSet", {x, y}, colour));
  ImageSurface::PSet(x, y, colour);
}

void RecordingSurface::Circle(double x, double y, double radius, int32_t colour, double aspect) {
  calls_.push_back(Make("Circle", {x, y, radius, aspect}, colour));
  ImageSurface::Circle(x, y, radius, colour, aspect);
}

void RecordingSurface::Arc(double x, double y, double radius, int32_t colour, double start, double end, double aspect) {
  calls_.push_back(Make("Arc", {x, y, radius, start, end, aspect}, colour));
  ImageSurface::Arc(x, y, radius, colour, start, end, aspect);
}

void RecordingSurface::Print(const std::string& text, bool newLine) {
  // Position and font are read before ImageSurface::Print runs, because printing moves
  // CurrentX/CurrentY; the entry records where the text started.
  SurfaceCall c = Make("Print", {CurrentX, CurrentY}, ForeColor);
  c.text = text;
  c.fontName = FontName;
  c.fontSize = FontSize;
  c.bold = FontBold;
  c.italic = FontItalic;
  c.strikethru = FontStrikethru;
  calls_.push_back(std::move(c));
  ImageSurface::Print(text, newLine);
}

void RecordingSurface::FloodFill(int px, int py, int32_t fill, int32_t border) {
  // The seed point is in device pixels, stored as doubles in args; colour holds the fill colour
  // and border is kept apart.
  SurfaceCall c = Make("FloodFill", {double(px), double(py)}, fill);
  c.border = border;
  calls_.push_back(std::move(c));
  ImageSurface::FloodFill(px, py, fill, border);
}

void RecordingSurface::StretchImage(const QImage& image, const QRectF& device) {
  // An image entry logs the device rectangle's left, top, width and height with colour 0; the
  // image itself is not kept in the log.
  calls_.push_back(Make("Image", {device.left(), device.top(), device.width(), device.height()}, 0));
  ImageSurface::StretchImage(image, device);
}

void RecordingSurface::NewPage() {
  calls_.push_back(Make("NewPage", {}, 0));
  ImageSurface::NewPage();
}

} // namespace Platform
