/*
 * Turns the bytes of an imagemap file into a SourceFile, and one chosen map of it into a new
 * Document with notes. ReadImportSource takes the given format, or the one sniffed by
 * DetectImportFormat, and calls the HTML, NCSA or CERN parser with it. FindMapNamed and
 * DefaultMapIndex link <img usemap> values to maps, and MapChoiceLabel names a map for the user.
 * BuildImportedMap converts a map's areas to regions, copies its <img>'s attributes and merges
 * every note in order of source line. ImageFileOfSrc reduces an <img src> to a local file name.
 */
#include "core/import/importer.h"

#include <algorithm>

#include "core/frame/paths.h"
#include "core/import/area_regions.h"
#include "core/import/html_maps.h"
#include "core/import/html_tokenizer.h"
#include "core/import/server_maps.h"
#include "core/import/text_decode.h"

namespace zm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view TrimmedSrc(std::string_view src) {
  while (!src.empty() && IsBlank(src.front())) src.remove_prefix(1);
  while (!src.empty() && IsBlank(src.back())) src.remove_suffix(1);
  return src;
}

}  // namespace

std::optional<ImportFormat> ImportFormatNamed(std::string_view name) {
  if (name == "auto") return ImportFormat::Auto;
  if (name == "html") return ImportFormat::Html;
  if (name == "ncsa") return ImportFormat::Ncsa;
  if (name == "cern") return ImportFormat::Cern;
  return std::nullopt;
}

std::string_view ImportFormatName(ImportFormat format) {
  switch (format) {
    case ImportFormat::Html: return "html";
    case ImportFormat::Ncsa: return "ncsa";
    case ImportFormat::Cern: return "cern";
    default: return "auto";
  }
}

