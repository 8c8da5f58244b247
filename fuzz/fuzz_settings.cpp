// Feeds arbitrary text to the settings reader and writer: a value written
// must read back as written, and reading numbers must never fail.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/frame/settings_store.h"
#include "core/frame/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"Tool Tips", "Style", "Selected", "ImagePath"}) {
    auto v = zm::SettingFromText(text, "General", key);
    if (v) {
      zm::SettingToInt16(*v);
      zm::SettingToInt32(*v);
      if (v->size() > 249 * 4) std::abort();
    }
  }
  // The value to store: the input's first line, without surrounding blanks.
  std::string value(text.substr(0, text.find_first_of("\r\n")));
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
  auto written = zm::TextWithSetting(text, "General", "Tool Tips", value);
  if (!written) std::abort();
  auto back = zm::SettingFromText(*written, "general", "tool tips");
  if (!back || *back != zm::Utf8Left(value, zm::kMaxSettingChars)) std::abort();
  return 0;
}
