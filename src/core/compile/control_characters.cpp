#include "core/compile/control_characters.h"

#include <cstdio>

namespace zm {

std::optional<std::string> FirstControlCharacter(std::string_view text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20) continue;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", c);
    switch (c) {
      case 0x00: return "a NUL character (" + std::string(code) + ")";
      case 0x09: return "a tab (" + std::string(code) + ")";
      case 0x0A: return "a line feed (" + std::string(code) + ")";
      case 0x0D: return "a carriage return (" + std::string(code) + ")";
      default: return "a control character (" + std::string(code) + ")";
    }
  }
  return std::nullopt;
}

std::string ControlCharacterFault::Describe() const {
  std::string whose = region > 0 ? "Region " + std::to_string(region) + "'s " + field : "The " + field;
  return whose + " holds " + character;
}

std::optional<ControlCharacterFault> FindControlCharacter(const RegionStore& store, const ImagemapProperties& props,
                                                          CompiledInto into) {
  auto check = [](int region, const char* field, const std::string& value) -> std::optional<ControlCharacterFault> {
    if (auto c = FirstControlCharacter(value)) return ControlCharacterFault{region, field, *c};
    return std::nullopt;
  };
  for (int i = 1; i <= store.count(); ++i) {
    const RegionRecord& r = store.region(i);
    // The writers leave out regions of any other kind.
    if (r.kind != kKindRectangle && r.kind != kKindCircle && r.kind != kKindPolygon) continue;
    if (auto f = check(i, "URL", r.url)) return f;
    if (into == CompiledInto::Html) {
      if (auto f = check(i, "target", r.target)) return f;
    }
  }
  return into == CompiledInto::Html ? check(0, "map name", props.map_name)
                                    : check(0, "default URL", props.default_URL);
}

}  // namespace zm
