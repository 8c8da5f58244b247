// Compiling to HTML5 in the editor: File > Compile HTML5..., and the
// Compile button's client side when [General] Client Output=html5. The map
// name dialog as for the classic output, then the checker: areas that
// cannot work in a browser are named before anything is compiled.
#pragma once
#include <optional>

#include "core/document/region_store.h"
#include "core/frame/clipboard.h"
#include "core/frame/prompts.h"
#include "core/image/image_size.h"

namespace zm {

inline constexpr const char* kCompileHtml5Title = "Compile HTML5";

// After the map name dialog's OK: checks the map; on errors asks "Some areas
// cannot be used in a browser (first: region 3, zero width). Compile
// anyway?"; puts the text on the clipboard and says how many warnings the
// checker has. True when the text was placed; a No sets cancel_flag.
bool DeliverHtml5(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size);

// The whole command: "No Map Defined" without an image, the map name dialog
// (its Cancel stops, setting cancel_flag), then DeliverHtml5.
bool CompileHtml5(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size);

}  // namespace zm
