#pragma once
// An image surface that also logs every drawing call in scale units, so a test can
// check exactly what a routine drew (and still read pixels back).
#include <string>
#include <vector>

#include "platform/SurfaceImage.h"

namespace Platform {

struct SurfaceCall {
  // "Cls", "Line", "Box", "BoxFilled", "PSet", "Circle", "Arc", "Print", "FloodFill",
  // "Image", "NewPage"
  std::string op;
  // Line/Box: x1 y1 x2 y2; PSet: x y; Circle: x y radius aspect;
  // Arc: x y radius start end aspect; Print: x y; FloodFill: px py (device pixels);
  // Image: left top width height (device pixels); NewPage: none.
  std::vector<double> args;
  int32_t colour = 0; // drawing colour (FloodFill: the fill colour)
  int32_t border = 0; // FloodFill only
  int16_t drawWidth = 1;
  int16_t drawStyle = 0;
  std::string text;     // Print only
  std::string fontName; // Print only
  float fontSize = 0;   // Print only
  bool bold = false, italic = false, strikethru = false;
};

class RecordingSurface : public ImageSurface {
public:
  using ImageSurface::ImageSurface;

  const std::vector<SurfaceCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Calls of one kind, in order.
  std::vector<SurfaceCall> CallsOf(const std::string& op) const;

  void Cls() override;
  void Line(double x1, double y1, double x2, double y2, int32_t colour, LineBox box = LineBox::None) override;
  void PSet(double x, double y, int32_t colour) override;
  void Circle(double x, double y, double radius, int32_t colour, double aspect = 1.0) override;
  void Arc(double x, double y, double radius, int32_t colour, double start, double end, double aspect = 1.0) override;
  void Print(const std::string& text, bool newLine = false) override;
  void FloodFill(int px, int py, int32_t fill, int32_t border) override;
  void StretchImage(const QImage& image, const QRectF& device) override;
  void NewPage() override;

private:
  SurfaceCall Make(const char* op, std::vector<double> args, int32_t colour) const;
  std::vector<SurfaceCall> calls_;
};

} // namespace Platform
