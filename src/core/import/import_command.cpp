/*
 * Carries the import of an existing imagemap through the editor. It makes the compile and save
 * offers, shows the open dialog, reads and parses the file, lets the user choose among several
 * maps and loads an image. It can then rescale the regions to that image before replacing the open
 * document and showing the report. Parsing and conversion come from the importer functions;
 * dialogs go through Prompts, the image through DocumentViewPort, and document-wide steps through
 * DocumentCommands. ScaleRegions rescales a converted RegionStore and drops each region whose
 * scaled coordinates leave the 32-bit range.
 */
#include "core/import/import_command.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/frame/paths.h"
#include "core/frame/units.h"
#include "core/import/html_maps.h"

namespace zm {
namespace {

// Reads an <img> width or height by HTML's number rules, so "640px" gives 640 and 639.5 rounds
// away from zero to 640. A missing value, or one under 1 or over a million, gives nullopt, and
// then no size mismatch is offered.
std::optional<int> DeclaredPixels(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  std::optional<double> n = ParseLeadingNumber(*value);
  if (!n || *n < 1 || *n > 1e6) return std::nullopt;
  return static_cast<int>(std::lround(*n));
}

// Whether a scaled coordinate or size can be stored in a 32-bit field.
bool Fits32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void ScaleRegions(RegionStore& store, double sx, double sy, ImportNotes& notes) {
  // Coordinates are scaled in double, rounded by NearHalfEven and kept in 64 bits, so the range
  // check runs before any narrowing.
  auto x = [&](std::int64_t v) { return NearHalfEven(static_cast<double>(v) * sx); };
  auto y = [&](std::int64_t v) { return NearHalfEven(static_cast<double>(v) * sy); };
  bool circles = false;
  // Regions are 1-based. `i` advances only when a region is kept: RemoveAt shifts the later
  // regions down, so the same index is read again.
  for (int i = 1; i <= store.count();) {
    RegionRecord r = store.region(i);
    PolygonOutline o = store.outline(i);
    bool fits = true;
    // Each vertex is written to the record and to its outline alike, and `fits` accumulates over
    // all vertices.
    if (r.kind == kKindPolygon) {
      for (int j = 0; j <= r.last_vertex; ++j) {
        std::int64_t vx = x(r.vertices[j].x), vy = y(r.vertices[j].y);
        fits = fits && vx >= std::numeric_limits<std::int32_t>::min() && vx <= std::numeric_limits<std::int32_t>::max() &&
               vy >= std::numeric_limits<std::int32_t>::min() && vy <= std::numeric_limits<std::int32_t>::max();
        // The values are narrowed even when out of range; such a region is removed below, so they
        // are never stored.
        r.vertices[j] = o.vertices[j] = {static_cast<std::int32_t>(vx), static_cast<std::int32_t>(vy)};
      }
    } else if (r.kind == kKindCircle) {
      // One factor for the radius keeps a circle round: the smaller one, about its scaled centre.
      const double d = NearHalfEven(static_cast<double>(r.width) * std::min(sx, sy));
      // The centre comes from the box before scaling. A circle at left 10 with width 20, scaled by
      // sx 2 and sy 3, has its centre x at 40 and diameter 20*2 = 40, so its new left is 20.
      const double cx = (r.left + r.width / 2.0) * sx, cy = (r.top + r.height / 2.0) * sy;
      std::int64_t left = NearHalfEven(cx - d / 2), top = NearHalfEven(cy - d / 2);
      const auto size = static_cast<std::int64_t>(d);
      fits = Fits32(left) && Fits32(top) && Fits32(left + size) && Fits32(top + size) && Fits32(size);
      r.left = static_cast<decltype(r.left)>(left), r.top = static_cast<decltype(r.top)>(top);
      r.width = r.height = static_cast<decltype(r.width)>(size);
      circles = true;
    } else {
      // The two corners are scaled and the size is their difference, so rectangles that share an
      // edge still share it after rounding.
      std::int64_t left = x(r.left), top = y(r.top);
      std::int64_t right = x(std::int64_t{r.left} + r.width), bottom = y(std::int64_t{r.top} + r.height);
      fits = Fits32(left) && Fits32(top) && Fits32(right) && Fits32(bottom) && Fits32(right - left) &&
             Fits32(bottom - top);
      r.left = static_cast<std::int32_t>(left), r.top = static_cast<std::int32_t>(top);
      r.width = static_cast<std::int32_t>(right - left), r.height = static_cast<std::int32_t>(bottom - top);
    }
    if (!fits) {
      AddNote(notes, {0, NoteKind::Skipped, "region " + std::to_string(i) + ": scaled beyond the largest image a project can hold"});
      store.RemoveAt(i);
      continue;
    }
    // Written back only after the range check, so a removed region leaves no half-scaled copy.
    store.region(i) = r;
    store.outline(i) = o;
    ++i;
  }
  if (circles && sx != sy)
    AddNote(notes, {0, NoteKind::Changed,
                    "circles keep their shape: their radius was scaled by the smaller of the two factors"});
}

ImportCommand::ImportCommand(Document& doc, const Settings& settings, Prompts& prompts, CompileFlow& compile,
                             DocumentCommands& commands, DocumentViewPort& view)
    : doc_(doc), settings_(settings), prompts_(prompts), compile_(compile), commands_(commands), view_(view) {}

void ImportCommand::Report(const std::string& text) {
  prompts_.Message(MakeMessage(kImportTitle, text, MessageIcon::Exclamation));
}

// The compile offer's outcome is not checked; only a cancel at the save offer stops the import.
bool ImportCommand::Offers() {
  compile_.OfferCompile();
  return commands_.OfferSave() != MessageAnswer::Cancel;
}

void ImportCommand::RunWith(const std::string& path) {
  if (Offers()) ImportFile(path);
}

void ImportCommand::Run() {
  if (!Offers()) return;
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = kImportTitle;
  request.filter = kImportFilter;
  request.filter_index = 1;
  request.init_dir = settings_.default_HTML_path;
  request.flags = kFlagHideReadOnly | kFlagFileMustExist;
  auto chosen = prompts_.FileDialog(request);
  // A dismissed dialog ends the command with nothing changed.
  if (!chosen) return;
  ImportFile(chosen->file_name);
}

void ImportCommand::ImportFile(const std::string& path) {
  const std::string name = FileNameOfPath(path);
  std::string bytes;
  bool longer = false;
  // At most kMaxImportBytes are read, and `longer` tells whether the file held more; such a file
  // is refused rather than imported in part.
  if (!ReadFileLimited(path, kMaxImportBytes, bytes, &longer)) {
    Report("'" + name + "' cannot be read.");
    return;
  }
  if (longer) {
    Report("'" + name + "' is larger than an imagemap file can be (32 MiB).");
    return;
  }
  ImportSource source = ReadImportSource(bytes, ImportFormat::Auto, path);
  if (!source.ok()) {
    Report("'" + name + "' cannot be imported: " + source.error + ".");
    return;
  }
  // The map that an <img usemap> names is preselected; with a single map no list is shown and this
  // index is used as it is.
  int index = DefaultMapIndex(source.file);
  if (source.file.maps.size() > 1) {
    ChoiceRequest choice;
    choice.title = kImportTitle;
    choice.text = "'" + name + "' holds several image maps. Choose the one to import:";
    for (const SourceMap& m : source.file.maps) choice.items.push_back(MapChoiceLabel(m));
    choice.default_index = index;
    auto picked = prompts_.Choose(choice);
    // A dismissed list, or an answer outside the maps, ends the import with the document
    // untouched.
    if (!picked || *picked < 0 || *picked >= static_cast<int>(source.file.maps.size())) return;
    index = *picked;
  }
  ImportedMap imported = BuildImportedMap(source, index);

  // The image: Create's dialog, in the map's folder, proposing the <img>'s file.
  const std::string folder = FolderOfPath(path);
  std::string proposed = imported.document.image_path;
  // The <img src> file name is proposed only when that file exists in the map's folder; otherwise
  // the dialog opens with no name.
  if (proposed.empty() || !view_.FileExists(JoinPath(folder, proposed))) proposed.clear();
  // Cancelling the image dialog ends the import before the document is cleared.
  if (!view_.LoadNewImageFrom(folder, proposed)) return;
  // The path of the image actually loaded, read now and written back after ClearDocument below.
  const std::string image = doc_.image_path;

  if (imported.image) {
    auto w = DeclaredPixels(imported.image->width), h = DeclaredPixels(imported.image->height);
    auto size = view_.LoadedImagePixels();
    // The offer needs a usable declared width and height and a known loaded size that differs. For
    // example, 640 x 480 declared over a 1280 x 960 image scales by 2 on each axis.
    if (w && h && size && (*w != size->first || *h != size->second)) {
      auto answer = prompts_.Message(MakeMessage(
          kImportTitle,
          "The image map was made for an image of " + std::to_string(*w) + " x " + std::to_string(*h) +
              " pixels; this image is " + std::to_string(size->first) + " x " + std::to_string(size->second) +
              " pixels. Do you want to scale the regions to fit it?",
          MessageIcon::Question, MessageButtons::YesNo));
      if (answer == MessageAnswer::Yes) {
        ScaleRegions(imported.document.store, double(size->first) / *w, double(size->second) / *h, imported.notes);
        imported.notes.push_back({0, NoteKind::Changed,
                                  "the regions were scaled from " + std::to_string(*w) + " x " + std::to_string(*h) +
                                      " to " + std::to_string(size->first) + " x " + std::to_string(size->second) +
                                      " pixels"});
      }
    }
  }

  // The current document is cleared and then filled from the import.
  commands_.ClearDocument();
  // The script path is the one property the import does not take from the imported map.
  const std::string script_path = doc_.props.script_path;
  doc_.props = imported.document.props;
  doc_.props.script_path = script_path;
  const RegionStore& from = imported.document.store;
  // Regions are appended in the converter's order, each with its outline.
  for (int i = 1; i <= from.count(); ++i) doc_.store.Append(from.region(i), from.outline(i));
  doc_.image_path = image;
  doc_.image_loaded = true;
  doc_.image_dirty = true;
  doc_.not_compiled = false;
  view_.SetCaption("Zonemark");
  commands_.ShowRegions();
  view_.ShowDocument(true);
  view_.ResetTool(1, true);
  // Undo goes no further back than the imported document, which is not saved yet.
  commands_.DocumentFilled();

  ReportRequest report;
  report.title = kImportTitle;
  // The map's label is added only for HTML pages, where the map may have been chosen from several.
  report.heading = "Imported " + std::to_string(doc_.store.count()) + " region(s) from '" + name + "'" +
                   (source.format == ImportFormat::Html ? " (map " + MapChoiceLabel(source.file.maps[index]) + ")" : "") +
                   ":";
  for (const ImportNote& note : imported.notes) report.lines.push_back(NoteLine(note));
  prompts_.ShowReport(report);
}

}  // namespace zm
