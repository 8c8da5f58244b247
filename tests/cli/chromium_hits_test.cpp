// A hand-written page map, imported and compiled again, is hit by a real
// browser (headless Chromium) exactly where the original is: the importer
// reads shapes, coordinates and area order as browsers do.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "bmp_file.h"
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

// Traced shapes: an L, a box with a hole and a triangle with slanted sides,
// each area's first pixel in a different row so Trace All orders them.
char TracedInk(int x, int y) {
  if (x >= 5 && x < 25 && y >= 5 && y < 60 && (x < 12 || y >= 50)) return 'a';
  if (x >= 30 && x < 60 && y >= 8 && y < 38 && !(x >= 40 && x < 50 && y >= 18 && y < 28)) return 'b';
  if (y >= 20 && y < 70 && x >= 70 && 3 * (x - 70) <= 2 * (y - 20)) return 'c';
  return '.';
}

// Every pixel of the picture asked of Chromium: the traced pixels are the
// ones its areas hit (holes filled): exactly where no simplification was
// needed (the L, the box), and but for under 5 % along slanted sides.
TEST(ChromiumHits, TracedShapesAreHitOnTheirPixels) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "Chromium is not installed (scripts/deps.sh --test installs it)";
  char name[] = "/tmp/zm_chromiumXXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string dir = name;
  const int w = 110, h = 80;
  test::WriteBmp(dir + "/shapes.bmp", w, h, [](int x, int y) { return TracedInk(x, y) == '.' ? 0xffffffu : 0x802010u; });
  test::ProcessResult traced = test::RunProcess({kExe, "--trace-all", "#802010", "--format", "client", "--map-name", "t",
                                                 dir + "/shapes.bmp"});
  ASSERT_EQ(traced.exit_code, 0) << traced.err;
  std::size_t map = traced.out.find("<MAP ");
  ASSERT_NE(map, std::string::npos) << traced.out;
  std::ofstream(dir + "/traced.html")
      << "<!DOCTYPE html><html><body style=\"margin:0\"><img id=i src=\"" << kPixel << "\" width=" << w
      << " height=" << h << " usemap=\"#t\" style=\"display:block\">\n" << traced.out.substr(map) << R"(<pre id="out"></pre><script>
const r = document.getElementById('i').getBoundingClientRect();
const areas = Array.from(document.getElementsByTagName('area'));
let rows = [];
for (let y = 0; y < r.height; ++y) {
  let row = '';
  for (let x = 0; x < r.width; ++x) {
    const i = areas.indexOf(document.elementFromPoint(r.left + x, r.top + y));
    row += i < 0 ? '.' : String.fromCharCode(97 + i);
  }
  rows.push(row);
}
document.getElementById('out').textContent = rows.join('|');
</script></body></html>
)";
  test::ProcessResult r = test::RunProcess({kChromium, "--headless", "--no-sandbox", "--disable-gpu",
                                            "--user-data-dir=" + dir + "/profile", "--window-size=400,300",
                                            "--dump-dom", "file://" + dir + "/traced.html"});
  fs::remove_all(dir);
  std::size_t at = r.out.find("<pre id=\"out\">");
  if (r.exit_code != 0 || at == std::string::npos) GTEST_SKIP() << "Chromium did not run: " << r.err.substr(0, 400);
  const std::string out = r.out.substr(at + 14, r.out.find("</pre>", at) - at - 14);
  ASSERT_EQ(out.size(), std::size_t((w + 1) * h - 1)) << out;
  int wrong[3] = {0, 0, 0}, slanted = 0, triangle = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      char want = TracedInk(x, y);
      if (x >= 40 && x < 50 && y >= 18 && y < 28) want = 'b';  // the hole is filled
      triangle += want == 'c';
      const char got = out[std::size_t(y * (w + 1) + x)];
      if (got == want) continue;
      const char shape = want != '.' ? want : got;
      ASSERT_TRUE(shape >= 'a' && shape <= 'c') << out;
      ++wrong[shape - 'a'];
      slanted += shape == 'c';
    }
  EXPECT_EQ(wrong[0], 0) << out;
  EXPECT_EQ(wrong[1], 0) << out;
  // Simplified to within a pixel: a few pixels along the slanted sides.
  EXPECT_LE(slanted * 20, triangle) << out;
}

}  // namespace
}  // namespace zm
