// The picture's properties survive both project forms: each one saved
// alone comes back alone, through the JSON project and through a .zon's trailer.
#include <gtest/gtest.h>

#include "core/document/json_project.h"
#include "core/document/project_file.h"
#include "core/document/project_trailer.h"

namespace zm {
namespace {

// Each case names one property and sets only that one, so a failure points at the single property
// that did not come back; the name also becomes the instantiated test's suffix.
struct PictureCase {
  const char* name;
  void (*set)(ImagemapProperties&);
};

// The base document is fixed: map name "shop" and one rectangle at top 15, left 30, 150 high and
// 300 wide, linking to a.html. The case's setter runs last, so the property under test is the only
// thing that varies.
Document WithOneRegion(const PictureCase& c) {
  Document doc;
  doc.props.map_name = "shop";
  RegionRecord r;
  r.kind = kKindRectangle, r.top = 15, r.left = 30, r.height = 150, r.width = 300;
  r.url = "a.html";
  doc.store.Append(r);
  c.set(doc.props);
  return doc;
}

// What a project keeps of the properties (width, height and script path are not kept).
ImagemapProperties Saved(const ImagemapProperties& p) {
  // Copies only the listed fields into a default-constructed value, so every field left out keeps
  // its default and matches what a read yields.
  ImagemapProperties s;
  s.map_name = p.map_name, s.default_URL = p.default_URL;
  s.img_alt_description = p.img_alt_description, s.img_border_width = p.img_border_width;
  s.img_horz_space = p.img_horz_space, s.img_vert_space = p.img_vert_space, s.img_alignment = p.img_alignment;
  s.img_src = p.img_src, s.img_attributes = p.img_attributes;
  return s;
}

class PictureRoundTrip : public ::testing::TestWithParam<PictureCase> {};

// After decoding, encoding the read document again must give the identical text, so both the
// values and the JSON layout are stable across a round trip.
TEST_P(PictureRoundTrip, ThroughJson) {
  Document doc = WithOneRegion(GetParam());
  auto text = EncodeJsonProject(doc, "x.gif");
  ASSERT_TRUE(text);
  JsonProjectRead read = ReadJsonProject(*text);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.image_item, "x.gif");
  EXPECT_EQ(read.document.props, Saved(doc.props));
  EXPECT_EQ(EncodeJsonProject(read.document, read.image_item), text);
}

// The test expects every case's document to need the trailer; ParseProjectBytes then reads the
// bytes alongside the given project path, and re-encoding must reproduce the same bytes.
TEST_P(PictureRoundTrip, ThroughZonTrailer) {
  Document doc = WithOneRegion(GetParam());
  auto bytes = EncodeProjectWithImageItem(doc, "x.gif");
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(NeedsTrailer(doc));
  LoadedProject read = ParseProjectBytes(*bytes, "/p/shop.zon");
  ASSERT_TRUE(read.valid());
  EXPECT_EQ(read.document.props, Saved(doc.props));
  EXPECT_EQ(EncodeProjectWithImageItem(read.document, "x.gif"), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    EachProperty, PictureRoundTrip,
    ::testing::Values(
        PictureCase{"Alt", [](ImagemapProperties& p) { p.img_alt_description = "Sydney \"harbour\" ü"; }},
        PictureCase{"Border", [](ImagemapProperties& p) { p.img_border_width = "2"; }},
        PictureCase{"Hspace", [](ImagemapProperties& p) { p.img_horz_space = "5"; }},
        PictureCase{"Vspace", [](ImagemapProperties& p) { p.img_vert_space = "6"; }},
        PictureCase{"Align", [](ImagemapProperties& p) { p.img_alignment = "left"; }},
        PictureCase{"PageReference", [](ImagemapProperties& p) { p.img_src = "images/sydney-index.gif"; }},
        PictureCase{"Attributes",
                    [](ImagemapProperties& p) { p.img_attributes = {{"id", "hero"}, {"data-z", "1"}, {"class", "a b"}}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Without picture properties, "image" is a plain string holding the image item, followed by a
// comma and a newline.
TEST(PictureProperties, AJsonProjectWithoutThemNamesTheImageByAText) {
  Document doc;
  EXPECT_NE(WriteJsonProject(doc, "x.gif").find("\"image\": \"x.gif\",\n"), std::string::npos);
}

// Once alt and border are set, "image" becomes a one-line object with file first, then alt, then
// border. A border of "0" is still written.
TEST(PictureProperties, AJsonProjectWithThemHoldsAnImageObject) {
  Document doc;
  doc.props.img_alt_description = "Map";
  doc.props.img_border_width = "0";
  EXPECT_NE(WriteJsonProject(doc, "x.gif").find("\"image\": { \"file\": \"x.gif\", \"alt\": \"Map\", \"border\": \"0\" },\n"),
            std::string::npos);
}

// A disallowed attribute name makes the whole read fail, and the error is prefixed with its JSON
// path, image.attributes.
TEST(PictureProperties, AnAttributeThatIsNotCarriedIsRefusedByPath) {
  JsonProjectRead read = ReadJsonProject(
      R"j({"format": "zonemark-project", "version": 1, "image": {"file": "x.gif", "attributes": [["onload", "f()"]]}})j");
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, "image.attributes: \"onload\" is not an attribute that is carried over");
}

}  // namespace
}  // namespace zm
