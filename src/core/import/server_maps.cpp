/*
 * Parses NCSA and CERN server map files into a SourceFile that holds exactly one map. Both parsers
 * walk the text with ForEachLine, trim each line, skip blank and '#' lines, classify the first
 * word with KeywordOf, and then gather a URL and coordinates in their own syntax. A MapBuilder
 * owns that single map and its note list, so every skipped or altered line leaves a note with its
 * line number. Region checks the count of numbers for each shape and turns an NCSA circle's edge
 * point into a radius. Take moves the file out, so it is called once, after the last line.
 */
#include "core/import/server_maps.h"

#include <cmath>
#include <vector>

#include "core/import/html_maps.h"
#include "core/import/html_tokenizer.h"

namespace zm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts the text to 40 characters plus "..." so that a long token keeps a note short; a
// 50-character token shows only its first 40.
std::string Quote(std::string_view s) {
  constexpr std::size_t kShown = 40;
  return "\"" + (s.size() > kShown ? std::string(s.substr(0, kShown)) + "..." : std::string(s)) + "\"";
}

// A whole token that is one number: [+-]digits[.digits] or [+-].digits.
std::optional<double> WholeNumber(std::string_view t) {
  // The form is checked first, so "12px", "1e3" or a lone "-" or "." give nullopt. Digits on
  // either side of the point count, so "-.5" passes and ParseLeadingNumber then converts it.
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0 || i != t.size()) return std::nullopt;
  return ParseLeadingNumber(t);
}

bool IsNumberPair(std::string_view t) {
  std::size_t comma = t.find(',');
  return comma != std::string_view::npos && WholeNumber(t.substr(0, comma)) && WholeNumber(t.substr(comma + 1));
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Whitespace-separated tokens; a token that starts with '"' runs to the next '"'.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::size_t start = i;
    // A quoted token keeps its quotes. An unclosed quote runs to the end of the line.
    if (line[i] == '"') {
      std::size_t close = line.find('"', i + 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      while (i < line.size() && !IsBlank(line[i])) ++i;
    }
    out.push_back(line.substr(start, i - start));
  }
  return out;
}

enum class Keyword { Rect, Circle, Poly, Default, Point, Base, Unknown };

Keyword KeywordOf(std::string_view token, bool ncsa) {
  // Matching is by prefix after lowercasing, so "rectangle" and "circle" match, while "default"
  // must be exact. Point and base are recognised only for NCSA; for CERN they come back as
  // Unknown.
  std::string k = AsciiLower(token);
  auto starts = [&](std::string_view p) { return k.rfind(p, 0) == 0; };
  if (starts("rect")) return Keyword::Rect;
  if (starts("circ")) return Keyword::Circle;
  if (starts("poly")) return Keyword::Poly;
  if (k == "default") return Keyword::Default;
  if (ncsa && starts("point")) return Keyword::Point;
  if (ncsa && starts("base")) return Keyword::Base;
  return Keyword::Unknown;
}

const char* ShapeWord(Keyword k) {
  // Only region keywords reach this, so the default case stands for Poly.
  switch (k) {
    case Keyword::Rect: return "rectangle";
    case Keyword::Circle: return "circle";
    default: return "polygon";
  }
}

class MapBuilder {
 public:
  // The one map and its notes entry are created here, so index 0 of maps and map_notes is always
  // valid for map() and Note().
  explicit MapBuilder(const std::string& name) {
    file_.maps.emplace_back();
    file_.maps[0].name = name;
    file_.map_notes.emplace_back();
  }
  SourceMap& map() { return file_.maps[0]; }
  void Note(int line, NoteKind kind, std::string text) { AddNote(file_.map_notes[0], {line, kind, std::move(text)}); }

  void Default(int line, std::string_view url) {
    // default_line_ stays 0 until a default line is read, because lines are numbered from 1. A
    // later default replaces the earlier one, and the note names the earlier line.
    if (default_line_ != 0)
      Note(line, NoteKind::Changed, "a later default line replaces the one on line " + std::to_string(default_line_));
    else
      Note(line, NoteKind::Imported, "default URL");
    map().default_url = std::string(url);
    default_line_ = line;
  }

