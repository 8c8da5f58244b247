// Map files and HTML hold one entry per line, so a value with a control
// character (a line break, NUL or another below 0x20) would split its line
// or the page: the compile gate refuses it. Such values come only from a
// hand-edited or damaged project.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zm {

// How the first control character in `text` is named ("a line feed
// (0x0A)"), or nullopt when there is none.
std::optional<std::string> FirstControlCharacter(std::string_view text);

}  // namespace zm
