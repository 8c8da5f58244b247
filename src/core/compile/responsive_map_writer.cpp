/*
 * Builds the responsive HTML5 map: the HTML5 writer's text with a shrinking image style, followed
 * by a script that rescales each area's coords on every resize. ScriptStringLiteral puts the map
 * name into that script.
 */
#include "core/compile/responsive_map_writer.h"

#include <cstdio>

#include "core/compile/html5_writer.h"

namespace zm {

std::string ScriptStringLiteral(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || c == '<' || b == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", b);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The original coords are parsed once, so every resize scales from them and not from the last
// scaled values. For example, a width attribute of 400 shown at 200 gives sx 0.5, and a coordinate
// of 123 becomes 61.5. A zero or infinite scale, as for an image not yet laid out, leaves the
// coords untouched.
std::string RescaleScript(std::string_view map_name) {
  return "<script>\n"
         "(function (name) {\n"
         "  var img = [].find.call(document.images, function (i) { return i.useMap === \"#\" + name; });\n"
         "  var map = [].find.call(document.getElementsByTagName(\"map\"), function (m) { return m.name === name; });\n"
         "  if (!img || !map || !window.ResizeObserver) return;\n"
         "  var areas = [].map.call(map.areas, function (a) {\n"
         "    return { area: a, circle: a.shape.toLowerCase() === \"circle\", coords: a.coords.split(\",\").map(Number) };\n"
         "  });\n"
         "  new ResizeObserver(function (entries) {\n"
         "    var box = entries[0].contentRect;\n"
         "    var sx = box.width / (+img.getAttribute(\"width\") || img.naturalWidth);\n"
         "    var sy = box.height / (+img.getAttribute(\"height\") || img.naturalHeight);\n"
         "    if (!(sx > 0 && sy > 0 && isFinite(sx) && isFinite(sy))) return;\n"
         "    areas.forEach(function (e) {\n"
         "      e.area.coords = e.coords.map(function (v, k) {\n"
         "        var s = e.circle && k === 2 ? Math.min(sx, sy) : k % 2 ? sy : sx;\n"
         "        return Math.round(v * s * 100) / 100;\n"
         "      }).join(\",\");\n"
         "    });\n"
         "  }).observe(img);\n"
         "})(" +
         ScriptStringLiteral(map_name) + ");\n</script>\n";
}

std::string WriteHtml5Responsive(const RegionStore& store, const ImagemapProperties& props,
                                 const std::string& image_file_name, std::optional<PixelSize> image_size) {
  return WriteHtml5WithStyle(store, props, image_file_name, image_size, "max-width: 100%; height: auto") +
         RescaleScript(props.map_name);
}

}  // namespace zm
