/*
 * Converts between in-memory UTF-8 and Windows-1252 bytes, and counts or cuts UTF-8 text by code
 * point. Both directions share the kHigh table for bytes 0x80..0x9F, indexed by byte minus 0x80;
 * every other byte equals its own code point.
 */
#include "core/frame/text_encoding.h"

#include <array>
#include <cstdint>

namespace zm {
namespace {

// Code points of bytes 0x80..0x9F; the undefined ones map to themselves.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one code point at i; returns false on malformed input.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& c) {
  // The lead byte's high bits give the sequence length and its low bits start the code point; a
  // lone continuation byte (10xxxxxx) or a byte of 0xF8 or above is rejected.
  auto b0 = static_cast<unsigned char>(s[i]);
  int len;
  if (b0 < 0x80) { c = b0; len = 1; }
  else if ((b0 & 0xE0) == 0xC0) { c = b0 & 0x1F; len = 2; }
  else if ((b0 & 0xF0) == 0xE0) { c = b0 & 0x0F; len = 3; }
  else if ((b0 & 0xF8) == 0xF0) { c = b0 & 0x07; len = 4; }
  else return false;
  // Checked before any continuation byte is read, so a sequence cut off at the end of the text
  // fails instead of reading past it.
  if (i + len > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: for C3 A9, c goes from 0x03 to (0x03 << 6) | 0x29 =
    // 0xE9.
    c = (c << 6) | (b & 0x3F);
  }
  i += len;
  return true;
}

}  // namespace

void AppendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c;
    if (!NextCodePoint(utf8, i, c)) return std::nullopt;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    bool found = false;
    // Code points 0x80..0x9F also come through here; the undefined bytes sit in kHigh as
    // themselves, so they map back to the same byte and the round trip with Cp1252ToUtf8 holds.
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
      if (kHigh[k] == c) {
        out += static_cast<char>(0x80 + k);
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0) AppendCodePoint(out, kHigh[b - 0x80]);
    else AppendCodePoint(out, b);
  }
  return out;
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  // Only bytes that are not continuation bytes are counted, so malformed text is counted by its
  // lead bytes instead of being rejected.
  for (char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

std::string Utf8Left(std::string_view utf8, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // The prefix ends just before the lead byte of character n+1: "héllo" with n = 2 gives "hé",
    // three bytes; n = 0 gives empty text.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (count == n) return std::string(utf8.substr(0, i));
      ++count;
    }
  }
  return std::string(utf8);
}

}  // namespace zm
