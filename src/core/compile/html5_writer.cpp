/*
 * Builds the HTML5 client-side imagemap: an img element that points at the map, then a map element
 * whose area elements follow the region store in index order. AreaCoords and AreaShapeName each
 * translate one region, and they agree on the three shape kinds. Any other kind gives empty
 * results and is skipped by the writer. Every attribute passes through Attribute, which escapes
 * its value. The img's style joins the caller's CSS with the CSS derived from the legacy
 * attributes.
 */
#include "core/compile/html5_writer.h"

#include "core/compile/carried_markup.h"
#include "core/compile/html_text.h"
#include "core/document/carried_attributes.h"
#include "core/compile/legacy_style.h"
#include "core/compile/number_forms.h"

namespace zm {

std::vector<std::int64_t> AreaCoords(const RegionRecord& r) {
  switch (r.kind) {
    case kKindRectangle: {
      RectanglePixels p = RectangleToPixels(r);
      return {p.x1, p.y1, p.x2, p.y2};
    }
    case kKindCircle: {
      CirclePixels c = CircleToPixels(r);
      return {c.cx, c.cy, c.r};
    }
    case kKindPolygon: {
      std::vector<std::int64_t> out;
      // Each vertex adds two numbers, so a four-point outline gives eight coordinates.
      for (const PointPixels& p : OutlineToPixels(r)) {
        out.push_back(p.x);
        out.push_back(p.y);
      }
      return out;
    }
    default:
      return {};
  }
}

const char* AreaShapeName(int kind) {
  switch (kind) {
    case kKindRectangle: return "rect";
    case kKindCircle: return "circle";
    case kKindPolygon: return "poly";
    default: return "";
  }
}

namespace {

// The leading space lets attributes be appended back to back: name alt with value a"b gives `
// alt="a&quot;b"`.
std::string Attribute(const char* name, std::string_view value) {
  return std::string(" ") + name + "=\"" + EscapeAttribute(value) + "\"";
}

// Joined by commas with no spaces: {10, 20, 5} gives "10,20,5", and an empty list gives "".
std::string CoordsText(const std::vector<std::int64_t>& numbers) {
  std::string s;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(numbers[i]);
  }
  return s;
}

}  // namespace

std::string WriteHtml5(const RegionStore& store, const ImagemapProperties& props, const std::string& image_file_name,
                       std::optional<PixelSize> image_size) {
  return WriteHtml5WithStyle(store, props, image_file_name, image_size, {});
}

std::string WriteHtml5WithStyle(const RegionStore& store, const ImagemapProperties& props,
                                const std::string& image_file_name, std::optional<PixelSize> image_size,
                                const std::string& lead_css) {
  std::string t = "<img" + Attribute("src", PictureReference(props, image_file_name)) +
                  Attribute("alt", props.img_alt_description);
  if (image_size) {
    t += Attribute("width", std::to_string(image_size->width));
    t += Attribute("height", std::to_string(image_size->height));
  }
  // usemap is always "#" plus the map name, matching the name attribute written on the map element
  // below.
  t += Attribute("usemap", "#" + props.map_name);
  std::string css = lead_css;
  // The caller's CSS comes first, and "; " joins the two parts only when both are non-empty. The
  // legacy style's dropped notes are not used here.
  if (std::string legacy = StyleFromLegacyAttributes(props).css; !legacy.empty())
    css += (css.empty() ? "" : "; ") + legacy;
  if (!css.empty()) t += Attribute("style", css);
  t += CarriedAttributesMarkup(props.img_attributes, {});
  t += ">\n";
  t += "<map" + Attribute("name", props.map_name) + ">\n";
  // Regions are numbered from 1, and i is also the number a derived alt falls back to.
  for (int i = 1; i <= store.count(); ++i) {
    const RegionRecord& r = store.region(i);
    const char* shape = AreaShapeName(r.kind);
    // A kind without a shape name produces no area element at all.
    if (!*shape) continue;
    t += "  <area" + Attribute("shape", shape) + Attribute("coords", CoordsText(AreaCoords(r)));
    // A dead area: HTML allows no alt, title or target without an href.
    if (!IsBlank(r.url)) {
      t += Attribute("href", CleanUrl(r.url));
      t += Attribute("alt", IsBlank(r.alt) ? DerivedAlt(r.url, i) : r.alt);
      if (!IsBlank(r.title)) t += Attribute("title", r.title);
      if (!r.target.empty()) t += Attribute("target", r.target);
    }
    // The third argument tells the carried-markup writer whether this area has an href.
    t += CarriedAttributesMarkup(AreaAttributes(r), {}, !IsBlank(r.url));
    t += ">\n";
  }
  t += "</map>\n";
  return t;
}

}  // namespace zm
