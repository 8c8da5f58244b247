// A region's compiled geometry as browsers hit-test it, on the integer pixel
// grid: a rectangle with its borders, a circle with every point within its
// radius, a polygon filled even-odd, a point of its outline counting when an
// odd number of its sides pass through it (each side from its start,
// without its end). Produced row by row as pixel spans.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/region_store.h"

namespace zm {

// Inclusive pixel columns a..b of one row.
struct PixelSpan {
  std::int64_t a, b;
};

struct PixelBox {
  std::int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; empty when x2 < x1
  bool empty() const { return x2 < x1 || y2 < y1; }
};

class PixelShape {
 public:
  enum class Form { None, Rectangle, Circle, Polygon };

  // The shape of a region's area coordinates (AreaCoords).
  explicit PixelShape(const RegionRecord& region);

  Form form() const { return form_; }
  // Why the area holds no pixel at all ("zero width", ...), "" for a real shape.
  const std::string& empty_reason() const { return empty_reason_; }
  bool hits_nothing() const { return form_ == Form::None || !empty_reason_.empty(); }
  // The smallest box around the shape (its vertices, or its box); empty when it hits nothing.
  const PixelBox& box() const { return box_; }
  // The outline vertices, for polygons.
  struct Point {
    std::int64_t x, y;
    bool operator==(const Point&) const = default;
  };
  const std::vector<Point>& points() const { return points_; }
  // Two edges of the outline cross or touch where they are not neighbours.
  bool SelfIntersecting() const;

  // Rows must be asked for in increasing order (a polygon steps its edges
  // from one row to the next); a jump forward is allowed. Appends the row's
  // spans, sorted and disjoint.
  void Row(std::int64_t y, std::vector<PixelSpan>& out);

 private:
  struct Edge {
    std::int64_t ya, yb, xa, dx, dy;  // ya < yb; the edge covers rows ya..yb-1 for crossings
    std::int64_t q = 0, r = 0, qstep = 0, rstep = 0;
    void Start(std::int64_t y);
    void Step();
  };
  // A horizontal edge or a vertex: points on the outline the crossings miss.
  struct Extra {
    std::int64_t y, a, b;
  };

  void PolygonRow(std::int64_t y, std::vector<PixelSpan>& out);

  Form form_ = Form::None;
  std::string empty_reason_;
  PixelBox box_;
  std::int64_t cx_ = 0, cy_ = 0, radius_ = 0;
  std::vector<Point> points_;
  std::vector<Edge> edges_;     // by ya
  std::vector<Extra> extras_;   // by y
  std::vector<int> active_;     // indices into edges_, by x
  std::size_t next_edge_ = 0, next_extra_ = 0;
  std::int64_t last_row_ = 0;
  bool started_ = false;
  std::vector<PixelSpan> scratch_;
  std::vector<std::int64_t> toggles_;
};

}  // namespace zm
