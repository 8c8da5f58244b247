/*
 * Builds what the web outputs write for the picture and for attributes carried over from the page.
 * The picture prefers the page's own img_src, falling back to the file name, both passed through
 * CleanUrl.
 */
#include "core/compile/carried_markup.h"

#include <algorithm>

#include "core/compile/html_text.h"
#include "core/document/carried_attributes.h"

namespace zm {

std::string PictureReference(const ImagemapProperties& props, const std::string& image_file_name) {
  return CleanUrl(props.img_src.empty() ? image_file_name : props.img_src);
}

std::string CarriedAttributesMarkup(const HtmlAttributeList& attributes, std::initializer_list<std::string_view> written,
                                    bool link) {
  std::string t;
  // Attributes are written in list order with escaped values, skipping names already written and,
  // on a dead area, link-only ones.
  for (const auto& [name, value] : attributes) {
    if (std::find(written.begin(), written.end(), name) != written.end()) continue;
    if (!link && IsLinkOnlyAttribute(name)) continue;
    t += " " + name + "=\"" + EscapeAttribute(value) + "\"";
  }
  return t;
}

}  // namespace zm
