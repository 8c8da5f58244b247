// Compiling to HTML5 in the editor: File > Compile HTML5..., File > Compile
// Responsive..., and the Compile button's client side when [General] Client
// Output names one of these forms. The map name dialog as for the classic
// output, then the checker: areas that cannot work in a browser are named
// before anything is compiled.
#pragma once
#include <optional>
#include <string>

#include "core/document/region_store.h"
#include "core/frame/clipboard.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"
#include "core/image/image_size.h"

namespace zm {

inline constexpr const char* kCompileHtml5Title = "Compile HTML5";
inline constexpr const char* kCompileResponsiveTitle = "Compile Responsive";
inline constexpr const char* kResponsiveQuestion = "Which responsive form do you want to compile?";
// The choices, in this order: WebForm::SvgOverlay, WebForm::Html5Responsive.
inline constexpr const char* kResponsiveChoices[] = {
    "SVG overlay (recommended: scales by CSS alone, no script)",
    "Rescaling map (keeps the <map>, adds a small script)"};

// The text of `form` (not Classic); nullopt when the form needs the image's
// size (the SVG overlay) and it is unknown. `image_file_name` is the file
// name part of the image path.
std::optional<std::string> WriteWebForm(WebForm form, const RegionStore& store, const ImagemapProperties& props,
                                        const std::string& image_file_name, std::optional<PixelSize> image_size);
// The same for the document as it stands.
std::optional<std::string> WriteWebForm(WebForm form, const Document& doc, std::optional<PixelSize> image_size);

// After the map name dialog's OK: the compile gate (a refusal sets
// cancel_flag), then checks the map; on errors asks "Some areas
// cannot be used in a browser (first: region 3, zero width). Compile
// anyway?"; puts the text on the clipboard and says how many warnings the
// checker has. True when the text was placed; a No sets cancel_flag.
bool DeliverWebForm(WebForm form, Document& doc, Prompts& prompts, Clipboard& clipboard,
                    std::optional<PixelSize> image_size);
inline bool DeliverHtml5(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size) {
  return DeliverWebForm(WebForm::Html5, doc, prompts, clipboard, image_size);
}

// The whole command: "No Map Defined" without an image, the map name dialog
// (its Cancel stops, setting cancel_flag), then DeliverHtml5.
bool CompileHtml5(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size);

// File > Compile Responsive...: "No Map Defined" without an image, the
// choice of form (settings.responsive_form first; a different choice is
// kept there and written to [General] Responsive Form in `settings_path`
// unless it is empty), then as CompileHtml5. A cancel anywhere stops,
// setting cancel_flag.
bool CompileResponsive(Document& doc, Prompts& prompts, Clipboard& clipboard, std::optional<PixelSize> image_size,
                       Settings& settings, const std::string& settings_path);

}  // namespace zm
