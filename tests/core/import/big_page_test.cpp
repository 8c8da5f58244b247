// A real page's imagemap at full size: every area is kept, none reported
// as skipped for its size.
#include <gtest/gtest.h>

#include <string>

#include "core/document/zon_fit.h"
#include "core/import/importer.h"

namespace zm {
namespace {

// A rail map: 142 areas over a 4000 x 2250 picture, every seventh a
// polygon of 332 corners, the rest rectangles and circles past 2184 pixels.
std::string RailMapPage() {
  std::string page = "<img src=rail.png usemap=#rail width=4000 height=2250>\n<map name=rail>\n";
  for (int i = 0; i < 142; ++i) {
    const int x = 2200 + (i % 20) * 80, y = (i / 20) * 300;
    if (i % 7 == 0) {
      page += "<area shape=poly href=p" + std::to_string(i) + ".htm coords=\"";
      for (int k = 0; k < 332; ++k) page += std::to_string(x + k % 60) + "," + std::to_string(y + k / 60 * 40 + k % 2) + ",";
      page.pop_back();
      page += "\">\n";
    } else if (i % 2) {
      page += "<area shape=rect href=r" + std::to_string(i) + ".htm coords=" + std::to_string(x) + "," +
              std::to_string(y) + "," + std::to_string(x + 60) + "," + std::to_string(y + 200) + ">\n";
    } else {
      page += "<area shape=circle href=c" + std::to_string(i) + ".htm coords=" + std::to_string(x + 30) + "," +
              std::to_string(y + 30) + ",25>\n";
    }
  }
  return page + "</map>\n";
}

TEST(ImportAtFullSize, KeepsEveryAreaAndEveryCorner) {
  ImportSource s = ReadImportSource(RailMapPage(), ImportFormat::Html, "rail.html");
  ASSERT_TRUE(s.ok());
  ImportedMap m = BuildImportedMap(s, 0);
  const RegionStore& store = m.document.store;
  ASSERT_EQ(store.count(), 142);
  for (const ImportNote& n : m.notes) EXPECT_NE(n.kind, NoteKind::Skipped) << n.text;
  for (int i = 1; i <= 142; ++i) {
    const RegionRecord& r = store.region(i);
    EXPECT_EQ(r.url.substr(1), std::to_string(i - 1) + ".htm") << i;
    if ((i - 1) % 7 == 0) {
      ASSERT_EQ(r.kind, kKindPolygon) << i;
      EXPECT_EQ(r.last_vertex, 332) << i;
      EXPECT_EQ(r.vertices[331].x, (2200 + ((i - 1) % 20) * 80 + 331 % 60) * 15) << i;
    }
  }
  EXPECT_EQ(store.region(142).left, (2200 + 141 % 20 * 80) * 15);
  // A .zon cannot hold it; the first thing it cannot hold is named.
  EXPECT_EQ(ZonMisfit(m.document), "Region 1 has 332 corners; a .zon file holds polygons of up to 100 corners.");
}

}  // namespace
}  // namespace zm
