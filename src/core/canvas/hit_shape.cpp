#include "core/canvas/hit_shape.h"

#include <algorithm>

namespace zm {

namespace {

void Normalise(std::int64_t& a, std::int64_t& b) {
  if (b < a) std::swap(a, b);
}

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
  return h;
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
    case Kind::Polygon: {
      // Nonzero winding number.
      const std::int64_t px = 2 * x + 1, py = 2 * y + 1;
      int winding = 0;
      const std::size_t n = points_.size();
      // Edge j -> i with j the previous point: no division per edge (the
      // pointer runs this over every polygon on each movement).
      for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const VertexPoint& a = points_[j];
        const VertexPoint& b = points_[i];
        std::int64_t ax = 2 * std::int64_t{a.x}, ay = 2 * std::int64_t{a.y};
        std::int64_t bx = 2 * std::int64_t{b.x}, by = 2 * std::int64_t{b.y};
        __int128 side = static_cast<__int128>(bx - ax) * (py - ay) - static_cast<__int128>(px - ax) * (by - ay);
        if (ay <= py) {
          if (by > py && side > 0) ++winding;
        } else if (by <= py && side < 0) {
          --winding;
        }
      }
      return winding != 0;
    }
    case Kind::None:
      break;
  }
  return false;
}

}  // namespace zm
