/*
 * Holds the options dialog's state between opening and OK. Open loads the fields from the settings
 * file, or from first-run defaults, and sets the last good folders. The choosers change fields
 * through the Prompts port. Apply writes every key in one batch and copies the values into
 * Settings. RunOptionsDialog ties these together, calling Open before the dialog runs and Apply
 * only after OK.
 */
#include "core/guidance/options_model.h"

#include <filesystem>

namespace zm {

namespace {

// A list index or option button shown from a stored number: -1 when the
// number is outside the control's range or unreadable.
int Choice(const std::string& text, int count) {
  // Missing or non-numeric text reads as 0 and so selects the first entry; text such as "1.5"
  // rounds to 2 and, with count 2, gives -1.
  auto v = StoredInt16(text);
  if (!v || *v < 0 || *v >= count) return -1;
  return *v;
}

std::string WithoutTrailingSeparator(std::string dir) {
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

bool FolderOpens(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  // The error_code overloads turn a missing or unreadable folder into false rather than an
  // exception; the iterator proves the folder can be listed, not just that it exists.
  if (!std::filesystem::is_directory(folder, ec)) return false;
  std::filesystem::directory_iterator it(folder, ec);
  return !ec;
}

}  // namespace

bool OptionsModel::Usable(const std::string& folder) const {
  return folder_usable ? folder_usable(folder) : FolderOpens(folder);
}

void OptionsModel::Open(const SettingsAccess& file, const std::string& default_folder) {
  const std::string own_folder = WithoutTrailingSeparator(default_folder);
  // An unset exists function counts as no file, so the first-run defaults apply.
  const bool have_file = file.exists && file.exists();
  cancel_enabled = have_file;
  centre_on_screen = !have_file;
  if (have_file) {
    auto read = [&](const char* section, const char* key) { return file.read(section, key); };
    cursor_option = Choice(read("Cursor Options", "Style"), 2);
    parrot_index = Choice(read("Parrot Options", "Squawk"), 2);
    guide_index = Choice(read("General", "Tool Tips"), 2);
    // A colour that is not a plain RGB value leaves the sample as it was.
    if (auto c = StoredInt32(read("Colour Options", "Standard")); c && *c >= 0 && *c <= 0xFFFFFF)
      standard_colour = static_cast<std::uint32_t>(*c);
    if (auto c = StoredInt32(read("Colour Options", "Selected")); c && *c >= 0 && *c <= 0xFFFFFF)
      selected_colour = static_cast<std::uint32_t>(*c);
    html_path = read("Path", "HTMLPath");
    zon_path = read("Path", "ImagePath");
    // Any other stored value leaves format_prompt as it was before this call.
    if (auto v = StoredInt16(read("General", "Format Prompt")); v && (*v == 0 || *v == 1)) format_prompt = *v;
    default_format_option = Choice(read("General", "Default Map Format"), 2);
    server_format_option = Choice(read("General", "Default Server Format"), 2);
    script_path = read("General", "Default Script Path");
  } else {
    // Every field is assigned here, so values from an earlier Open on the same model never survive
    // a first-run open.
    cursor_option = 0;
    parrot_index = 0;
    guide_index = 0;
    standard_colour = 0;
    selected_colour = 65535;
    html_path = own_folder;
    zon_path = own_folder;
    format_prompt = 1;
    default_format_option = 0;
    server_format_option = 0;
    script_path.clear();
  }
  // The last good folders start at the folders shown, or at the program's
  // folder when a stored one cannot be opened.
  last_good_html_path = Usable(html_path) ? html_path : own_folder;
  last_good_zon_path = Usable(zon_path) ? zon_path : own_folder;
  // Reset on each showing so the colour dialog starts at black and no flag from a previous showing
  // carries over.
  last_chosen_colour = 0;
  accepted = false;
  closed = false;
}

void OptionsModel::ChooseStandardColour(Prompts& prompts) {
  if (auto c = prompts.ChooseColour(last_chosen_colour)) {
    // The mask keeps only the 24-bit RGB part; both choosers share this value, so the second
    // dialog starts from the first one's choice.
    last_chosen_colour = *c & 0xFFFFFF;
    standard_colour = last_chosen_colour;
  }
}

void OptionsModel::ChooseSelectedColour(Prompts& prompts) {
  if (auto c = prompts.ChooseColour(last_chosen_colour)) {
    last_chosen_colour = *c & 0xFFFFFF;
    selected_colour = last_chosen_colour;
  }
}

void OptionsModel::ChooseFolder(Prompts& prompts, std::string& path, std::string& last_good) {
  auto refuse = [&](const std::string& folder) {
    MessageRequest m;
    m.title = "Change Drive.";
    m.text = "An error occurred opening drive " + folder + " ...";
    m.icon = MessageIcon::Exclamation;
    prompts.Message(m);
    path = last_good;
  };
  // A current folder that cannot be opened is reported and replaced first, so the folder chooser
  // starts at the last good folder.
  if (!Usable(path)) refuse(path);
  auto chosen = prompts.ChooseFolder("Choose a folder", path);
  // Cancelling the chooser keeps path, which may already have been reset above.
  if (!chosen) return;
  if (!Usable(*chosen)) {
    refuse(*chosen);
    return;
  }
  // Only a folder that opens becomes the new last good folder.
  path = WithoutTrailingSeparator(*chosen);
  last_good = path;
}

void OptionsModel::ChooseHtmlFolder(Prompts& prompts) { ChooseFolder(prompts, html_path, last_good_html_path); }
void OptionsModel::ChooseZonFolder(Prompts& prompts) { ChooseFolder(prompts, zon_path, last_good_zon_path); }

void OptionsModel::Apply(const SettingsAccess& file, Settings& settings, int& cursor_value) const {
  // Any nonzero option, -1 included, is stored as 1, while the parrot and guide indexes are stored
  // as they are.
  const std::int16_t style = cursor_option == 0 ? 0 : 1;
  cursor_value = style == 0 ? 99 : 2;
  const std::int16_t squawk = static_cast<std::int16_t>(parrot_index);
  const std::int16_t tips = static_cast<std::int16_t>(guide_index);
  const std::int16_t prompt = format_prompt ? 1 : 0;
  const std::int16_t map_format = default_format_option == 0 ? 0 : 1;
  const std::int16_t server_format = server_format_option == 0 ? 0 : 1;

  // One rewrite of the file for the whole dialog.
  WriteTogether(file, {
                          {"Cursor Options", "Style", std::to_string(style)},
                          {"Parrot Options", "Squawk", NumberWithLeadingBlank(squawk)},
                          {"General", "Tool Tips", NumberWithLeadingBlank(tips)},
                          {"Colour Options", "Standard", NumberWithLeadingBlank(standard_colour)},
                          {"Colour Options", "Selected", NumberWithLeadingBlank(selected_colour)},
                          {"Path", "HTMLPath", html_path},
                          {"Path", "ImagePath", zon_path},
                          {"General", "Format Prompt", NumberWithLeadingBlank(prompt)},
                          {"General", "Default Map Format", NumberWithLeadingBlank(map_format)},
                          {"General", "Default Server Format", NumberWithLeadingBlank(server_format)},
                          {"General", "Default Script Path", script_path},
                      });

  // Settings change only after the file write call, and with the same values.
  settings.cursor_style = style;
  settings.parrot_squawk = squawk;
  settings.show_tips = tips;
  settings.standard_colour = static_cast<std::int32_t>(standard_colour);
  settings.selected_colour = static_cast<std::int32_t>(selected_colour);
  settings.default_HTML_path = html_path;
  settings.default_zon_path = zon_path;
  settings.format_prompt = prompt;
  settings.default_imgmap_format = map_format;
  settings.default_server_format = server_format;
  settings.default_script_path = script_path;
}

bool RunOptionsDialog(Prompts& prompts, const SettingsAccess& file, const std::string& default_folder,
                      Settings& settings, int& cursor_value) {
  OptionsModel model;
  model.Open(file, default_folder);
  // The pointer is set only while RunDialog runs and is cleared afterwards, so the model holds no
  // pointer to prompts once the call returns.
  model.prompts = &prompts;
  prompts.RunDialog(model);
  model.prompts = nullptr;
  // A dialog closed without a choice while Cancel is disabled still counts
  // as Cancel: nothing is written.
  if (!model.accepted) return false;
  model.Apply(file, settings, cursor_value);
  return true;
}

}  // namespace zm
