#include "core/document/project_file.h"

#include <algorithm>
#include <vector>

#include "core/document/picture_properties.h"
#include "core/document/project_trailer.h"
#include "core/document/zon_fit.h"
#include "core/frame/paths.h"
#include "core/frame/text_encoding.h"

namespace zm {
namespace {

// No project of any layout is longer than this (the current layout at its
// largest is about 2.6 MB); reading stops here so no file exhausts memory.
constexpr std::size_t kMaxProjectBytes = 4u << 20;

// Raw file content: texts still in Windows-1252 bytes.
struct RawRegion {
  std::string url;
  std::string target;
  std::int16_t kind = 0;
  std::int16_t top = 0, left = 0, height = 0, width = 0;
  std::int16_t last_vertex = 0;
  VertexList vertices;
};

struct RawProject {
  std::string version;
  std::string image;
  std::string default_url;
  std::string map_name;
  std::vector<RawRegion> regions;  // the regions read whole
  bool complete = false;     // every item up to the end item is present and plausible
  bool end_ok = false;       // and the end item is the end banner
  std::string problem;       // why it is not complete
  TrailerRead trailer;       // the extension trailer after a right end item
};

// Reads items one record after another; every read checks the bounds.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::string> Text() {
    std::size_t at = Begin();
    if (at > bytes_.size() || bytes_.size() - at < 2) return std::nullopt;
    std::size_t n = Byte(at) | (Byte(at + 1) << 8);
    if (n > kMaxItemTextBytes || bytes_.size() - at - 2 < n) return std::nullopt;
    return std::string(bytes_.substr(at + 2, n));
  }
  std::optional<std::int16_t> Int16() {
    std::size_t at = Begin();
    if (at > bytes_.size() || bytes_.size() - at < 2) return std::nullopt;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(Byte(at) | (Byte(at + 1) << 8)));
  }
  std::optional<std::int32_t> Int32() {
    std::size_t at = Begin();
    if (at > bytes_.size() || bytes_.size() - at < 4) return std::nullopt;
    std::uint32_t v = Byte(at) | (Byte(at + 1) << 8) | (Byte(at + 2) << 16) |
                      (static_cast<std::uint32_t>(Byte(at + 3)) << 24);
    return static_cast<std::int32_t>(v);
  }
  // The file ends inside the record of the last item read.
  bool EndsHere() const { return bytes_.size() <= items_ * kRecordBytes; }
  // The offset just past the record of the last item read.
  std::size_t Offset() const { return items_ * kRecordBytes; }

 private:
  std::size_t Begin() { return kRecordBytes * items_++; }
  std::uint32_t Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

  std::string_view bytes_;
  std::size_t items_ = 0;
};

