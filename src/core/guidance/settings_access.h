// How the guidance windows reach the settings file: three small functions,
// so the rules can be tested against an in-memory file and the running
// program binds them to the real Zonemark.ini.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/frame/settings_store.h"

namespace zm {

struct SettingsAccess {
  // True when the settings file exists.
  std::function<bool()> exists;
  // The key's value; empty text when the file, section or key is missing.
  std::function<std::string(const std::string& section, const std::string& key)> read;
  // Stores a value, creating the file, section or key as needed.
  std::function<void(const std::string& section, const std::string& key, const std::string& value)> write;
  // Stores several values in one rewrite of the file (all old or all new
  // after a crash). When unset, WriteTogether falls back to `write`.
  std::function<void(const std::vector<SettingWrite>& values)> write_all;
};

// Stores the values of one action together, in their order.
void WriteTogether(const SettingsAccess& access, const std::vector<SettingWrite>& values);

// Binds the functions to the settings file at `settings_path` with
// ReadSetting, WriteSetting and WriteSettings.
SettingsAccess SettingsAccessForFile(const std::string& settings_path);

// Decimal text with one leading blank for values that are not negative,
// a minus sign otherwise (" 5", "-5"): the number format of the guides and
// most option writes.
std::string NumberWithLeadingBlank(std::int64_t value);

// The number a stored text begins with (after blanks), rounded to the
// nearest integer with halves to even; 0 for empty or non-numeric text.
// nullopt when the number does not fit the width.
std::optional<std::int16_t> StoredInt16(const std::string& text);
std::optional<std::int32_t> StoredInt32(const std::string& text);

}  // namespace zm
