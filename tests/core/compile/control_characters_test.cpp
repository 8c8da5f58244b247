// Values with control characters, which would split a map line or the HTML.
#include "core/compile/control_characters.h"

#include <gtest/gtest.h>

#include <optional>

namespace zm {
namespace {

TEST(ControlCharacters, AreNamed) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"plain.htm", std::nullopt},
      {"", std::nullopt},
      {"caf\xC3\xA9 \x7F~.htm", std::nullopt},  // above 0x1F: not a control character here
      {std::string("a\0b", 3), "a NUL character (0x00)"},
      {"a\tb", "a tab (0x09)"},
      {"a\nb", "a line feed (0x0A)"},
      {"a\rb", "a carriage return (0x0D)"},
      {"a\x1B[0m", "a control character (0x1B)"},
      {"a\x1F", "a control character (0x1F)"},
      {"\r\n", "a carriage return (0x0D)"},  // the first one counts
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(FirstControlCharacter(text), name) << text;
}

}  // namespace
}  // namespace zm
