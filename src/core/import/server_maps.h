// Server-side map files: the NCSA form (also read by Apache's mod_imagemap)
// and the CERN form, one map per file, lines numbered from 1.
#pragma once
#include <string>
#include <string_view>

#include "core/import/source_map.h"

namespace zm {

// NCSA/Apache: "keyword [url] ["menu text"] x,y ...", '#' comment lines.
// Keywords by prefix: rect*, circ*, poly*, point, default, base*. A token that
// is a number pair is a coordinate, so a keyword directly followed by pairs
// has an empty URL. A circle is its centre and a point on its edge.
SourceFile ParseNcsaMap(std::string_view text, const std::string& map_name);

// CERN: "rect (x,y) (x,y) url", "circ (x,y) r url", "poly (x,y) ... url",
// "default url".
SourceFile ParseCernMap(std::string_view text, const std::string& map_name);

// One line of a map file at a time, with its number; a CR before the LF
// (or a lone CR at the very end) is not part of the line.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    std::string_view line = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(++number, line);
    if (nl == std::string_view::npos) break;
    at = nl + 1;
  }
}

}  // namespace zm
