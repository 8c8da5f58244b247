// Feeds arbitrary bytes to the project reader and to the identify-and-convert
// path on an in-memory file. Besides not crashing: a file that reads must
// write back and read again to the same document (region texts included);
// nothing is ever written for a file that is not valid or already current;
// and what a conversion writes is a sound current file holding the same
// regions. The same bytes also serve as the JSON payload of an extension
// trailer with the right CRC, so its parser is reached past the checksum.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/document/project_file.h"
#include "core/document/project_trailer.h"

namespace {

const std::string kPath = "/nonexistent/p.zon";

bool SameDocument(const zm::Document& a, const zm::Document& b) {
  if (a.store.count() != b.store.count()) return false;
  for (int i = 1; i <= a.store.count(); ++i)
    if (!(a.store.region(i) == b.store.region(i))) return false;
  return true;
}

void CheckReadBack(const zm::LoadedProject& loaded) {
  const zm::Document& doc = loaded.document;
  if (doc.store.count() < 0 || doc.store.count() > zm::kMaxRegions) std::abort();
  // Only the file name of the image is written, so compare through a document
  // whose image path is that name.
  zm::Document again = doc;
  again.image_path = loaded.image_item;
  auto encoded = zm::EncodeProjectFile(again);
  if (!encoded) return;  // an image item with a full path may not fit once cut
  auto reread = zm::ParseProjectBytes(*encoded, kPath);
  if (reread.layout != zm::ProjectLayout::Current || reread.verdict != zm::ProjectVerdict::Sound) std::abort();
  if (!SameDocument(reread.document, doc)) std::abort();
  if (reread.document.props.map_name != doc.props.map_name ||
      reread.document.props.default_URL != doc.props.default_URL ||
      reread.document.extension_keys != doc.extension_keys || reread.texts_dropped || reread.texts_damaged)
    std::abort();
}

// Three regions, then a trailer carrying `payload` with the right checksum.
void CheckPayload(std::string_view payload) {
  if (payload.empty() || payload.size() > zm::kMaxTrailerPayload) return;
  zm::Document doc;
  doc.image_path = "shop.gif";
  for (int i = 0; i < 3; ++i) {
    zm::RegionRecord r;
    r.kind = zm::kKindRectangle;
    r.top = r.left = 0, r.width = r.height = 150;
    r.url = "a.htm";
    doc.store.Append(r);
  }
  auto records = zm::EncodeProjectFile(doc);
  if (!records) std::abort();
  std::string file = *records;
  auto record = [&file](std::string_view bytes) {
    std::string r(128, '\0');
    r.replace(0, bytes.size(), bytes);
    file += r;
  };
  auto int32 = [&record](std::uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    record(std::string_view(b, 4));
  };
  auto text = [&record](std::string_view t) { record(std::string(1, char(t.size())) + '\0' + std::string(t)); };
  const std::uint32_t crc = zm::Crc32(file);
  text(zm::kTrailerBanner);
  int32(static_cast<std::uint32_t>(payload.size()));
  int32(crc);
  for (std::size_t at = 0; at < payload.size(); at += 128) record(payload.substr(at, 128));
  text(zm::kTrailerEndBanner);
  zm::LoadedProject loaded = zm::ParseProjectBytes(file, kPath);
  if (loaded.verdict != zm::ProjectVerdict::Sound || loaded.document.store.count() != 3) std::abort();
  // A payload either loads whole or is dropped as stale (wrong region count)
  // or damaged (unreadable); never anything else.
  if (loaded.texts_dropped + loaded.texts_damaged > 1) std::abort();
  if (loaded.texts_dropped || loaded.texts_damaged) {
    for (int i = 1; i <= 3; ++i)
      if (!loaded.document.store.region(i).alt.empty()) std::abort();
    return;
  }
  CheckReadBack(loaded);
}

void CheckIdentify(std::string_view bytes, const zm::LoadedProject& loaded, bool rewrite_fails) {
  int writes = 0;
  std::string written;
  auto rewrite = [&](const std::string& path, std::string_view out, std::string* error) {
    ++writes;
    if (path != kPath) std::abort();
    written.assign(out);
    if (rewrite_fails && error) *error = "Read-only file system";
    return !rewrite_fails;
  };
  zm::ProjectIdentification id = zm::IdentifyProjectBytes(bytes, false, kPath, rewrite);
  // Identification and the read-only reader give one verdict.
  if (id.project.verdict != loaded.verdict || id.project.layout != loaded.layout) std::abort();
  bool old_layout = id.project.layout == zm::ProjectLayout::V111 || id.project.layout == zm::ProjectLayout::Unversioned;
  if (!id.valid() || !old_layout) {
    if (writes != 0 || id.converted || !id.not_converted.empty()) std::abort();
    return;
  }
  if (writes != 1) std::abort();
  if (rewrite_fails == id.converted || rewrite_fails == id.not_converted.empty()) std::abort();
  auto reread = zm::ParseProjectBytes(written, kPath);
  if (reread.layout != zm::ProjectLayout::Current || reread.verdict != zm::ProjectVerdict::Sound) std::abort();
  if (!SameDocument(reread.document, id.project.document)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zm::LoadedProject loaded = zm::ParseProjectBytes(bytes, kPath);
  if (loaded.valid()) CheckReadBack(loaded);
  else if (loaded.document.store.count() != 0) std::abort();
  CheckIdentify(bytes, loaded, size % 2 == 1);
  CheckPayload(bytes);
  return 0;
}
