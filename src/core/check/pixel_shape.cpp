/*
 * Turns a region's area coordinates into the integer pixels a browser hit-tests, delivered one row
 * at a time as sorted, disjoint spans. The constructor picks the form, records why a degenerate
 * shape covers nothing, and splits a polygon into edges (sides that are not horizontal, by top
 * row) and extras (side starts and horizontal sides, by row). Row dispatches by form. PolygonRow
 * keeps an active edge list whose crossing x is held exactly as q plus r over dy: it is stepped
 * from one row to the next, restarted on a forward jump and rebuilt when asked for an earlier row.
 */
#include "core/check/pixel_shape.h"

#include <algorithm>
#include <cmath>

#include "core/compile/html5_writer.h"

namespace zm {
namespace {

// Rounds toward negative infinity where C++ division truncates: FloorDiv(-7, 2) gives q = -3, the
// remainder is nonzero and a is negative, so the result is -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Largest s with s*s <= v; the double estimate can be off by one for large v, so the two loops
// correct it in either direction.
std::int64_t ISqrt(std::int64_t v) {
  auto s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (s > 0 && s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

using Point = PixelShape::Point;

// Sign of the cross product of a->b and a->c; 0 when the three points are collinear.
int Orientation(const Point& a, const Point& b, const Point& c) {
  std::int64_t v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return (v > 0) - (v < 0);
}

// Only a box test; it means "on the segment" because callers use it after finding the points
// collinear.
bool OnSegment(const Point& a, const Point& b, const Point& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Closed segments share a point.
bool SegmentsMeet(const Point& p1, const Point& p2, const Point& q1, const Point& q2) {
  // Quick reject when the bounding boxes are apart.
  if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
      std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y))
    return false;
  int o1 = Orientation(p1, p2, q1), o2 = Orientation(p1, p2, q2);
  int o3 = Orientation(q1, q2, p1), o4 = Orientation(q1, q2, p2);
  // A proper crossing: each segment's ends lie strictly on opposite sides of the other.
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  // Otherwise they meet only where an end lies on the other segment (touching or collinear
  // overlap).
  return (o1 == 0 && OnSegment(p1, p2, q1)) || (o2 == 0 && OnSegment(p1, p2, q2)) ||
         (o3 == 0 && OnSegment(q1, q2, p1)) || (o4 == 0 && OnSegment(q1, q2, p2));
}

// Sorted spans merged where they overlap or touch, appended to `out`.
void MergeInto(std::vector<PixelSpan>& spans, std::vector<PixelSpan>& out) {
  // A span joins the previous one when it starts at most one column past its end: {2,4} and {5,7}
  // become {2,7}; spans already in out before this call are never merged into.
  std::sort(spans.begin(), spans.end(), [](const PixelSpan& l, const PixelSpan& r) { return l.a < r.a; });
  std::size_t first = out.size();
  for (const PixelSpan& s : spans) {
    if (out.size() > first && s.a <= out.back().b + 1) {
      out.back().b = std::max(out.back().b, s.b);
    } else {
      out.push_back(s);
    }
  }
}

}  // namespace

// The edge's x at row y is xa + (y - ya) * dx / dy, kept as floor q and remainder r in [0, dy); dx
// / dy is split the same way so Step needs only additions. With xa 0, dx 3, dy 2, ya 0 and y 1: q
// 1, r 1 (x 1.5), qstep 1, rstep 1.
void PixelShape::Edge::Start(std::int64_t y) {
  const std::int64_t num = (y - ya) * dx;
  const std::int64_t whole = FloorDiv(num, dy);
  q = xa + whole;
  r = num - whole * dy;
  qstep = FloorDiv(dx, dy);
  rstep = dx - qstep * dy;
}

void PixelShape::Edge::Step() {
  q += qstep;
  r += rstep;
  // Carry keeps r below dy: from q 1, r 1 the next row gives q 2, r 2, then r 0 and q 3, the exact
  // x 3 at row 2.
  if (r >= dy) {
    r -= dy;
    ++q;
  }
}

PixelShape::PixelShape(const RegionRecord& region) {
  const std::vector<std::int64_t> c = AreaCoords(region);
  switch (region.kind) {
    case kKindRectangle: {
      form_ = Form::Rectangle;
      if (c[0] == c[2] && c[1] == c[3]) empty_reason_ = "zero width and height";
      else if (c[0] == c[2]) empty_reason_ = "zero width";
      else if (c[1] == c[3]) empty_reason_ = "zero height";
      // Corners may come in either order; min and max normalise them.
      box_ = {std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]), std::max(c[1], c[3])};
      break;
    }
    case kKindCircle: {
      form_ = Form::Circle;
      cx_ = c[0], cy_ = c[1], radius_ = c[2];
      if (radius_ == 0) empty_reason_ = "zero radius";
      else if (radius_ < 0) empty_reason_ = "negative radius";
      box_ = {cx_ - radius_, cy_ - radius_, cx_ + radius_, cy_ + radius_};
      break;
    }
    case kKindPolygon: {
      form_ = Form::Polygon;
      // Coordinates pair up into vertices; an odd last one is ignored.
      for (std::size_t i = 0; i + 1 < c.size(); i += 2) points_.push_back({c[i], c[i + 1]});
      // Duplicates are counted on a sorted copy so points_ keeps outline order.
      std::vector<Point> distinct = points_;
      std::sort(distinct.begin(), distinct.end(),
                [](const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
      distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
      if (distinct.size() < 3) {
        empty_reason_ = "fewer than 3 distinct vertices";
        break;
      }
      bool line = true;
      // Distinct[0] and distinct[1] differ after the dedupe, so they fix a line to test the rest
      // against.
      for (std::size_t i = 2; i < distinct.size() && line; ++i)
        line = Orientation(distinct[0], distinct[1], distinct[i]) == 0;
      if (line) {
        empty_reason_ = "all vertices on one line";
        break;
      }
      box_ = {points_[0].x, points_[0].y, points_[0].x, points_[0].y};
      const std::size_t n = points_.size();
      for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points_[i];
        const Point& q = points_[(i + 1) % n];
        box_.x1 = std::min(box_.x1, p.x), box_.x2 = std::max(box_.x2, p.x);
        box_.y1 = std::min(box_.y1, p.y), box_.y2 = std::max(box_.y2, p.y);
        // A side holds its start and not its end; a side of no length nothing.
        if (p == q) continue;
        // A horizontal side goes in whole as an extra, from its start up to but not including its
        // end: (5,3) to (2,3) gives columns 3..5 of row 3.
        if (p.y == q.y) {
          extras_.push_back(p.x < q.x ? Extra{p.y, p.x, q.x - 1} : Extra{p.y, q.x + 1, p.x});
        } else {
          // Only the start vertex becomes an extra; the side is stored top to bottom as an edge,
          // since crossings are counted on rows ya..yb-1.
          extras_.push_back({p.y, p.x, p.x});
          const Point& top = p.y < q.y ? p : q;
          const Point& bottom = p.y < q.y ? q : p;
          edges_.push_back({top.y, bottom.y, top.x, bottom.x - top.x, bottom.y - top.y});
        }
      }
      // Sorted so PolygonRow can admit edges and extras with cursors that only move forward.
      std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.ya < b.ya; });
      std::sort(extras_.begin(), extras_.end(), [](const Extra& a, const Extra& b) { return a.y < b.y; });
      break;
    }
    default:
      break;
  }
  // The empty default box makes Row return at once for a degenerate shape.
  if (hits_nothing()) box_ = PixelBox{};
}

