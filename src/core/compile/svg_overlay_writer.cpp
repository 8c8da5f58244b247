#include "core/compile/svg_overlay_writer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/check/coverage.h"
#include "core/check/pixel_shape.h"
#include "core/check/span_outline.h"
#include "core/compile/html5_writer.h"
#include "core/compile/carried_markup.h"
#include "core/compile/html_text.h"
#include "core/document/carried_attributes.h"
#include "core/compile/legacy_style.h"

namespace zm {
namespace {

// The checker looks at no more of an image than this; no region reaches further.
constexpr std::int64_t kMaxSide = 8192;

bool IsClassCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

using Word = std::uint64_t;

// The runs of set bits in words lo..hi, as spans of columns: a run begins
// or ends wherever a bit differs from the one left of it.
void BitSpans(const Word* bits, std::int64_t lo, std::int64_t hi, std::vector<PixelSpan>& out) {
  Word carry = 0;  // the bit left of the word in hand
  std::int64_t start = 0;
  for (std::int64_t w = lo; w <= hi; ++w) {
    const Word m = bits[w];
    for (Word edges = m ^ ((m << 1) | carry); edges; edges &= edges - 1) {
      const int z = std::countr_zero(edges);
      if ((m >> z) & 1) start = w * 64 + z;
      else out.push_back({start, w * 64 + z - 1});
    }
    carry = m >> 63;
  }
  if (carry) out.push_back({start, hi * 64 + 63});
}

std::string Attribute(const char* name, std::string_view value) {
  return std::string(" ") + name + "=\"" + EscapeAttribute(value) + "\"";
}

std::string Number(std::int64_t v) { return std::to_string(v); }

}  // namespace

std::string OverlayClassName(std::string_view map_name) {
  std::string out = "zm-";
  bool in_character = false;  // inside a character of several UTF-8 bytes
  for (char c : map_name) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b < 0xC0 && in_character) continue;
    in_character = b >= 0x80;
    out += IsClassCharacter(c) ? c : '_';
  }
  return out;
}

std::vector<int> OverlayOrder(const RegionStore& store) {
  std::vector<int> order;
  for (int i = 1; i <= store.count(); ++i)
    if (*AreaShapeName(store.region(i).kind)) order.push_back(i);
  return order;
}

namespace {

// regions[i - 1] is region i.
std::vector<OverlayPiece> Pieces(const std::vector<const RegionRecord*>& regions, PixelSize image_size) {
  const int n = static_cast<int>(regions.size());
  std::vector<OverlayPiece> pieces(static_cast<std::size_t>(n) + 1);
  const std::int64_t width = std::min<std::int64_t>(image_size.width, kMaxSide);
  const std::int64_t height = std::min<std::int64_t>(image_size.height, kMaxSide);
  if (width <= 0 || height <= 0) return pieces;
  // Front to back, each region takes the pixels of its rows not yet
  // covered by those in front, then covers them.
  const std::size_t words = static_cast<std::size_t>((width + 63) / 64);
  std::vector<Word> covered(static_cast<std::size_t>(height) * words, 0);
  std::vector<Word> row(words, 0);
  std::vector<PixelSpan> spans;
  std::vector<SpanOutline> outlines(static_cast<std::size_t>(n) + 1);
  auto take = [&](int i, std::int64_t y, const Word* bits, std::int64_t lo, std::int64_t hi) {
    Word* cover = &covered[static_cast<std::size_t>(y) * words];
    Word lost = 0;
    bool any = false;
    for (std::int64_t w = lo; w <= hi; ++w) {
      lost |= bits[w] & cover[w];
      row[w] = bits[w] & ~cover[w];
      any |= row[w] != 0;
      cover[w] |= bits[w];
    }
    if (lost) pieces[i].whole = false;
    if (!any) return;
    spans.clear();
    BitSpans(row.data(), lo, hi, spans);
    outlines[i].AddRow(y, spans);
  };
  std::vector<Word> bits(words, 0);
  for (int i = 1; i <= n; ++i) {
    const RegionRecord& r = *regions[static_cast<std::size_t>(i) - 1];
    if (!*AreaShapeName(r.kind)) continue;
    PixelShape shape(r);
    const PixelBox& b = shape.box();
    if (b.empty() || b.x2 < 0 || b.x1 >= width || b.y2 < 0 || b.y1 >= height) continue;
    const std::int64_t y0 = std::max<std::int64_t>(b.y1, 0), y1 = std::min(b.y2, height - 1);
    const std::int64_t lo = std::max<std::int64_t>(b.x1, 0) >> 6, hi = std::min(b.x2, width - 1) >> 6;
    if (shape.form() == PixelShape::Form::Polygon) {
      // Polygon rows come from the edges' events, as in the coverage sweep.
      SweepPolygonRows(shape.points(), width, y0, y1,
                       [&](std::int64_t y, const std::uint64_t* mask) { take(i, y, mask, lo, hi); });
      continue;
    }
    for (std::int64_t y = y0; y <= y1; ++y) {
      std::fill(bits.begin() + lo, bits.begin() + hi + 1, 0);
      spans.clear();
      shape.Row(y, spans);
      for (const PixelSpan& s : spans)
        for (std::int64_t x = std::max<std::int64_t>(s.a, 0); x <= std::min(s.b, width - 1);) {
          // Whole words at once where the span covers them.
          if ((x & 63) == 0 && x + 63 <= std::min(s.b, width - 1)) {
            bits[x >> 6] = ~Word(0);
            x += 64;
          } else {
            bits[x >> 6] |= Word(1) << (x & 63);
            ++x;
          }
        }
      take(i, y, bits.data(), lo, hi);
    }
  }
  for (int i = 1; i <= n; ++i) pieces[i].path = outlines[i].Path();
  return pieces;
}

}  // namespace

