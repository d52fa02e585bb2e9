/*
 * Keeps the picture as runs of non-border pixels per row, sorted by column, and answers fills and
 * pixel reads from those runs alone. SetOverlay cuts the touched rows into new spans appended
 * after the picture's own and points begin_ and end_ at them. Fill marks connected spans with the
 * present round. PixelAt turns a pixel's span, or the lack of one, into a colour.
 */
#include "platform/SpanFill.h"

#include <algorithm>

#include "platform/SurfaceImage.h"

namespace Platform {

SpanFill::SpanFill(const QImage& image, int32_t border, int32_t fill)
    : base_(image.convertToFormat(QImage::Format_RGB32)), w_(base_.width()), h_(base_.height()), border_(border),
      fill_(fill) {
  // Alpha is set on both sides of each compare, so only the colour counts.
  const uint32_t borderRgb = ToQRgb(border) | 0xFF000000u;
  baseBegin_.resize(static_cast<size_t>(h_) + 1);
  for (int y = 0; y < h_; ++y) {
    // A row B..BB. (B the border) gives spans {1,2} and {5,5}.
    baseBegin_[size_t(y)] = static_cast<int>(spans_.size());
    const QRgb* row = reinterpret_cast<const QRgb*>(base_.constScanLine(y));
    int x = 0;
    while (x < w_) {
      while (x < w_ && (row[x] | 0xFF000000u) == borderRgb) ++x;
      if (x == w_) break;
      const int x0 = x;
      while (x < w_ && (row[x] | 0xFF000000u) != borderRgb) ++x;
      spans_.push_back({x0, x - 1, y});
    }
  }
  baseBegin_[size_t(h_)] = static_cast<int>(spans_.size());
  baseSpans_ = spans_.size();
  // mark_ starts at 0 and round_ at 1, so nothing is filled yet.
  begin_.assign(baseBegin_.begin(), baseBegin_.end() - 1);
  end_.assign(baseBegin_.begin() + 1, baseBegin_.end());
  mark_.assign(spans_.size(), 0);
}

void SpanFill::SetOverlay(const std::vector<QPoint>& pixels) {
  // Rows the last overlay cut get their own spans back, and the appended spans go, so last_ is
  // forgotten.
  for (int y : cutRows_) {
    begin_[size_t(y)] = baseBegin_[size_t(y)];
    end_[size_t(y)] = baseBegin_[size_t(y) + 1];
  }
  cutRows_.clear();
  spans_.resize(baseSpans_);
  last_ = -1;
  // A new round unmarks every span at once. On wrapping to 0 the marks are cleared, so no stale
  // mark can match.
  if (++round_ == 0) {
    std::fill(mark_.begin(), mark_.end(), 0u);
    round_ = 1;
  }

  sorted_.clear();
  for (const QPoint& p : pixels)
    if (p.x() >= 0 && p.y() >= 0 && p.x() < w_ && p.y() < h_) sorted_.push_back(p);
  // A line comes in order, top down or bottom up.
  auto prima = [](const QPoint& a, const QPoint& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); };
  // A line drawn bottom up comes reversed, so reversing is tried before sorting.
  if (!std::is_sorted(sorted_.begin(), sorted_.end(), prima)) std::reverse(sorted_.begin(), sorted_.end());
  if (!std::is_sorted(sorted_.begin(), sorted_.end(), prima)) std::sort(sorted_.begin(), sorted_.end(), prima);
  for (size_t k = 0; k < sorted_.size();) {
    const int y = sorted_[k].y();
    size_t fine = k;
    while (fine < sorted_.size() && sorted_[fine].y() == y) ++fine;
    // Each span of the row loses the overlay's columns inside it.
    const int nuovo = static_cast<int>(spans_.size());
    size_t c = k;
    for (int i = baseBegin_[size_t(y)]; i < baseBegin_[size_t(y) + 1]; ++i) {
      const Span s = spans_[size_t(i)];
      while (c < fine && sorted_[c].x() < s.x0) ++c;
      int da = s.x0;
      // Span {2,9} with overlay columns 4 and 5 gives {2,3}, then da moves to 6 (a repeated column
      // changes nothing), then {6,9}.
      for (; c < fine && sorted_[c].x() <= s.x1; ++c) {
        if (sorted_[c].x() > da) spans_.push_back({da, sorted_[c].x() - 1, y});
        da = std::max(da, sorted_[c].x() + 1);
      }
      if (da <= s.x1) spans_.push_back({da, s.x1, y});
    }
    begin_[size_t(y)] = nuovo;
    end_[size_t(y)] = static_cast<int>(spans_.size());
    cutRows_.push_back(y);
    k = fine;
  }
  if (mark_.size() < spans_.size()) mark_.resize(spans_.size(), 0u);
}

int SpanFill::SpanAt(int x, int y) const {
  // Questions come pixel after pixel along a line: most fall in the span of the last one.
  if (last_ >= 0) {
    const Span& s = spans_[size_t(last_)];
    if (s.y == y && s.x0 <= x && x <= s.x1) return last_;
  }
  const auto first = spans_.begin() + begin_[size_t(y)], last = spans_.begin() + end_[size_t(y)];
  // The last span starting at or before x.
  const auto it = std::upper_bound(first, last, x, [](int v, const Span& s) { return v < s.x0; });
  // Either no span starts at or before x, or the nearest one ends before it: x is a border or
  // overlay pixel.
  if (it == first || std::prev(it)->x1 < x) return -1;
  last_ = static_cast<int>(std::prev(it) - spans_.begin());
  return last_;
}

void SpanFill::Fill(int x, int y) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const int seme = SpanAt(x, y);
  if (seme < 0 || mark_[size_t(seme)] == round_) return;
  // Because a span is marked before it is pushed, each span is visited once.
  mark_[size_t(seme)] = round_;
  stack_.assign(1, seme);
  while (!stack_.empty()) {
    const Span s = spans_[size_t(stack_.back())];
    stack_.pop_back();
    // A span of the row above or below joins this one when they share a column.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h_) continue;
      const auto first = spans_.begin() + begin_[size_t(ny)], last = spans_.begin() + end_[size_t(ny)];
      // For span {3,6}: {0,2} is skipped because it ends before column 3, and {4,8} joins. A span
      // {7,9} shares no column and does not join.
      for (auto it = std::lower_bound(first, last, s.x0, [](const Span&t, int v) { return t.x1 < v; });
           it != last && it->x0 <= s.x1; ++it) {
        const size_t k = static_cast<size_t>(it - spans_.begin());
        if (mark_[k] == round_) continue;
        mark_[k] = round_;
        stack_.push_back(static_cast<int>(k));
      }
    }
  }
}

int32_t SpanFill::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return -1;
  const int k = SpanAt(x, y);
  if (k < 0) return border_;
  if (mark_[size_t(k)] == round_) return fill_;
  return FromQRgb(reinterpret_cast<const QRgb*>(base_.constScanLine(y))[x]);
}

} // namespace Platform
