/*
 * Binds a settings file path into the SettingsAccess functions, and parses stored numbers strictly
 * for the options dialog, rejecting values that do not fit the target width.
 */
#include "core/guidance/settings_access.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/frame/settings_store.h"

namespace zm {

std::string NumberWithLeadingBlank(std::int64_t value) { return FirstRunNumber(value); }

namespace {

// Unlike the start-up load, the options dialog tells an out-of-range
// number apart, so that the control it feeds is left as it was.
template <typename T>
std::optional<T> Stored(const std::string& text) {
  auto v = LeadingNumber(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  // nearbyint follows the default rounding mode: halves to even.
  double r = std::nearbyint(*v);
  // Example: "40000" exceeds int16 and gives nullopt, while "2.5" rounds to 2 and fits.
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max()))
    return std::nullopt;
  return static_cast<T>(r);
}

}  // namespace

std::optional<std::int16_t> StoredInt16(const std::string& text) { return Stored<std::int16_t>(text); }
std::optional<std::int32_t> StoredInt32(const std::string& text) { return Stored<std::int32_t>(text); }

SettingsAccess SettingsAccessForFile(const std::string& settings_path) {
  SettingsAccess a;
  // Each lambda captures the path by value, so the returned functions stay usable after the
  // argument string is gone; the error_code form makes an unreadable path count as no file.
  a.exists = [settings_path] {
    std::error_code ec;
    return std::filesystem::is_regular_file(settings_path, ec);
  };
  a.read = [settings_path](const std::string& section, const std::string& key) {
    return ReadSetting(settings_path, section, key);
  };
  a.write = [settings_path](const std::string& section, const std::string& key, const std::string& value) {
    WriteSetting(settings_path, section, key, value);
  };
  a.write_all = [settings_path](const std::vector<SettingWrite>& values) { WriteSettings(settings_path, values); };
  return a;
}

void WriteTogether(const SettingsAccess& access, const std::vector<SettingWrite>& values) {
  if (access.write_all) {
    access.write_all(values);
    return;
  }
  // With neither function set, the values are dropped; the fallback writes them one at a time in
  // order, without the all-or-nothing rewrite.
  if (!access.write) return;
  for (const SettingWrite& v : values) access.write(v.section, v.key, v.value);
}

}  // namespace zm
