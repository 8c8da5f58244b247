// A spatial index over region boxes: which regions' boxes meet a box, or
// hold a point, without walking every region. A hierarchy of uniform grids
// over the boxes' extent: each box sits at the finest level where it spans
// at most two cells each way, so building is linear and no box is copied
// into more than four cells, however large it is.
#pragma once
#include <cstdint>
#include <vector>

namespace zm {

// Inclusive corners, in whatever unit the caller keeps (pixels, twips).
struct IndexBox {
  std::int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool empty() const { return x2 < x1 || y2 < y1; }
  bool Meets(const IndexBox& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

class RegionIndex {
 public:
  RegionIndex() = default;
  // boxes[i] is region i's box (index 0 unused, as in the store); empty
  // boxes are never found.
  explicit RegionIndex(const std::vector<IndexBox>& boxes);

  // The regions whose box shares a point with `box`, ascending (front to back).
  std::vector<int> Meeting(const IndexBox& box) const;
  // The same, replacing the contents of `out` (no allocation once it has grown).
  void Meeting(const IndexBox& box, std::vector<int>& out) const;
  // The regions whose box holds the point, ascending.
  std::vector<int> Holding(std::int64_t x, std::int64_t y) const;

 private:
  struct Level {
    std::int64_t cell = 1;   // cell side
    std::int64_t columns = 0, rows = 0;
    std::vector<int> first;  // per cell (row-major), into entries; one past the end last
    std::vector<int> entries;
  };
  std::vector<IndexBox> boxes_;
  std::vector<Level> levels_;  // finest first
  IndexBox extent_;
};

}  // namespace zm