bool PixelShape::SelfIntersecting() const {
  if (form_ != Form::Polygon || hits_nothing()) return false;
  std::vector<Point> p;
  // Zero-length sides and a repeated closing vertex are removed first, so they do not count as
  // sides meeting.
  for (const Point& v : points_)
    if (p.empty() || !(p.back() == v)) p.push_back(v);
  while (p.size() > 1 && p.back() == p.front()) p.pop_back();
  const std::size_t n = p.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const Point &a1 = p[i], &a2 = p[(i + 1) % n];
    for (std::size_t j = i + 1; j < n; ++j) {
      const Point &b1 = p[j], &b2 = p[(j + 1) % n];
      // Consecutive sides, including the last and first, which share vertex 0.
      const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
      if (neighbours) {
        // Two sides along one line that turn back over each other.
        const Point& shared = j == i + 1 ? a2 : a1;
        const Point& from = j == i + 1 ? a1 : a2;
        const Point& to = j == i + 1 ? b2 : b1;
        // Collinear and pointing back: the dot product is negative, as in (0,0) to (4,0) to (2,0).
        if (Orientation(from, shared, to) == 0 &&
            (shared.x - from.x) * (to.x - shared.x) + (shared.y - from.y) * (to.y - shared.y) < 0)
          return true;
        continue;
      }
      if (SegmentsMeet(a1, a2, b1, b2)) return true;
    }
  }
  return false;
}