bool HasControlBytes(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

// Reads one region's box, last vertex and vertex pairs (after its texts and
// kind); false when an item is missing or last_vertex is out of 0..100, with
// what follows the region's name in `problem` when given.
bool ReadRegionBody(ItemReader& in, RawRegion& r, std::string* problem = nullptr) {
  auto top = in.Int16(), left = in.Int16(), height = in.Int16(), width = in.Int16(), last = in.Int16();
  if (!top || !left || !height || !width || !last) {
    if (problem) *problem = " is cut short";
    return false;
  }
  if (*last < 0 || *last >= kZonMaxVertexEntries) {
    if (problem) *problem = "'s last vertex index " + std::to_string(*last) + " is outside 0 to 100";
    return false;
  }
  r.top = *top, r.left = *left, r.height = *height, r.width = *width, r.last_vertex = *last;
  for (int j = 0; j <= r.last_vertex; ++j) {
    auto x = in.Int32(), y = in.Int32();
    if (!x || !y) {
      if (problem) *problem = " is cut short";
      return false;
    }
    r.vertices[j] = {*x, *y};
  }
  return true;
}

// The current layout (item 2 is the begin banner); stops at the first
// missing or implausible item and says what it was.
RawProject ParseCurrent(std::string_view bytes) {
  RawProject p;
  ItemReader in(bytes);
  auto version = in.Text();
  in.Text();  // the begin banner
  p.version = version.value_or("");
  const std::string cut = "it ends before its end item or holds a text longer than its record";
  auto image = in.Text();
  auto url = in.Text(), map = in.Text();
  auto count = in.Int16();
  if (!image || !url || !map || !count) {
    p.problem = cut;
    return p;
  }
  if (*count < 0 || *count > kZonMaxRegions) {
    p.problem = "its region count " + std::to_string(*count) + " is outside 0 to 100";
    return p;
  }
  p.image = *image;
  p.default_url = *url;
  p.map_name = *map;
  for (int i = 0; i < *count; ++i) {
    RawRegion r;
    auto rurl = in.Text(), rtarget = in.Text();
    auto kind = in.Int16();
    if (!rurl || !rtarget || !kind) {
      p.problem = "region " + std::to_string(i + 1) + " is cut short or holds a text longer than its record";
      return p;
    }
    r.url = *rurl, r.target = *rtarget, r.kind = *kind;
    std::string why;
    if (!ReadRegionBody(in, r, &why)) {
      p.problem = "region " + std::to_string(i + 1) + why;
      return p;
    }
    p.regions.push_back(std::move(r));
  }
  auto res1 = in.Text(), res2 = in.Text();
  auto res3 = in.Int16(), res4 = in.Int16();
  auto end = in.Text();
  if (!res1 || !res2 || !res3 || !res4 || !end) {
    p.problem = cut;
    return p;
  }
  p.complete = true;
  p.end_ok = *end == kEndBanner;
  if (p.end_ok) p.trailer = ReadTrailer(bytes, in.Offset(), static_cast<int>(p.regions.size()));
  return p;
}

// The "1.11" layout, whole and valid, or nullopt.
std::optional<RawProject> ParseV111(std::string_view bytes) {
  RawProject p;
  ItemReader in(bytes);
  auto version = in.Text(), banner = in.Text(), image = in.Text();
  auto count = in.Int16();
  if (!version || *version != "1.11" || !banner || *banner != kBeginBanner || !image || !count) return std::nullopt;
  // A project always names its image.
  if (image->empty() || *count < 0 || *count > kZonMaxRegions) return std::nullopt;
  p.image = *image;
  for (int i = 0; i < *count; ++i) {
    RawRegion r;
    auto url = in.Text();
    auto kind = in.Int16();
    if (!url || !kind) return std::nullopt;
    if (*kind != kKindRectangle && *kind != kKindCircle && *kind != kKindPolygon) return std::nullopt;
    r.url = *url, r.kind = *kind;
    if (!ReadRegionBody(in, r)) return std::nullopt;
    p.regions.push_back(std::move(r));
  }
  auto end = in.Text();
  if (!end || *end != kEndBanner) return std::nullopt;
  p.complete = p.end_ok = true;
  return p;
}

// The unversioned layout, whole and plausible, or nullopt. It has no banners,
// so before a conversion may rewrite a file it must also name an image, end
// exactly with its last region, and hold no control characters in its texts:
// any small file that starts with two zero bytes would pass otherwise.
std::optional<RawProject> ParseUnversioned(std::string_view bytes, bool file_longer_than_read) {
  RawProject p;
  ItemReader in(bytes);
  auto image = in.Text();
  auto count = in.Int16();
  if (!image || *image == "1.11" || HasControlBytes(*image) || !count) return std::nullopt;
  if (*count < 0 || *count > kZonMaxRegions) return std::nullopt;
  p.image = FileNameOfPath(*image);
  if (p.image.empty()) return std::nullopt;
  for (int i = 0; i < *count; ++i) {
    RawRegion r;
    auto url = in.Text();
    auto kind = in.Int16();
    if (!url || HasControlBytes(*url) || !kind || *kind < 1 || *kind > 3) return std::nullopt;
    r.url = *url;
    r.kind = static_cast<std::int16_t>(*kind + 1);
    if (!ReadRegionBody(in, r)) return std::nullopt;
    p.regions.push_back(std::move(r));
  }
  if (file_longer_than_read || !in.EndsHere()) return std::nullopt;
  p.complete = p.end_ok = true;
  return p;
}

// Tells the layout from the first two items and reads the file in it.
struct Classified {
  ProjectLayout layout = ProjectLayout::Unknown;
  bool first_item_unreadable = false;
  std::optional<RawProject> raw;  // nullopt or incomplete: not valid
};

Classified Classify(std::string_view bytes, bool longer) {
  Classified c;
  ItemReader in(bytes);
  auto first = in.Text();
  auto second = in.Text();
  if (first && *first == "1.11") {
    c.layout = ProjectLayout::V111;
    c.raw = ParseV111(bytes);
  } else if (second && *second == kBeginBanner) {
    // Only an unversioned file must end where its items end: a current
    // file's reader never looks past its end item.
    c.layout = ProjectLayout::Current;
    c.raw = ParseCurrent(bytes);
  } else if (!first) {
    c.first_item_unreadable = true;
  } else {
    c.layout = ProjectLayout::Unversioned;
    c.raw = ParseUnversioned(bytes, longer);
  }
  return c;
}

class RecordWriter {
 public:
  void Text(std::string_view bytes) {
    std::string& r = NewRecord();
    r[0] = static_cast<char>(bytes.size() & 0xFF);
    r[1] = static_cast<char>((bytes.size() >> 8) & 0xFF);
    r.replace(2, bytes.size(), bytes);
  }
  void Int16(std::int16_t v) {
    std::string& r = NewRecord();
    auto u = static_cast<std::uint16_t>(v);
    r[0] = static_cast<char>(u & 0xFF);
    r[1] = static_cast<char>(u >> 8);
  }
  void Int32(std::int32_t v) {
    std::string& r = NewRecord();
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) r[k] = static_cast<char>((u >> (8 * k)) & 0xFF);
  }
  std::string Take() {
    std::string out;
    out.reserve(records_.size() * kRecordBytes);
    for (const auto& r : records_) out += r;
    return out;
  }

 private:
  std::string& NewRecord() { return records_.emplace_back(kRecordBytes, '\0'); }
  std::vector<std::string> records_;
};

