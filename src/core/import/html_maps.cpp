/*
 * Finds image maps, their areas and the images that use them in an HTML page and records them,
 * with import notes, in a SourceFile. ParseHtmlMaps decodes the bytes, then feeds each tag from
 * the tokenizer to MapFinder. MapFinder keeps a stack of open maps so that each area goes to the
 * innermost one. Each accepted map gets an entry at the same index in maps, map_notes and
 * default_taken_, and areas and notes are written through that index. Coordinates go through
 * ParseNumberList and ParseLeadingNumber, and links through Link.
 */
#include "core/import/html_maps.h"

#include <charconv>
#include <cmath>

#include "core/compile/html_text.h"
#include "core/document/carried_attributes.h"
#include "core/import/attribute_notes.h"
#include "core/import/html_tokenizer.h"
#include "core/import/text_decode.h"

namespace zm {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Whitespace, commas and semicolons all separate coords numbers, and a run of them counts as one
// separator.
bool IsListSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == ',' || c == ';';
}

// Report form of a value: quoted, and cut to its first 40 bytes followed by "..." when longer.
std::string Quote(std::string_view s) {
  constexpr std::size_t kShown = 40;
  return "\"" + (s.size() > kShown ? std::string(s.substr(0, kShown)) + "..." : std::string(s)) + "\"";
}

// A link as a browser follows it: spaces around it trimmed, and spaces,
// quotes and angle brackets inside percent-encoded, so no output that writes
// the URL as typed turns a decoded "&quot;" back into markup.
std::string FollowedUrl(std::string_view href) {
  // Only the double quote and the angle brackets are encoded here; every other character of
  // CleanUrl's result is copied as is.
  std::string out;
  for (char c : CleanUrl(href)) {
    switch (c) {
      case '"': out += "%22"; break;
      case '<': out += "%3C"; break;
      case '>': out += "%3E"; break;
      default: out += c;
    }
  }
  return out;
}

// Browsers drop tabs, line feeds and carriage returns anywhere in a URL (a
// link wrapped onto the next line); those around it are trimmed later.
std::string WithoutInnerBreaks(std::string_view href) {
  auto is_break = [](char c) { return c == '\t' || c == '\n' || c == '\r'; };
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  // first and last bound the text between leading and trailing whitespace, which is copied back
  // unchanged so the later trimming still sees it.
  std::size_t first = 0, last = href.size();
  while (first < last && is_space(href[first])) ++first;
  while (last > first && is_space(href[last - 1])) --last;
  std::string out(href.substr(0, first));
  // Drops tabs, line feeds and carriage returns only inside those bounds, e.g. " a\nb " becomes "
  // ab ".
  for (std::size_t i = first; i < last; ++i)
    if (!is_break(href[i])) out += href[i];
  out += href.substr(last);
  return out;
}

class MapFinder {
 public:
  explicit MapFinder(SourceFile& out) : out_(out) {}

  // Only start tags of area and img matter; an end tag of map closes the innermost open map, and a
  // stray one with no map open is ignored.
  void Tag(const HtmlTag& tag) {
    if (tag.name == "map") {
      if (tag.end) {
        if (!open_.empty()) open_.pop_back();
      } else {
        OpenMap(tag);
      }
    } else if (!tag.end && tag.name == "area") {
      Area(tag);
    } else if (!tag.end && tag.name == "img") {
      Image(tag);
    }
  }

 private:
  void OpenMap(const HtmlTag& tag) {
    // A map past the limit still pushes kIgnoredMap, so its areas are dropped silently and its end
    // tag pops the right entry.
    if (out_.maps.size() >= kMaxSourceMaps) {
      AddNote(out_.notes, {tag.line, NoteKind::Skipped, "a map past the first 1000 of the page"});
      open_.push_back(kIgnoredMap);
      return;
    }
    SourceMap m;
    m.line = tag.line;
    const std::string* name = tag.Find("name");
    // An empty name falls back to id, and an empty id is still used.
    if (name == nullptr || name->empty()) name = tag.Find("id");
    if (name != nullptr) m.name = *name;
    out_.maps.push_back(std::move(m));
    out_.map_notes.emplace_back();
    // With no carried test nothing is kept; every map attribute other than name and id gets a note
    // in this map's notes.
    SortAttributes(tag, {"name", "id"}, nullptr, out_.map_notes.back());
    // Keeps default_taken_ at the same index as maps and map_notes.
    default_taken_.push_back(false);
    if (out_.maps.back().name.empty())
      out_.map_notes.back().push_back({tag.line, NoteKind::Changed, "the map has no name; its map name is left empty"});
    open_.push_back(out_.maps.size() - 1);
  }

