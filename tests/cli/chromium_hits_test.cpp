// A hand-written page map, imported and compiled again, is hit by a real
// browser (headless Chromium) exactly where the original is: the importer
// reads shapes, coordinates and area order as browsers do.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "run_process.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

const std::string kExe = ZONEMARK_COMPILE_EXE;
const std::string kChromium = "/usr/bin/chromium";

// Every quirk of the area syntax that still has whole-pixel coordinates.
const std::string kOriginalMap = R"(<map name="orig">
  <AREA SHAPE=rectangle COORDS="300,250 200,150" HREF="swapped.htm">
  <area shape="circ" coords="100;100;50" href="circle.htm" alt="C">
  <area shape=polygon coords="10,280, 60,200, 110,280, 10,280" href="tri.htm">
  <area coords="0,0,40,30" href="noshape.htm">
  <area shape=oval coords="350,10,390,60" href="oval.htm">
  <area shape=rect coords="120,20,180,70" nohref>
  <area shape=poly coords="200,20 260,20 230,80 200,20 5" href="odd.htm">
  <area shape=rect coords="150,150,250,250" href="behind.htm">
  <area shape=rect coords="x,5,30,40" href="zero.htm">
  <area shape=circle coords="330,100,40,99" href="extra.htm" target="_top">
  <area shape=poly coords="300,150,380,290,220,290,300,150" href="&#x61;&amp;b.htm">
</map>
)";

const std::string kPixel = "data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==";

// Both maps over equal images side by side; a script compares the area every
// grid point hits and writes the outcome into the page.
std::string ComparisonPage(const std::string& again_map) {
  return "<!DOCTYPE html><html><body style=\"margin:0\">\n<div style=\"display:flex\">"
         "<img id=a src=\"" + kPixel + "\" width=400 height=300 usemap=\"#orig\" style=\"display:block\">"
         "<img id=b src=\"" + kPixel + "\" width=400 height=300 usemap=\"#again\" "
         "style=\"display:block;margin-left:20px\"></div>\n" +
         kOriginalMap + again_map +
         R"(<pre id="out"></pre><script>
const a = document.getElementById('a').getBoundingClientRect();
const b = document.getElementById('b').getBoundingClientRect();
function hit(r, x, y) {
  const e = document.elementFromPoint(r.left + x, r.top + y);
  return e && e.tagName === 'AREA' ? 'area:' + (e.getAttribute('href') || '') : 'image';
}
let same = 0, areas = 0, diff = [];
for (let y = 0; y < 300; y += 3) for (let x = 0; x < 400; x += 3) {
  const h = hit(a, x, y);
  if (h === hit(b, x, y)) { ++same; if (h !== 'image') ++areas; }
  else if (diff.length < 5) diff.push(x + ',' + y + ' ' + h + ' / ' + hit(b, x, y));
}
document.getElementById('out').textContent = 'same=' + same + ' areas=' + areas + ' diff=' + diff.join('; ');
</script></body></html>
)";
}

TEST(ChromiumHits, AnImportedPageMapIsHitWhereTheOriginalIs) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "Chromium is not installed (scripts/deps.sh --test installs it)";
  char name[] = "/tmp/zm_chromiumXXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string dir = name;
  std::ofstream(dir + "/page.html") << "<img src=shop.gif usemap=#orig>\n" << kOriginalMap;

  test::ProcessResult compiled = test::RunProcess({kExe, "--from", "html", "--map-name", "again", dir + "/page.html"});
  ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
  std::size_t map = compiled.out.find("<MAP ");
  ASSERT_NE(map, std::string::npos) << compiled.out;
  std::ofstream(dir + "/compare.html") << ComparisonPage(compiled.out.substr(map));

  test::ProcessResult r = test::RunProcess({kChromium, "--headless", "--no-sandbox", "--disable-gpu",
                                            "--user-data-dir=" + dir + "/profile", "--window-size=1000,600",
                                            "--dump-dom", "file://" + dir + "/compare.html"});
  fs::remove_all(dir);
  std::size_t at = r.out.find("<pre id=\"out\">");
  if (r.exit_code != 0 || at == std::string::npos) GTEST_SKIP() << "Chromium did not run: " << r.err.substr(0, 400);
  std::string out = r.out.substr(at + 14, r.out.find("</pre>", at) - at - 14);
  EXPECT_EQ(out.substr(out.find("diff=")), "diff=") << out;
  EXPECT_NE(out.find("same=13400 "), std::string::npos) << out;
  int areas = std::stoi(out.substr(out.find("areas=") + 6));
  EXPECT_GT(areas, 3000) << "the grid reaches the areas: " << out;
}

}  // namespace
}  // namespace zm
