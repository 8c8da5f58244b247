// File > Preview in Browser: the map compiled as the Compile button's client
// side would compile it ([General] Client Output), with the same refusals
// and checks, written with its picture into a private folder and opened in
// the desktop's browser. Nothing goes to the clipboard; the document is not
// changed.
#pragma once
#include <optional>
#include <string>

#include "core/document/region_store.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"
#include "core/image/image_size.h"
#include "core/preview/preview_folder.h"

namespace zm {

inline constexpr const char* kPreviewTitle = "Preview in Browser";
// The page's name in the preview folder.
inline constexpr const char* kPreviewPageName = "zonemark-preview.html";

// Opens a file in the desktop's browser. The Qt layer's asks the desktop;
// tests record the call.
class BrowserPort {
 public:
  virtual ~BrowserPort() = default;
  // False when nothing could be asked to show it.
  virtual bool OpenPage(const std::string& path) = 0;
};

// The command. Refuses without an image ("No Map Defined") or with a value
// that would break the HTML; for the HTML5 forms asks before going on when
// the checker finds errors, and refuses the SVG overlay without the image's
// size. Then (re)writes the page and the picture into `folder` and opens it.
// True when the page was handed to the browser.
bool PreviewInBrowser(Document& doc, const Settings& settings, Prompts& prompts, PreviewFolder& folder,
                      BrowserPort& browser, std::optional<PixelSize> image_size);

}  // namespace zm
