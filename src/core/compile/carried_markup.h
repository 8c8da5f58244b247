// What the web outputs write of a page's picture reference and of the
// attributes carried over from it. The classic outputs use neither.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/document/region_store.h"

namespace zm {

// The picture as the page referred to it when it did, else its file name, as a URL.
std::string PictureReference(const ImagemapProperties& props, const std::string& image_file_name);

// ` name="value"` for each attribute in order, values escaped; names in
// `written` (already on the element) are left out, and so are the
// link-only ones on a dead area (`link` false).
std::string CarriedAttributesMarkup(const HtmlAttributeList& attributes, std::initializer_list<std::string_view> written,
                                    bool link = true);

}  // namespace zm