// The current layout from raw content whose texts are known to fit.
std::string EncodeRaw(const RawProject& p) {
  RecordWriter w;
  w.Text(kCurrentVersion);
  w.Text(kBeginBanner);
  w.Text(p.image);
  w.Text(p.default_url);
  w.Text(p.map_name);
  w.Int16(static_cast<std::int16_t>(p.regions.size()));
  for (const RawRegion& r : p.regions) {
    w.Text(r.url);
    w.Text(r.target);
    w.Int16(r.kind);
    w.Int16(r.top);
    w.Int16(r.left);
    w.Int16(r.height);
    w.Int16(r.width);
    w.Int16(r.last_vertex);
    for (int j = 0; j <= r.last_vertex; ++j) {
      w.Int32(r.vertices[j].x);
      w.Int32(r.vertices[j].y);
    }
  }
  w.Text("");
  w.Text("");
  w.Int16(-1);
  w.Int16(-1);
  w.Text(kEndBanner);
  return w.Take();
}

RegionRecord ToRecord(const RawRegion& r) {
  RegionRecord rec;
  rec.url = Cp1252ToUtf8(r.url);
  rec.target = Cp1252ToUtf8(r.target);
  rec.kind = r.kind;
  rec.top = r.top, rec.left = r.left, rec.height = r.height, rec.width = r.width;
  rec.last_vertex = r.last_vertex;
  rec.vertices = r.vertices;
  return rec;
}

PolygonOutline ToOutline(const RawRegion& r) {
  PolygonOutline o;
  o.last_vertex = r.last_vertex;
  o.vertices = r.vertices;
  return o;
}

