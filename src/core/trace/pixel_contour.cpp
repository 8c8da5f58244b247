// Written here rather than taken from OpenCV's imgproc: its contour finder
// follows pixel centres, not the pixel edges and corner convention browsers
// hit, and the whole library would be a heavy dependency for a few hundred
// lines of scanline work.
#include "core/trace/pixel_contour.h"

#include <algorithm>
#include <cstdlib>

namespace zm::trace {
namespace {

const std::uint8_t* PixelAt(const RgbaPicture& p, std::int64_t x, std::int64_t y) {
  return p.bytes + (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4;
}

bool Inside(const RgbaPicture& p, const ColourMatch& match, std::int64_t x, std::int64_t y) {
  return p.Contains(x, y) && match(PixelAt(p, x, y));
}

// Directions clockwise from right, on screen (y down).
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

}  // namespace

FloodResult FloodArea(const RgbaPicture& picture, const ColourMatch& match, int x, int y,
                      std::vector<std::uint8_t>& seen) {
  FloodResult result;
  const std::size_t w = std::size_t(picture.width);
  auto open = [&](std::int64_t px, std::int64_t py) {
    return !seen[std::size_t(py) * w + std::size_t(px)] && match(PixelAt(picture, px, py));
  };
  if (!picture.Contains(x, y) || !open(x, y)) return result;
  result.first = {x, y};
  // Each entry is a pixel known to match; its whole run is taken when popped.
  std::vector<TracePoint> stack{{x, y}};
  while (!stack.empty()) {
    const TracePoint s = stack.back();
    stack.pop_back();
    if (!open(s.x, s.y)) continue;
    std::int32_t l = s.x, r = s.x;
    while (l > 0 && open(l - 1, s.y)) --l;
    while (r + 1 < picture.width && open(r + 1, s.y)) ++r;
    std::uint8_t* row = &seen[std::size_t(s.y) * w];
    std::fill(row + l, row + r + 1, std::uint8_t{1});
    result.count += r - l + 1;
    if (s.y < result.first.y || (s.y == result.first.y && l < result.first.x)) result.first = {l, s.y};
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= picture.height) continue;
      // One entry per run of open pixels in the neighbouring row.
      for (std::int32_t nx = l; nx <= r; ++nx) {
        if (!open(nx, ny)) continue;
        stack.push_back({nx, ny});
        while (nx + 1 <= r && open(nx + 1, ny)) ++nx;
      }
    }
  }
  return result;
}

std::vector<TracePoint> FollowOutline(const RgbaPicture& picture, const ColourMatch& match, TracePoint first) {
  std::vector<TracePoint> corners;
  if (!Inside(picture, match, first.x, first.y)) return corners;
  // The first pixel's top edge is outline (nothing above it matches), so
  // start at its top-left corner going right, the area on the right hand.
  std::int64_t vx = first.x, vy = first.y;
  int dir = 0;
  corners.push_back(first);
  // Each directed pixel edge is walked at most once: a safe bound.
  const std::int64_t limit = 4 * std::int64_t(picture.width + 1) * std::int64_t(picture.height + 1);
  for (std::int64_t steps = 0; steps < limit; ++steps) {
    vx += kDx[dir];
    vy += kDy[dir];
    // The two pixels ahead of the corner just reached, left and right of the way on.
    const int ahead_right_dx[4] = {0, -1, -1, 0}, ahead_right_dy[4] = {0, 0, -1, -1};
    const int ahead_left_dx[4] = {0, 0, -1, -1}, ahead_left_dy[4] = {-1, 0, 0, -1};
    const bool right = Inside(picture, match, vx + ahead_right_dx[dir], vy + ahead_right_dy[dir]);
    const bool left = Inside(picture, match, vx + ahead_left_dx[dir], vy + ahead_left_dy[dir]);
    // Pixels meeting only at a corner are not neighbours: turn right there.
    int next = !right ? (dir + 1) % 4 : !left ? dir : (dir + 3) % 4;
    if (vx == first.x && vy == first.y && next == 0) break;
    if (next != dir) corners.push_back({std::int32_t(vx), std::int32_t(vy)});
    dir = next;
  }
  return corners;
}

std::int64_t EnclosedPixels(const std::vector<TracePoint>& edge_outline) {
  std::int64_t twice = 0;
  const std::size_t n = edge_outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TracePoint& a = edge_outline[i];
    const TracePoint& b = edge_outline[(i + 1) % n];
    twice += std::int64_t(a.x) * b.y - std::int64_t(b.x) * a.y;
  }
  return std::llabs(twice) / 2;
}

std::vector<TracePoint> PixelRing(const std::vector<TracePoint>& edge_outline) {
  std::vector<TracePoint> ring;
  const std::size_t n = edge_outline.size();
  if (n < 4) return ring;
  ring.reserve(n);
  auto sign = [](std::int64_t v) { return int(v > 0) - int(v < 0); };
  for (std::size_t i = 0; i < n; ++i) {
    const TracePoint& prev = edge_outline[(i + n - 1) % n];
    const TracePoint& at = edge_outline[i];
    const TracePoint& next = edge_outline[(i + 1) % n];
    // The inward normal of a clockwise edge (dx, dy) is (-dy, dx).
    const int in_x = -sign(at.y - prev.y) - sign(next.y - at.y);
    const int in_y = sign(at.x - prev.x) + sign(next.x - at.x);
    TracePoint p{at.x + (in_x - 1) / 2, at.y + (in_y - 1) / 2};
    if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
  }
  while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
  return ring;
}

std::vector<OutlineSpan> EnclosedSpans(const std::vector<TracePoint>& edge_outline) {
  // Every row a vertical edge crosses gives one column where the inside
  // starts or ends; sorted, they pair up.
  std::vector<std::pair<std::int32_t, std::int32_t>> crossings;  // (row, column)
  const std::size_t n = edge_outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TracePoint& a = edge_outline[i];
    const TracePoint& b = edge_outline[(i + 1) % n];
    if (a.x != b.x) continue;
    for (std::int32_t y = std::min(a.y, b.y); y < std::max(a.y, b.y); ++y) crossings.push_back({y, a.x});
  }
  std::sort(crossings.begin(), crossings.end());
  std::vector<OutlineSpan> spans;
  for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
    if (crossings[i].second == crossings[i + 1].second) continue;
    spans.push_back({crossings[i].first, crossings[i].second, crossings[i + 1].second - 1});
  }
  return spans;
}

}  // namespace zm::trace