std::vector<OverlayPiece> OverlayPieces(const RegionStore& store, PixelSize image_size) {
  std::vector<const RegionRecord*> regions;
  for (int i = 1; i <= store.count(); ++i) regions.push_back(&store.region(i));
  return Pieces(regions, image_size);
}

std::string PixelOutlinePath(const RegionRecord& region, PixelSize image_size) {
  return Pieces({&region}, image_size)[1].path;
}

std::string WriteSvgOverlay(const RegionStore& store, const ImagemapProperties& props,
                            const std::string& image_file_name, PixelSize image_size) {
  const std::string cls = OverlayClassName(props.map_name);
  const std::string w = Number(image_size.width), h = Number(image_size.height);
  // The legacy attributes' border and margins go on the span: a border on
  // the img would shift the picture against the drawing.
  std::string span_css = "position: relative; display: inline-block; max-width: 100%";
  if (std::string legacy = StyleFromLegacyAttributes(props).css; !legacy.empty()) span_css += "; " + legacy;
  std::string t = "<span" + Attribute("class", cls) + Attribute("style", span_css) + ">\n";
  t += "<img" + Attribute("src", PictureReference(props, image_file_name)) +
       Attribute("alt", props.img_alt_description) + Attribute("width", w) + Attribute("height", h) +
       Attribute("style", "display: block; max-width: 100%; height: auto") +
       CarriedAttributesMarkup(props.img_attributes, {}) + ">\n";
  // Shifted by half a pixel: the square drawn from (x, y) to (x + 1, y + 1)
  // shows centred on the image's point (x, y).
  t += "<svg viewBox=\"0.5 0.5 " + w + " " + h +
       "\" style=\"position: absolute; left: 0; top: 0; width: 100%; height: 100%\" aria-hidden=\"false\">\n";
  // Only the fill takes pointers: under "all" the stroke's outline would,
  // even with no stroke drawn, and reach half a pixel past every edge.
  const std::string c = "." + cls;
  t += "<style>" + c + " a>*{fill:transparent;pointer-events:fill}" + c + " a:hover>*," + c +
       " a:focus-visible>*{fill:rgb(255 255 0/.3);stroke:#000;stroke-width:2px;vector-effect:non-scaling-stroke}"
       "</style>\n";
  const std::vector<OverlayPiece> pieces = OverlayPieces(store, image_size);
  for (int i : OverlayOrder(store)) {
    const RegionRecord& r = store.region(i);
    t += "<a";
    // A dead area: no link, so no name, title or target, but it still takes clicks.
    const bool link = !IsBlank(r.url);
    if (link) {
      t += Attribute("href", CleanUrl(r.url));
      if (!r.target.empty()) t += Attribute("target", r.target);
      t += Attribute("aria-label", IsBlank(r.alt) ? DerivedAlt(r.url, i) : r.alt);
    }
    // The region's own name wins over a carried aria-label.
    t += CarriedAttributesMarkup(AreaAttributes(r), {link ? "aria-label" : ""}, link);
    t += ">";
    if (link && !IsBlank(r.title)) t += "<title>" + EscapeAttribute(r.title) + "</title>";
    const PixelShape shape(r);
    if (r.kind == kKindRectangle && !shape.hits_nothing() && pieces[i].whole) {
      const PixelBox& b = shape.box();
      t += "<rect x=\"" + Number(b.x1) + "\" y=\"" + Number(b.y1) + "\" width=\"" + Number(b.x2 - b.x1 + 1) +
           "\" height=\"" + Number(b.y2 - b.y1 + 1) + "\"/>";
    } else {
      t += "<path d=\"" + pieces[i].path + "\"/>";
    }
    t += "</a>\n";
  }
  t += "</svg>\n</span>\n";
  return t;
}

}  // namespace zm