void PixelShape::Row(std::int64_t y, std::vector<PixelSpan>& out) {
  if (hits_nothing() || y < box_.y1 || y > box_.y2) return;
  switch (form_) {
    case Form::Rectangle:
      out.push_back({box_.x1, box_.x2});
      break;
    case Form::Circle: {
      const std::int64_t d = y - cy_;
      // A pixel counts within the radius: r 5 and d 3 give w 4, columns cx-4..cx+4.
      const std::int64_t w = ISqrt(radius_ * radius_ - d * d);
      out.push_back({cx_ - w, cx_ + w});
      break;
    }
    case Form::Polygon:
      PolygonRow(y, out);
      break;
    case Form::None:
      break;
  }
}

void PixelShape::PolygonRow(std::int64_t y, std::vector<PixelSpan>& out) {
  // A first call or a row earlier than the last one rebuilds the state from the sorted edge lists.
  if (!started_ || y < last_row_) {
    active_.clear();
    next_edge_ = next_extra_ = 0;
  } else if (y > last_row_) {
    for (int k : active_) {
      // The next row takes one Step; a jump recomputes each active crossing exactly with Start.
      if (y == last_row_ + 1) edges_[k].Step();
      else edges_[k].Start(y);
    }
  }
  started_ = true;
  last_row_ = y;
  // Edges whose rows are over leave; edges that begin at or above this row join.
  active_.erase(std::remove_if(active_.begin(), active_.end(), [&](int k) { return edges_[k].yb <= y; }),
                active_.end());
  for (; next_edge_ < edges_.size() && edges_[next_edge_].ya <= y; ++next_edge_) {
    Edge& e = edges_[next_edge_];
    // An edge lying wholly above this row, passed over by a jump, is never activated.
    if (e.yb <= y) continue;
    e.Start(y);
    active_.push_back(static_cast<int>(next_edge_));
  }
  // Crossings by their exact x (q + r/dy); the order changes little from one row to the next.
  auto less = [this](int l, int r) {
    const Edge &a = edges_[l], &b = edges_[r];
    // Equal whole parts are compared by the fractions r/dy, cross-multiplied so no division is
    // needed.
    return a.q != b.q ? a.q < b.q : a.r * b.dy < b.r * a.dy;
  };
  // Insertion sort, cheap because the order rarely changes between rows.
  for (std::size_t i = 1; i < active_.size(); ++i) {
    int v = active_[i];
    std::size_t j = i;
    for (; j > 0 && less(v, active_[j - 1]); --j) active_[j] = active_[j - 1];
    active_[j] = v;
  }
  // Odd crossings strictly left of a point: right of one crossing, up to
  // and with the next.
  scratch_.clear();
  for (std::size_t k = 0; k + 1 < active_.size(); k += 2) {
    const Edge &l = edges_[active_[k]], &r = edges_[active_[k + 1]];
    // Crossings at 1.5 and 4.0 give columns 2..4: q+1 is the first column strictly right of the
    // left one, r.q the last at or left of the right one.
    const std::int64_t a = l.q + 1, b = r.q;
    if (a <= b) scratch_.push_back({a, b});
  }
  // Points on the outline count when an odd number of sides pass through
  // them: each side from its start, without its end, so a vertex the outline
  // visits once counts once and a point where it touches itself twice.
  toggles_.clear();
  for (int k : active_) {
    const Edge& e = edges_[k];
    // An edge through a whole column on this row (r 0), other than its start row already held as
    // an extra, toggles that single column.
    if (e.r == 0 && y > e.ya) toggles_.push_back(e.q), toggles_.push_back(e.q + 1);
  }
  while (next_extra_ < extras_.size() && extras_[next_extra_].y < y) ++next_extra_;
  for (std::size_t k = next_extra_; k < extras_.size() && extras_[k].y == y; ++k)
    toggles_.push_back(extras_[k].a), toggles_.push_back(extras_[k].b + 1);
  // Each pair toggles a half-open range; sorted, consecutive values bound the columns toggled an
  // odd number of times: 3,4 and 3,6 give 3,3,4,6, so only columns 4..5.
  std::sort(toggles_.begin(), toggles_.end());
  for (std::size_t k = 0; k + 1 < toggles_.size(); k += 2)
    if (toggles_[k] < toggles_[k + 1]) scratch_.push_back({toggles_[k], toggles_[k + 1] - 1});
  // Outline columns may touch or overlap the interior spans, so both are merged together.
  MergeInto(scratch_, out);
}

}  // namespace zm
