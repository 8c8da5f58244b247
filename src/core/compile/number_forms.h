// The printed forms of a pixel value in compiled output, and the pixel values
// of a region's geometry (sums formed exactly as the writers need them).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/region_store.h"

namespace zm {

// " 12" / "-12": one space before a value that is zero or positive.
std::string SpacedForm(std::int64_t value);
// "12" for 12 and for -12: the spaced form without its first character.
std::string BareForm(std::int64_t value);
// "12" / "-12": the client-side text keeps a negative value's sign.
std::string SignedBareForm(std::int64_t value);

struct RectanglePixels {
  std::int64_t x1, y1, x2, y2;
};
struct CirclePixels {
  std::int64_t cx, cy, r, ytop;
};
struct PointPixels {
  std::int64_t x, y;
  bool operator==(const PointPixels&) const = default;
};

// All values in wide integers, so no 16-bit sum wraps around.
// x2 = px(left + width), y2 = py(top) + py(height).
RectanglePixels RectangleToPixels(const RegionRecord& r);
// rx, ry = half width, half height in twips (halves to even) first.
CirclePixels CircleToPixels(const RegionRecord& r);
// The outline vertices 0..last_vertex-1 (the finishing point is left out),
// each converted term by term; the repeat of vertex 0 is NOT included.
std::vector<PointPixels> OutlineToPixels(const RegionRecord& r);

}  // namespace zm
