// Random documents for the project round-trip laws: every field a record
// can hold, stale vertices under boxes, stale boxes under polygons, unknown
// kinds, and (on request) region texts and extension keys.
#pragma once
#include <random>
#include <string>

#include "core/document/region_store.h"
#include "core/document/zon_fit.h"
#include "core/frame/text_encoding.h"

namespace zm::test {

// Without region_texts, alt, title and ext stay empty. max_regions bounds the usual region count
// but not the rare full document.
struct RandomDocumentOptions {
  bool region_texts = false;  // alt, title and ext
  int max_regions = 12;
};

class RandomDocuments {
 public:
  // A fixed seed gives the same sequence of documents on every run.
  explicit RandomDocuments(unsigned seed) : rng_(seed) {}

  // Both bounds are inclusive.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Draws 1 to 100, so Chance(30) is true for 30 of the 100 values.
  bool Chance(int percent) { return Int(1, 100) <= percent; }

  // A text that fits a record: Windows-1252 characters, the five undefined
  // bytes and control characters included.
  std::string RecordText() {
    static const char32_t kHigh[] = {0x20AC, 0x81, 0x201A, 0x8D, 0x8F, 0x90, 0x9D, 0x2122, 0x178, 0xE9, 0xFF, 0xA0};
    // Five percent of texts have 126 characters; the rest have 0 to 20.
    int n = Chance(5) ? 126 : Int(0, 20);
    std::string s;
    for (int i = 0; i < n; ++i) {
      // Picks 0 to 5 give printable ASCII, 6 to 8 an entry of kHigh, and 9 a control character
      // from 1 to 0x1F.
      int pick = Int(0, 9);
      char32_t c = pick < 6 ? static_cast<char32_t>(Int(0x20, 0x7E))
                   : pick < 9 ? kHigh[Int(0, 11)]
                              : static_cast<char32_t>(Int(1, 0x1F));
      AppendCodePoint(s, c);
    }
    return s;
  }

  // Any Unicode text of at most 1000 characters (quotes, backslashes, emoji).
  std::string RegionText() {
    // Half of all texts are empty. The others mix ASCII, characters from 0xA0 to 0x2FF, emoji,
    // quotes and backslashes.
    if (Chance(50)) return {};
    int n = Chance(5) ? 1000 : Int(1, 12);
    std::string s;
    for (int i = 0; i < n; ++i) {
      int pick = Int(0, 9);
      char32_t c = pick < 5 ? static_cast<char32_t>(Int(0x20, 0x7E))
                   : pick < 7 ? static_cast<char32_t>(Int(0xA0, 0x2FF))
                   : pick < 8 ? static_cast<char32_t>(Int(0x1F600, 0x1F64F))
                   : pick < 9 ? U'"'
                              : U'\\';
      AppendCodePoint(s, c);
    }
    return s;
  }

  std::string Ext() {
    if (Chance(60)) return {};
    // Builds a JSON object of one to three keys named k0, k1 and k2. Case 1 writes a string
    // holding an escaped quote, such as "v\"3".
    std::string s = "{";
    int n = Int(1, 3);
    for (int i = 0; i < n; ++i) {
      if (i) s += ",";
      s += "\"k" + std::to_string(i) + "\":";
      switch (Int(0, 3)) {
        case 0: s += std::to_string(Int(-1000, 1000)); break;
        case 1: s += "\"v\\\"" + std::to_string(Int(0, 9)) + "\""; break;
        case 2: s += "[true,null,2.5]"; break;
        default: s += "{\"deep\":{\"x\":false}}"; break;
      }
    }
    return s + "}";
  }

  std::int16_t I16() { return static_cast<std::int16_t>(Int(-32768, 32767)); }
  std::int32_t I32() {
    return std::uniform_int_distribution<std::int32_t>(INT32_MIN, INT32_MAX)(rng_);
  }

  RegionRecord Region(const RandomDocumentOptions& o) {
    RegionRecord r;
    // Of the 20 picks, 6 make a rectangle, 6 a circle, 7 a polygon and 1 an odd kind.
    int pick = Int(0, 19);
    r.kind = pick < 6    ? std::int16_t{kKindRectangle}
             : pick < 12 ? std::int16_t{kKindCircle}
             : pick < 19 ? std::int16_t{kKindPolygon}
                         : OddKind();
    r.url = RecordText();
    r.target = Chance(30) ? RecordText() : "";
    if (o.region_texts) {
      r.alt = RegionText();
      r.title = RegionText();
      r.ext = Ext();
    }
    bool polygon = r.kind == kKindPolygon;
    // Box fields are filled for every non-polygon and for 30 percent of polygons, which gives some
    // polygons a stale box.
    if (!polygon || Chance(30)) r.top = I16(), r.left = I16(), r.height = I16(), r.width = I16();
    // Vertices go to every polygon and every odd kind, and to 30 percent of rectangles and circles
    // as stale vertices under their box.
    if (polygon || Chance(30) || (r.kind != kKindRectangle && r.kind != kKindCircle)) {
      // last_vertex is usually 0 to 8; in 5 percent of regions it is the last possible index.
      r.last_vertex = static_cast<std::int16_t>(Chance(5) ? kZonMaxVertexEntries - 1 : Int(0, 8));
      for (int j = 0; j <= r.last_vertex; ++j) r.vertices[j] = {I32(), I32()};
    }
    return r;
  }

  Document Make(const RandomDocumentOptions& o = {}) {
    Document doc;
    doc.image_path = "img" + std::to_string(Int(0, 99)) + (Chance(50) ? ".gif" : ".jpg");
    doc.props.map_name = RecordText();
    doc.props.default_URL = RecordText();
    // Three percent of documents hold kZonMaxRegions regions regardless of max_regions.
    int n = Chance(3) ? kZonMaxRegions : Int(0, o.max_regions);
    for (int i = 0; i < n; ++i) {
      RegionRecord r = Region(o);
      PolygonOutline out;
      out.last_vertex = r.last_vertex;
      // The outline copies the same vertices 0 to last_vertex, so Append receives a matching
      // record and outline.
      for (int j = 0; j <= r.last_vertex; ++j) out.vertices[j] = r.vertices[j];
      doc.store.Append(r, out);
    }
    return doc;
  }

 private:
  std::int16_t OddKind() {
    // Six fixed values, including -1 and both 16-bit extremes.
    static const std::int16_t kOdd[] = {-1, 0, 1, 5, 32767, -32768};
    return kOdd[Int(0, 5)];
  }
  std::mt19937 rng_;
};

}  // namespace zm::test
