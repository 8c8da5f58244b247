// The coverage sweep against a pixel-by-pixel reference on random layouts
// of rectangles, circles and polygons (self-crossing ones too), some
// reaching out of the image, with more regions than fit in a word pair.
#include "core/check/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "core/compile/worked_example.h"

namespace zm {
namespace {

// Picks rectangle, circle or polygon evenly. Coordinates range 5 px past each side of the w × h
// image and sizes up to half the larger side plus 2, so a region may reach out of the image or
// have zero size.
RegionRecord RandomRegion(std::mt19937& rng, int w, int h) {
  std::uniform_int_distribution<int> x(-5, w + 5), y(-5, h + 5), size(0, std::max(w, h) / 2 + 2);
  const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
  if (kind < 2) {
    const int side = size(rng);
    // The top-left is clamped to 0, so rectangles and circles leave the image only on the right or
    // bottom; for a circle, side fills the last size argument.
    RegionRecord r = test::Rect(std::max(0, y(rng)) * 15, std::max(0, x(rng)) * 15, size(rng) * 15,
                                (kind == 1 ? side : size(rng)) * 15, "r.htm");
    if (kind == 1) r.kind = kKindCircle;
    return r;
  }
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "p.htm";
  const int corners = std::uniform_int_distribution<int>(3, 8)(rng);
  // Corners come in any order, so polygons may cross themselves; the first vertex is copied after
  // the last to close the ring, and last_vertex indexes that copy.
  for (int k = 0; k < corners; ++k) r.vertices[k] = {x(rng) * 15, y(rng) * 15};
  { const VertexPoint first = r.vertices[0]; r.vertices[corners] = first; }
  r.last_vertex = static_cast<decltype(r.last_vertex)>(corners);
  return r;
}

// What the sweep must say, from every pixel's regions front to back.
Coverage Reference(const std::vector<RegionRecord>& regions, int w, int h, const std::vector<NearQuery>& queries) {
  // at[y][x] lists the regions covering each pixel inside the image, in index order, which is
  // front to back.
  const int n = static_cast<int>(regions.size());
  std::vector<std::vector<std::vector<int>>> at(h, std::vector<std::vector<int>>(w));
  for (int i = 1; i <= n; ++i) {
    PixelShape shape(regions[i - 1]);
    std::vector<PixelSpan> spans;
    for (int y = 0; y < h; ++y) {
      spans.clear();
      shape.Row(y, spans);
      for (const PixelSpan& s : spans)
        for (std::int64_t x = std::max<std::int64_t>(s.a, 0); x <= std::min<std::int64_t>(s.b, w - 1); ++x)
          at[y][x].push_back(i);
    }
  }
  Coverage c;
  c.regions.resize(n + 1);
  std::vector<std::set<int>> owners(n + 1);
  std::set<std::pair<int, int>> pairs;  // back, front
  // On each pixel the first region is visible and owns it for every region behind it, and every
  // pair sharing the pixel is an overlap.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::vector<int>& s = at[y][x];
      for (std::size_t k = 0; k < s.size(); ++k) {
        c.regions[s[k]].inside = true;
        if (k == 0) c.regions[s[k]].visible = true;
        else owners[s[k]].insert(s[0]);
        for (std::size_t j = 0; j < k; ++j) pairs.insert({s[k], s[j]});
      }
    }
  for (int i = 1; i <= n; ++i) c.regions[i].owners.assign(owners[i].begin(), owners[i].end());
  // Pairs are kept back first so the set sorts by back region, then emitted as front, back.
  for (const auto& [back, front] : pairs) c.overlaps.push_back({front, back});
  // A near query gathers, from every pixel within radius of cx, cy, the regions listed in others
  // apart from the query's own region, sorted and without repeats.
  for (const NearQuery& q : queries) {
    std::set<int> met;
    for (int y = 0; y < h; ++y) {
      const double dy = y - q.cy;
      if (std::abs(dy) > q.radius) continue;
      // half is the half-width of the disc on row y, so radius 12 and dy 0 span x from cx - 12 to
      // cx + 12; ceil and floor keep only pixels inside.
      const double half = std::sqrt(q.radius * q.radius - dy * dy);
      for (auto x = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(q.cx - half)), 0);
           x <= std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(q.cx + half)), w - 1); ++x)
        for (int j : at[y][x])
          if (j != q.region && std::find(q.others.begin(), q.others.end(), j) != q.others.end()) met.insert(j);
    }
    c.near.emplace_back(met.begin(), met.end());
  }
  return c;
}

TEST(Coverage, RandomLayoutsMatchThePixelReference) {
  // A fixed seed draws the same layouts on every run.
  std::mt19937 rng(2026);
  for (int round = 0; round < 120; ++round) {
    const int w = std::uniform_int_distribution<int>(1, 200)(rng), h = std::uniform_int_distribution<int>(1, 40)(rng);
    // Every sixth round allows up to 300 regions, more than a word pair holds; the others stay at
    // 14 or fewer.
    const int n = std::uniform_int_distribution<int>(1, round % 6 == 0 ? 300 : 14)(rng);
    std::vector<RegionRecord> regions;
    for (int i = 0; i < n; ++i) regions.push_back(RandomRegion(rng, w, h));
    std::vector<NearQuery> queries;
    for (int q = 0; q < 4; ++q) {
      std::vector<int> others;
      for (int i = 1; i <= n; ++i)
        if (rng() % 3) others.push_back(i);
      // Each query takes a random region, a centre on the half-pixel grid inside the image, radius
      // 12, and about two thirds of the regions as others.
      queries.push_back({std::uniform_int_distribution<int>(1, n)(rng), double(rng() % (2 * w)) / 2,
                         double(rng() % (2 * h)) / 2, 12, others});
    }
    std::vector<PixelShape> shapes;
    // Index 0 holds an empty record so shapes[i] is region i, matching the numbering from 1.
    shapes.emplace_back(RegionRecord{});
    for (const RegionRecord& r : regions) shapes.emplace_back(r);
    const Coverage got = ComputeCoverage(shapes, w, h, queries);
    const Coverage want = Reference(regions, w, h, queries);
    // ASSERT stops at the first mismatch, and the message names the round and region.
    ASSERT_EQ(got.overlaps, want.overlaps) << "round " << round;
    ASSERT_EQ(got.near, want.near) << "round " << round;
    for (int i = 1; i <= n; ++i) {
      ASSERT_EQ(got.regions[i].inside, want.regions[i].inside) << "round " << round << " region " << i;
      ASSERT_EQ(got.regions[i].visible, want.regions[i].visible) << "round " << round << " region " << i;
      ASSERT_EQ(got.regions[i].owners, want.regions[i].owners) << "round " << round << " region " << i;
    }
  }
}

}  // namespace
}  // namespace zm
