#include "core/compile/svg_overlay_writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>

#include "core/check/coverage.h"
#include "core/check/pixel_shape.h"
#include "core/compile/html5_writer.h"
#include "core/compile/html_text.h"
#include "core/compile/legacy_style.h"

namespace zm {
namespace {

// The checker looks at no more of an image than this; no region reaches further.
constexpr std::int64_t kMaxSide = 8192;

bool IsClassCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

using Spans = std::vector<PixelSpan>;

// Columns of `a` not in `b`, both sorted and disjoint.
Spans Subtract(const Spans& a, const Spans& b) {
  Spans out;
  std::size_t k = 0;
  for (PixelSpan s : a) {
    while (k < b.size() && b[k].b < s.a) ++k;
    std::size_t j = k;
    for (; j < b.size() && b[j].a <= s.b; ++j) {
      if (b[j].a > s.a) out.push_back({s.a, b[j].a - 1});
      s.a = b[j].b + 1;
      if (s.a > s.b) break;
    }
    if (s.a <= s.b) out.push_back(s);
  }
  return out;
}

// A unit of the outline between two lattice points, the pixels on its right
// (y grows downwards, so outer outlines run clockwise on screen).
struct Edge {
  std::int64_t x0, y0, x1, y1;
  int dx() const { return (x1 > x0) - (x1 < x0); }
  int dy() const { return (y1 > y0) - (y1 < y0); }
};

std::uint64_t Key(std::int64_t x, std::int64_t y) {
  return (static_cast<std::uint64_t>(x + (1 << 20)) << 32) | static_cast<std::uint64_t>(y + (1 << 20));
}

std::string Outline(const std::vector<Spans>& rows, std::int64_t first_row) {
  std::vector<Edge> edges;
  const Spans none;
  for (std::size_t k = 0; k <= rows.size(); ++k) {
    const std::int64_t y = first_row + static_cast<std::int64_t>(k);
    const Spans& above = k > 0 ? rows[k - 1] : none;
    const Spans& here = k < rows.size() ? rows[k] : none;
    for (const PixelSpan& s : Subtract(here, above)) edges.push_back({s.a, y, s.b + 1, y});
    for (const PixelSpan& s : Subtract(above, here)) edges.push_back({s.b + 1, y, s.a, y});
    for (const PixelSpan& s : here) {
      edges.push_back({s.a, y + 1, s.a, y});
      edges.push_back({s.b + 1, y, s.b + 1, y + 1});
    }
  }
  std::unordered_map<std::uint64_t, std::vector<int>> from;
  for (std::size_t e = 0; e < edges.size(); ++e) from[Key(edges[e].x0, edges[e].y0)].push_back(static_cast<int>(e));
  // Where two pieces touch at a corner, turning right keeps each piece's
  // outline to itself.
  auto next = [&](const Edge& e) {
    const auto found = from.find(Key(e.x1, e.y1));
    if (found == from.end()) return -1;  // never: an outline of pixels is closed
    const std::vector<int>& out = found->second;
    if (out.size() == 1) return out[0];
    for (int o : out)
      if (edges[o].dx() == -e.dy() && edges[o].dy() == e.dx()) return o;
    return out[0];
  };
  std::string d;
  std::vector<bool> used(edges.size(), false);
  for (std::size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    // The edge before the start is vertical: every horizontal edge is a
    // whole run and edges are made row by row, so the start is a corner.
    std::vector<const Edge*> loop;
    for (int e = static_cast<int>(start); e >= 0 && !used[e]; e = next(edges[e])) {
      used[e] = true;
      loop.push_back(&edges[e]);
    }
    d += "M" + std::to_string(loop[0]->x0) + " " + std::to_string(loop[0]->y0);
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
      const Edge &a = *loop[i], &b = *loop[i + 1];
      if (a.dx() == b.dx() && a.dy() == b.dy()) continue;
      d += a.dy() == 0 ? "H" + std::to_string(a.x1) : "V" + std::to_string(a.y1);
    }
    d += "Z";
  }
  return d;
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

std::vector<int> OverlayOrder(const RegionStore& store, PixelSize image_size) {
  const int n = store.count();
  std::vector<PixelShape> shapes;
  shapes.emplace_back(RegionRecord{});
  for (int i = 1; i <= n; ++i) shapes.emplace_back(store.region(i));
  const Coverage cov = ComputeCoverage(shapes, std::min<std::int64_t>(image_size.width, kMaxSide),
                                       std::min<std::int64_t>(image_size.height, kMaxSide), {});
  // A region waits for every region behind it that it overlaps; of those
  // free to go, the first in store order goes first.
  std::vector<int> waiting(n + 1, 0);
  std::vector<std::vector<int>> in_front(n + 1);
  for (const OverlapPair& p : cov.overlaps) {
    ++waiting[p.front];
    in_front[p.back].push_back(p.front);
  }
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
  for (int i = 1; i <= n; ++i)
    if (waiting[i] == 0) ready.push(i);
  std::vector<int> order;
  while (!ready.empty()) {
    const int i = ready.top();
    ready.pop();
    if (*AreaShapeName(store.region(i).kind)) order.push_back(i);
    for (int f : in_front[i])
      if (--waiting[f] == 0) ready.push(f);
  }
  return order;
}

std::string PixelOutlinePath(const RegionRecord& region, PixelSize image_size) {
  PixelShape shape(region);
  if (shape.hits_nothing()) return {};
  const std::int64_t width = std::min<std::int64_t>(image_size.width, kMaxSide);
  const std::int64_t height = std::min<std::int64_t>(image_size.height, kMaxSide);
  const PixelBox& box = shape.box();
  const std::int64_t y0 = std::max<std::int64_t>(box.y1, 0), y1 = std::min(box.y2, height - 1);
  if (y1 < y0 || box.x2 < 0 || box.x1 >= width) return {};
  std::vector<Spans> rows;
  Spans row;
  for (std::int64_t y = y0; y <= y1; ++y) {
    row.clear();
    shape.Row(y, row);
    Spans clipped;
    for (PixelSpan s : row) {
      s.a = std::max<std::int64_t>(s.a, 0), s.b = std::min(s.b, width - 1);
      if (s.a <= s.b) clipped.push_back(s);
    }
    rows.push_back(std::move(clipped));
  }
  return Outline(rows, y0);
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
  t += "<img" + Attribute("src", CleanUrl(image_file_name)) + Attribute("alt", props.img_alt_description) +
       Attribute("width", w) + Attribute("height", h) +
       Attribute("style", "display: block; max-width: 100%; height: auto") + ">\n";
  t += "<svg viewBox=\"0 0 " + w + " " + h +
       "\" style=\"position: absolute; left: 0; top: 0; width: 100%; height: 100%\" aria-hidden=\"false\">\n";
  // Only the fill takes pointers: under "all" the stroke's outline would,
  // even with no stroke drawn, and reach half a pixel past every edge.
  const std::string c = "." + cls;
  t += "<style>" + c + " a>*{fill:transparent;pointer-events:fill}" + c + " a:hover>*," + c +
       " a:focus-visible>*{fill:rgb(255 255 0/.3);stroke:#000;stroke-width:2px;vector-effect:non-scaling-stroke}"
       "</style>\n";
  for (int i : OverlayOrder(store, image_size)) {
    const RegionRecord& r = store.region(i);
    t += "<a";
    // A dead area: no link, so no name, title or target, but it still takes clicks.
    const bool link = !IsBlank(r.url);
    if (link) {
      t += Attribute("href", CleanUrl(r.url));
      if (!r.target.empty()) t += Attribute("target", r.target);
      t += Attribute("aria-label", IsBlank(r.alt) ? DerivedAlt(r.url, i) : r.alt);
    }
    t += ">";
    if (link && !IsBlank(r.title)) t += "<title>" + EscapeAttribute(r.title) + "</title>";
    const PixelShape shape(r);
    if (r.kind == kKindRectangle && !shape.hits_nothing()) {
      const PixelBox& b = shape.box();
      t += "<rect x=\"" + Number(b.x1) + "\" y=\"" + Number(b.y1) + "\" width=\"" + Number(b.x2 - b.x1 + 1) +
           "\" height=\"" + Number(b.y2 - b.y1 + 1) + "\"/>";
    } else {
      t += "<path d=\"" + PixelOutlinePath(r, image_size) + "\"/>";
    }
    t += "</a>\n";
  }
  t += "</svg>\n</span>\n";
  return t;
}

}  // namespace zm
