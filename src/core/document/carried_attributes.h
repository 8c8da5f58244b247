// Which HTML attributes of a page's areas and picture a document keeps, and
// where it keeps them: an area's in its region's extension keys, under
// "attributes" as a list of [name, value] pairs (a list, so the page's order
// survives every JSON reader), the picture's in ImagemapProperties.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/document/region_store.h"

namespace zm {

inline constexpr std::string_view kAttributesKey = "attributes";

// id, class, lang, dir, rel, download, hreflang, referrerpolicy, aria-*, data-*.
bool IsCarriedAreaAttribute(std::string_view name);
// id, class, loading, decoding, data-*.
bool IsCarriedImageAttribute(std::string_view name);
// rel, download, hreflang and referrerpolicy belong to a link: a dead area leaves them out.
bool IsLinkOnlyAttribute(std::string_view name);

// The region's carried attributes, in page order (pairs whose name is not
// carried, or repeated, are left out).
HtmlAttributeList AreaAttributes(const RegionRecord& region);

// Sets the region's "attributes" extension key (removes it for an empty
// list), keeping its other extension keys.
void SetAreaAttributes(RegionRecord& region, const HtmlAttributeList& attributes);

// The list as a JSON text: [["id","a"],["data-x","1"]].
std::string AttributeListJson(const HtmlAttributeList& attributes);

// A list read back from a JSON text, each name passing `carried` once; nullopt
// with the fault in `error` otherwise.
std::optional<HtmlAttributeList> ReadAttributeList(std::string_view json, bool (*carried)(std::string_view),
                                                   std::string* error);

}  // namespace zm
