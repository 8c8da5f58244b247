/*
 * Finds an SVG text's root element and reads its size the way a browser sizes an <img>. RootStart
 * skips a byte order mark, white space, comments, processing instructions and a document type to
 * reach the first element. LooksLikeSvg only tests that element's name. ReadSvgHeader also scans
 * its attributes: width and height go through ParseLength and Number, and viewBox through
 * ParseViewBox. It then refuses units other than pixels, damaged or non-positive lengths, an
 * unclosed tag, or an absurd size, and otherwise fills a missing side from the viewBox ratio or
 * the 300 x 150 default before rounding to whole pixels.
 */
#include "core/image/header_svg.h"

#include <charconv>
#include <cmath>

namespace zm {
namespace {

// Sides are refused from kMaxSide + 0.5 up, so a side that rounds to at most 100000 is still
// taken.
constexpr double kMaxSide = 100000;
constexpr int kDefaultWidth = 300;  // a browser's size for a replaced element without one
constexpr int kDefaultHeight = 150;

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The offset of the root element's '<'; npos when the text does not start
// like XML. Each step moves forward, so hostile nesting costs linear time.
std::size_t RootStart(std::string_view b) {
  // A UTF-8 byte order mark is skipped once, before any white space.
  std::size_t at = b.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (at < b.size()) {
    if (Space(b[at])) {
      ++at;
      continue;
    }
    if (b[at] != '<') return std::string_view::npos;
    const std::string_view rest = b.substr(at);
    std::size_t end = std::string_view::npos;
    if (rest.substr(0, 4) == "<!--") {
      end = b.find("-->", at + 4);
      if (end != std::string_view::npos) end += 3;
    } else if (rest.substr(0, 2) == "<?") {
      end = b.find("?>", at + 2);
      if (end != std::string_view::npos) end += 2;
    } else if (rest.substr(0, 9) == "<!DOCTYPE") {
      // An internal subset in brackets may hold '>' of its own.
      const std::size_t bracket = b.find_first_of("[>", at);
      // Without a '[' before the first '>', that '>' ends the document type; with one, the first
      // ']' after it and then the next '>' do.
      if (bracket != std::string_view::npos && b[bracket] == '[') {
        end = b.find("]", bracket);
        if (end != std::string_view::npos) end = b.find('>', end);
      } else {
        end = bracket;
      }
      if (end != std::string_view::npos) ++end;
    } else {
      // Any other '<' starts the root element, so the caller reads its name from at + 1.
      return at;
    }
    // An unterminated comment, declaration or document type means no root element at all.
    if (end == std::string_view::npos) return std::string_view::npos;
    at = end;
  }
  return std::string_view::npos;
}

bool NameChar(char c) { return !Space(c) && c != '>' && c != '/' && c != '=' && c != '<'; }

// The element name at `at` (after '<'): "svg" or "prefix:svg".
bool IsSvgName(std::string_view name) {
  // The last colon counts, so "a:svg" and "svg" both match, while an empty name or "svgx" does
  // not.
  const std::size_t colon = name.rfind(':');
  return (colon == std::string_view::npos ? name : name.substr(colon + 1)) == "svg";
}

struct Length {
  enum class Kind { Missing, Pixels, Percent, OtherUnit, Bad } kind = Kind::Missing;
  double value = 0;
  std::string unit;
};

// A plain number: digits with an optional fraction and exponent.
std::optional<double> Number(std::string_view s, std::size_t& used) {
  std::size_t at = 0;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
  const std::size_t digits_from = at;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
  if (at < s.size() && s[at] == '.') {
    ++at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
  }
  // A number needs at least one digit: "", "-" and "." are refused, while "5." and ".5" pass.
  if (at == digits_from || (at == digits_from + 1 && s[digits_from] == '.')) return std::nullopt;
  if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    std::size_t e = at + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    const std::size_t exp_from = e;
    while (e < s.size() && s[e] >= '0' && s[e] <= '9') ++e;
    // Without digits after the 'e', the exponent is not taken, so "1em" reads as 1 followed by the
    // unit "em".
    if (e > exp_from) at = e;  // "1em" keeps its unit
  }
  // from_chars takes no leading '+' and never depends on the locale.
  const std::size_t from = s[0] == '+' ? 1 : 0;
  double value = 0;
  const auto [end, error] = std::from_chars(s.data() + from, s.data() + at, value);
  // An out-of-range value such as "1e999" makes from_chars fail, so it counts as no number.
  if (error != std::errc() || end != s.data() + at) return std::nullopt;
  used = at;
  return value;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && Space(s.front())) s.remove_prefix(1);
  while (!s.empty() && Space(s.back())) s.remove_suffix(1);
  return s;
}

Length ParseLength(std::string_view text) {
  Length out;
  const std::string_view s = Trimmed(text);
  // An empty value or "auto" stays Missing, which means not given.
  if (s.empty() || s == "auto") return out;
  std::size_t used = 0;
  const std::optional<double> n = Number(s, used);
  if (!n) {
    out.kind = Length::Kind::Bad;
    return out;
  }
  out.value = *n;
  const std::string_view unit = s.substr(used);
  // Only the unit's first 12 characters are kept, for the refusal text.
  out.unit = std::string(unit.substr(0, 12));
  // Units are compared exactly, so "PX" counts as another unit. "10cm" gives OtherUnit 10 "cm",
  // and "50%" gives Percent.
  if (unit.empty() || unit == "px") out.kind = Length::Kind::Pixels;
  else if (unit == "%") out.kind = Length::Kind::Percent;
  else out.kind = Length::Kind::OtherUnit;
  return out;
}

struct ViewBox {
  double width = 0;
  double height = 0;
};

