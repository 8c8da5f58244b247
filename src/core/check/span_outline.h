// The outline of a set of pixels given row by row as spans, as SVG path
// data: one closed outline per connected piece, clockwise on screen (y
// down), holes the other way, so the default nonzero fill leaves them out.
// Only the corners are kept: rows are matched span end to span end, so the
// cost follows the spans and the corners, never the pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/check/pixel_shape.h"

namespace zm {

class SpanOutline {
 public:
  // Rows in increasing order; spans sorted, disjoint and not touching.
  // An empty row may be left out.
  void AddRow(std::int64_t y, const std::vector<PixelSpan>& spans);
  // "M10 20H30V40H10Z" for the rows added; "" when they hold no pixel.
  std::string Path();

 private:
  enum Dir : std::int8_t { kNone = -1, kRight, kDown, kLeft, kUp };
  struct Node {
    std::int64_t x, y;
    Dir out;
    int next = -1;
  };
  // A span of the row before, with the node at the upper end of the side
  // running down from each of its ends.
  struct Run {
    std::int64_t a, b;
    int left = -1, right = -1;
  };

  // The boundary between the last row (above) and `below` at line y.
  void Boundary(std::int64_t y, std::vector<Run>& below);

  std::vector<Node> nodes_;
  std::vector<Run> above_, below_;
  std::int64_t last_row_ = 0;
  bool started_ = false;
};

}  // namespace zm
