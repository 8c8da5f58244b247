// UTF-8 in memory, Windows-1252 in project and map files.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zm {

// Encodes UTF-8 text as Windows-1252 bytes; nullopt when a character has no
// Windows-1252 byte (or the UTF-8 is malformed).
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Decodes Windows-1252 bytes to UTF-8. The five bytes the code page leaves
// undefined (81 8D 8F 90 9D) decode to the control characters of the same
// number, so every byte string survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// Appends a code point (up to U+10FFFF) as UTF-8.
void AppendCodePoint(std::string& out, char32_t c);

// The text with A-Z as a-z; every other byte as it is.
std::string AsciiLower(std::string_view s);

// Number of characters (code points) in a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

// The first n characters of a UTF-8 text, never splitting a character.
std::string Utf8Left(std::string_view utf8, std::size_t n);

}  // namespace zm