ImportFormat DetectImportFormat(std::string_view bytes) {
  // A UTF-16 byte-order mark alone makes the bytes a page.
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return ImportFormat::Html;
  std::string text = AsciiLower(DecodeMapFile(bytes).text);
  std::size_t first = text.find_first_not_of(" \t\r\n\f");
  // A first non-space '<' marks a page, as does a "<map" or "<area" anywhere in the lower-cased
  // text.
  if (first != std::string::npos && text[first] == '<') return ImportFormat::Html;
  if (text.find("<map") != std::string::npos || text.find("<area") != std::string::npos) return ImportFormat::Html;
  ImportFormat found = ImportFormat::Auto;
  bool only_defaults = false;
  // Otherwise the first line whose keyword names a region kind decides: "rect (0,0) (10,10)" holds
  // a '(' and reads as CERN, while "rect /a 0,0 10,10" reads as NCSA. Lines after that are
  // ignored.
  ForEachLine(text, [&](int, std::string_view line) {
    if (found != ImportFormat::Auto) return;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') return;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i]) && line[i] != '(') ++i;
    std::string_view k = line.substr(start, i - start);
    auto starts = [&](std::string_view p) { return k.substr(0, p.size()) == p; };
    if (starts("rect") || starts("circ") || starts("poly")) {
      found = line.find('(', start) != std::string_view::npos ? ImportFormat::Cern : ImportFormat::Ncsa;
    } else if (starts("point") || starts("base")) {
      found = ImportFormat::Ncsa;
    } else if (k == "default") {
      only_defaults = true;  // both forms write it alike
    }
  });
  // Default and comment lines alone read as NCSA; a file with no recognised line stays Auto, which
  // ReadImportSource reports as an error.
  if (found == ImportFormat::Auto && only_defaults) return ImportFormat::Ncsa;
  return found;
}

ImportSource ReadImportSource(std::string_view bytes, ImportFormat format, const std::string& file_path) {
  ImportSource out;
  out.format = format == ImportFormat::Auto ? DetectImportFormat(bytes) : format;
  switch (out.format) {
    case ImportFormat::Auto:
      out.error = "it is neither an HTML page with a map nor an NCSA or CERN map file";
      return out;
    case ImportFormat::Html:
      out.file = ParseHtmlMaps(bytes);
      if (out.file.maps.empty()) out.error = "the page holds no <map>";
      return out;
    case ImportFormat::Ncsa:
    case ImportFormat::Cern: {
      // A map file holds one map, and its name is taken from the file's name by
      // TextBeforeFirstDot.
      std::string name = TextBeforeFirstDot(FileNameOfPath(file_path));
      std::string text = DecodeMapFile(bytes).text;
      out.file = out.format == ImportFormat::Ncsa ? ParseNcsaMap(text, name) : ParseCernMap(text, name);
      return out;
    }
  }
  return out;
}

// An exact match wins over a case-insensitive one: with maps "Nav" and "nav", the name "nav" picks
// the second. -1 when no map matches.
int FindMapNamed(const SourceFile& file, std::string_view name) {
  for (std::size_t i = 0; i < file.maps.size(); ++i)
    if (file.maps[i].name == name) return static_cast<int>(i);
  std::string lower = AsciiLower(name);
  for (std::size_t i = 0; i < file.maps.size(); ++i)
    if (AsciiLower(file.maps[i].name) == lower) return static_cast<int>(i);
  return -1;
}

// The first <img> whose usemap names a map decides; without one, the first map is used.
int DefaultMapIndex(const SourceFile& file) {
  for (const SourceImage& img : file.images)
    if (int i = FindMapNamed(file, img.usemap); i >= 0) return i;
  return 0;
}

std::string MapChoiceLabel(const SourceMap& map) {
  // Every area of a page counts, the default one too; a map file's are its region lines.
  std::size_t n = std::max(map.area_elements, map.areas.size());
  return (map.name.empty() ? std::string("(no name)") : map.name) + " (" + std::to_string(n) +
         (n == 1 ? " area)" : " areas)");
}

// For example, "  images/My%20Map.gif?v=2 " gives "My Map.gif": it is trimmed, cut at '?' or '#',
// cut after the last slash, then percent-decoded.
std::string ImageFileOfSrc(std::string_view src) {
  src = TrimmedSrc(src);
  src = src.substr(0, src.find_first_of("?#"));
  std::size_t slash = src.find_last_of("/\\");
  if (slash != std::string_view::npos) src.remove_prefix(slash + 1);
  std::string decoded;
  for (std::size_t i = 0; i < src.size(); ++i) {
    // A '%' is decoded only with two hex digits after it, so "100%" and "%zz" keep their '%'.
    if (src[i] == '%' && i + 2 < src.size() && HexDigit(src[i + 1]) >= 0 && HexDigit(src[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(src[i + 1]) * 16 + HexDigit(src[i + 2]));
      i += 2;
    } else {
      decoded += src[i];
    }
  }
  // A name whose escapes are no UTF-8, or that names a folder, stays as written.
  if (!IsValidUtf8(decoded) || decoded.find('/') != std::string::npos || decoded.find('\0') != std::string::npos)
    return std::string(src);
  return decoded;
}

ImportedMap BuildImportedMap(const ImportSource& source, int index) {
  ImportedMap out;
  const SourceFile& file = source.file;
  // An index outside the maps yields an empty document and no notes.
  if (index < 0 || static_cast<std::size_t>(index) >= file.maps.size()) return out;
  const SourceMap& map = file.maps[static_cast<std::size_t>(index)];
  Document& doc = out.document;
  doc.props.map_name = map.name;
  doc.props.default_URL = map.default_url;
  // Notes about the whole file come first, then the chosen map's own notes; the other maps' notes
  // are left out.
  out.notes = file.notes;
  const ImportNotes& own = file.map_notes[static_cast<std::size_t>(index)];
  out.notes.insert(out.notes.end(), own.begin(), own.end());
  if (source.format == ImportFormat::Html)
    out.notes.push_back({map.line, NoteKind::Imported, "the map " + MapChoiceLabel(map)});
  // The conversion's notes are a list of their own, cut short on their own.
  ImportNotes converted;
  AddAreasAsRegions(map, doc.store, converted);
  out.notes.insert(out.notes.end(), converted.begin(), converted.end());

  for (const SourceImage& img : file.images) {
    // Only the first <img> whose usemap resolves to this map contributes its attributes and notes.
    if (FindMapNamed(file, img.usemap) != index) continue;
    out.image = img;
    ImagemapProperties& p = doc.props;
    p.img_alt_description = img.alt.value_or("");
    p.img_border_width = img.border.value_or("");
    p.img_horz_space = img.hspace.value_or("");
    p.img_vert_space = img.vspace.value_or("");
    p.img_alignment = img.align.value_or("");
    p.img_width = img.width.value_or("");
    p.img_height = img.height.value_or("");
    doc.image_path = ImageFileOfSrc(img.src);
    // The page's reference is kept when it says more than the file name.
    if (std::string src(TrimmedSrc(img.src)); src != doc.image_path) p.img_src = src;
    p.img_attributes = img.attributes;
    out.notes.push_back({img.line, NoteKind::Imported,
                         "the image \"" + doc.image_path + "\" and its attributes (alt, border, hspace, vspace, align)"});
    out.notes.insert(out.notes.end(), img.notes.begin(), img.notes.end());
    break;
  }
  std::stable_sort(out.notes.begin(), out.notes.end(),
                   [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
  return out;
}

std::string NoteLine(const ImportNote& note) {
  const char* kind = note.kind == NoteKind::Imported ? "imported" : note.kind == NoteKind::Skipped ? "skipped" : "changed";
  return (note.line > 0 ? "line " + std::to_string(note.line) + ": " : std::string()) + kind + ": " + note.text;
}

}  // namespace zm
