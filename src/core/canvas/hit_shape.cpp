#include "core/canvas/hit_shape.h"

#include <algorithm>

namespace zm {

namespace {

void Normalise(std::int64_t& a, std::int64_t& b) {
  if (b < a) std::swap(a, b);
}

// An x position on a side at some row, as the exact fraction num / den (den > 0).
struct XAt {
  __int128 num;
  std::int64_t den;
};

bool Less(const XAt& a, const XAt& b) { return a.num * b.den < b.num * a.den; }

}  // namespace

HitShape HitShape::Rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  HitShape h;
  Normalise(left, right);
  Normalise(top, bottom);
  h.kind_ = Kind::Rectangle;
  h.left_ = left;
  h.top_ = top;
  h.right_ = right;
  h.bottom_ = bottom;
  return h;
}

HitShape HitShape::Ellipse(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  HitShape h = Rectangle(left, top, right, bottom);
  h.kind_ = Kind::Ellipse;
  return h;
}

HitShape HitShape::Polygon(const VertexPoint* points, int count) {
  HitShape h;
  h.kind_ = Kind::Polygon;
  if (count <= 0) return h;
  h.points_.assign(points, points + count);
  h.left_ = h.right_ = points[0].x;
  h.top_ = h.bottom_ = points[0].y;
  for (int i = 1; i < count; ++i) {
    h.left_ = std::min<std::int64_t>(h.left_, points[i].x);
    h.right_ = std::max<std::int64_t>(h.right_, points[i].x);
    h.top_ = std::min<std::int64_t>(h.top_, points[i].y);
    h.bottom_ = std::max<std::int64_t>(h.bottom_, points[i].y);
  }
  h.IndexBands();
  return h;
}

// The pointer tests every polygon on each movement, and in a large map
// every side may cross the pointer's row. So the sides are grouped by the
// bands between vertex rows; within a band, sides that do not cross each
// other keep one left-to-right order, and the winding number right of a
// point is a suffix sum found by binary search.
void HitShape::IndexBands() {
  const std::size_t n = points_.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const VertexPoint& a = points_[j];
    const VertexPoint& b = points_[i];
    if (a.y == b.y) continue;  // a level side never crosses a test row
    const std::int64_t ax = 2 * std::int64_t{a.x}, ay = 2 * std::int64_t{a.y};
    const std::int64_t bx = 2 * std::int64_t{b.x}, by = 2 * std::int64_t{b.y};
    if (ay < by)
      edges_.push_back({ax, ay, bx, by, +1});
    else
      edges_.push_back({bx, by, ax, ay, -1});
  }
  for (const VertexPoint& p : points_) rows_.push_back(2 * std::int64_t{p.y});
  std::sort(rows_.begin(), rows_.end());
  rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
  if (rows_.size() < 2) return;

  auto x_at = [this](std::uint32_t e, std::int64_t row) {
    const Edge& s = edges_[e];
    const std::int64_t den = s.y_bottom - s.y_top;
    return XAt{static_cast<__int128>(s.x_top) * den + static_cast<__int128>(s.x_bottom - s.x_top) * (row - s.y_top),
               den};
  };
  struct Crossing {
    std::uint32_t edge;
    XAt upper, lower;  // where the side meets the band's upper and lower rows
  };
  std::vector<Crossing> active;
  std::vector<std::size_t> tails, previous;
  std::vector<char> in_chain;
  bands_.resize(rows_.size() - 1);
  for (std::size_t b = 0; b + 1 < rows_.size(); ++b) {
    const std::int64_t upper = rows_[b], lower = rows_[b + 1];
    active.clear();
    for (std::uint32_t e = 0; e < edges_.size(); ++e)
      if (edges_[e].y_top <= upper && edges_[e].y_bottom >= lower) active.push_back({e, x_at(e, upper), x_at(e, lower)});
    std::sort(active.begin(), active.end(), [](const Crossing& p, const Crossing& q) {
      if (Less(p.upper, q.upper)) return true;
      if (Less(q.upper, p.upper)) return false;
      return Less(p.lower, q.lower);
    });
    // Sides in order at the upper row whose lower ends are in order too do
    // not cross inside the band: the longest such run is kept ordered
    // (longest non-decreasing subsequence of the lower ends).
    const std::size_t k = active.size();
    tails.clear();
    previous.assign(k, k);
    for (std::size_t i = 0; i < k; ++i) {
      auto at = std::upper_bound(tails.begin(), tails.end(), i, [&](std::size_t v, std::size_t t) {
        return Less(active[v].lower, active[t].lower);
      });
      if (at != tails.begin()) previous[i] = *(at - 1);
      if (at == tails.end())
        tails.push_back(i);
      else
        *at = i;
    }
    in_chain.assign(k, 0);
    for (std::size_t i = tails.empty() ? k : tails.back(); i < k; i = previous[i]) in_chain[i] = 1;

    Band& band = bands_[b];
    band.first = static_cast<std::uint32_t>(entries_.size());
    for (std::size_t i = 0; i < k; ++i)
      if (in_chain[i]) entries_.push_back({active[i].edge, 0});
    band.ordered = static_cast<std::uint32_t>(entries_.size()) - band.first;
    std::int32_t sum = 0;
    for (std::size_t i = entries_.size(); i-- > band.first;) {
      sum += edges_[entries_[i].edge].winding;
      entries_[i].winding_from_here = sum;
    }
    for (std::size_t i = 0; i < k; ++i)
      if (!in_chain[i]) entries_.push_back({active[i].edge, 0});
    band.loose = static_cast<std::uint32_t>(entries_.size()) - band.first - band.ordered;
  }
}