  void Area(const HtmlTag& tag) {
    if (open_.empty()) {
      AddNote(out_.notes, {tag.line, NoteKind::Skipped, "an area outside every map"});
      return;
    }
    // Areas go to the innermost open map, even when maps are nested.
    std::size_t index = open_.back();
    if (index == kIgnoredMap) return;  // its map was reported
    SourceMap& map = out_.maps[index];
    // Counted before any skip, so the count includes areas later dropped for the limit and default
    // areas.
    ++map.area_elements;
    ImportNotes& notes = out_.map_notes[index];
    SourceArea a;
    a.line = tag.line;
    const std::string* href = tag.Find("href");
    if (const std::string* v = tag.Find("target")) a.target = *v;
    if (const std::string* v = tag.Find("alt")) a.alt = *v;
    if (const std::string* v = tag.Find("title")) a.title = *v;

    const std::string* shape = tag.Find("shape");
    // Shape words are compared after AsciiLower; a missing shape gives an empty word.
    std::string word = shape ? AsciiLower(*shape) : "";
    // A default area is handled before the area limit, so it is taken even in a full map; only the
    // first one with a link sets the default URL.
    if (word == "default") {
      // Only its link is kept: it becomes the default URL, no region.
      SortAttributes(tag, {"shape", "coords", "href", "nohref"}, nullptr, notes);
      if (href == nullptr) {
        AddNote(notes, {tag.line, NoteKind::Skipped, "a default area without a link"});
      } else if (default_taken_[index]) {
        AddNote(notes, {tag.line, NoteKind::Skipped, "a second default area (the first one wins in a browser)"});
      } else {
        default_taken_[index] = true;
        map.default_url = Link(*href, tag.line, notes);
        AddNote(notes, {tag.line, NoteKind::Imported,
                        "the default area's link " + Quote(map.default_url) + " became the default URL"});
      }
      return;
    }
    if (word == "circle" || word == "circ") {
      a.shape = AreaShape::Circle;
    } else if (word == "poly" || word == "polygon") {
      a.shape = AreaShape::Poly;
    } else {
      a.shape = AreaShape::Rect;
      if (shape == nullptr)
        AddNote(notes, {tag.line, NoteKind::Changed, "no shape given; read as a rectangle, as browsers do"});
      else if (word != "rect" && word != "rectangle")
        AddNote(notes, {tag.line, NoteKind::Changed,
                         "unknown shape " + Quote(*shape) + "; read as a rectangle, as browsers do"});
    }
    // The shape notes above are already written when an area is then skipped here.
    if (map.areas.size() >= kMaxSourceAreas) {
      AddNote(notes, {tag.line, NoteKind::Skipped, "an area: only the first 100 regions are kept"});
      return;
    }
    a.attributes = SortAttributes(tag, {"shape", "coords", "href", "nohref", "target", "alt", "title"},
                                  IsCarriedAreaAttribute, notes);
    std::vector<std::string> bad;
    // Bad tokens are read as 0 and collected for one note each; without a coords attribute the
    // list stays empty, and the later conversion reports the count.
    if (const std::string* coords = tag.Find("coords")) a.coords = ParseNumberList(*coords, &bad);
    for (const std::string& b : bad)
      AddNote(notes, {tag.line, NoteKind::Changed, "the coordinate " + Quote(b) + " is not a number; read as 0"});
    if (href == nullptr) {
      AddNote(notes, {tag.line, NoteKind::Changed, "an area without a link; kept with an empty URL"});
    } else {
      a.url = Link(*href, tag.line, notes);
    }
    map.areas.push_back(std::move(a));
  }

  // An href as it is followed, with a note when that differs from the text.
  static std::string Link(const std::string& href, int line, ImportNotes& notes) {
    // Inner breaks are removed before encoding; each of the two steps adds a note only when it
    // changed the text.
    std::string unwrapped = WithoutInnerBreaks(href);
    if (unwrapped != href)
      AddNote(notes, {line, NoteKind::Changed,
                      "the link " + Quote(unwrapped) + " had tabs or line breaks inside; removed, as browsers do"});
    std::string url = FollowedUrl(unwrapped);
    if (url != unwrapped)
      AddNote(notes, {line, NoteKind::Changed, "the link " + Quote(unwrapped) + " became " + Quote(url) + ", as a browser follows it"});
    return url;
  }

