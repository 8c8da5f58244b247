// The settings' number conversion and the start-up load.
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <utility>

#include "core/frame/paths.h"
#include "core/frame/settings_store.h"
#include "core/frame/text_encoding.h"
#include "core/frame/units.h"

namespace zm {
namespace {

// Only the ASCII digits '0' to '9' count, whatever the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <typename Int>
Int SettingToInt(std::string_view text) {
  // Text without a leading number gives 0.0 here, so "", "abc" and a missing key all convert to 0;
  // nullopt (not finite, or beyond double range) also gives 0.
  auto number = LeadingNumber(text);
  if (!number) return 0;
  double rounded = static_cast<double>(NearHalfEven(*number));
  // A value outside the target type gives 0 rather than being clamped: "40000" as an int16 is
  // above 32767 and reads as 0.
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max()))
    return 0;
  return static_cast<Int>(rounded);
}

}  // namespace

// Reads the number at the front of `text` and ignores whatever follows it, so "  12.5px" gives
// 12.5.
std::optional<double> LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The sign is consumed here and applied at the end, so from_chars only ever sees digits and does
  // not have to handle a '+'.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++int_digits;
  if (i < text.size() && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < text.size() && IsDigit(text[j])) ++j, ++frac_digits;
    // A dot with no digit on either side is not consumed, so "." and "-." count as text without a
    // number.
    if (int_digits + frac_digits > 0) i = j;
  }
  // Text with no digits at all is 0 rather than an error.
  if (int_digits + frac_digits == 0) return 0.0;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + i, value);
  if (ec == std::errc::result_out_of_range) {
    // Tiny magnitudes underflow to zero; huge ones are out of every range.
    std::string_view digits = text.substr(start, i - start);
    std::size_t e = digits.find_first_of("eE");
    // For example, "1e-400" underflows and reads as 0.0, while "1e400" gives nullopt.
    if (e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-') return 0.0;
    return std::nullopt;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::int16_t SettingToInt16(std::string_view text) { return SettingToInt<std::int16_t>(text); }
std::int32_t SettingToInt32(std::string_view text) { return SettingToInt<std::int32_t>(text); }

// A non-negative number gets a leading space in place of a sign, so 65535 is written as " 65535"
// and -1 as "-1"; LeadingNumber skips that space when reading it back.
std::string FirstRunNumber(std::int64_t value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

void WriteAllSettings(const std::string& settings_path, const Settings& s) {
  // Nothing is written when there is no settings path or when it names a folder. A missing file
  // starts from empty text.
  if (settings_path.empty() || FolderExists(settings_path)) return;
  std::string text;
  if (FileExists(settings_path)) {
    bool truncated = false;
    // A file that cannot be read, or is longer than 1 MiB, is left untouched rather than being
    // replaced by defaults alone.
    if (!ReadFileLimited(settings_path, 1 << 20, text, &truncated) || truncated) return;
  }
  struct Entry {
    std::string_view section, key;
    std::string value;
  };
  const Entry entries[] = {
      {"General", "Tool Tips", FirstRunNumber(s.show_tips)},
      {"General", "Show Intro", FirstRunNumber(s.show_intro)},
      {"General", "Format Prompt", FirstRunNumber(s.format_prompt)},
      {"General", "Default Map Format", FirstRunNumber(s.default_imgmap_format)},
      {"General", "Default Server Format", FirstRunNumber(s.default_server_format)},
      {"General", "Default Script Path", s.default_script_path},
      {"Colour Options", "Standard", FirstRunNumber(s.standard_colour)},
      {"Colour Options", "Selected", FirstRunNumber(s.selected_colour)},
      {"Path", "HTMLPath", s.default_HTML_path},
      {"Path", "ImagePath", s.default_zon_path},
      {"Cursor Options", "Style", FirstRunNumber(s.cursor_style)},
      {"Parrot Options", "Squawk", FirstRunNumber(s.parrot_squawk)},
  };
  // One rewrite for all twelve keys; a value that cannot be stored is skipped.
  for (const Entry& e : entries) {
    // TextWithSetting refuses a value with a line break, for example a path holding one; only that
    // key is skipped and the others are still written.
    if (auto updated = TextWithSetting(text, e.section, e.key, e.value)) text = std::move(*updated);
  }
  // The result is ignored: on failure the old file stays whole and the settings remain in memory
  // only.
  WriteFileAtomically(settings_path, text, nullptr, /*make_folders=*/true);
}

Settings LoadSettingsAtStartup(const std::string& settings_path, const std::string& default_folder) {
  Settings s;
  // A file that cannot be opened counts as absent: the defaults hold, and
  // WriteAllSettings leaves an existing file alone when it cannot read it.
  if (!FileExists(settings_path) || !std::ifstream(settings_path)) {
    // On a first run both path settings start at the folder that LocateProgram chose.
    s.default_HTML_path = default_folder;
    s.default_zon_path = default_folder;
    WriteAllSettings(settings_path, s);
    return s;
  }
  auto read = [&](std::string_view section, std::string_view key) {
    // Each key reopens and rescans the file through ReadSetting. A missing key reads as "", which
    // converts to 0 for the numbers.
    return ReadSetting(settings_path, section, key);
  };
  s.cursor_style = SettingToInt16(read("Cursor Options", "Style"));
  s.parrot_squawk = SettingToInt16(read("Parrot Options", "Squawk"));
  s.show_tips = SettingToInt16(read("General", "Tool Tips"));
  s.show_intro = SettingToInt16(read("General", "Show Intro"));
  s.standard_colour = SettingToInt32(read("Colour Options", "Standard"));
  s.selected_colour = SettingToInt32(read("Colour Options", "Selected"));
  s.default_HTML_path = read("Path", "HTMLPath");
  s.default_zon_path = read("Path", "ImagePath");
  s.format_prompt = SettingToInt16(read("General", "Format Prompt"));
  s.default_imgmap_format = SettingToInt16(read("General", "Default Map Format"));
  s.default_server_format = SettingToInt16(read("General", "Default Server Format"));
  s.default_script_path = read("General", "Default Script Path");
  // Only a value that converts to exactly 1 turns this on; 0, 2 or text leave it off.
  s.ask_region_text = SettingToInt16(read("Accessibility", "Ask Region Text")) == 1;
  // ReadSetting trims the values; anything unknown keeps the default.
  s.client_output = WebFormFromName(read("General", "Client Output")).value_or(WebForm::Classic);
  const std::optional<WebForm> responsive = WebFormFromName(read("General", "Responsive Form"));
  // Only the two responsive forms are accepted here; "classic", "html5" or an unknown name keep
  // SvgOverlay.
  if (responsive == WebForm::SvgOverlay || responsive == WebForm::Html5Responsive) s.responsive_form = *responsive;
  return s;
}

namespace {
// One table serves both directions. Its names are lowercase so they match the lowered input.
constexpr std::pair<WebForm, const char*> kWebFormNames[] = {{WebForm::Classic, "classic"},
                                                            {WebForm::Html5, "html5"},
                                                            {WebForm::SvgOverlay, "svg"},
                                                            {WebForm::Html5Responsive, "html5-responsive"}};
}  // namespace

std::optional<WebForm> WebFormFromName(std::string_view name) {
  // Only the case is folded; blanks around the name are not removed here, since ReadSetting has
  // already trimmed the values.
  const std::string lower = AsciiLower(name);
  for (const auto& [form, text] : kWebFormNames)
    if (lower == text) return form;
  return std::nullopt;
}

const char* WebFormName(WebForm form) {
  for (const auto& [f, text] : kWebFormNames)
    if (f == form) return text;
  // Reached only for a value outside the four enumerators.
  return "classic";
}

}  // namespace zm
