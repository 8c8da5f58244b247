// The rescaling map: the worked example against its golden file, the img's
// style, and the map name as a script string.
#include "core/compile/responsive_map_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/compile/html5_writer.h"
#include "worked_example.h"

namespace zm {
namespace {

// Reads a fixture in binary so line endings compare byte for byte. A missing file reads as empty
// and fails the comparison.
std::string Golden(const char* name) {
  std::ifstream in(std::string(ZONEMARK_FIXTURES) + "/compile/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ResponsiveMap, WorkedExampleMatchesGoldenFile) {
  // Alt and title are set on regions 1 and 2 before writing, so the golden file carries them.
  RegionStore store = test::WorkedExampleStore();
  store.region(1).alt = "Products";
  store.region(2).alt = "Contact us";
  store.region(2).title = "Opening hours";
  EXPECT_EQ(WriteHtml5Responsive(store, test::WorkedExampleProps(), "shop.gif", PixelSize{640, 480}),
            Golden("worked_example_responsive.html"));
}

// The responsive text is the HTML5 text with a style added to the img tag and the rescaling script
// appended. The script ends by calling its function with the map name, and no carriage return
// appears anywhere.
TEST(ResponsiveMap, IsTheHtml5TextWithAShrinkingImageAndTheScript) {
  ImagemapProperties p;
  p.map_name = "m";
  RegionStore store = test::WorkedExampleStore();
  const std::string html5 = WriteHtml5(store, p, "a.png", std::nullopt);
  const std::string out = WriteHtml5Responsive(store, p, "a.png", std::nullopt);
  const std::string img = "<img src=\"a.png\" alt=\"\" usemap=\"#m\">";
  ASSERT_EQ(html5.rfind(img, 0), 0u);
  EXPECT_EQ(out, "<img src=\"a.png\" alt=\"\" usemap=\"#m\" style=\"max-width: 100%; height: auto\">" +
                     html5.substr(img.size()) + RescaleScript("m"));
  EXPECT_NE(out.find("})(\"m\");\n</script>\n"), std::string::npos);
  EXPECT_EQ(out.find('\r'), std::string::npos);
}

TEST(ResponsiveMap, MapNameIsAScriptStringThatCannotEndTheScript) {
  struct Case {
    const char* text;
    const char* literal;
  };
  const Case cases[] = {
      {"shop", R"("shop")"},
      {"", R"("")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"</script><b>", R"("\u003c/script>\u003cb>")"},
      {"<!--", R"("\u003c!--")"},
      {"tab\tline\nend\r\x7f", R"("tab\u0009line\u000aend\u000d\u007f")"},
      {"caf\xC3\xA9 \xE2\x80\xA8", "\"caf\xC3\xA9 \xE2\x80\xA8\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptStringLiteral(c.text), c.literal) << c.text;
}

}  // namespace
}  // namespace zm
