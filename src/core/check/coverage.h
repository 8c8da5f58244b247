// Which pixels of the image each region really gets: one sweep over the
// rows of the image with a bit row per region, front-most region first,
// telling for every region whether a pointer can reach it, which regions in
// front take part of it, which regions share a pixel with it, and which
// regions come near a small target.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/check/pixel_shape.h"

namespace zm {

// A small target's 24 px circle: centre and radius in pixels.
struct NearQuery {
  int region = 0;
  double cx = 0, cy = 0, radius = 12;
  std::vector<int> others;  // the regions whose pixels count
};

struct RegionCoverage {
  bool inside = false;        // holds a pixel of the image
  bool visible = false;       // holds a pixel no region in front of it holds
  std::vector<int> owners;    // regions in front that take some of its pixels, ascending
};

struct OverlapPair {
  int front = 0;  // the lower region number: it gets the shared pixels
  int back = 0;
  bool operator==(const OverlapPair&) const = default;
};

struct Coverage {
  std::vector<RegionCoverage> regions;      // index = region number (0 unused)
  std::vector<OverlapPair> overlaps;        // every pair sharing a pixel, by back then front
  std::vector<std::vector<int>> near;       // per query (same order): regions met, ascending
};

// A polygon's rows y0..y1 as bit rows of `width` columns (bit x of word x/64),
// kept up to date from row to row as the sweep does: the same pixels as
// PixelShape::Row, clipped to the columns.
void SweepPolygonRows(const std::vector<PixelShape::Point>& points, std::int64_t width, std::int64_t y0,
                      std::int64_t y1, const std::function<void(std::int64_t, const std::uint64_t*)>& row);

// shapes[i] is region i's shape (index 0 unused). The image is columns
// 0..width-1 and rows 0..height-1.
Coverage ComputeCoverage(std::vector<PixelShape>& shapes, std::int64_t width, std::int64_t height,
                         const std::vector<NearQuery>& queries);

}  // namespace zm
