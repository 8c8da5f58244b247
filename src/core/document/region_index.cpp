/*
 * Builds the grid hierarchy once from a copy of the boxes and answers box and point queries from
 * it. The constructor takes the extent of all non-empty boxes, picks a finest cell side near that
 * extent divided by the square root of their count, doubles it until a level is at most 2 by 2
 * cells, places each box at the finest level where it spans at most two cells each way, and fills
 * each level's cell lists by a counting sort. Meeting clips the query to the extent, scans the
 * cells it covers at each level, and reports each meeting box once, sorted.
 */
#include "core/document/region_index.h"

#include <algorithm>
#include <cmath>

namespace zm {

RegionIndex::RegionIndex(const std::vector<IndexBox>& boxes) : boxes_(boxes) {
  std::int64_t count = 0;
  // Index 0 is skipped, as in the store.
  for (std::size_t i = 1; i < boxes_.size(); ++i) {
    const IndexBox& b = boxes_[i];
    if (b.empty()) continue;
    if (count++ == 0) {
      extent_ = b;
    } else {
      extent_.x1 = std::min(extent_.x1, b.x1), extent_.y1 = std::min(extent_.y1, b.y1);
      extent_.x2 = std::max(extent_.x2, b.x2), extent_.y2 = std::max(extent_.y2, b.y2);
    }
  }
  if (count == 0) return;
  // About one finest cell per region; each coarser level doubles the side.
  const std::int64_t side = std::max(extent_.x2 - extent_.x1, extent_.y2 - extent_.y1) + 1;
  const auto across = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
  // Example: 100 boxes over an extent 1000 wide give across 10 and cell 100; the levels then have
  // cells 100, 200, 400 and 800, with 10, 5, 3 and 2 columns, stopping at 800.
  std::int64_t cell = std::max<std::int64_t>(1, (side + across - 1) / across);
  for (;; cell *= 2) {
    Level& level = levels_.emplace_back();
    level.cell = cell;
    level.columns = (extent_.x2 - extent_.x1) / cell + 1;
    level.rows = (extent_.y2 - extent_.y1) / cell + 1;
    if (level.columns <= 2 && level.rows <= 2) break;
  }
  // Each box's level: the finest where it spans at most two cells each way.
  std::vector<int> level_of(boxes_.size(), -1);
  std::vector<std::int64_t> cells_of_level(levels_.size(), 0);
  for (std::size_t i = 1; i < boxes_.size(); ++i) {
    const IndexBox& b = boxes_[i];
    if (b.empty()) continue;
    int l = 0;
    // This always ends: at the coarsest level every box inside the extent lies in at most two
    // cells each way.
    for (;; ++l) {
      const std::int64_t c = levels_[l].cell;
      if ((b.x2 - extent_.x1) / c - (b.x1 - extent_.x1) / c <= 1 &&
          (b.y2 - extent_.y1) / c - (b.y1 - extent_.y1) / c <= 1)
        break;
    }
    level_of[i] = l;
  }
  // Counting sort into each level's cells, regions ascending within a cell.
  auto for_cells = [&](const IndexBox& b, const Level& level, auto&& f) {
    const std::int64_t c = level.cell;
    for (std::int64_t y = (b.y1 - extent_.y1) / c; y <= (b.y2 - extent_.y1) / c; ++y)
      for (std::int64_t x = (b.x1 - extent_.x1) / c; x <= (b.x2 - extent_.x1) / c; ++x)
        f(static_cast<std::size_t>(y * level.columns + x));
  };
  for (Level& level : levels_) level.first.assign(static_cast<std::size_t>(level.columns * level.rows) + 1, 0);
  for (std::size_t i = 1; i < boxes_.size(); ++i)
    if (level_of[i] >= 0) for_cells(boxes_[i], levels_[level_of[i]], [&](std::size_t k) { ++levels_[level_of[i]].first[k + 1]; });
  for (Level& level : levels_) {
    for (std::size_t k = 1; k < level.first.size(); ++k) level.first[k] += level.first[k - 1];
    level.entries.resize(static_cast<std::size_t>(level.first.back()));
  }
  std::vector<std::vector<int>> fill(levels_.size());
  // Write positions start at each cell's start; boxes go in ascending i, so each cell lists its
  // regions ascending.
  for (std::size_t l = 0; l < levels_.size(); ++l) fill[l].assign(levels_[l].first.begin(), levels_[l].first.end() - 1);
  for (std::size_t i = 1; i < boxes_.size(); ++i) {
    if (level_of[i] < 0) continue;
    Level& level = levels_[level_of[i]];
    std::vector<int>& at = fill[level_of[i]];
    for_cells(boxes_[i], level, [&](std::size_t k) { level.entries[at[k]++] = static_cast<int>(i); });
  }
  // Levels that hold nothing are never visited.
  std::erase_if(levels_, [](const Level& level) { return level.entries.empty(); });
}

void RegionIndex::Meeting(const IndexBox& query, std::vector<int>& out) const {
  out.clear();
  // No levels means no box was non-empty.
  if (query.empty() || levels_.empty() || !query.Meets(extent_)) return;
  // Clipping keeps the query's cell indices inside each level's columns and rows.
  const IndexBox q{std::max(query.x1, extent_.x1), std::max(query.y1, extent_.y1), std::min(query.x2, extent_.x2),
                   std::min(query.y2, extent_.y2)};
  for (const Level& level : levels_) {
    const std::int64_t c = level.cell;
    const std::int64_t qx1 = (q.x1 - extent_.x1) / c, qx2 = (q.x2 - extent_.x1) / c;
    const std::int64_t qy1 = (q.y1 - extent_.y1) / c, qy2 = (q.y2 - extent_.y1) / c;
    for (std::int64_t y = qy1; y <= qy2; ++y)
      for (std::int64_t x = qx1; x <= qx2; ++x) {
        const auto k = static_cast<std::size_t>(y * level.columns + x);
        for (int e = level.first[k]; e < level.first[k + 1]; ++e) {
          const int i = level.entries[static_cast<std::size_t>(e)];
          const IndexBox& b = boxes_[static_cast<std::size_t>(i)];
          if (!b.Meets(q)) continue;
          // A box in several cells the query meets is reported from the first of them only.
          if (x != std::max(qx1, (b.x1 - extent_.x1) / c) || y != std::max(qy1, (b.y1 - extent_.y1) / c)) continue;
          out.push_back(i);
        }
      }
  }
  // Levels are scanned one after another, so results are sorted only here.
  std::sort(out.begin(), out.end());
}

std::vector<int> RegionIndex::Meeting(const IndexBox& box) const {
  std::vector<int> out;
  Meeting(box, out);
  return out;
}

// A point is the box of one unit with both corners on it.
std::vector<int> RegionIndex::Holding(std::int64_t x, std::int64_t y) const { return Meeting(IndexBox{x, y, x, y}); }

}  // namespace zm
