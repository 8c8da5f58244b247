// The settings file Zonemark.ini: private-profile reads and writes, the
// number conversion every settings reader uses, and the start-up load.
// Reads and writes never report failures: a failed read gives empty text,
// a failed write leaves the file as it was.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/settings.h"

namespace zm {

// Longest value ReadSetting returns, in characters.
inline constexpr std::size_t kMaxSettingChars = 249;

// The key's value without surrounding blanks, cut to 249 characters; empty
// when the file, section or key is missing. Sections and keys match without
// regard to (ASCII) case; the first matching section and key win.
std::string ReadSetting(const std::string& settings_path, std::string_view section, std::string_view key);

// Stores the value, creating the file, section or key as needed and
// replacing an existing value in place; every other line is kept. An empty
// value leaves "Key=". The file is replaced atomically.
void WriteSetting(const std::string& settings_path, std::string_view section, std::string_view key,
                  std::string_view value);

// One key's new value, for writing several at once; with `remove` the key
// leaves its section instead (nothing changes when it is not there).
struct SettingWrite {
  std::string section;
  std::string key;
  std::string value;
  bool remove = false;
};

// Stores all the values in one atomic rewrite of the file, so that a crash
// leaves either every old value or every new one. A value that cannot be
// stored (it holds a line break) is left out, as WriteSetting leaves it.
void WriteSettings(const std::string& settings_path, const std::vector<SettingWrite>& values);

// The same two operations on the file's text, for tests and the fuzzer.
// SettingFromText gives nullopt where ReadSetting gives "" because the key is absent.
std::optional<std::string> SettingFromText(std::string_view file_text, std::string_view section,
                                           std::string_view key);
// nullopt when the value cannot be stored (it holds a line break).
std::optional<std::string> TextWithSetting(std::string_view file_text, std::string_view section,
                                           std::string_view key, std::string_view value);
// The text without the key's lines in the first matching section; nullopt
// when there are none.
std::optional<std::string> TextWithoutSetting(std::string_view file_text, std::string_view section,
                                              std::string_view key);

// The number a setting's text begins with: leading blanks, an optional sign,
// digits with an optional fraction and exponent; 0 when there is none.
// nullopt when the number overflows a double.
std::optional<double> LeadingNumber(std::string_view text);

// A setting as a 16- or 32-bit integer: the leading number rounded half to
// even. A value outside the variable's range reads as 0, like a non-number.
std::int16_t SettingToInt16(std::string_view text);
std::int32_t SettingToInt32(std::string_view text);

// The first-run number form: one blank before a non-negative value, a minus
// sign before a negative one (" 0", " 65535", "-1").
std::string FirstRunNumber(std::int64_t value);

// Fills the settings at start-up: when the file is missing, the first-run
// defaults (the two paths become `default_folder`) are used and written;
// otherwise every key is read and converted, with no per-key fallback.
Settings LoadSettingsAtStartup(const std::string& settings_path, const std::string& default_folder);

// Writes every key of `s` in first-run order and form (used by the start-up load).
void WriteAllSettings(const std::string& settings_path, const Settings& s);

}  // namespace zm
