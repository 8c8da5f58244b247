/*
 * Splits a page into start and end tags for the map finder, handing each complete tag to a
 * callback in document order with its lower-cased name, first-wins attributes, byte offset and
 * line. TokenizeHtml scans from '<' to '<', steps over comments, doctypes and the bodies of
 * raw-text elements, and reads attributes. Each attribute value goes through
 * DecodeCharacterReferences, which looks names up in the two entity tables via MatchEntity. Lines
 * are counted lazily, from the last reported tag onward, so the counting stays linear in the text.
 */
#include "core/import/html_tokenizer.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/frame/text_encoding.h"

namespace zm {
namespace {

// The HTML whitespace set: vertical tab is not in it, unlike std::isspace in the C locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Elements whose content is text, never tags.
constexpr std::array<std::string_view, 9> kRawText = {"script", "style",    "textarea", "title",   "xmp",
                                                      "iframe", "noembed", "noframes", "noscript"};

// One row of the table of names outside Latin-1; a legacy row may also match without a trailing
// ';'.
struct Entity {
  std::string_view name;
  char32_t code;
  bool legacy;  // also recognised without its semicolon
};

// Latin-1 names in code point order from U+00A0; all are legacy names.
constexpr std::array<std::string_view, 96> kLatin1 = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Names not in kLatin1, plus upper-case aliases, each with its code point. "middot" is in both
// tables with the same code point, and the first match of a length is kept, so the entry here
// never changes the result.
constexpr std::array<Entity, 52> kOther = {{
    {"amp", '&', true},        {"AMP", '&', true},        {"lt", '<', true},          {"LT", '<', true},
    {"gt", '>', true},         {"GT", '>', true},         {"quot", '"', true},        {"QUOT", '"', true},
    {"COPY", 0xA9, true},      {"REG", 0xAE, true},       {"apos", '\'', false},      {"euro", 0x20AC, false},
    {"hellip", 0x2026, false}, {"mdash", 0x2014, false},  {"ndash", 0x2013, false},   {"lsquo", 0x2018, false},
    {"rsquo", 0x2019, false},  {"ldquo", 0x201C, false},  {"rdquo", 0x201D, false},   {"sbquo", 0x201A, false},
    {"bdquo", 0x201E, false},  {"bull", 0x2022, false},   {"trade", 0x2122, false},   {"dagger", 0x2020, false},
    {"Dagger", 0x2021, false}, {"permil", 0x2030, false}, {"lsaquo", 0x2039, false},  {"rsaquo", 0x203A, false},
    {"OElig", 0x152, false},   {"oelig", 0x153, false},   {"Scaron", 0x160, false},   {"scaron", 0x161, false},
    {"Yuml", 0x178, false},    {"fnof", 0x192, false},    {"circ", 0x2C6, false},     {"tilde", 0x2DC, false},
    {"ensp", 0x2002, false},   {"emsp", 0x2003, false},   {"thinsp", 0x2009, false},  {"zwnj", 0x200C, false},
    {"zwj", 0x200D, false},    {"lrm", 0x200E, false},    {"rlm", 0x200F, false},     {"larr", 0x2190, false},
    {"rarr", 0x2192, false},   {"uarr", 0x2191, false},   {"darr", 0x2193, false},    {"harr", 0x2194, false},
    {"minus", 0x2212, false},  {"hearts", 0x2665, false}, {"middot", 0xB7, true},     {"Tab", '\t', false},
}};

// Code points of the numeric references &#128; to &#159;, which pages mean
// as Windows-1252 (0 where the code page has none: kept as written).
constexpr std::array<char32_t, 32> kC1 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The longest entity name at the start of `s`: its code, length and whether
// it may stand without a semicolon.
bool MatchEntity(std::string_view s, char32_t& code, std::size_t& length, bool& legacy) {
  // `length` doubles as the longest match so far and stays 0 when nothing matches.
  length = 0;
  if (s.empty() || !IsAlpha(s[0])) return false;  // every name starts with a letter
  // A candidate replaces the best only when strictly longer, so among names sharing a prefix the
  // longest one that is allowed here wins.
  auto consider = [&](std::string_view name, char32_t c, bool leg) {
    if (name.size() > length && s.substr(0, name.size()) == name) {
      // Without a semicolon only a legacy name counts.
      bool semi = s.size() > name.size() && s[name.size()] == ';';
      // A non-legacy name such as "euro" with no ';' after it is rejected, which leaves room for a
      // shorter legacy name to win.
      if (!semi && !leg) return;
      code = c;
      length = name.size();
      legacy = leg;
    }
  };
  // A kLatin1 index is the offset from U+00A0: index 0, "nbsp", gives U+00A0, and "yuml" at 95
  // gives U+00FF.
  for (std::size_t i = 0; i < kLatin1.size(); ++i) consider(kLatin1[i], static_cast<char32_t>(0xA0 + i), true);
  for (const Entity& e : kOther) consider(e.name, e.code, e.legacy);
  return length > 0;
}

// Just past the comment's "-->" or "--!>", whichever comes first, or the end
// of the text. One pass: searching for each closer through the rest of the
// text would cost a page of many comments quadratic time.
std::size_t CommentEnd(std::string_view s, std::size_t from) {
  // Each search restarts one byte past the last "--", so "--->" is found: at its first dash the
  // next bytes are "->", at its second they are ">".
  for (std::size_t at = s.find("--", from); at != std::string_view::npos; at = s.find("--", at + 1)) {
    if (s.compare(at + 2, 1, ">") == 0) return at + 3;
    if (s.compare(at + 2, 2, "!>") == 0) return at + 4;
  }
  // An unclosed comment runs to the end of the text, so nothing after it becomes a tag.
  return s.size();
}

}  // namespace

// The first hit is the only one, since TokenizeHtml keeps just the first attribute of each name.
const std::string* HtmlTag::Find(std::string_view name) const {
  for (const HtmlAttribute& a : attributes)
    if (a.name == name) return &a.value;
  return nullptr;
}

// Copies the text and replaces each '&' reference it recognises; every other '&' is kept literally
// and scanning resumes at the byte after it.
std::string DecodeCharacterReferences(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  std::size_t i = 0;
  while (i < v.size()) {
    if (v[i] != '&') {
      out += v[i++];
      continue;
    }
    std::size_t at = i + 1;
    if (at < v.size() && v[at] == '#') {
      ++at;
      bool hex = at < v.size() && (v[at] == 'x' || v[at] == 'X');
      if (hex) ++at;
      std::size_t digits = at;
      std::uint64_t code = 0;
      auto digit = [&](char c) -> int {
        if (IsDigit(c)) return c - '0';
        if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
      };
      while (at < v.size() && digit(v[at]) >= 0) {
        // Clamping at 0x110000 keeps a long digit run from overflowing while leaving it out of
        // range, so "&#99999999999;" becomes U+FFFD.
        code = std::min<std::uint64_t>(code * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit(v[at])), 0x110000);
        ++at;
      }
      if (at == digits) {  // "&#" or "&#x" without digits stays as written
        out += '&';
        ++i;
        continue;
      }
      // The ';' is optional: "&#65x" gives "A" followed by "x", because 'x' is no decimal digit.
      if (at < v.size() && v[at] == ';') ++at;
      char32_t c = static_cast<char32_t>(code);
      // "&#0;", a surrogate such as "&#xD800;", and anything past U+10FFFF all become U+FFFD.
      if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
      else if (c >= 0x80 && c <= 0x9F && kC1[c - 0x80] != 0) c = kC1[c - 0x80];
      AppendCodePoint(out, c);
      i = at;
      continue;
    }
    char32_t code = 0;
    std::size_t length = 0;
    bool legacy = false;
    // A named reference: the longest table name that may stand here, with or without its ';'.
    if (MatchEntity(v.substr(at), code, length, legacy)) {
      std::size_t end = at + length;
      bool semi = end < v.size() && v[end] == ';';
      // In an attribute, "&copy=2" of a query string is text, not a reference.
      if (!semi && end < v.size() && (IsAlnum(v[end]) || v[end] == '=')) {
        out += '&';
        ++i;
        continue;
      }
      AppendCodePoint(out, code);
      // The ';' is consumed when present: "&lt;a" and "&lt a" both give '<' followed by the rest.
      i = end + (semi ? 1 : 0);
      continue;
    }
    // No name matched: only the '&' is copied here, and the name after it follows as ordinary
    // text.
    out += '&';
    ++i;
  }
  return out;
}

