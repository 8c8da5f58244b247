// frmOptions ("Zonemark Options"): the settings the user may change, read
// from the settings file each time the dialog opens and written back on OK.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/frame/prompts.h"
#include "core/frame/settings.h"
#include "core/guidance/settings_access.h"

namespace zm {

class OptionsModel : public DialogModel {
 public:
  std::string_view Name() const override { return "frmOptions"; }

  // Does a folder exist and open? Defaults to a filesystem test; tests
  // replace it.
  std::function<bool(const std::string&)> folder_usable;

  // Fills the fields from the settings file, or the defaults when there is
  // none (then Cancel is disabled, the dialog centres on the screen and
  // both folders start at `default_folder`, the first-run default folder).
  void Open(const SettingsAccess& settings, const std::string& default_folder);

  // The colour choosers: the colour dialog starts from the colour last
  // chosen during this showing (black at first); cancel changes nothing.
  void ChooseStandardColour(Prompts& prompts);
  void ChooseSelectedColour(Prompts& prompts);
  // The folder choosers. A current folder or a chosen one that cannot be
  // opened is reported ("Change Drive.") and the last good folder returns.
  void ChooseHtmlFolder(Prompts& prompts);
  void ChooseZonFolder(Prompts& prompts);

  // The dialog's buttons. Cancel is refused while it is disabled.
  void Ok() { accepted = true; closed = true; }
  void Cancel() {
    if (!cancel_enabled) return;
    accepted = false;
    closed = true;
  }

  // After OK: writes the eleven keys in their order and fills `settings`;
  // `cursor_value` becomes 99 (own pointer) or 2 (crosshair).
  void Apply(const SettingsAccess& file, Settings& settings, int& cursor_value) const;

  // Texts of the dialog.
  static constexpr const char* kCaption = "Zonemark Options";
  static constexpr const char* kHeader =
      "Select the appropriate options for Zonemark to optimise your Imagemap creation.  "
      "All options will remain intact until changed again by you!";
  static constexpr const char* kGeneralTab = "General Options";
  static constexpr const char* kColoursTab = "Border Colours";
  static constexpr const char* kLocationsTab = "File Locations";
  static constexpr const char* kFormatTab = "Imagemap Format Options";
  static constexpr const char* kGeneralText =
      "This is where to change general Zonemark options. The cursor style controls the hotspot region "
      "drawing cursor. The Tool Guides options control the pop-up tool guides for the map toolbar, and "
      "the Parrot Squawk option will silence Polly, the talking Parrot!";
  static constexpr const char* kColoursText =
      "The standard hotspot colour controls the colour that all hotspot region's boundary will be "
      "displayed, the selected colour controls the colour of the currently selected hotspot region's "
      "boundary.";
  static constexpr const char* kLocationsText =
      "Selecting a default location for Zonemark, HTML, Image and Map files will reduce the time taken "
      "to locate the files you are looking for and to manage your projects more efficiently.";
  static constexpr const char* kFormatText =
      "This is where to select your imagemap format. If you click on the prompt checkbox, you will be "
      "prompted for your imagemap format each time you compile. If not, it will be determined by the "
      "default imagemap format setting. You should also select the default Server Side Imagemap format, "
      "and default server script path.";

  // Fields; -1 is "no selection" for the lists and option groups.
  int cursor_option = 0;          // optCursor: 0 own pointer, 1 crosshair
  int parrot_index = 0;           // cmbParrot: 0 "On", 1 "Off"
  int guide_index = 0;            // cmbGuide: 0 "On", 1 "Off"
  std::uint32_t standard_colour = 0;
  std::uint32_t selected_colour = 65535;
  std::string html_path;          // dirHTMLPath
  std::string zon_path;           // dirZonPath
  int format_prompt = 1;          // chkImgmapFormat: 0 or 1
  int default_format_option = 0;  // optDefaultFormat: 0 client, 1 server
  int server_format_option = 0;   // optServerFormat: 0 NCSA, 1 CERN
  std::string script_path;        // txtScriptPath

  bool cancel_enabled = true;
  bool centre_on_screen = false;
  bool accepted = false;
  bool closed = false;
  // The port the choosers ask through while the dialog is shown.
  Prompts* prompts = nullptr;

  std::uint32_t last_chosen_colour = 0;
  std::string last_good_html_path;
  std::string last_good_zon_path;

 private:
  void ChooseFolder(Prompts& prompts, std::string& path, std::string& last_good);
  bool Usable(const std::string& folder) const;
};

// The Options button: opens the dialog through `prompts`; on OK the new
// settings are in `settings` and `cursor_value`. Returns true on OK; the
// caller then sets the canvas pointer (arrow for the select tool, else
// `cursor_value`) and calls UpdateColours.
bool RunOptionsDialog(Prompts& prompts, const SettingsAccess& file, const std::string& default_folder,
                      Settings& settings, int& cursor_value);

}  // namespace zm
