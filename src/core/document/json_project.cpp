/*
 * Turns a Document into canonical JSON text and reads such text back into a Document, checking
 * every value. Writing builds the text by hand from string pieces, so key order, spacing and one
 * polygon point per line are fixed. Reading runs in two stages. First, a ParseWatch callback
 * refuses duplicate keys and deep nesting while nlohmann's ordered_json builds the tree. Then
 * Fields walks each object, taking the keys it knows and refusing the first one left over. Every
 * failure is thrown as a Refusal carrying a JSON path; ReadJsonProject catches it and turns it
 * into the error text.
 */
#include "core/document/json_project.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

#include "core/document/picture_properties.h"
#include "core/document/project_limits.h"
#include "core/frame/text_encoding.h"
#include "core/frame/units.h"

namespace zm {
namespace {

using Json = nlohmann::ordered_json;

// Nesting deeper than kMaxJsonProjectNesting is refused while parsing
// (only "ext" can nest at all), so no input drives the parser or the
// value's destructor deep.
constexpr std::size_t kMaxDepth = kMaxJsonProjectNesting;

// ---------------------------------------------------------------- writing

std::string Quoted(std::string_view text) {
  // Compact dump of a JSON string: non-ASCII text stays as it is (ensure_ascii false), and invalid
  // UTF-8 bytes are replaced rather than thrown on.
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The key is written unescaped, so only plain literal names may go here; `value` must already be
// JSON text.
std::string Key(std::string_view key, const std::string& value) { return "\"" + std::string(key) + "\": " + value; }

std::string Pair(std::int64_t x, std::int64_t y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

std::string Box(const RegionRecord& r) {
  return Key("top", std::to_string(r.top)) + ", " + Key("left", std::to_string(r.left)) + ", " +
         Key("height", std::to_string(r.height)) + ", " + Key("width", std::to_string(r.width));
}

// A list of points, one per line, indented under a key at `indent`.
std::string PointLines(std::string_view key, const VertexList& points, int count, const std::string& indent) {
  // A polygon with last_vertex 0 has no points before its finish, so its list is written inline as
  // [].
  if (count == 0) return indent + Key(key, "[]");
  std::string s = indent + Key(key, "[") + "\n";
  // Every point but the last ends with a comma; for count 2 this gives two indented lines "[x0,
  // y0]," and "[x1, y1]" followed by the closing bracket at `indent`.
  for (int j = 0; j < count; ++j) s += indent + "  " + Pair(points[j].x, points[j].y) + (j + 1 < count ? ",\n" : "\n");
  return s + indent + "]";
}

bool IsKnownKind(std::int16_t kind) {
  return kind == kKindRectangle || kind == kKindCircle || kind == kKindPolygon;
}

// Vertices saved under a rectangle or circle that a fresh record would not have.
bool HasStaleVertices(const RegionRecord& r) {
  // A last_vertex of 0 with an all-default vertex 0 is what a fresh rectangle or circle holds, so
  // only those records skip the legacy block.
  if (r.last_vertex != 0) return true;
  return !(r.vertices[0] == VertexPoint{});
}

std::string RegionText(const RegionRecord& r) {
  const std::string in = "      ";
  std::vector<std::string> head;
  switch (r.kind) {
    case kKindRectangle: head.push_back(Key("kind", "\"rect\"")); break;
    case kKindCircle: head.push_back(Key("kind", "\"circle\"")); break;
    case kKindPolygon: head.push_back(Key("kind", "\"poly\"")); break;
    // A kind the program does not know is written as its number; the reader refuses a number for
    // the three named kinds, so each kind has exactly one spelling.
    default: head.push_back(Key("kind", std::to_string(r.kind))); break;
  }
  head.push_back(Key("url", Quoted(r.url)));
  if (!r.target.empty()) head.push_back(Key("target", Quoted(r.target)));
  if (!r.alt.empty()) head.push_back(Key("alt", Quoted(r.alt)));
  if (!r.title.empty()) head.push_back(Key("title", Quoted(r.title)));

  std::vector<std::string> body;  // lines after the first, each already indented
  // Clamped so that vertices[n] stays within the record's room; a negative last_vertex is written
  // as 0.
  int n = std::clamp<int>(r.last_vertex, 0, kMaxVertexEntries - 1);
  if (r.kind == kKindRectangle || r.kind == kKindCircle) {
    body.push_back(in + Box(r));
    if (HasStaleVertices(r)) {
      std::string list;
      // Writes vertices 0..n, so the list has n+1 entries; the reader requires last_vertex to
      // equal that count minus one.
      for (int j = 0; j <= n; ++j) list += (j ? ", " : "") + Pair(r.vertices[j].x, r.vertices[j].y);
      body.push_back(in + Key("legacy", "{ " + Key("last_vertex", std::to_string(n)) + ", " +
                                            Key("vertices", "[" + list + "]") + " }"));
    }
  } else if (r.kind == kKindPolygon) {
    // A polygon's points are vertices 0..n-1 and its finish is vertices[n]. For example,
    // last_vertex 3 writes 3 points plus finish = vertices[3]; reading 3 points back sets
    // last_vertex to 3 and puts the finish there.
    body.push_back(PointLines("points", r.vertices, n, in));
    body.push_back(in + Key("finish", Pair(r.vertices[n].x, r.vertices[n].y)));
    // The box of a polygon is written only when some field differs from -1.
    if (r.top != -1 || r.left != -1 || r.height != -1 || r.width != -1) {
      body.push_back(in + Key("legacy", "{ " + Key("box", "[" + std::to_string(r.top) + ", " + std::to_string(r.left) +
                                                              ", " + std::to_string(r.height) + ", " +
                                                              std::to_string(r.width) + "]") +
                                            " }"));
    }
  } else {
    // Any other kind keeps its box, its last_vertex and n+1 vertices, which the reader's last
    // branch reads back with the same count check.
    body.push_back(in + Box(r));
    body.push_back(in + Key("last_vertex", std::to_string(n)));
    body.push_back(PointLines("vertices", r.vertices, n + 1, in));
  }
  if (!r.ext.empty()) {
    // Parsed without exceptions, so text that is not JSON yields a discarded value rather than
    // throwing, and takes the quoted path below.
    Json ext = Json::parse(r.ext, nullptr, false);
    // The store only ever holds an object here; anything else is kept as its
    // text, which a later read refuses by name rather than losing it.
    body.push_back(in + Key("ext", ext.is_object() ? ext.dump(-1, ' ', false, Json::error_handler_t::replace)
                                                   : Quoted(r.ext)));
  }

  // The head keys share the opening line after "{ ". Each body line follows a ",\n", and " }"
  // closes the last line.
  std::string s = "    { ";
  for (std::size_t k = 0; k < head.size(); ++k) s += (k ? ", " : "") + head[k];
  for (const std::string& line : body) s += ",\n" + line;
  return s + " }";
}

// ---------------------------------------------------------------- reading

// A refusal on its way out of the checks.
struct Refusal {
  std::string text;
};

// With a path, the text reads "path: what", for example "regions[4].kind: ..."; ReadRegion later
// appends its region number.
[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
  throw Refusal{path.empty() ? what : path + ": " + what};
}

// Tracks where the parser is, to name a duplicate key by its path and to
// stop runaway nesting, while the value is being built.
class ParseWatch {
 public:
  // Called by the parser for every event; returning true keeps every value. A refusal throws out
  // of Json::parse, and ReadJsonProject catches it before any value check runs.
  bool operator()(int, nlohmann::detail::parse_event_t event, Json& parsed) {
    using E = nlohmann::detail::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        // The new object or array counts as an element of its parent, so the parent array's index
        // moves first and the path names the right entry.
        Element();
        // Refused before pushing, so at most kMaxDepth levels are ever open.
        if (stack_.size() >= kMaxDepth) Refuse(Path(), "nested too deeply");
        // The index starts at -1, so the first element counted makes it 0.
        stack_.push_back({event == E::array_start, -1, {}, {}});
        break;
      case E::key: {
        Level& top = stack_.back();
        const std::string& key = parsed.get_ref<const std::string&>();
        // The path stops one level short of the object's own stale key. A repeated "url" inside
        // regions[0] therefore reads "regions[0]: the key "url" appears twice".
        if (!top.keys.insert(key).second) Refuse(Path(stack_.size() - 1), "the key \"" + key + "\" appears twice");
        top.key = key;
        break;
      }
      case E::value: Element(); break;
      case E::object_end:
      case E::array_end: stack_.pop_back(); break;
    }
    return true;
  }

 private:
  struct Level {
    bool array;
    long index;
    std::string key;
    std::unordered_set<std::string> keys;
  };
  void Element() {
    if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
  }
  // The path of the value being read at level `levels` (the innermost by
  // default): each level adds the key or index of its child being read.
  std::string Path(std::size_t levels = SIZE_MAX) const {
    std::string p;
    for (std::size_t k = 0; k < stack_.size() && k < levels; ++k) {
      const Level& l = stack_[k];
      if (l.array) {
        // An array still at index -1 has no element under way and adds nothing to the path.
        if (l.index >= 0) p += "[" + std::to_string(l.index) + "]";
      } else if (!l.key.empty()) {
        p += (p.empty() ? "" : ".") + l.key;
      }
    }
    return p;
  }
  std::vector<Level> stack_;
};

std::string At(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

std::int64_t Whole(const Json& v, const std::string& path, std::int64_t lo, std::int64_t hi) {
  // is_number_integer is true for both signed and unsigned values, so fractions are refused here.
  // An unsigned value is compared with hi before conversion, so 2^63 cannot wrap to a negative
  // number and slip past.
  bool ok = v.is_number_integer();
  std::int64_t n = 0;
  if (ok && v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    ok = u <= static_cast<std::uint64_t>(hi);
    n = ok ? static_cast<std::int64_t>(u) : 0;
  } else if (ok) {
    n = v.get<std::int64_t>();
  }
  if (!ok || n < lo || n > hi)
    Refuse(path, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return n;
}

std::int16_t Int16(const Json& v, const std::string& path) {
  return static_cast<std::int16_t>(Whole(v, path, std::numeric_limits<std::int16_t>::min(),
                                         std::numeric_limits<std::int16_t>::max()));
}

// A coordinate: twips, 32-bit as in memory.
std::int32_t Twips(const Json& v, const std::string& path) {
  return static_cast<std::int32_t>(Whole(v, path, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()));
}

VertexPoint Point(const Json& v, const std::string& path) {
  // Both coordinates are checked against the 32-bit range, and each failure names its own index,
  // e.g. "points[2][1]".
  if (!v.is_array() || v.size() != 2) Refuse(path, "expected a point [x, y]");
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  return {static_cast<std::int32_t>(Whole(v[0], Index(path, 0), lo, hi)),
          static_cast<std::int32_t>(Whole(v[1], Index(path, 1), lo, hi))};
}

std::string Text(const Json& v, const std::string& path) {
  if (!v.is_string()) Refuse(path, "expected a text in double quotes");
  return v.get<std::string>();
}

// One object's keys, each taken once; whatever is left over is unknown.
class Fields {
 public:
  // Holds a reference to the object, so the Json value must outlive the Fields.
  Fields(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) Refuse(path_, "expected an object { ... }");
  }
  const Json* Find(std::string_view key) {
    auto it = object_.find(std::string(key));
    if (it == object_.end()) return nullptr;
    // A key counts as taken as soon as it is looked up, even if its value is refused afterwards.
    taken_.emplace_back(key);
    return &*it;
  }
  const Json& Need(std::string_view key) {
    const Json* v = Find(key);
    if (!v) Refuse(path_, "the key \"" + std::string(key) + "\" is missing");
    return *v;
  }
  std::string Path(std::string_view key) const { return At(path_, key); }
  // Refuses the first key that no check took.
  void NothingElse(std::string_view hint = {}) const {
    // ordered_json keeps file order, so the unknown key named is the first one in the file.
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      bool taken = false;
      for (const std::string& k : taken_) taken = taken || k == it.key();
      if (!taken) Refuse(path_, "unknown key \"" + it.key() + "\"" + std::string(hint));
    }
  }

 private:
  const Json& object_;
  std::string path_;
  std::vector<std::string> taken_;
};

void ReadBox(Fields& f, RegionRecord& r) {
  r.top = Twips(f.Need("top"), f.Path("top"));
  r.left = Twips(f.Need("left"), f.Path("left"));
  r.height = Twips(f.Need("height"), f.Path("height"));
  r.width = Twips(f.Need("width"), f.Path("width"));
}

// The vertex list of a record: `count` points, at most the record's room.
void ReadVertices(const Json& list, const std::string& path, RegionRecord& r, std::size_t count) {
  // Has no bound of its own; each caller limits `count` through List to the record's room.
  for (std::size_t j = 0; j < count; ++j) r.vertices[j] = Point(list[j], Index(path, j));
}

const Json& List(const Json& v, const std::string& path, std::size_t min, std::size_t max, const char* what) {
  if (!v.is_array()) Refuse(path, std::string("expected a list of ") + what);
  if (v.size() < min) Refuse(path, "at least " + std::to_string(min) + " " + what + " expected");
  if (v.size() > max) Refuse(path, "more than " + std::to_string(max) + " " + what);
  return v;
}

void ReadLegacyVertices(const Json& v, const std::string& path, RegionRecord& r) {
  Fields f(v, path);
  const Json& list = List(f.Need("vertices"), f.Path("vertices"), 1, kMaxVertexEntries, "vertices");
  r.last_vertex = static_cast<std::int32_t>(list.size() - 1);
  if (const Json* last = f.Find("last_vertex")) {
    // last_vertex is optional here, but when present it must equal the list size minus one; e.g.
    // three vertices need 2.
    if (Whole(*last, f.Path("last_vertex"), 0, kMaxVertexEntries - 1) != r.last_vertex)
      Refuse(f.Path("last_vertex"), "does not match the number of vertices");
  }
  // Unknown keys are refused before any vertex is read, so such an error is named ahead of a bad
  // point.
  f.NothingElse();
  ReadVertices(list, f.Path("vertices"), r, list.size());
}

RegionRecord ReadRegion(const Json& v, const std::string& path, std::size_t number) {
  // The number is one-based, so regions[4] is reported as region 5.
  const std::string region = " (region " + std::to_string(number) + ")";
  try {
    Fields f(v, path);
    RegionRecord r;
    const Json& kind = f.Need("kind");
    if (kind.is_string()) {
      const auto& name = kind.get_ref<const std::string&>();
      if (name == "rect") r.kind = kKindRectangle;
      else if (name == "circle") r.kind = kKindCircle;
      else if (name == "poly") r.kind = kKindPolygon;
      else Refuse(f.Path("kind"), "expected \"rect\", \"circle\", \"poly\" or the number of another kind");
    } else {
      r.kind = Int16(kind, f.Path("kind"));
      if (IsKnownKind(r.kind))
        Refuse(f.Path("kind"), "kind " + std::to_string(r.kind) + " is written by its name (\"rect\", \"circle\" or \"poly\")");
    }
    if (const Json* x = f.Find("url")) r.url = Text(*x, f.Path("url"));
    if (const Json* x = f.Find("target")) r.target = Text(*x, f.Path("target"));
    if (const Json* x = f.Find("alt")) r.alt = Text(*x, f.Path("alt"));
    if (const Json* x = f.Find("title")) r.title = Text(*x, f.Path("title"));
    // Checked only after both texts are read, so a long alt is named before a long title.
    if (RegionTextTooLong(r.alt)) Refuse(f.Path("alt"), "longer than 1000 characters");
    if (RegionTextTooLong(r.title)) Refuse(f.Path("title"), "longer than 1000 characters");

    if (r.kind == kKindRectangle || r.kind == kKindCircle) {
      ReadBox(f, r);
      if (const Json* legacy = f.Find("legacy")) ReadLegacyVertices(*legacy, f.Path("legacy"), r);
    } else if (r.kind == kKindPolygon) {
      // At most kMaxVertexEntries-1 points, so that the finish stored at index points.size() still
      // fits the record.
      const Json& points = List(f.Need("points"), f.Path("points"), 0, kMaxVertexEntries - 1, "points");
      ReadVertices(points, f.Path("points"), r, points.size());
      r.last_vertex = static_cast<std::int32_t>(points.size());
      r.vertices[r.last_vertex] = Point(f.Need("finish"), f.Path("finish"));
      if (const Json* legacy = f.Find("legacy")) {
        Fields l(*legacy, f.Path("legacy"));
        const Json& box = l.Need("box");
        if (!box.is_array() || box.size() != 4) Refuse(l.Path("box"), "expected [top, left, height, width]");
        r.top = Twips(box[0], Index(l.Path("box"), 0));
        r.left = Twips(box[1], Index(l.Path("box"), 1));
        r.height = Twips(box[2], Index(l.Path("box"), 2));
        r.width = Twips(box[3], Index(l.Path("box"), 3));
        l.NothingElse();
      }
    } else {
      ReadBox(f, r);
      // The range is checked before the list, so a count out of range is named even when the list
      // itself is bad.
      auto last = Whole(f.Need("last_vertex"), f.Path("last_vertex"), 0, kMaxVertexEntries - 1);
      const Json& list = List(f.Need("vertices"), f.Path("vertices"), 1, kMaxVertexEntries, "vertices");
      if (static_cast<std::size_t>(last) + 1 != list.size())
        Refuse(f.Path("last_vertex"), "does not match the number of vertices");
      r.last_vertex = static_cast<std::int32_t>(last);
      ReadVertices(list, f.Path("vertices"), r, list.size());
    }
    if (const Json* ext = f.Find("ext")) {
      if (!ext->is_object()) Refuse(f.Path("ext"), "expected an object { ... }");
      // alt and title are real fields of the region, so an extension key with either name is
      // refused rather than stored twice.
      for (const char* own : {"alt", "title"})
        if (ext->contains(own))
          Refuse(At(f.Path("ext"), own), "a region's own field cannot be an extension key");
      // An empty ext is dropped, so {} reads back as no ext; otherwise its compact text is stored,
      // and the writer dumps it again.
      if (!ext->empty()) r.ext = ext->dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    // Runs last, so every known key has been taken before the leftovers are refused.
    f.NothingElse(" (keys of later versions belong under \"ext\")");
    return r;
  } catch (Refusal& refusal) {
    refusal.text += region;
    // The Refusal was caught by reference, so the suffix stays in the exception that is rethrown.
    throw;
  }
}

}  // namespace

std::string WriteJsonProject(const Document& doc, std::string_view image_item) {
  std::string s = "{\n";
  s += "  " + Key("format", Quoted(kJsonProjectFormat)) + ",\n";
  s += "  " + Key("version", std::to_string(kJsonProjectVersion)) + ",\n";
  // A picture with saved properties is an object; without, the file name alone.
  if (HasSavedPictureProperties(doc.props))
    s += "  " + Key("image", "{ " + Key("file", Quoted(image_item)) + ", " + PictureMembers(doc.props) + " }") + ",\n";
  else
    s += "  " + Key("image", Quoted(image_item)) + ",\n";
  s += "  " + Key("map_name", Quoted(doc.props.map_name)) + ",\n";
  s += "  " + Key("default_url", Quoted(doc.props.default_URL)) + ",\n";
  s += "  " + Key("twips_per_pixel", std::to_string(kTwipsPerPixel)) + ",\n";
  // Unknown top-level keys of a .zon's trailer, kept under "ext".
  std::string ext;
  // An empty object writes nothing. A value that is not an object is kept as quoted text, which
  // the reader refuses by name.
  if (!doc.extension_keys.empty()) {
    Json keys = Json::parse(doc.extension_keys, nullptr, false);
    if (!keys.is_object() || !keys.empty())
      ext = "  " + Key("ext", keys.is_object() ? keys.dump(-1, ' ', false, Json::error_handler_t::replace)
                                               : Quoted(doc.extension_keys));
  }
  // regions is the last member unless ext follows it, which decides where the comma goes.
  const std::string after_regions = ext.empty() ? "\n" : ",\n" + ext + "\n";
  if (doc.store.count() == 0) {
    s += "  " + Key("regions", "[]") + after_regions;
  } else {
    s += "  " + Key("regions", "[") + "\n";
    // Store indices run from 1 to count.
    for (int i = 1; i <= doc.store.count(); ++i)
      s += RegionText(doc.store.region(i)) + (i < doc.store.count() ? ",\n" : "\n");
    s += "  ]" + after_regions;
  }
  return s + "}\n";
}

JsonProjectRead ReadJsonProject(std::string_view text) {
  JsonProjectRead out;
  Json root;
  try {
    // The callback's Refusal comes out of parse as it is and is caught below, apart from
    // nlohmann's own parse errors.
    root = Json::parse(text.begin(), text.end(), ParseWatch());
  } catch (const Refusal& refusal) {
    out.error = refusal.text;
    return out;
  } catch (const Json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    std::string what = e.what();
    if (std::size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    out.error = what;
    return out;
  }
  try {
    Fields top(root, "");
    const Json& format = top.Need("format");
    if (!format.is_string() || format.get_ref<const std::string&>() != kJsonProjectFormat)
      Refuse("format", "this is not a Zonemark project (expected \"zonemark-project\")");
    const Json& version = top.Need("version");
    // Non-negative numbers are held unsigned, negative ones signed.
    if (version.is_number_unsigned() && version.get<std::uint64_t>() > kJsonProjectVersion)
      Refuse("version", "this project was written by a newer Zonemark");
    Whole(version, "version", kJsonProjectVersion, kJsonProjectVersion);
    if (const Json* v = top.Find("image")) {
      if (v->is_object()) {
        Fields image(*v, "image");
        // These image Fields serve only to find "file". The whole object's text goes to
        // ReadPictureObject, and its refusal text is thrown as it is.
        if (const Json* file = image.Find("file")) out.image_item = Text(*file, "image.file");
        std::string why;
        if (!ReadPictureObject(v->dump(), "image", out.document.props, &why, {"file"})) throw Refusal{why};
      } else {
        out.image_item = Text(*v, "image");
      }
    }
    if (const Json* v = top.Find("map_name")) out.document.props.map_name = Text(*v, "map_name");
    if (const Json* v = top.Find("default_url")) out.document.props.default_URL = Text(*v, "default_url");
    // Optional, but when present it must be that exact unsigned whole number; 15.0 is a float and
    // is refused.
    if (const Json* v = top.Find("twips_per_pixel");
        v && !(v->is_number_unsigned() && v->get<std::uint64_t>() == static_cast<std::uint64_t>(kTwipsPerPixel)))
      Refuse("twips_per_pixel", "coordinates are read at 15 twips per pixel only");
    if (const Json* regions = top.Find("regions")) {
      List(*regions, "regions", 0, kMaxRegions, "regions");
      // The sum of every polygon's last_vertex, checked after each region so that the region
      // crossing the limit is the one named.
      std::int64_t corners = 0;
      for (std::size_t i = 0; i < regions->size(); ++i) {
        RegionRecord r = ReadRegion((*regions)[i], Index("regions", i), i + 1);
        if (r.kind == kKindPolygon && (corners += r.last_vertex) > kMaxDocumentCorners)
          Refuse(Index("regions", i), "more than " + std::to_string(kMaxDocumentCorners) + " corners in all");
        PolygonOutline o;
        o.last_vertex = r.last_vertex;
        o.vertices = r.vertices;
        // Each region is stored with an outline made from the same vertices.
        out.document.store.Append(r, o);
      }
    }
    if (const Json* ext = top.Find("ext")) {
      if (!ext->is_object()) Refuse("ext", "expected an object { ... }");
      for (const char* own : {"regions", "image"})
        if (ext->contains(own)) Refuse(At("ext", own), "the project's own field cannot be an extension key");
      if (!ext->empty()) out.document.extension_keys = ext->dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    top.NothingElse();
  } catch (const Refusal& refusal) {
    out.error = refusal.text;
    // Values already read are thrown away, so a failed read returns an empty document and no image
    // name.
    out.document = Document{};
    out.image_item.clear();
    return out;
  }
  out.ok = true;
  return out;
}

std::optional<std::string> EncodeJsonProject(const Document& doc, std::string_view image_item, std::string* error) {
  // Region texts are checked first. The written text's nesting is then measured against the same
  // limit that ParseWatch enforces on reading.
  if (!RegionTextsFit(doc, error)) return std::nullopt;
  std::string text = WriteJsonProject(doc, image_item);
  if (JsonNesting(text) > kMaxJsonProjectNesting) {
    if (error) *error = kTooDeepToSave;
    return std::nullopt;
  }
  return text;
}

bool LooksLikeJsonProject(std::string_view bytes) {
  // A zero byte in the first 4096 bytes rules the file out before anything else is looked at.
  if (bytes.substr(0, 4096).find('\0') != std::string_view::npos) return false;
  // A UTF-8 byte order mark before the first brace is skipped.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && bytes[first] == '{';
}

}  // namespace zm