bool HitShape::PolygonContains(std::int64_t px, std::int64_t py) const {
  // True when the point lies strictly left of where the side crosses its row.
  auto left_of = [px, py](const Edge& s) {
    return static_cast<__int128>(s.x_bottom - s.x_top) * (py - s.y_top) -
               static_cast<__int128>(px - s.x_top) * (s.y_bottom - s.y_top) >
           0;
  };
  auto row = std::upper_bound(rows_.begin(), rows_.end(), py);
  if (row == rows_.begin() || row == rows_.end()) return false;
  const Band& band = bands_[static_cast<std::size_t>(row - rows_.begin()) - 1];
  std::int32_t winding = 0;
  std::uint32_t lo = band.first, hi = band.first + band.ordered;
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (left_of(edges_[entries_[mid].edge]))
      hi = mid;
    else
      lo = mid + 1;
  }
  if (lo < band.first + band.ordered) winding += entries_[lo].winding_from_here;
  const std::uint32_t end = band.first + band.ordered + band.loose;
  for (std::uint32_t i = band.first + band.ordered; i < end; ++i) {
    const Edge& s = edges_[entries_[i].edge];
    if (left_of(s)) winding += s.winding;
  }
  return winding != 0;
}

bool HitShape::Contains(std::int64_t x, std::int64_t y) const {
  // Every test is made at the twip's centre (x + 0.5, y + 0.5); doubling all
  // coordinates keeps the arithmetic in integers.
  if (kind_ == Kind::None) return false;
  if (x < left_ || x >= right_ || y < top_ || y >= bottom_) return false;
  switch (kind_) {
    case Kind::Rectangle:
      return true;
    case Kind::Ellipse: {
      __int128 w = right_ - left_, h = bottom_ - top_;
      __int128 dx = 2 * x + 1 - (left_ + right_);
      __int128 dy = 2 * y + 1 - (top_ + bottom_);
      return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
    }
    case Kind::Polygon:
      return PolygonContains(2 * x + 1, 2 * y + 1);
    case Kind::None:
      break;
  }
  return false;
}

}  // namespace zm