  void Image(const HtmlTag& tag) {
    const std::string* usemap = tag.Find("usemap");
    // Images without usemap, or past the image limit, are dropped without a note.
    if (usemap == nullptr || out_.images.size() >= kMaxSourceImages) return;
    SourceImage img;
    img.line = tag.line;
    // A hash-name reference: the part after the first '#'.
    std::size_t hash = usemap->find('#');
    if (hash == std::string::npos) {
      AddNote(out_.notes, {tag.line, NoteKind::Changed,
                            "the image's usemap " + Quote(*usemap) + " has no '#'; browsers show no map for it"});
      return;
    }
    // Everything after the first '#', e.g. "#a#b" gives "a#b" and "#" gives an empty name.
    img.usemap = usemap->substr(hash + 1);
    if (const std::string* v = tag.Find("src")) img.src = *v;
    // Fills an optional field only when the attribute is present, so an absent attribute stays
    // distinct from an empty one.
    auto take = [&](const char* name, std::optional<std::string>& field) {
      if (const std::string* v = tag.Find(name)) field = *v;
    };
    take("alt", img.alt);
    take("border", img.border);
    take("hspace", img.hspace);
    take("vspace", img.vspace);
    take("align", img.align);
    take("width", img.width);
    take("height", img.height);
    // Notes for this image go to its own list rather than the page's.
    img.attributes = SortAttributes(tag, {"src", "usemap", "alt", "border", "hspace", "vspace", "align", "width", "height"},
                                    IsCarriedImageAttribute, img.notes);
    out_.images.push_back(std::move(img));
  }

  // Stack entry for a map past the limit; no real index reaches SIZE_MAX.
  static constexpr std::size_t kIgnoredMap = SIZE_MAX;

  SourceFile& out_;
  std::vector<std::size_t> open_;  // indices of the open maps, innermost last
  // Per map index: whether a default area has already set the default URL.
  std::vector<bool> default_taken_;
};

}  // namespace

// Reads the longest number at the start of s and ignores what follows, e.g. "12px" gives 12. It
// builds a lexeme for std::from_chars, which accepts no leading '+': a '+' is dropped, and a '0'
// goes before the digits so ".5" becomes "0.5". A point or exponent without digits is left out, so
// "5." gives 5 and "1e" gives 1.
std::optional<double> ParseLeadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f')) ++i;
  std::string lexeme;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    if (s[i] == '-') lexeme += '-';
    ++i;
  }
  if (i >= s.size()) return std::nullopt;
  // A point starts a number only when a digit follows it, so "." or "-x" gives nullopt.
  bool fraction_only = s[i] == '.' && i + 1 < s.size() && IsDigit(s[i + 1]);
  if (!fraction_only && !IsDigit(s[i])) return std::nullopt;
  lexeme += '0';
  while (i < s.size() && IsDigit(s[i])) lexeme += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::string digits;
    while (i < s.size() && IsDigit(s[i])) digits += s[i++];
    if (!digits.empty()) lexeme += "." + digits;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    std::string sign;
    // An exponent '+' is dropped for the same reason as a leading one.
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) sign = s[j++] == '-' ? "-" : "";
    std::string digits;
    while (j < s.size() && IsDigit(s[j])) digits += s[j++];
    if (!digits.empty()) lexeme += "e" + sign + digits;
  }
  double value = 0;
  auto [end, ec] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), value);
  (void)end;
  // E.g. "1e-999" gives 0 and "1e999" gives nullopt.
  if (ec == std::errc::result_out_of_range) {
    // A tiny value is zero; a huge one is no number.
    if (lexeme.find("e-") != std::string::npos) return 0.0;
    return std::nullopt;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  // Turns "-0" and "-0.0" into plain 0.
  return value == 0 ? 0.0 : value;  // never -0
}

// Each token becomes one number, e.g. "1, 2.5x ;abc" gives 1, 2.5 and 0, and "abc" is added to bad
// when bad is not null.
std::vector<double> ParseNumberList(std::string_view s, std::vector<std::string>* bad) {
  std::vector<double> numbers;
  std::size_t i = 0;
  while (i < s.size() && IsListSeparator(s[i])) ++i;
  while (i < s.size()) {
    std::size_t start = i;
    while (i < s.size() && !IsListSeparator(s[i])) ++i;
    std::string_view token = s.substr(start, i - start);
    std::optional<double> n = ParseLeadingNumber(token);
    if (!n && bad != nullptr) bad->emplace_back(token);
    numbers.push_back(n.value_or(0.0));
    while (i < s.size() && IsListSeparator(s[i])) ++i;
  }
  return numbers;
}

// out is filled in place through the finder's reference: decoding notes first, then maps, areas
// and images in page order.
SourceFile ParseHtmlMaps(std::string_view bytes) {
  SourceFile out;
  DecodedText decoded = DecodeHtml(bytes, out.notes);
  MapFinder finder(out);
  TokenizeHtml(decoded.text, [&](const HtmlTag& tag) { finder.Tag(tag); });
  return out;
}

}  // namespace zm
