#include "core/compile/svg_overlay_writer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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

// The covered columns of one row, a bit per column.
class CoveredRow {
 public:
  explicit CoveredRow(std::int64_t width) : bits_(static_cast<std::size_t>((width + 63) / 64), 0) {}
  void Clear() { std::fill(bits_.begin(), bits_.end(), 0); }
  // Appends the runs of [a, b] not yet covered, then covers [a, b].
  // Returns whether some of it was covered before.
  bool Take(std::int64_t a, std::int64_t b, std::vector<PixelSpan>& free) {
    bool lost = false;
    for (std::int64_t x = a; x <= b;) {
      const std::int64_t start = Next(x, b, false);
      if (start > x) lost = true;
      if (start > b) break;
      const std::int64_t end = Next(start, b, true);
      free.push_back({start, end - 1});
      x = end;
    }
    Cover(a, b);
    return lost;
  }

  using Word = std::uint64_t;
  // Every column of [a, b] covered.
  bool Full(std::int64_t a, std::int64_t b) const { return a > b || Next(a, b, false) > b; }

 private:
  // The first column from x up to b whose bit is `set`, or b + 1.
  std::int64_t Next(std::int64_t x, std::int64_t b, bool set) const {
    std::size_t w = static_cast<std::size_t>(x >> 6);
    Word m = (set ? bits_[w] : ~bits_[w]) & (~Word(0) << (x & 63));
    while (!m) {
      if (static_cast<std::int64_t>(++w) > (b >> 6)) return b + 1;
      m = set ? bits_[w] : ~bits_[w];
    }
    return std::min<std::int64_t>(static_cast<std::int64_t>(w) * 64 + std::countr_zero(m), b + 1);
  }
  void Cover(std::int64_t a, std::int64_t b) {
    const std::size_t wa = static_cast<std::size_t>(a >> 6), wb = static_cast<std::size_t>(b >> 6);
    const Word first = ~Word(0) << (a & 63), last = ~Word(0) >> (63 - (b & 63));
    if (wa == wb) {
      bits_[wa] |= first & last;
      return;
    }
    bits_[wa] |= first;
    for (std::size_t w = wa + 1; w < wb; ++w) bits_[w] = ~Word(0);
    bits_[wb] |= last;
  }
  std::vector<Word> bits_;
};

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
  std::vector<PixelShape> shapes;
  shapes.reserve(static_cast<std::size_t>(n) + 1);
  shapes.emplace_back(RegionRecord{});
  // Regions by their first row; a sweep down the image keeps those in the
  // row in hand, front-most first.
  std::vector<int> by_top;
  for (int i = 1; i <= n; ++i) {
    const RegionRecord& r = *regions[static_cast<std::size_t>(i) - 1];
    shapes.emplace_back(*AreaShapeName(r.kind) ? r : RegionRecord{});
    const PixelBox& b = shapes[i].box();
    if (b.empty() || b.x2 < 0 || b.x1 >= width || b.y2 < 0 || b.y1 >= height) continue;
    by_top.push_back(i);
  }
  std::stable_sort(by_top.begin(), by_top.end(),
                   [&](int l, int r) { return shapes[l].box().y1 < shapes[r].box().y1; });
  std::vector<SpanOutline> outlines(static_cast<std::size_t>(n) + 1);
  CoveredRow covered(width);
  std::vector<int> active;
  std::vector<PixelSpan> spans, free;
  std::size_t next = 0;
  const std::int64_t top = by_top.empty() ? height : std::max<std::int64_t>(shapes[by_top[0]].box().y1, 0);
  for (std::int64_t y = top; y < height && (next < by_top.size() || !active.empty()); ++y) {
    std::erase_if(active, [&](int i) { return shapes[i].box().y2 < y; });
    for (; next < by_top.size() && shapes[by_top[next]].box().y1 <= y; ++next)
      active.insert(std::upper_bound(active.begin(), active.end(), by_top[next]), by_top[next]);
    covered.Clear();
    for (int i : active) {
      // A row already covered across the region's box leaves it nothing:
      // its shape need not be asked (a polygon picks up later rows by a
      // jump). A rectangle has pixels there, so it has lost some; another
      // shape is asked until it is known to have lost some.
      const PixelBox& box = shapes[i].box();
      const bool rectangle = shapes[i].form() == PixelShape::Form::Rectangle;
      if ((rectangle || !pieces[i].whole) &&
          covered.Full(std::max<std::int64_t>(box.x1, 0), std::min(box.x2, width - 1))) {
        pieces[i].whole = false;
        continue;
      }
      spans.clear();
      shapes[i].Row(y, spans);
      free.clear();
      for (const PixelSpan& s : spans) {
        const std::int64_t a = std::max<std::int64_t>(s.a, 0), b = std::min(s.b, width - 1);
        if (a <= b && covered.Take(a, b, free)) pieces[i].whole = false;
      }
      outlines[i].AddRow(y, free);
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
