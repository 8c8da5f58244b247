// Every writer on a picture wider than a .zon holds: the coordinates past
// 2184 pixels come out as they are.
#include <gtest/gtest.h>

#include <string>

#include "core/compile/client_writer.h"
#include "core/compile/html5_compile.h"
#include "core/compile/map_writer.h"

namespace zm {
namespace {

// Every coordinate is in twips at 15 per pixel; the rectangle's corner is at 3000 by 2000 px, the
// circle's box starts at 3300 by 800 px, and the polygon's corners reach x = 3990 px.
Document PhotoDocument() {
  Document doc;
  doc.image_path = "/pics/photo.png";
  doc.props.map_name = "photo";
  doc.props.default_URL = "home.htm";
  RegionRecord rect;
  rect.kind = kKindRectangle, rect.url = "rect.htm", rect.alt = "Rectangle";
  rect.left = 3000 * 15, rect.top = 2000 * 15, rect.width = 900 * 15, rect.height = 200 * 15;
  RegionRecord circle;
  circle.kind = kKindCircle, circle.url = "circle.htm", circle.alt = "Circle";
  // The circle is 400 px across, so its centre is 3300 + 200 = 3500 by 800 + 200 = 1000 px, the
  // numbers checked for below.
  circle.left = 3300 * 15, circle.top = 800 * 15, circle.width = 400 * 15, circle.height = 400 * 15;
  RegionRecord poly;
  poly.kind = kKindPolygon, poly.url = "poly.htm", poly.alt = "Polygon";
  poly.last_vertex = 3;
  poly.vertices[0] = {2500 * 15, 100 * 15}, poly.vertices[1] = {3990 * 15, 100 * 15};
  poly.vertices[2] = {3990 * 15, 600 * 15}, poly.vertices[3] = {0, 0};
  // Append reports whether the store took the record; each of the three must be accepted or the
  // writers see fewer regions.
  for (const RegionRecord& r : {rect, circle, poly}) EXPECT_TRUE(doc.store.Append(r));
  return doc;
}

// A writer is a plain function pointer, which the captureless lambdas in the table convert to.
struct Output {
  const char* name;
  std::string (*write)(const Document&);
};

class FullSizeWriters : public ::testing::TestWithParam<Output> {};

TEST_P(FullSizeWriters, WriteCoordinatesPastTheClassicPicture) {
  // Each writer runs on its own fresh copy of the photo document.
  const std::string text = GetParam().write(PhotoDocument());
  // The rectangle's corner, the circle's centre and the polygon's corners, in every form.
  for (const char* number : {"3000", "2000", "3500", "1000", "2500", "3990"})
    EXPECT_NE(text.find(number), std::string::npos) << number << " in\n" << text;
}

std::string Map(const Document& d, MapFormat f) { return WriteMapFile(d.store, d.props, f).text; }
// The 4000 by 2250 size is always passed, so the dereference assumes every web form returns text
// whenever a size is given.
std::string Web(const Document& d, WebForm f) { return *WriteWebForm(f, d, PixelSize{4000, 2250}); }

// The seven rows cover the classic client-side output, three web forms and three map-file formats,
// with each test named by the row's name.
INSTANTIATE_TEST_SUITE_P(
    Table, FullSizeWriters,
    ::testing::Values(
        Output{"ClassicClient", [](const Document& d) { return WriteClientSide(d.store, d.props, "photo.png").text; }},
        Output{"Html5", [](const Document& d) { return Web(d, WebForm::Html5); }},
        Output{"SvgOverlay", [](const Document& d) { return Web(d, WebForm::SvgOverlay); }},
        Output{"Responsive", [](const Document& d) { return Web(d, WebForm::Html5Responsive); }},
        Output{"Ncsa", [](const Document& d) { return Map(d, MapFormat::Ncsa); }},
        Output{"Cern", [](const Document& d) { return Map(d, MapFormat::Cern); }},
        Output{"Apache", [](const Document& d) { return Map(d, MapFormat::Apache); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zm
