/*
 * Names the first byte below 0x20 in a text, with its two-digit hexadecimal code, for the compile
 * gate's messages.
 */
#include "core/compile/control_characters.h"

#include <cstdio>

namespace zm {

std::optional<std::string> FirstControlCharacter(std::string_view text) {
  for (char ch : text) {
    // Bytes are read as unsigned, so UTF-8 bytes of 0x80 and above are never taken for control
    // characters.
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

}  // namespace zm
