// Import is the compilers' mirror: for random pixel-aligned documents,
// compile -> import -> compile gives the very same text in every format.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/document/zon_fit.h"
#include "core/compile/client_writer.h"
#include "core/compile/html5_writer.h"
#include "core/compile/map_writer.h"
#include "core/document/project_file.h"
#include "core/import/importer.h"

namespace zm {
namespace {

struct Format {
  const char* name;
  ImportFormat from;
  bool negatives;  // the format keeps a coordinate's minus sign
  std::function<std::string(const Document&)> compile;
  // HTML5: the image's legacy attributes become CSS, which an import does
  // not read back, and every area carries its alt and title texts.
  bool html5 = false;
};

std::string Client(const Document& d) { return WriteClientSide(d.store, d.props, LocalFileName(d.image_path)).text; }
// The image's size is stated by the HTML5 text, not kept in the document.
std::string Html5(const Document& d) {
  return WriteHtml5(d.store, d.props, LocalFileName(d.image_path), PixelSize{800, 700});
}
std::string Map(const Document& d, MapFormat f) { return WriteMapFile(d.store, d.props, f).text; }

class PixelDocuments {
 public:
  explicit PixelDocuments(unsigned seed) : rng_(seed) {}

  Document Make(bool negatives, bool html5 = false) {
    lo_ = negatives ? -100 : 0;
    Document d;
    d.image_path = "/web/pics/shop.gif";
    d.props.map_name = Word("abcdefghijklmnopqrstuvwxyzABC_-", 1, 8);
    d.props.default_URL = Chance(20) ? "" : Url();
    d.props.img_alt_description = Chance(50) ? "" : Word("abc xyz", 1, 10);
    d.props.img_horz_space = Chance(50) ? "" : std::to_string(Int(0, 20));
    d.props.img_vert_space = Chance(50) ? "" : std::to_string(Int(0, 20));
    d.props.img_border_width = Chance(50) ? "" : std::to_string(Int(0, 5));
    static const char* kAlign[] = {"", "left", "right", "top", "absmiddle"};
    d.props.img_alignment = kAlign[Int(0, 4)];
    if (html5) d.props.img_horz_space = d.props.img_vert_space = d.props.img_border_width = d.props.img_alignment = "";
    int n = Chance(3) ? kZonMaxRegions : Int(0, 15);
    for (int i = 0; i < n; ++i) {
      RegionRecord r = Region();
      if (html5) {
        // Marks the text must escape, and a space at either end.
        r.alt = Chance(30) ? "" : Word("ab XY&<>\"'", 1, 12);
        r.title = Chance(50) ? "" : Word("cd ZW&<>\"'", 1, 12);
      }
      d.store.Append(r);
    }
    return d;
  }

 private:
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  std::string Word(std::string_view chars, int min, int max) {
    std::string s;
    for (int i = Int(min, max); i > 0; --i) s += chars[static_cast<std::size_t>(Int(0, static_cast<int>(chars.size()) - 1))];
    return s;
  }
  // Letters, digits and a few marks: no spaces, quotes, ampersands or commas,
  // which the formats would have to escape.
  std::string Url() { return Word("abcxyz019./_-?=:", 1, 20); }
  std::int16_t T(int pixels) { return static_cast<std::int16_t>(15 * pixels); }

  RegionRecord Region() {
    RegionRecord r;
    r.url = Chance(10) ? "" : Url();
    r.target = Chance(70) ? "" : Word("abc_", 1, 6);
    int kind = Int(0, 20);
    if (kind < 7) {
      r.kind = kKindRectangle;
      r.left = T(Int(lo_, 600)), r.top = T(Int(lo_, 600));
      r.width = T(Int(0, 300)), r.height = T(Int(0, 300));
    } else if (kind < 14) {
      r.kind = kKindCircle;
      int rad = Int(0, 100);
      int cx = Int(lo_ + rad, 600), cy = Int(lo_ + rad, 600);
      if (lo_ < 0 && Chance(30)) cx = Int(-50, 50);  // a centre beyond the left edge
      r.left = T(cx - rad), r.top = T(cy - rad);
      r.width = r.height = T(2 * rad);
    } else if (kind < 20) {
      r.kind = kKindPolygon;
      int n = Chance(5) ? kZonMaxVertexEntries - 1 : Int(3, 12);
      for (int j = 0; j < n; ++j) r.vertices[j] = {15 * Int(lo_, 700), 15 * Int(lo_, 700)};
      if (r.vertices[n - 1] == r.vertices[0]) r.vertices[n - 1].x += 15;
      r.vertices[n] = {15 * Int(0, 700), 15 * Int(0, 700)};  // the finishing point is never compiled
      r.last_vertex = static_cast<std::int16_t>(n);
    } else {
      r.kind = 7;  // compiled by no writer
    }
    return r;
  }

  std::mt19937 rng_;
  int lo_ = 0;
};

class RoundTrip : public ::testing::TestWithParam<Format> {};

TEST_P(RoundTrip, CompileImportCompileGivesTheSameText) {
  const Format& f = GetParam();
  PixelDocuments random(static_cast<unsigned>(std::hash<std::string>()(f.name) & 0xFFFF));
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Document doc = random.Make(f.negatives, f.html5);
    const std::string first = f.compile(doc);
    ImportSource source = ReadImportSource(first, f.from, "/maps/shop.map");
    ASSERT_TRUE(source.ok()) << source.error;
    if (f.from == ImportFormat::Auto) {
      ASSERT_EQ(source.format, ImportFormat::Html);
    }
    ImportedMap imported = BuildImportedMap(source, DefaultMapIndex(source.file));
    for (const ImportNote& n : imported.notes) {
      if (n.kind == NoteKind::Skipped) ADD_FAILURE() << NoteLine(n);
    }
    ASSERT_EQ(f.compile(imported.document), first) << first;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTrip,
    ::testing::Values(Format{"Client", ImportFormat::Html, true, Client},
                      Format{"ClientDetected", ImportFormat::Auto, true, Client},
                      Format{"Html5", ImportFormat::Html, true, Html5, true},
                      Format{"Html5Detected", ImportFormat::Auto, true, Html5, true},
                      Format{"Ncsa", ImportFormat::Ncsa, false, [](const Document& d) { return Map(d, MapFormat::Ncsa); }},
                      Format{"Cern", ImportFormat::Cern, false, [](const Document& d) { return Map(d, MapFormat::Cern); }},
                      Format{"Apache", ImportFormat::Ncsa, false,
                             [](const Document& d) { return Map(d, MapFormat::Apache); }}),
    [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zm
