/*
 * Writes and reads the extension trailer that follows a .zon file's end item. EncodeTrailer builds
 * the payload with TrailerPayload, refuses it when it is too long, has an over-long text or nests
 * too deeply, then lays out fixed 128-byte records: banner, payload length, CRC-32 of the records,
 * payload and end banner. ReadTrailer walks the same records from records_end and reports None,
 * Damaged, Stale or Loaded; only Loaded carries the parsed texts, picture properties and unknown
 * keys. Texts in records have a two-byte little-endian length and integers four little-endian
 * bytes.
 */
#include "core/document/project_trailer.h"

#include <array>
#include <nlohmann/json.hpp>

#include "core/document/picture_properties.h"
#include "core/document/project_limits.h"

namespace zm {
namespace {

using Json = nlohmann::json;

// Every item fills whole records of this size, so a payload of n bytes takes (n + 127) / 128
// records.
constexpr std::size_t kRecord = 128;

// Entry n is the reflected CRC-32 remainder of the single byte n after eight shift-and-xor steps.
std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}

std::string Quoted(std::string_view text) {
  // Texts come from the editor as UTF-8; a stray byte is replaced rather than thrown.
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The members of a JSON object text without its braces ("" for "{}" or "").
std::string_view Members(std::string_view object) {
  // Anything not wrapped in braces yields an empty view, so a malformed ext or extension_keys text
  // contributes nothing.
  if (object.size() < 2 || object.front() != '{' || object.back() != '}') return {};
  return object.substr(1, object.size() - 2);
}

// A 300-byte payload becomes three records: 128, 128, then 44 bytes followed by 84 zero bytes.
void AppendRecords(std::string& out, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kRecord) {
    std::string r(kRecord, '\0');
    r.replace(0, std::min(kRecord, bytes.size() - at), bytes.substr(at, kRecord));
    out += r;
  }
}

void AppendText(std::string& out, std::string_view text) {
  std::string r(kRecord, '\0');
  // Low byte first, then high byte; the banners written here fit the 126 bytes after the length.
  r[0] = static_cast<char>(text.size() & 0xFF);
  r[1] = static_cast<char>(text.size() >> 8);
  r.replace(2, text.size(), text);
  out += r;
}

void AppendInt32(std::string& out, std::uint32_t v) {
  std::string r(kRecord, '\0');
  for (int k = 0; k < 4; ++k) r[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
  out += r;
}

// Nullopt when the two length bytes are missing, the length exceeds the 126 bytes a record can
// hold, or the file ends before the text does.
std::optional<std::string_view> TextAt(std::string_view bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) return std::nullopt;
  std::size_t n = static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
  if (n > kRecord - 2 || bytes.size() - at - 2 < n) return std::nullopt;
  return bytes.substr(at + 2, n);
}

std::optional<std::uint32_t> Int32At(std::string_view bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
  return v;
}

// The unknown keys of an object, as an object text ("" when there are none).
std::string UnknownKeys(const Json& object, std::initializer_list<const char*> known) {
  // Example: {"alt":"a","x":1} with known alt and title gives {"x":1}.
  Json rest = object;
  for (const char* k : known) rest.erase(k);
  return rest.empty() ? std::string() : rest.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The payload as this program understands it, or nullopt when it is not.
std::optional<TrailerRead> ParsePayload(std::string_view payload) {
  bool too_deep = false;
  // Deeper JSON than a project may hold is refused while parsing, which
  // keeps every later walk over the values shallow. `depth` counts the
  // objects and lists around the one starting.
  Json::parser_callback_t limit = [&too_deep](int depth, Json::parse_event_t event, Json&) {
    const bool starts = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    // With kMaxTrailerNesting at 63, a payload nesting 63 levels is read and the 64th level is
    // refused, matching the JsonNesting check EncodeTrailer makes before writing; returning false
    // stops the parse.
    if (starts && depth >= static_cast<int>(kMaxTrailerNesting)) too_deep = true;
    return !too_deep;
  };
  // Without exceptions, malformed JSON comes back as a discarded value, checked next.
  Json root = Json::parse(payload.begin(), payload.end(), limit, /*allow_exceptions=*/false);
  if (too_deep || root.is_discarded() || !root.is_object()) return std::nullopt;
  auto regions = root.find("regions");
  // An empty list is accepted; its length is compared with the region count later.
  if (regions == root.end() || !regions->is_array()) return std::nullopt;
  TrailerRead out;
  for (const Json& entry : *regions) {
    // One entry of the wrong type rejects the whole payload, not just that region.
    if (!entry.is_object()) return std::nullopt;
    RegionTexts t;
    for (auto [key, field] : {std::pair{"alt", &t.alt}, std::pair{"title", &t.title}}) {
      auto it = entry.find(key);
      if (it == entry.end()) continue;
      // The same limit as saving applies, so a text too long to save is also refused on reading.
      if (!it->is_string() || RegionTextTooLong(it->get_ref<const std::string&>())) return std::nullopt;
      *field = it->get<std::string>();
    }
    t.ext = UnknownKeys(entry, {"alt", "title"});
    out.regions.push_back(std::move(t));
  }
  if (auto image = root.find("image"); image != root.end()) {
    // The image object is turned back into text for ReadPictureObject; its failure rejects the
    // whole payload.
    if (!ReadPictureObject(image->dump(), "image", out.picture, nullptr)) return std::nullopt;
  }
  out.extension_keys = UnknownKeys(root, {"regions", "image"});
  return out;
}

}  // namespace

// The table is built once, on the first call; the register starts all ones and is inverted at the
// end.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Members treats "{}" like "", so an empty object of unknown keys does not by itself call for a
// trailer.
bool NeedsTrailer(const Document& doc) {
  if (!Members(doc.extension_keys).empty() || HasSavedPictureProperties(doc.props)) return true;
  for (int i = 1; i <= doc.store.count(); ++i) {
    const RegionRecord& r = doc.store.region(i);
    if (!r.alt.empty() || !r.title.empty() || !Members(r.ext).empty()) return true;
  }
  return false;
}

// Built by hand so unknown members are copied as the text they were stored as. Every region gets
// an entry, "{}" when it has nothing, so entry i stays region i and ReadTrailer can compare the
// count.
std::string TrailerPayload(const Document& doc) {
  std::string s = "{\"regions\":[";
  for (int i = 1; i <= doc.store.count(); ++i) {
    const RegionRecord& r = doc.store.region(i);
    if (i > 1) s += ',';
    std::string entry;
    auto add = [&entry](std::string_view member) {
      if (member.empty()) return;
      if (!entry.empty()) entry += ',';
      entry += member;
    };
    if (!r.alt.empty()) add("\"alt\":" + Quoted(r.alt));
    if (!r.title.empty()) add("\"title\":" + Quoted(r.title));
    add(Members(r.ext));
    s += '{' + entry + '}';
  }
  s += ']';
  if (HasSavedPictureProperties(doc.props)) s += ",\"image\":{" + PictureMembers(doc.props) + '}';
  if (std::string_view rest = Members(doc.extension_keys); !rest.empty()) {
    s += ',';
    s += rest;
  }
  s += '}';
  return s;
}

// Checks run in order: payload size, then region texts, then nesting; `error` holds the message of
// the first one that fails.
std::optional<std::string> EncodeTrailer(const Document& doc, std::string_view records, std::string* error) {
  std::string payload = TrailerPayload(doc);
  if (payload.size() > kMaxTrailerPayload) {
    if (error) *error = "The alternative texts and tool tips are too long to be saved in a project file.";
    return std::nullopt;
  }
  if (!RegionTextsFit(doc, error)) return std::nullopt;
  if (JsonNesting(payload) > kMaxTrailerNesting) {
    if (error) *error = kTooDeepToSave;
    return std::nullopt;
  }
  std::string out;
  AppendText(out, kTrailerBanner);
  AppendInt32(out, static_cast<std::uint32_t>(payload.size()));
  // Ties the trailer to these exact records; ReadTrailer recomputes it over the bytes before
  // records_end.
  AppendInt32(out, Crc32(records));
  AppendRecords(out, payload);
  AppendText(out, kTrailerEndBanner);
  return out;
}

// Offsets from records_end: banner at 0, length at 128, CRC at 256, payload at 384, end banner
// after the payload's records.
TrailerRead ReadTrailer(std::string_view bytes, std::size_t records_end, int region_count) {
  TrailerRead none, damaged;
  damaged.status = TrailerRead::Status::Damaged;
  std::size_t at = records_end;
  auto banner = TextAt(bytes, at);
  if (!banner || *banner != kTrailerBanner) {
    // A file cut inside the banner itself still began a trailer.
    std::string start;
    AppendText(start, kTrailerBanner);
    const std::string_view rest = at < bytes.size() ? bytes.substr(at) : std::string_view();
    // Damaged only when no banner text could be read, at least two bytes remain and they match the
    // start of the banner record, as when a file is cut 50 bytes into it; any other bytes give
    // None.
    const bool begun = !banner && rest.size() >= 2 && std::string_view(start).substr(0, rest.size()) == rest;
    return begun ? damaged : none;
  }
  auto length = Int32At(bytes, at + kRecord);
  auto crc = Int32At(bytes, at + 2 * kRecord);
  // A length of zero is impossible, since a written payload holds at least {"regions":[]}.
  if (!length || !crc || *length == 0 || *length > kMaxTrailerPayload) return damaged;
  const std::size_t payload_at = at + 3 * kRecord;
  const std::size_t payload_records = (*length + kRecord - 1) / kRecord;
  // Compares whole records left with records needed, so no size is added to payload_at before the
  // check.
  if (payload_at > bytes.size() || (bytes.size() - payload_at) / kRecord < payload_records) return damaged;
  auto end = TextAt(bytes, payload_at + payload_records * kRecord);
  if (!end || *end != kTrailerEndBanner) return damaged;
  // Only the stated length is parsed; the zero padding of the last record is left out.
  auto read = ParsePayload(bytes.substr(payload_at, *length));
  if (!read) return damaged;
  // Whole and valid, but written for other records: a program that does not
  // keep the texts has rewritten the file since.
  if (*crc != Crc32(bytes.substr(0, records_end)) || static_cast<int>(read->regions.size()) != region_count) {
    TrailerRead stale;
    stale.status = TrailerRead::Status::Stale;
    return stale;
  }
  read->status = TrailerRead::Status::Loaded;
  return *read;
}

}  // namespace zm
