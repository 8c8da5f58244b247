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
  // A polygon side in doubled coordinates (a point is tested at 2x+1, 2y+1,
  // which never lies on a vertex row), from its upper end to its lower end.
  struct Edge {
    std::int64_t x_top, y_top, x_bottom, y_bottom;  // y_top < y_bottom
    int winding;  // +1 when the side runs down the page, -1 when up
  };
  // The sides crossing one band between two neighbouring vertex rows. The
  // first `ordered` entries keep their left-to-right order across the whole
  // band, so a binary search finds the first one right of the point; the
  // `loose` rest (sides crossing others inside the band) are tested one by one.
  struct Band {
    std::uint32_t first = 0, ordered = 0, loose = 0;
  };
  struct BandEntry {
    std::uint32_t edge;
    std::int32_t winding_from_here;  // ordered entries: winding of this one and those right of it
  };
  void IndexBands();
  bool PolygonContains(std::int64_t px, std::int64_t py) const;

  Kind kind_ = Kind::None;
  std::int64_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  std::vector<VertexPoint> points_;
  std::vector<Edge> edges_;
  std::vector<std::int64_t> rows_;  // doubled vertex ys, ascending, distinct; band b is rows_[b]..rows_[b + 1]
  std::vector<Band> bands_;
  std::vector<BandEntry> entries_;
};

}  // namespace zm