std::int16_t Saturated16(std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

bool ReadProjectBytes(const std::string& path, std::string& bytes, bool& longer) {
  return ReadFileLimited(path, kMaxProjectBytes, bytes, &longer);
}

// Encodes one UTF-8 text for a record, or explains why it cannot be.
std::optional<std::string> FieldBytes(std::string_view text, const std::string& field, std::string* error) {
  auto bytes = Utf8ToCp1252(text);
  if (!bytes) {
    if (error) *error = field + " holds a character that cannot be saved in a project file.";
    return std::nullopt;
  }
  if (bytes->size() > kMaxItemTextBytes) {
    if (error) *error = field + " is longer than 126 characters and cannot be saved in a project file.";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string LocalFileName(std::string_view path) {
  if (IsWindowsFullPath(path)) return FileNameOfPath(path);
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ResolveImageItem(std::string_view image_item, const std::string& project_path) {
  std::string folder = FolderOfPath(project_path);
  if (!image_item.empty() && image_item[0] == '/') return std::string(image_item);
  // A Windows full path names no file here: look for its name beside the project.
  if (IsWindowsFullPath(image_item)) return JoinPath(folder, FileNameOfPath(image_item));
  // A name saved on this system may hold a backslash of its own.
  std::string literal = JoinPath(folder, image_item);
  if (image_item.find('\\') == std::string_view::npos || FileExists(literal)) return literal;
  // Older layouts may hold a relative Windows path.
  std::string relative(image_item);
  for (char& c : relative)
    if (c == '\\') c = '/';
  return JoinPath(folder, relative);
}

std::optional<std::string> EncodeProjectFile(const Document& doc, std::string* error) {
  return EncodeProjectWithImageItem(doc, LocalFileName(doc.image_path), error);
}

std::optional<std::string> EncodeProjectWithImageItem(const Document& doc, std::string_view image_item,
                                                      std::string* error) {
  if (auto misfit = ZonMisfit(doc)) {
    if (error) *error = *misfit;
    return std::nullopt;
  }
  RawProject p;
  auto image = FieldBytes(image_item, "The image file name", error);
  if (!image) return std::nullopt;
  auto url = FieldBytes(doc.props.default_URL, "The default URL", error);
  if (!url) return std::nullopt;
  auto map = FieldBytes(doc.props.map_name, "The map name", error);
  if (!map) return std::nullopt;
  p.image = *image, p.default_url = *url, p.map_name = *map;
  for (int i = 1; i <= doc.store.count(); ++i) {
    const RegionRecord& rec = doc.store.region(i);
    const std::string n = std::to_string(i);
    RawRegion r;
    auto rurl = FieldBytes(rec.url, "The URL of region " + n, error);
    if (!rurl) return std::nullopt;
    auto rtarget = FieldBytes(rec.target, "The target of region " + n, error);
    if (!rtarget) return std::nullopt;
    if (rec.last_vertex < 0 || rec.last_vertex >= kZonMaxVertexEntries) {
      if (error) *error = "Region " + n + " has more polygon points than a project file can hold.";
      return std::nullopt;
    }
    r.url = *rurl, r.target = *rtarget;
    r.kind = rec.kind;
    // Only a polygon's meaningless box fields can be past 16 bits here.
    r.top = Saturated16(rec.top), r.left = Saturated16(rec.left);
    r.height = Saturated16(rec.height), r.width = Saturated16(rec.width);
    r.last_vertex = static_cast<std::int16_t>(rec.last_vertex);
    r.vertices = rec.vertices;
    p.regions.push_back(std::move(r));
  }
  std::string bytes = EncodeRaw(p);
  // Without texts the file is exactly what every reader of the records expects.
  if (!NeedsTrailer(doc)) return bytes;
  auto trailer = EncodeTrailer(doc, bytes, error);
  if (!trailer) return std::nullopt;
  return bytes + *trailer;
}

WriteOutcome WriteProjectFile(const std::string& path, const Document& doc) {
  WriteOutcome out;
  auto bytes = EncodeProjectFile(doc, &out.error);
  if (!bytes) return out;
  out.ok = WriteFileAtomically(path, *bytes, &out.error);
  return out;
}

std::string ImageNameAsLookedFor(const std::string& image, const std::string& project_path) {
  std::string folder = FolderOfPath(project_path);
  if (folder.empty() || folder == "/") return image;
  if (image.size() > folder.size() + 1 && image.compare(0, folder.size(), folder) == 0 && image[folder.size()] == '/')
    return image.substr(folder.size() + 1);
  return image;
}

namespace {

LoadedProject Load(const Classified& c, const std::string& project_path) {
  LoadedProject out;
  out.layout = c.layout;
  out.first_item_unreadable = c.first_item_unreadable;
  if (!c.raw || !c.raw->complete) {
    out.layout = ProjectLayout::Unknown;
    out.problem = c.raw && !c.raw->problem.empty() ? c.raw->problem : "it is not a project file of any known layout";
    return out;
  }
  const RawProject& p = *c.raw;
  out.verdict = p.end_ok ? ProjectVerdict::Sound : ProjectVerdict::WrongEndItem;
  out.image_item = Cp1252ToUtf8(p.image);
  out.document.image_path = ResolveImageItem(out.image_item, project_path);
  out.image_name = ImageNameAsLookedFor(out.document.image_path, project_path);
  out.document.props.default_URL = Cp1252ToUtf8(p.default_url);
  out.document.props.map_name = Cp1252ToUtf8(p.map_name);
  for (const RawRegion& r : p.regions) out.document.store.Append(ToRecord(r), ToOutline(r));
  if (p.trailer.status == TrailerRead::Status::Loaded) {
    for (int i = 1; i <= out.document.store.count(); ++i) {
      RegionRecord& rec = out.document.store.region(i);
      const RegionTexts& t = p.trailer.regions[static_cast<std::size_t>(i - 1)];
      rec.alt = t.alt, rec.title = t.title, rec.ext = t.ext;
    }
    out.document.extension_keys = p.trailer.extension_keys;
    TakeSavedPictureProperties(out.document.props, p.trailer.picture);
  }
  out.texts_dropped = p.trailer.status == TrailerRead::Status::Stale;
  out.texts_damaged = p.trailer.status == TrailerRead::Status::Damaged;
  return out;
}

}  // namespace

LoadedProject ParseProjectBytes(std::string_view bytes, const std::string& project_path, bool longer) {
  return Load(Classify(bytes, longer), project_path);
}

LoadedProject LoadProjectReadOnly(const std::string& path) {
  std::string bytes;
  bool longer = false;
  if (!ReadProjectBytes(path, bytes, longer)) {
    LoadedProject out;
    out.problem = "it is not a readable regular file";
    return out;
  }
  return ParseProjectBytes(bytes, path, longer);
}

ProjectIdentification IdentifyProjectBytes(std::string_view bytes, bool longer, const std::string& path,
                                           const ProjectRewriter& rewrite) {
  ProjectIdentification id;
  Classified c = Classify(bytes, longer);
  id.project = Load(c, path);
  if (!id.valid() || id.project.layout == ProjectLayout::Current) return id;
  // An older layout, whole and plausible: rewrite it in the current layout.
  // The converted file carries an empty default URL and map name: nothing of
  // another project may be stamped into it.
  const std::string converted = EncodeRaw(*c.raw);
  std::string reason;
  bool written = rewrite ? rewrite(path, converted, &reason) : WriteFileAtomically(path, converted, &reason);
  if (written) {
    id.converted = true;
  } else {
    // Read-only media or a full disk: the document opens from memory.
    id.not_converted = reason.empty() ? std::string("the file could not be written") : reason;
  }
  return id;
}

ProjectIdentification IdentifyProjectFile(const std::string& path, const ProjectRewriter& rewrite) {
  std::string bytes;
  bool longer = false;
  if (!ReadProjectBytes(path, bytes, longer)) {
    ProjectIdentification id;
    id.project.problem = "it is not a readable regular file";
    return id;
  }
  return IdentifyProjectBytes(bytes, longer, path, rewrite);
}

bool ReadProjectFile(const std::string& path, Document& doc) {
  doc.store.Clear();
  doc.extension_keys.clear();
  LoadedProject p = LoadProjectReadOnly(path);
  if (!p.valid()) return false;
  doc.image_path = p.document.image_path;
  // Without its image the document stays empty; the view reports it.
  if (!FileExists(doc.image_path)) return p.verdict == ProjectVerdict::Sound;
  doc.props.default_URL = p.document.props.default_URL;
  doc.props.map_name = p.document.props.map_name;
  if (HasSavedPictureProperties(p.document.props)) TakeSavedPictureProperties(doc.props, p.document.props);
  doc.extension_keys = p.document.extension_keys;
  for (int i = 1; i <= p.document.store.count(); ++i)
    doc.store.Append(p.document.store.region(i), p.document.store.outline(i));
  return p.verdict == ProjectVerdict::Sound;
}

}  // namespace zm
