#include "core/trace/ring_simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>

namespace zm::trace {
namespace {

// Distance of b from the segment a–c.
double Deviation(TracePoint a, TracePoint b, TracePoint c) {
  const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
  const double acx = double(c.x) - a.x, acy = double(c.y) - a.y;
  const double len2 = acx * acx + acy * acy;
  double t = len2 > 0 ? (abx * acx + aby * acy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(abx - t * acx, aby - t * acy);
}

// Removal order: the deviation, halved for a point where the clockwise ring
// turns left (a dent). Along a slanted edge the ring zigzags between
// pixels on the outside of the edge and dents; keeping the outside ones
// puts the polygon's side through the outermost pixel centres, where a
// browser hits the traced pixels and no others.
double Order(TracePoint a, TracePoint b, TracePoint c, double deviation) {
  const double cross = (double(b.x) - a.x) * (double(c.y) - b.y) - (double(b.y) - a.y) * (double(c.x) - b.x);
  return cross < 0 ? deviation / 2 : deviation;
}

struct Candidate {
  double order;
  double deviation;
  std::uint32_t index;
  std::uint32_t stamp;
  // Least first; ties go to the earlier point, for a stable result.
  bool operator>(const Candidate& o) const {
    return order != o.order ? order > o.order : index > o.index;
  }
};

}  // namespace

SimplifiedRing SimplifyRing(const std::vector<TracePoint>& ring, double tolerance, int max_corners) {
  SimplifiedRing out;
  out.tolerance = tolerance;
  const std::size_t n = ring.size();
  const std::size_t cap = std::size_t(std::max(max_corners, 3));
  if (n <= 3) {
    out.points = ring;
    return out;
  }
  std::vector<std::uint32_t> prev(n), next(n), stamp(n, 0);
  std::vector<bool> gone(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    prev[i] = std::uint32_t((i + n - 1) % n);
    next[i] = std::uint32_t((i + 1) % n);
  }
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> heap;
  auto push = [&](std::uint32_t i) {
    const TracePoint a = ring[prev[i]], b = ring[i], c = ring[next[i]];
    const double deviation = Deviation(a, b, c);
    heap.push({Order(a, b, c, deviation), deviation, i, ++stamp[i]});
  };
  for (std::uint32_t i = 0; i < n; ++i) push(i);
  std::size_t left = n;
  while (left > 3 && !heap.empty()) {
    const Candidate c = heap.top();
    if (gone[c.index] || c.stamp != stamp[c.index]) {
      heap.pop();
      continue;
    }
    if (c.deviation > tolerance && left <= cap) break;
    heap.pop();
    out.tolerance = std::max(out.tolerance, c.deviation);
    gone[c.index] = true;
    --left;
    const std::uint32_t p = prev[c.index], q = next[c.index];
    next[p] = q;
    prev[q] = p;
    push(p);
    push(q);
  }
  out.points.reserve(left);
  for (std::size_t i = 0; i < n; ++i)
    if (!gone[i]) out.points.push_back(ring[i]);
  return out;
}

}  // namespace zm::trace
