// The image tag's legacy attributes (BORDER, HSPACE, VSPACE, ALIGN) as the
// CSS of an HTML5 style attribute.
#pragma once
#include <string>
#include <vector>

#include "core/document/region_store.h"

namespace zm {

struct LegacyStyle {
  // "border: 2px solid; margin: 0px 5px; float: left", or "" when nothing is left.
  std::string css;
  // One line per value that has no CSS form and was left out, e.g.
  // "HSPACE \"5px\" is not a whole number".
  std::vector<std::string> dropped;
};

// BORDER n > 0 -> "border: npx solid"; a positive HSPACE or VSPACE ->
// "margin: {v|0}px {h|0}px"; ALIGN (any case) left/right -> float, the
// vertical words -> vertical-align. Values are trimmed of ASCII whitespace.
LegacyStyle StyleFromLegacyAttributes(const ImagemapProperties& props);

}  // namespace zm
