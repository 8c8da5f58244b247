// The .zon file's limits: a document past them is refused by name and
// nothing is written; one at them saves as it always did; a JSON project
// holds what the .zon cannot.
#include <gtest/gtest.h>

#include "core/document/any_project.h"
#include "core/document/json_project.h"
#include "core/document/project_file.h"
#include "core/document/zon_fit.h"
#include "core/frame/paths.h"
#include "core/frame/temp_folder.h"

namespace zm {
namespace {

using test::TempFolder;

// Sizes are given in pixels and stored in twips at 15 per pixel, so Box(2, 3) has left 30, top 45,
// and width and height 150.
RegionRecord Box(int left_px, int top_px, int width_px = 10, int height_px = 10) {
  RegionRecord r;
  r.kind = kKindRectangle;
  r.url = "r.htm";
  r.left = left_px * 15, r.top = top_px * 15, r.width = width_px * 15, r.height = height_px * 15;
  return r;
}

// last_vertex holds the corner count, and the entry after the last corner is set to {0, 0}.
// Corners run along x from origin_px in rows of 1000, and odd corners sit 5 pixels lower. Corner
// 1001, for example, is at x (origin_px + 1) * 15 and y (1 + 5) * 15 = 90.
RegionRecord Polygon(int corners, int origin_px = 0) {
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "p.htm";
  r.last_vertex = corners;
  for (int j = 0; j < corners; ++j) r.vertices[j] = {(origin_px + j % 1000) * 15, (j / 1000 + (j % 2) * 5) * 15};
  r.vertices[corners] = {0, 0};
  return r;
}

// The boxes step one pixel across a row of 200 and start a new row below every 200, so they
// overlap but keep small coordinates.
Document Boxes(int count) {
  Document doc;
  doc.image_path = "/pics/map.gif";
  for (int i = 0; i < count; ++i) EXPECT_TRUE(doc.store.Append(Box(i % 200, i / 200)));
  return doc;
}

// One refusal case: the document, an optional picture size in pixels, and the exact message
// ZonMisfit must return.
struct Misfit {
  const char* name;
  Document doc;
  std::optional<PicturePixels> picture;
  std::string text;
};

class ZonRefusal : public ::testing::TestWithParam<Misfit> {};

TEST_P(ZonRefusal, NamesTheFirstExcessAndWritesNothing) {
  const Misfit& m = GetParam();
  EXPECT_EQ(ZonMisfit(m.doc, m.picture), m.text);
  TempFolder t;
  const std::string path = t.File("map.zon");
  // The file write is checked only when there is no picture, because WriteProjectFile is given the
  // document alone and cannot see a picture size.
  if (!m.picture) {
    WriteOutcome out = WriteProjectFile(path, m.doc);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, m.text);
    EXPECT_FALSE(FileExists(path));
  }
}

Document WithRegion(Document doc, const RegionRecord& r) {
  EXPECT_TRUE(doc.store.Append(r));
  return doc;
}

Document BeyondSixteenBits() {
  RegionRecord r = Box(10, 10);
  // 33000 is past the int16 maximum of 32767, so the fourth region, the one after three boxes, is
  // the one named.
  r.left = 2200 * 15;  // 33000 twips
  return WithRegion(Boxes(3), r);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZonRefusal,
    ::testing::Values(
        Misfit{"RegionCount", Boxes(142), std::nullopt,
               "Region 101 is one more than a .zon file holds: it holds up to 100 regions."},
        Misfit{"CornerCount", WithRegion(Boxes(6), Polygon(332)), std::nullopt,
               "Region 7 has 332 corners; a .zon file holds polygons of up to 100 corners."},
        Misfit{"PictureSize", Boxes(2), PicturePixels{4000, 2250},
               "The picture is 4,000 \xC3\x97 2,250 pixels; a .zon file holds pictures up to 2,184 pixels wide and "
               "high."},
        Misfit{"CoordinateBeyond16Bits", BeyondSixteenBits(), std::nullopt,
               "Region 4 reaches beyond 32,767 twips (2,184 pixels), the farthest a .zon file holds."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZonFit, ADocumentAtTheClassicLimitsSavesAsItAlwaysDid) {
  Document doc = Boxes(99);
  RegionRecord last = Polygon(100);
  last.vertices[0] = {32767, 32767};
  ASSERT_TRUE(doc.store.Append(last));
  // Region 1 now spans 32752 to 32767 twips, reaching the largest value an int16 holds, as the
  // polygon's first corner does.
  doc.store.region(1).left = 32767 - 15;
  doc.store.region(1).width = 15;
  EXPECT_EQ(ZonMisfit(doc, PicturePixels{2184, 2184}), std::nullopt);
  auto bytes = EncodeProjectFile(doc);
  ASSERT_TRUE(bytes);
  // The records as they are laid out: 11 items and, per region, its items
  // vertex pairs (two items each).
  std::size_t items = 11;
  // The extra pair per region is the closing entry after last_vertex, so the 100-corner polygon
  // takes 8 + 2 * 101 = 210 items.
  for (int i = 1; i <= 100; ++i) items += 8 + 2 * (std::size_t(doc.store.region(i).last_vertex) + 1);
  EXPECT_EQ(bytes->size(), items * kRecordBytes);
  // Item 11 is the first region's left: 32752 twips, the int16 F0 7F.
  EXPECT_EQ(bytes->substr(10 * kRecordBytes, 2), std::string("\xF0\x7F"));
  LoadedProject back = ParseProjectBytes(*bytes, "/pics/map.zon");
  ASSERT_EQ(back.verdict, ProjectVerdict::Sound);
  ASSERT_EQ(back.document.store.count(), 100);
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(back.document.store.region(i), doc.store.region(i)) << i;
  // And written again, byte for byte.
  EXPECT_EQ(EncodeProjectFile(back.document), bytes);
}

TEST(ZonFit, AMillionCornersRoundTripThroughJson) {
  Document doc;
  doc.image_path = "/pics/photo.png";
  // Each polygon has kMaxCorners corners and starts 100 pixels further along x than the one
  // before; together they reach the total that the error below names as 1000000.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(doc.store.Append(Polygon(kMaxCorners, i * 100)));
  const std::string text = WriteJsonProject(doc, "photo.png");
  JsonProjectRead read = ReadJsonProject(text);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.document.store.count(), 100);
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(read.document.store.region(i), doc.store.region(i)) << i;
  // One corner more is refused by name.
  Document more = doc;
  ASSERT_TRUE(more.store.Append(Polygon(3)));
  // The writer does not refuse the extra polygon; the reader does, and it names the polygon by its
  // zero-based position, regions[100], which is the 101st region.
  JsonProjectRead refused = ReadJsonProject(WriteJsonProject(more, "photo.png"));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "regions[100]: more than 1000000 corners in all");
}

}  // namespace
}  // namespace zm