  // Adds a region line's area from its points (and a CERN circle's radius).
  void Region(int line, Keyword k, std::string url, std::vector<double> xy, std::optional<double> radius = {}) {
    // Once the map holds kMaxSourceAreas areas, each further region line is skipped with a note.
    if (map().areas.size() >= kMaxSourceAreas) {
      Note(line, NoteKind::Skipped, std::string("a ") + ShapeWord(k) + ": only the first 100 regions are kept");
      return;
    }
    SourceArea a;
    a.line = line;
    a.url = std::move(url);
    // The minimum counts are: a polygon needs three points (6 numbers), a rectangle two corners
    // (4), and an NCSA circle its centre and an edge point (4). A CERN circle with its radius
    // needs only the centre (2). The "too few" count below adds the radius back in.
    std::size_t need = k == Keyword::Poly ? 6 : 4;
    if (k == Keyword::Circle && radius) need = 2;
    if (xy.size() < need) {
      Note(line, NoteKind::Skipped,
           std::string("a ") + ShapeWord(k) + " with too few numbers (" + std::to_string(xy.size() + (radius ? 1 : 0)) +
               ")");
      return;
    }
    // A rectangle or circle keeps only the numbers it needs; a polygon keeps all of its numbers.
    if (k != Keyword::Poly && xy.size() > need) {
      Note(line, NoteKind::Changed, "numbers after the " + std::to_string(need) + " a " + ShapeWord(k) +
                                        " needs were ignored");
      xy.resize(need);
    }
    switch (k) {
      case Keyword::Rect:
        a.shape = AreaShape::Rect;
        a.coords = xy;
        break;
      case Keyword::Circle:
        a.shape = AreaShape::Circle;
        // The NCSA radius is the distance from the centre to the edge point: a centre at (10,10)
        // with an edge point at (13,14) gives hypot(3,4) = 5.
        a.coords = {xy[0], xy[1], radius ? *radius : std::hypot(xy[2] - xy[0], xy[3] - xy[1])};
        break;
      default:
        a.shape = AreaShape::Poly;
        a.coords = xy;
        break;
    }
    // A region without a URL is still added; only the note marks it.
    if (a.url.empty()) Note(line, NoteKind::Changed, "a region line without a URL; kept with an empty URL");
    map().areas.push_back(std::move(a));
  }

  SourceFile Take() { return std::move(file_); }

 private:
  SourceFile file_;
  int default_line_ = 0;
};

// Reads the numbers of "x,y" tokens into xy; other text is noted and ignored.
void NumbersOfToken(std::string_view token, std::vector<double>& xy, MapBuilder& b, int line) {
  // The loop runs while at <= size so that the part after the last comma is read too. Empty parts
  // are skipped without a note, so "10,,20" yields 10 and 20.
  std::size_t at = 0;
  while (at <= token.size()) {
    std::size_t comma = token.find(',', at);
    std::string_view part = token.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    if (!part.empty()) {
      if (auto n = WholeNumber(part)) xy.push_back(*n);
      else b.Note(line, NoteKind::Changed, "the text " + Quote(part) + " is not a coordinate and was ignored");
    }
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
}

}  // namespace

SourceFile ParseNcsaMap(std::string_view text, const std::string& map_name) {
  MapBuilder b(map_name);
  ForEachLine(text, [&](int line, std::string_view raw) {
    // Trimming first ensures that a non-blank line has at least one token, which makes t[0] below
    // valid.
    std::string_view s = Trimmed(raw);
    if (s.empty() || s[0] == '#') return;
    std::vector<std::string_view> t = Tokens(s);
    Keyword k = KeywordOf(t[0], true);
    switch (k) {
      case Keyword::Unknown:
        b.Note(line, NoteKind::Skipped, "an unknown keyword " + Quote(t[0]));
        return;
      case Keyword::Point:
        b.Note(line, NoteKind::Skipped, "a point line (the nearest-point rule has no region)");
        return;
      case Keyword::Base:
        b.Note(line, NoteKind::Skipped, "a base line (URLs are kept as written)");
        return;
      case Keyword::Default:
        // A bare "default" line sets an empty default URL.
        b.Default(line, t.size() > 1 ? t[1] : std::string_view{});
        if (t.size() > 2) b.Note(line, NoteKind::Changed, "text after the default URL was ignored");
        return;
      default: break;
    }
    std::size_t i = 1;
    std::string url;
    // The token after the keyword is the URL unless it is quoted or is a number pair, so "rect 0,0
    // 10,10" has an empty URL. Tokens are never empty, so reading [0] is valid.
    if (i < t.size() && t[i][0] != '"' && !IsNumberPair(t[i])) url = std::string(t[i++]);
    std::vector<double> xy;
    for (; i < t.size(); ++i) {
      if (t[i][0] == '"') {
        // Strips the surrounding quotes for the note; when there is no closing quote, it takes
        // everything after the opening one.
        std::string_view menu = t[i].substr(1, t[i].size() > 1 && t[i].back() == '"' ? t[i].size() - 2 : std::string_view::npos);
        b.Note(line, NoteKind::Changed, "the menu text " + Quote(menu) + " has no place in a region and was left out");
        continue;
      }
      NumbersOfToken(t[i], xy, b, line);
    }
    // Coordinates must come in x,y pairs, so an odd trailing number is dropped before the shape
    // check.
    if (xy.size() % 2 == 1) {
      b.Note(line, NoteKind::Changed, "an odd number of coordinates; the last one was ignored");
      xy.pop_back();
    }
    b.Region(line, k, std::move(url), std::move(xy));
  });
  return b.Take();
}

