// The user's preferences as the running program holds them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zm {

// The client-side texts: the classic one, the HTML5 one and its two
// responsive forms (an SVG overlay, a map rescaled by a script).
enum class WebForm : std::uint8_t { Classic, Html5, SvgOverlay, Html5Responsive };

// The settings' and the command line's names: "classic", "html5", "svg",
// "html5-responsive" (case-insensitive when read); nullopt for another.
std::optional<WebForm> WebFormFromName(std::string_view name);
const char* WebFormName(WebForm form);

struct Settings {
  std::int16_t show_tips = 0;              // 0 = tool guides are shown
  std::int16_t show_intro = 0;             // 0 = introduction shown at start
  std::int16_t format_prompt = 1;          // 1 = ask the format at every compile
  std::int16_t default_imgmap_format = 0;  // 0 client side, 1 server side
  std::int16_t default_server_format = 0;  // 0 NCSA, 1 CERN
  std::string default_script_path;
  std::int32_t standard_colour = 0;        // RGB, red in the low byte
  std::int32_t selected_colour = 65535;    // yellow
  std::string default_HTML_path;
  std::string default_zon_path;
  std::int16_t cursor_style = 0;           // 0 = custom drawing pointer (99), else crosshair (2)
  std::int16_t parrot_squawk = 0;          // 0 = squawk with sound
  // Read only, never written: a settings file stays as it was unless the
  // user adds them. [Accessibility] Ask Region Text=1 asks for a new
  // region's alternative text after its URL; [General] Client Output=html5
  // (or svg, html5-responsive) makes the Compile button's client side write
  // that form instead of the classic text.
  bool ask_region_text = false;
  WebForm client_output = WebForm::Classic;
  // [General] Responsive Form (svg, html5-responsive): the form Compile
  // Responsive offers first; written when the user picks the other one.
  WebForm responsive_form = WebForm::SvgOverlay;
  bool operator==(const Settings&) const = default;
};

}  // namespace zm
