/*
 * Text helpers for the HTML5 output: ASCII trimming and blank tests, attribute escaping, URL
 * clean-up, and DerivedAlt. DerivedAlt strips the query and fragment and handles mailto: on its
 * own. Otherwise it splits off scheme and authority, then runs the last path segment through
 * PercentDecode and Readable. It falls back to the host, then to "Link n". PercentDecode relies on
 * ValidUtf8 and SequenceLength, so only escape runs that form whole UTF-8 characters are decoded.
 */
#include "core/compile/html_text.h"

namespace zm {
namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the UTF-8 sequence starting with lead byte b, 0 when b cannot lead one.
int SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  // Bytes 0x80 to 0xC1 are continuation bytes or overlong two-byte leads, and 0xF5 upward would
  // pass U+10FFFF, so none of them lead a sequence.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int n = SequenceLength(b);
    // A sequence cut short at the end of the text fails instead of reading past it.
    if (n == 0 || i + n > s.size()) return false;
    // A multi-byte lead keeps its low 7-n bits: n=2 masks with 0x1F, n=3 with 0x0F, n=4 with 0x07.
    unsigned cp = n == 1 ? b : b & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n;
  }
  return true;
}

// Percent-decodes the runs of %XX that form valid UTF-8; a run that does not
// (or a lone '%') stays as written.
std::string PercentDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != '%') {
      out += s[i++];
      continue;
    }
    // The whole run of escapes, decoded.
    std::string bytes;
    std::size_t j = i;
    // The test j + 2 < size keeps both hex digits inside the text, so a trailing "%4" ends the
    // run.
    while (j + 2 < s.size() && s[j] == '%' && HexValue(s[j + 1]) >= 0 && HexValue(s[j + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(s[j + 1]) * 16 + HexValue(s[j + 2]));
      j += 3;
    }
    // A '%' without two hex digits after it is copied, and scanning moves on by one character.
    if (bytes.empty()) {
      out += s[i++];
      continue;
    }
    if (ValidUtf8(bytes)) {
      out += bytes;
    } else {
      // Decode what forms whole characters, keep the rest as written.
      for (std::size_t k = 0; k < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[k]);
        int n = SequenceLength(b);
        std::string piece = n > 0 && k + n <= bytes.size() ? bytes.substr(k, n) : std::string();
        if (!piece.empty() && ValidUtf8(piece)) {
          out += piece;
          k += n;
        } else {
          // Byte k of the run came from the three characters at i + 3k, so an undecodable byte is
          // copied back as its original escape. In "%FF%41" the "%FF" stays as written and "%41"
          // becomes "A".
          out += s.substr(i + 3 * k, 3);
          ++k;
        }
      }
    }
    // Scanning resumes after the whole run, whether or not it was decoded.
    i = j;
  }
  return out;
}

// "-", "_" and "." as spaces, runs of spaces collapsed, trimmed, first letter
// a-z upper-cased.
std::string Readable(std::string_view s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == '-' || c == '_' || c == '.' || c == ' ') {
      // A separator sets a pending space only once some text exists, so leading separators vanish
      // and trailing ones never emit one. "my__page" gives "My page".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Only s is lower-cased, so the prefix must be passed in lower case.
    if (c != prefix[i]) return false;
  }
  return true;
}

// The length of a URL scheme with its colon ("http:" -> 5), 0 when there is none.
std::size_t SchemeLength(std::string_view url) {
  // A scheme starts with a letter and goes on with letters, digits, '+', '-' or '.' up to a colon.
  // "mailto:x" gives 7, and "page.htm", with no colon, gives 0.
  if (url.empty() || !IsAsciiAlpha(url[0])) return 0;
  for (std::size_t i = 1; i < url.size(); ++i) {
    char c = url[i];
    if (c == ':') return i + 1;
    if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

}  // namespace

bool IsAsciiWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string_view TrimAsciiWhitespace(std::string_view text) {
  while (!text.empty() && IsAsciiWhitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiWhitespace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsBlank(std::string_view text) { return TrimAsciiWhitespace(text).empty(); }

std::string EscapeAttribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string CleanUrl(std::string_view url) {
  std::string out;
  // Only the space character is escaped; a tab or other whitespace inside the URL is kept as
  // written.
  for (char c : TrimAsciiWhitespace(url)) {
    if (c == ' ') out += "%20";
    else out += c;
  }
  return out;
}

std::string DerivedAlt(std::string_view url, int region_number) {
  std::string_view u = TrimAsciiWhitespace(url);
  // The query and fragment go first so they never become the segment: "a/b.htm?x=1" uses "b.htm".
  if (std::size_t cut = u.find_first_of("?#"); cut != std::string_view::npos) u = u.substr(0, cut);
  if (StartsWithNoCase(u, "mailto:")) {
    // The 7 characters of "mailto:" are skipped. An address that is empty after decoding and
    // trimming falls back to "Link n".
    std::string address = PercentDecode(u.substr(7));
    std::string_view trimmed = TrimAsciiWhitespace(address);
    if (!trimmed.empty()) return "Email " + std::string(trimmed);
    return "Link " + std::to_string(region_number);
  }
  std::string_view path = u.substr(SchemeLength(u));
  std::string_view host;
  // Without "//" there is no host, so a relative URL can only give a segment or "Link n".
  if (path.substr(0, 2) == "//") {
    std::string_view authority = path.substr(2);
    std::size_t end = authority.find('/');
    // With no '/' after the authority the path is empty, so the host becomes the text.
    path = end == std::string_view::npos ? std::string_view() : authority.substr(end);
    authority = authority.substr(0, end);
    // User information up to the last '@' is dropped.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    // A port goes; an IPv6 literal keeps its brackets' content whole.
    if (!authority.empty() && authority[0] == '[') {
      std::size_t close = authority.find(']');
      // An unclosed '[' keeps the whole authority as the host.
      host = close == std::string_view::npos ? authority : authority.substr(0, close + 1);
    } else {
      host = authority.substr(0, authority.find(':'));
    }
  }
  // The last non-empty segment.
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // With no '/' left, the whole path is the segment.
  std::string_view segment = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  // Only the last dot starts the extension: "a.b.htm" gives "a.b", which Readable turns into "A
  // b".
  if (std::size_t dot = segment.rfind('.'); dot != std::string_view::npos) segment = segment.substr(0, dot);
  std::string text = Readable(PercentDecode(segment));
  if (!text.empty()) return text;
  // The host is percent-decoded but not passed through Readable, so it keeps its dots and letter
  // case.
  if (!host.empty()) return PercentDecode(host);
  return "Link " + std::to_string(region_number);
}

}  // namespace zm
