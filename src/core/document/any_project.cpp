/*
 * Chooses between the JSON project reader and the .zon reader by looking for a JSON project in a
 * file's first bytes, and between the two writers by the name's ending. JSON reads fill a
 * LoadedProject with layout Json and resolve the image reference against the project's own path.
 */
#include "core/document/any_project.h"

#include "core/document/json_project.h"
#include "core/frame/paths.h"
#include "core/frame/text_encoding.h"

namespace zm {
namespace {

// Enough of a file to tell a JSON project from the records.
constexpr std::size_t kSniffBytes = 4096;

// An overlong file is refused before parsing, with layout Json but the verdict left at its
// default; only a successful read is marked Sound.
LoadedProject FromJson(std::string_view text, const std::string& path, bool longer) {
  LoadedProject out;
  out.layout = ProjectLayout::Json;
  if (longer) {
    out.problem = "it is larger than a JSON project can be (8 MiB)";
    return out;
  }
  JsonProjectRead read = ReadJsonProject(text);
  if (!read.ok) {
    out.problem = read.error;
    return out;
  }
  out.verdict = ProjectVerdict::Sound;
  out.document = std::move(read.document);
  out.image_item = read.image_item;
  out.document.image_path = ResolveImageItem(out.image_item, path);
  out.image_name = ImageNameAsLookedFor(out.document.image_path, path);
  return out;
}

}  // namespace

LoadedProject ParseAnyProjectBytes(std::string_view bytes, const std::string& path, bool longer) {
  if (LooksLikeJsonProject(bytes)) return FromJson(bytes, path, longer);
  return ParseProjectBytes(bytes, path, longer);
}

// The first 4096 bytes are read to sniff the content; a JSON project is then read again up to
// kMaxJsonProjectBytes, with `longer` reporting any bytes beyond that.
LoadedProject LoadAnyProjectReadOnly(const std::string& path) {
  std::string sniff;
  if (!ReadFileLimited(path, kSniffBytes, sniff)) {
    LoadedProject out;
    out.problem = "it is not a readable regular file";
    return out;
  }
  if (!LooksLikeJsonProject(sniff)) return LoadProjectReadOnly(path);
  std::string text;
  bool longer = false;
  if (!ReadFileLimited(path, kMaxJsonProjectBytes, text, &longer)) {
    LoadedProject out;
    out.problem = "it is not a readable regular file";
    return out;
  }
  return FromJson(text, path, longer);
}

// The rewriter is handed only to IdentifyProjectFile; a file that cannot be sniffed also goes
// there.
ProjectIdentification IdentifyAnyProjectFile(const std::string& path, const ProjectRewriter& rewrite) {
  std::string sniff;
  if (ReadFileLimited(path, kSniffBytes, sniff) && LooksLikeJsonProject(sniff)) {
    ProjectIdentification id;
    id.project = LoadAnyProjectReadOnly(path);
    return id;
  }
  return IdentifyProjectFile(path, rewrite);
}

// For example, "plan.JSON" passes and ".json" alone passes, while "json" is too short.
bool IsJsonProjectName(std::string_view path) {
  if (path.size() < 5) return false;
  return AsciiLower(path.substr(path.size() - 5)) == ".json";
}

WriteOutcome WriteAnyProjectFile(const std::string& path, const Document& doc) {
  if (!IsJsonProjectName(path)) return WriteProjectFile(path, doc);
  WriteOutcome out;
  auto text = EncodeJsonProject(doc, LocalFileName(doc.image_path), &out.error);
  if (!text) return out;
  out.ok = WriteFileAtomically(path, *text, &out.error);
  return out;
}

}  // namespace zm