void TokenizeHtml(std::string_view s, const std::function<void(const HtmlTag&)>& on_tag) {
  std::size_t i = 0;
  int line = 1;
  std::size_t counted = 0;  // lines are counted up to this offset
  // Counts only the newlines between the last counted offset and `pos`. This relies on tags being
  // reported at increasing offsets.
  auto line_at = [&](std::size_t pos) {
    line += static_cast<int>(std::count(s.begin() + static_cast<std::ptrdiff_t>(counted),
                                        s.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    counted = pos;
    return line;
  };
  // The offset just past the next `closer`, or the end of the text when there is none.
  auto skip_past = [&](std::string_view closer, std::size_t from) {
    std::size_t at = s.find(closer, from);
    return at == std::string_view::npos ? s.size() : at + closer.size();
  };

  while (i < s.size()) {
    std::size_t lt = s.find('<', i);
    if (lt == std::string_view::npos) break;
    i = lt + 1;
    // A '<' as the last byte is text.
    if (i >= s.size()) break;
    if (s.compare(i, 3, "!--") == 0) {
      // "<!-->" and "<!--->" are whole comments.
      std::size_t body = i + 3;
      if (s.compare(body, 1, ">") == 0) i = body + 1;
      else if (s.compare(body, 2, "->") == 0) i = body + 2;
      else i = CommentEnd(s, body);
      continue;
    }
    if (s[i] == '!' || s[i] == '?') {  // doctype, CDATA or processing instruction: up to '>'
      i = skip_past(">", i);
      continue;
    }
    bool end = s[i] == '/';
    if (end) ++i;
    if (i >= s.size()) break;
    if (!IsAlpha(s[i])) {
      if (end) i = s[i] == '>' ? i + 1 : skip_past(">", i);  // "</>" or a bogus comment
      continue;  // a lone '<' is text
    }
    // Only a letter after "<" or "</" starts a tag, so "< p" and "<3" stay text.
    HtmlTag tag;
    tag.end = end;
    tag.offset = lt;
    std::size_t name_start = i;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>') ++i;
    tag.name = AsciiLower(s.substr(name_start, i - name_start));
    bool closed = false;
    std::unordered_set<std::string> names;  // the first of each name wins
    // Attributes, up to the closing '>'.
    while (i < s.size()) {
      while (i < s.size() && (IsSpace(s[i]) || s[i] == '/')) ++i;
      if (i >= s.size()) break;
      if (s[i] == '>') {
        ++i;
        closed = true;
        break;
      }
      std::size_t n0 = i++;  // a first '=' belongs to the name
      while (i < s.size() && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>' && s[i] != '=') ++i;
      HtmlAttribute a;
      a.name = AsciiLower(s.substr(n0, i - n0));
      // Looks past spaces for '=' without moving `i`. In "checked id=x", "checked" gets no value,
      // and the outer loop then skips the space.
      std::size_t j = i;
      while (j < s.size() && IsSpace(s[j])) ++j;
      if (j < s.size() && s[j] == '=') {
        i = j + 1;
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
          char q = s[i++];
          std::size_t close = s.find(q, i);
          // An unclosed quote swallows the rest of the text; leaving the loop with `closed` still
          // false drops the tag.
          if (close == std::string_view::npos) {
            i = s.size();
            break;
          }
          a.value = DecodeCharacterReferences(s.substr(i, close - i));
          i = close + 1;
        } else {
          std::size_t v0 = i;
          while (i < s.size() && !IsSpace(s[i]) && s[i] != '>') ++i;
          a.value = DecodeCharacterReferences(s.substr(v0, i - v0));
        }
      }
      // End tags are parsed only to find their '>' and keep no attributes; a repeated name is
      // parsed and then discarded.
      if (!tag.end && names.insert(a.name).second) tag.attributes.push_back(std::move(a));
    }
    if (!closed) break;  // cut short by the end of the text
    // Lines are counted only for tags that are reported.
    tag.line = line_at(lt);
    on_tag(tag);
    if (tag.end) continue;
    // After <plaintext> the rest of the page is text, so no later tag is reported.
    if (tag.name == "plaintext") break;
    if (std::find(kRawText.begin(), kRawText.end(), tag.name) != kRawText.end()) {
      // Skip to the matching end tag: "</name" followed by a space, '/' or '>'.
      std::size_t at = i;
      while (true) {
        at = s.find("</", at);
        // With no end tag, the element's content runs to the end of the text.
        if (at == std::string_view::npos) {
          i = s.size();
          break;
        }
        std::size_t after = at + 2 + tag.name.size();
        // The comparison ignores case, so "</SCRIPT>" ends <script>, but "</scripts>" does not,
        // because the byte after the name must be a space, '/' or '>'.
        if (AsciiLower(s.substr(at + 2, tag.name.size())) == tag.name &&
            (after >= s.size() || IsSpace(s[after]) || s[after] == '/' || s[after] == '>')) {
          // `i` stops at the "</", so the end tag itself is read and reported by the next round of
          // the loop.
          i = at;
          break;
        }
        at += 2;
      }
    }
  }
}

}  // namespace zm
