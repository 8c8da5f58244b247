/*
 * Turns the bytes of a page or a map file into UTF-8 text and names the encoding it used.
 * DecodeHtml gives a byte order mark first place, then the first <meta> charset in the opening
 * 1024 bytes, mapped to UTF-8, Windows-1252 or unsupported. Without a usable declaration it falls
 * back to Utf8OrWindows1252, which keeps valid UTF-8 as it is and otherwise converts from
 * Windows-1252. NextStrict is the one validator behind both IsValidUtf8 and the lenient decoder.
 * Declared charsets that cannot be read, and bytes that were replaced, are recorded as notes.
 */
#include "core/import/text_decode.h"

#include <array>

#include "core/frame/text_encoding.h"
#include "core/import/html_tokenizer.h"

namespace zm {
namespace {

// Where a page may declare its encoding.
constexpr std::size_t kPrescanBytes = 1024;

// Decodes one UTF-8 sequence at i strictly; false (i unchanged) when malformed.
bool NextStrict(std::string_view s, std::size_t& i, char32_t& c) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // The lead bytes C0, C1 and F5 and above are refused outright. The min check refuses overlong
  // forms: E0 80 80 decodes to 0, which is below 0x800. A sequence cut off by the end of the input
  // is malformed.
  unsigned char b0 = b(i);
  if (b0 < 0x80) {
    c = b0;
    ++i;
    return true;
  }
  int len;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) len = 2, c = b0 & 0x1F, min = 0x80;
  else if (b0 >= 0xE0 && b0 <= 0xEF) len = 3, c = b0 & 0x0F, min = 0x800;
  else if (b0 >= 0xF0 && b0 <= 0xF4) len = 4, c = b0 & 0x07, min = 0x10000;
  else return false;
  if (i + static_cast<std::size_t>(len) > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return false;
    c = (c << 6) | (b(i + k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += static_cast<std::size_t>(len);
  return true;
}

// UTF-8 with every malformed byte read as U+FFFD, as a browser reads it.
std::string Utf8Lenient(std::string_view s, bool& replaced) {
  std::string out;
  out.reserve(s.size());
  replaced = false;
  std::size_t i = 0;
  // A failure yields one U+FFFD and moves on by a single byte, so a cut-off E2 82 at the end gives
  // two replacement characters. Valid sequences are copied byte for byte.
  while (i < s.size()) {
    char32_t c;
    std::size_t at = i;
    if (NextStrict(s, at, c)) {
      out.append(s.substr(i, at - i));
      i = at;
    } else {
      AppendCodePoint(out, 0xFFFD);
      replaced = true;
      ++i;
    }
  }
  return out;
}

std::string Utf16(std::string_view s, bool big_endian) {
  std::string out;
  out.reserve(s.size());
  auto unit = [&](std::size_t k) -> char32_t {
    auto a = static_cast<unsigned char>(s[k]), b = static_cast<unsigned char>(s[k + 1]);
    return big_endian ? (a << 8) | b : (b << 8) | a;
  };
  std::size_t i = 0;
  // A high surrogate followed by a low one forms a single code point: D83D DE00 gives 0x10000 +
  // (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate becomes U+FFFD.
  while (i + 1 < s.size()) {
    char32_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size()) {
      char32_t low = unit(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        AppendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    AppendCodePoint(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  if (i < s.size()) AppendCodePoint(out, 0xFFFD);  // an odd last byte
  return out;
}

enum class Charset { None, Utf8, Windows1252, Unsupported };

// The labels browsers read as UTF-8 or as Windows-1252 (UTF-16 labels in a
// page mean UTF-8: the page could not have been read to find them otherwise).
Charset CharsetOfLabel(std::string_view label) {
  // The label is lowercased, trimmed and compared exactly; an empty or missing label is None,
  // which sends the caller to its fallback.
  std::string l = AsciiLower(label);
  while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\n' || l.back() == '\r')) l.pop_back();
  std::size_t first = l.find_first_not_of(" \t\r\n");
  l = first == std::string::npos ? "" : l.substr(first);
  if (l.empty()) return Charset::None;
  static const std::array<std::string_view, 8> kUtf8 = {"utf-8",    "utf8",     "unicode-1-1-utf-8", "utf-16",
                                                        "utf-16le", "utf-16be", "unicode11utf8",     "x-unicode20utf8"};
  static const std::array<std::string_view, 17> k1252 = {
      "windows-1252", "cp1252",     "x-cp1252",   "iso-8859-1", "iso8859-1", "iso88591",
      "iso_8859-1",   "iso_8859-1:1987", "latin1", "l1",        "cp819",     "ibm819",
      "iso-ir-100",   "csisolatin1", "us-ascii",  "ascii",     "ansi_x3.4-1968"};
  for (std::string_view x : kUtf8)
    if (l == x) return Charset::Utf8;
  for (std::string_view x : k1252)
    if (l == x) return Charset::Windows1252;
  return Charset::Unsupported;
}

// The charset named by content="text/html; charset=..." (quotes allowed).
std::string CharsetInContent(std::string_view content) {
  // The search runs on a lowercased copy, but the value is cut from the original, so its case is
  // kept. A "charset" not followed by '=' lets the search continue. For example, "text/html;
  // charset=ISO-8859-1" gives "ISO-8859-1".
  std::string lower = AsciiLower(content);
  std::size_t at = lower.find("charset");
  while (at != std::string::npos) {
    std::size_t i = at + 7;
    while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t')) ++i;
    if (i < lower.size() && lower[i] == '=') {
      ++i;
      while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t')) ++i;
      if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
        char q = lower[i++];
        std::size_t close = lower.find(q, i);
        return std::string(content.substr(i, close == std::string::npos ? std::string::npos : close - i));
      }
      std::size_t end = i;
      while (end < lower.size() && lower[end] != ';' && lower[end] != ' ' && lower[end] != '\t') ++end;
      return std::string(content.substr(i, end - i));
    }
    at = lower.find("charset", at + 7);
  }
  return {};
}

// The first charset a <meta> in the page's first 1024 bytes declares.
std::string DeclaredCharset(std::string_view bytes, int& line) {
  std::string found;
  // Only the first <meta> that yields a non-empty label counts, and its line is recorded for the
  // notes. Within one tag, a charset attribute wins over http-equiv.
  TokenizeHtml(bytes.substr(0, kPrescanBytes), [&](const HtmlTag& tag) {
    if (!found.empty() || tag.end || tag.name != "meta") return;
    if (const std::string* cs = tag.Find("charset")) {
      found = *cs;
    } else if (const std::string* equiv = tag.Find("http-equiv");
               equiv && AsciiLower(*equiv) == "content-type" && tag.Find("content")) {
      found = CharsetInContent(*tag.Find("content"));
    }
    if (!found.empty()) line = tag.line;
  });
  return found;
}

DecodedText Utf8OrWindows1252(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return {std::string(bytes), "UTF-8"};
  return {Cp1252ToUtf8(bytes), "Windows-1252"};
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  char32_t c;
  while (i < bytes.size())
    if (!NextStrict(bytes, i, c)) return false;
  return true;
}

DecodedText DecodeMapFile(std::string_view bytes) {
  // The byte order mark is dropped before validation, so it never appears in the text.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return Utf8OrWindows1252(bytes);
}

DecodedText DecodeHtml(std::string_view bytes, ImportNotes& notes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bool replaced = false;
    DecodedText d{Utf8Lenient(bytes.substr(3), replaced), "UTF-8"};
    if (replaced) AddNote(notes, {0, NoteKind::Changed, "bytes that are not UTF-8 were read as U+FFFD"});
    return d;
  }
  if (bytes.substr(0, 2) == "\xFF\xFE") return {Utf16(bytes.substr(2), false), "UTF-16LE"};
  if (bytes.substr(0, 2) == "\xFE\xFF") return {Utf16(bytes.substr(2), true), "UTF-16BE"};
  int line = 0;
  std::string label = DeclaredCharset(bytes, line);
  switch (CharsetOfLabel(label)) {
    case Charset::Utf8: {
      bool replaced = false;
      DecodedText d{Utf8Lenient(bytes, replaced), "UTF-8"};
      if (replaced)
        AddNote(notes, {line, NoteKind::Changed, "the page declares UTF-8 but holds other bytes; they were read as U+FFFD"});
      return d;
    }
    case Charset::Windows1252: return {Cp1252ToUtf8(bytes), "Windows-1252"};
    // An unreadable declared charset still gives a result: the usual fallback decides the
    // encoding, and the note names both the label and what was used.
    case Charset::Unsupported: {
      DecodedText d = Utf8OrWindows1252(bytes);
      AddNote(notes, {line, NoteKind::Changed,
                       "the page declares the charset \"" + label + "\", which is not read here; it was read as " +
                           d.encoding});
      return d;
    }
    case Charset::None: break;
  }
  return Utf8OrWindows1252(bytes);
}

}  // namespace zm