SourceFile ParseCernMap(std::string_view text, const std::string& map_name) {
  MapBuilder b(map_name);
  ForEachLine(text, [&](int line, std::string_view raw) {
    std::string_view s = Trimmed(raw);
    if (s.empty() || s[0] == '#') return;
    std::size_t i = 0;
    while (i < s.size() && !IsBlank(s[i]) && s[i] != '(') ++i;
    std::string_view keyword = s.substr(0, i);
    Keyword k = KeywordOf(keyword, false);
    if (k == Keyword::Unknown) {
      b.Note(line, NoteKind::Skipped, "an unknown keyword " + Quote(keyword));
      return;
    }
    std::vector<double> xy;
    std::optional<double> radius;
    std::string url;
    bool have_url = false;
    while (true) {
      while (i < s.size() && IsBlank(s[i])) ++i;
      if (i >= s.size()) break;
      // Parenthesised points are read only before the URL; once the URL is taken, a '(' is just
      // text and leads to the trailing-text note.
      if (s[i] == '(' && !have_url) {
        std::size_t close = s.find(')', i);
        if (close == std::string_view::npos) {
          b.Note(line, NoteKind::Skipped, "a point without its closing parenthesis");
          return;
        }
        std::vector<std::string> bad;
        // The text between the parentheses must give exactly two numbers and nothing unreadable,
        // or else the whole line is skipped.
        std::vector<double> n = ParseNumberList(s.substr(i + 1, close - i - 1), &bad);
        if (n.size() != 2 || !bad.empty()) {
          b.Note(line, NoteKind::Skipped, "the point " + Quote(s.substr(i, close - i + 1)) + " is not two numbers");
          return;
        }
        xy.insert(xy.end(), n.begin(), n.end());
        i = close + 1;
        continue;
      }
      std::size_t start = i;
      while (i < s.size() && !IsBlank(s[i])) ++i;
      std::string_view token = s.substr(start, i - start);
      // The radius is a bare number right after the circle's centre and before the URL, taken
      // once: "circ (50,50) 20 page.html" gives xy {50,50}, a radius of 20 and the URL.
      if (k == Keyword::Circle && !radius && !have_url && xy.size() == 2 && WholeNumber(token)) {
        radius = WholeNumber(token);
        continue;
      }
      // A second word after the URL ends the line; the note quotes everything from that word
      // onwards.
      if (have_url) {
        b.Note(line, NoteKind::Changed, "the text " + Quote(s.substr(start)) + " after the URL was ignored");
        break;
      }
      url = std::string(token);
      have_url = true;
    }
    if (k == Keyword::Default) {
      b.Default(line, url);
      if (!xy.empty()) b.Note(line, NoteKind::Changed, "points on the default line were ignored");
      return;
    }
    // A circle without a radius is skipped here. If it went on, Region would ask for 4 numbers and
    // report too few, which would misstate the cause.
    if (k == Keyword::Circle && !radius) {
      b.Note(line, NoteKind::Skipped, "a circle without its radius");
      return;
    }
    b.Region(line, k, std::move(url), std::move(xy), radius);
  });
  return b.Take();
}

}  // namespace zm
