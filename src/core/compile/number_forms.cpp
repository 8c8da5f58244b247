/*
 * Formats pixel values for the compiled map texts and turns a region's twip geometry into pixels,
 * widening every coordinate to 64 bits before any sum so that no 16-bit field overflows.
 */
#include "core/compile/number_forms.h"

#include <algorithm>

#include "core/frame/units.h"

namespace zm {

std::string SpacedForm(std::int64_t value) {
  if (value < 0) return std::to_string(value);
  return " " + std::to_string(value);
}

// Drops the spaced form's first character: the space of a non-negative value, or the minus sign of
// a negative one, so -12 prints as 12.
std::string BareForm(std::int64_t value) { return SpacedForm(value).substr(1); }

std::string SignedBareForm(std::int64_t value) { return std::to_string(value); }

namespace {
std::int64_t Px(std::int64_t twips) { return TwipsToPixels(twips, 0); }
std::int64_t Py(std::int64_t twips) { return TwipsToPixels(twips, 1); }
}  // namespace

RectanglePixels RectangleToPixels(const RegionRecord& r) {
  std::int64_t left = r.left, top = r.top, width = r.width, height = r.height;
  return {Px(left), Py(top), Px(left + width), Py(top) + Py(height)};
}

CirclePixels CircleToPixels(const RegionRecord& r) {
  // The halves are taken in twips before converting, so cx is Px(left + rx), not Px(left) +
  // Px(rx).
  std::int64_t rx = DivideHalfEven(r.width, 2);
  std::int64_t ry = DivideHalfEven(r.height, 2);
  std::int64_t left = r.left, top = r.top;
  return {Px(left + rx), Py(top + ry), Px(rx), Py(top)};
}

std::vector<PointPixels> OutlineToPixels(const RegionRecord& r) {
  // A record from a damaged file may carry any count; keep to the table.
  int n = std::clamp<int>(r.last_vertex, 0, kMaxVertexEntries - 1);
  std::vector<PointPixels> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) points.push_back({Px(r.vertices[j].x), Py(r.vertices[j].y)});
  return points;
}

}  // namespace zm
