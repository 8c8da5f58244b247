// Hit-test shapes of regions: a rectangle, the ellipse inscribed in a box, or
// a polygon filled by the nonzero winding rule. Points are integer twips and
// are tested at the centre of their twip, so a box's left and top bounds are
// inside and its right and bottom bounds outside.
#pragma once
#include <cstdint>
#include <vector>

#include "core/document/region_store.h"

namespace zm {

class HitShape {
 public:
  enum class Kind { None, Rectangle, Ellipse, Polygon };

  static HitShape Rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
  static HitShape Ellipse(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
  // The polygon through `count` points (closed back to the first).
  static HitShape Polygon(const VertexPoint* points, int count);

  bool Contains(std::int64_t x, std::int64_t y) const;
  Kind kind() const { return kind_; }
  // Bounding box (right and bottom exclusive).
  std::int64_t left() const { return left_; }
  std::int64_t top() const { return top_; }
  std::int64_t right() const { return right_; }
  std::int64_t bottom() const { return bottom_; }
  const std::vector<VertexPoint>& points() const { return points_; }

 private:
  Kind kind_ = Kind::None;
  std::int64_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  std::vector<VertexPoint> points_;
};

}  // namespace zm