// "min-x min-y width height", by spaces and/or commas; nullopt unless the
// width and height are positive (a browser draws nothing otherwise).
std::optional<ViewBox> ParseViewBox(std::string_view s) {
  double v[4];
  std::size_t at = 0;
  for (double& x : v) {
    while (at < s.size() && (Space(s[at]) || s[at] == ',')) ++at;
    std::size_t used = 0;
    const std::optional<double> n = Number(s.substr(at), used);
    if (!n) return std::nullopt;
    x = *n;
    at += used;
  }
  // The negated comparisons also refuse NaN. Text after the fourth number is ignored.
  if (!(v[2] > 0) || !(v[3] > 0) || !std::isfinite(v[2]) || !std::isfinite(v[3])) return std::nullopt;
  return ViewBox{v[2], v[3]};
}

}  // namespace

bool LooksLikeSvg(std::string_view b) {
  const std::size_t at = RootStart(b);
  if (at == std::string_view::npos) return false;
  std::size_t end = at + 1;
  while (end < b.size() && NameChar(b[end])) ++end;
  return IsSvgName(b.substr(at + 1, end - at - 1));
}

SvgHeader ReadSvgHeader(std::string_view b) {
  SvgHeader out;
  const std::size_t start = RootStart(b);
  if (start == std::string_view::npos) return out;
  std::size_t at = start + 1;
  while (at < b.size() && NameChar(b[at])) ++at;
  if (!IsSvgName(b.substr(start + 1, at - start - 1))) return out;
  // Recorded before the attributes are read, so even a refused header says where the name ends.
  out.root_name_end = at;

  Length width;
  Length height;
  std::optional<ViewBox> view_box;
  bool closed = false;
  while (at < b.size()) {
    while (at < b.size() && Space(b[at])) ++at;
    if (at >= b.size()) break;
    // A '/' here is taken as the start of "/>" and ends the element.
    if (b[at] == '>' || b[at] == '/') {
      closed = true;
      break;
    }
    const std::size_t attribute_start = at;
    while (at < b.size() && NameChar(b[at])) ++at;
    const std::string_view name = b.substr(attribute_start, at - attribute_start);
    while (at < b.size() && Space(b[at])) ++at;
    // A malformed attribute stops the scan with closed still false, so the file is refused as cut
    // short.
    if (name.empty() || at >= b.size() || b[at] != '=') break;
    ++at;
    while (at < b.size() && Space(b[at])) ++at;
    if (at >= b.size() || (b[at] != '"' && b[at] != '\'')) break;
    // The value ends at the next quote of the same kind, so a value in double quotes may hold
    // single quotes.
    const std::size_t close = b.find(b[at], at + 1);
    if (close == std::string_view::npos) break;
    const std::string_view value = b.substr(at + 1, close - at - 1);
    at = close + 1;
    // An entity in a size is left to no one: it is refused as not a number.
    if (name == "width" || name == "height") {
      Length& length = name == "width" ? width : height;
      length = value.find('&') == std::string_view::npos ? ParseLength(value) : Length{Length::Kind::Bad};
      // Each width or height attribute is recorded from its name through its closing quote, a
      // duplicate too. The later value wins.
      out.size_attributes.emplace_back(attribute_start, at - attribute_start);
    } else if (name == "viewBox") {
      view_box = ParseViewBox(value);
    }
  }
  if (!closed) {
    out.refusal = "its <svg> element is cut short";
    return out;
  }
  // Width is checked before height, so only the first fault found is reported.
  for (const auto& [length, which] : {std::pair<const Length&, const char*>{width, "width"}, {height, "height"}}) {
    if (length.kind == Length::Kind::OtherUnit) {
      out.refusal = std::string("its ") + which + " is given in " + length.unit + ", not in pixels";
      out.wrong_unit = true;
      return out;
    }
    // A pixel length that is 0, negative or NaN is refused here. A percentage passes on to be
    // ignored.
    if (length.kind == Length::Kind::Bad || (length.kind == Length::Kind::Pixels && !(length.value > 0))) {
      out.refusal = std::string("its ") + which + " is not a positive number of pixels";
      return out;
    }
  }
  // A percentage has nothing to be a share of in an <img>: as if not given.
  std::optional<double> w = width.kind == Length::Kind::Pixels ? std::optional<double>(width.value) : std::nullopt;
  std::optional<double> h = height.kind == Length::Kind::Pixels ? std::optional<double>(height.value) : std::nullopt;
  if (view_box) {
    // width="400" with viewBox "0 0 200 100" gives a height of 400 * 100 / 200 = 200.
    if (w && !h) h = *w * view_box->height / view_box->width;
    if (h && !w) w = *h * view_box->width / view_box->height;
    if (!w && !h) {
      w = view_box->width;
      h = view_box->height;
    }
  }
  // Without a viewBox, a missing side takes its default alone: width="500" gives 500 x 150.
  const double fw = w.value_or(kDefaultWidth);
  const double fh = h.value_or(kDefaultHeight);
  if (!std::isfinite(fw) || !std::isfinite(fh) || fw >= kMaxSide + 0.5 || fh >= kMaxSide + 0.5) {
    out.refusal = "its size is far too large";
    return out;
  }
  // Halves round up, so 99.5 becomes 100.
  const int iw = static_cast<int>(std::floor(fw + 0.5));
  const int ih = static_cast<int>(std::floor(fh + 0.5));
  // A positive width such as 0.4 still rounds to 0 and is refused here.
  if (iw <= 0 || ih <= 0) {
    out.refusal = "it is less than a pixel wide or high";
    return out;
  }
  out.size = PixelSize{iw, ih};
  return out;
}

}  // namespace zm
