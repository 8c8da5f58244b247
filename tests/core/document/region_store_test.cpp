/*
 * Checks the region store through its public calls. Regions are numbered from 1 to count(). The
 * reorder and remove calls return false and leave the order alone when the index is out of range,
 * and each region's outline moves with it. Append, Grow and Shrink refuse to go past capacity or
 * to take a bad vertex count. ClearDocumentData empties the store but keeps the image path.
 */
#include "core/document/region_store.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

RegionRecord Named(const std::string& url) {
  RegionRecord r;
  r.url = url;
  r.kind = kKindRectangle;
  return r;
}

// Joins the urls of regions 1 through count(), so one-letter urls spell out the order; an empty
// store gives an empty string.
std::string Order(const RegionStore& s) {
  std::string out;
  for (int i = 1; i <= s.count(); ++i) out += s.region(i).url;
  return out;
}

RegionStore Abcd() {
  RegionStore s;
  for (const char* u : {"a", "b", "c", "d"}) EXPECT_TRUE(s.Append(Named(u)));
  return s;
}

TEST(RegionStore, ReorderAndRemove) {
  struct Case {
    const char* op;
    int index;
    bool ok;
    const char* order;
  };
  // Each row starts again from abcd. Front 3 lifts c to slot 1, giving cabd, and back 2 sends b to
  // the end, giving acdb. Front 1 and back 4 leave abcd, since the region is already there.
  // Indexes 0, 5 and -1 fail.
  const Case cases[] = {
      {"front", 3, true, "cabd"}, {"front", 1, true, "abcd"}, {"back", 2, true, "acdb"},
      {"back", 4, true, "abcd"},  {"remove", 4, true, "abc"}, {"remove", 1, true, "bcd"},
      {"front", 0, false, "abcd"}, {"back", 5, false, "abcd"}, {"remove", -1, false, "abcd"},
  };
  for (const auto& c : cases) {
    RegionStore s = Abcd();
    bool ok = std::string(c.op) == "front" ? s.MoveToFront(c.index)
              : std::string(c.op) == "back" ? s.MoveToBack(c.index)
                                            : s.RemoveAt(c.index);
    EXPECT_EQ(ok, c.ok) << c.op << c.index;
    EXPECT_EQ(Order(s), c.order) << c.op << c.index;
  }
}

TEST(RegionStore, OutlinesTravelWithTheirRegions) {
  RegionStore s;
  for (int i = 1; i <= 3; ++i) {
    PolygonOutline o;
    o.first_line = i * 10;
    ASSERT_TRUE(s.Append(Named(std::to_string(i)), o));
  }
  s.MoveToFront(3);
  EXPECT_EQ(s.outline(1).first_line, 30);
  EXPECT_EQ(s.outline(2).first_line, 10);
  s.RemoveAt(1);
  EXPECT_EQ(s.outline(1).first_line, 10);
  EXPECT_EQ(s.outline(2).first_line, 20);
}

TEST(RegionStore, RefusesWhatWouldBreakIt) {
  RegionStore s;
  for (int i = 0; i < kMaxRegions; ++i) ASSERT_TRUE(s.Append(Named("r")));
  EXPECT_FALSE(s.Append(Named("101st")));
  EXPECT_FALSE(s.Grow());
  EXPECT_EQ(s.count(), kMaxRegions);
  RegionStore t;
  RegionRecord too_many = Named("p");
  too_many.last_vertex = kMaxVertexEntries;
  EXPECT_FALSE(t.Append(too_many));
  too_many.last_vertex = -1;
  EXPECT_FALSE(t.Append(too_many));
  EXPECT_FALSE(t.Shrink());
  EXPECT_EQ(t.count(), 0);
}

TEST(RegionStore, ClearResetsEverySlot) {
  Document d;
  d.store = Abcd();
  d.current_region = 2;
  d.props.map_name = "m";
  d.image_dirty = d.not_compiled = d.image_loaded = true;
  d.image_path = "/x/map.gif";
  d.ClearDocumentData();
  EXPECT_EQ(d.store.count(), 0);
  EXPECT_EQ(d.current_region, -1);
  EXPECT_EQ(d.props, ImagemapProperties{});
  EXPECT_FALSE(d.image_dirty || d.not_compiled || d.image_loaded);
  EXPECT_EQ(d.image_path, "/x/map.gif");
  // The loop runs from slot 0 through kMaxRegions, so every slot the store exposes, not only the
  // used ones, must equal a default record whose kind and top are -1.
  for (int i = 0; i <= kMaxRegions; ++i) {
    EXPECT_EQ(d.store.region(i), RegionRecord{});
    EXPECT_EQ(d.store.region(i).kind, -1);
    EXPECT_EQ(d.store.region(i).top, -1);
  }
}

}  // namespace
}  // namespace zm
