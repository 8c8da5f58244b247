// The page Preview in Browser opens: the compiled client-side text as it
// stands, with links to see it in a page 320, 640 or 1280 px wide and at
// the picture's natural size (CSS :target, no script of its own).
#pragma once
#include <string>

#include "core/frame/settings.h"

namespace zm {

// The widths the page offers, in CSS pixels.
inline constexpr int kPreviewWidths[] = {320, 640, 1280};

// The whole page (UTF-8) around `compiled`, the text the compile of `form`
// writes; `image_name` names the picture in its title.
std::string PreviewPage(WebForm form, const std::string& compiled, const std::string& image_name);

}  // namespace zm
