/*
 * Decides which HTML attributes are carried for areas and images, and stores an area's list as a
 * JSON array of [name, value] pairs inside its region's extension JSON text. Reading from a region
 * is lenient and skips bad pairs. ReadAttributeList is strict and fails the whole list on the
 * first bad pair or repeated name.
 */
#include "core/document/carried_attributes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zm {
namespace {

using Json = nlohmann::ordered_json;

// A name after "data-" or "aria-": what a page may write and an output may
// repeat unquoted (lower-case letters, digits, '-', '_', '.').
bool IsPlainSuffix(std::string_view s) {
  // An empty suffix is refused, so a bare "data-" or "aria-" is not carried; "data-X" fails on its
  // upper-case letter.
  if (s.empty()) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
  });
}

// substr stops at the name's end, so a name shorter than the prefix simply fails to match.
bool HasPrefix(std::string_view name, std::string_view prefix) {
  return name.substr(0, prefix.size()) == prefix && IsPlainSuffix(name.substr(prefix.size()));
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Compact output with non-ASCII kept as UTF-8; invalid UTF-8 is replaced instead of making dump
// throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

bool IsCarriedAreaAttribute(std::string_view name) {
  return IsOneOf(name, {"id", "class", "lang", "dir", "rel", "download", "hreflang", "referrerpolicy"}) ||
         HasPrefix(name, "aria-") || HasPrefix(name, "data-");
}

bool IsCarriedImageAttribute(std::string_view name) {
  return IsOneOf(name, {"id", "class", "loading", "decoding"}) || HasPrefix(name, "data-");
}

bool IsLinkOnlyAttribute(std::string_view name) {
  return IsOneOf(name, {"rel", "download", "hreflang", "referrerpolicy"});
}

std::string AttributeListJson(const HtmlAttributeList& attributes) {
  Json list = Json::array();
  for (const auto& [name, value] : attributes) list.push_back(Json::array({name, value}));
  return Dump(list);
}

std::optional<HtmlAttributeList> ReadAttributeList(std::string_view json, bool (*carried)(std::string_view),
                                                   std::string* error) {
  auto fail = [error](std::string why) -> std::optional<HtmlAttributeList> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Parsing without exceptions yields a discarded value on bad JSON, which is not an array and so
  // fails here.
  Json list = Json::parse(json.begin(), json.end(), nullptr, false);
  if (!list.is_array()) return fail("expected a list of [name, value] pairs");
  HtmlAttributeList out;
  for (const Json& pair : list) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      return fail("expected a list of [name, value] pairs");
    std::string name = pair[0].get<std::string>();
    if (!carried(name)) return fail("\"" + name + "\" is not an attribute that is carried over");
    for (const auto& had : out)
      if (had.first == name) return fail("the attribute \"" + name + "\" appears twice");
    out.emplace_back(std::move(name), pair[1].get<std::string>());
  }
  return out;
}

// Any fault in the extension text gives an empty list, not an error; of a repeated name, only the
// first pair is kept.
HtmlAttributeList AreaAttributes(const RegionRecord& region) {
  if (region.ext.empty()) return {};
  Json ext = Json::parse(region.ext, nullptr, false);
  if (!ext.is_object()) return {};
  auto it = ext.find(std::string(kAttributesKey));
  if (it == ext.end() || !it->is_array()) return {};
  HtmlAttributeList out;
  for (const Json& pair : *it) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) continue;
    std::string name = pair[0].get<std::string>();
    if (!IsCarriedAreaAttribute(name)) continue;
    if (std::any_of(out.begin(), out.end(), [&](const auto& had) { return had.first == name; })) continue;
    out.emplace_back(std::move(name), pair[1].get<std::string>());
  }
  return out;
}

// An extension text that is not a JSON object is replaced by an empty object, so its content is
// lost. Removing the last key leaves ext as an empty string. The list goes through its own JSON
// text and back, which keeps the pair order.
void SetAreaAttributes(RegionRecord& region, const HtmlAttributeList& attributes) {
  Json ext = region.ext.empty() ? Json::object() : Json::parse(region.ext, nullptr, false);
  if (!ext.is_object()) ext = Json::object();
  ext.erase(std::string(kAttributesKey));
  if (!attributes.empty()) ext[std::string(kAttributesKey)] = Json::parse(AttributeListJson(attributes));
  region.ext = ext.empty() ? std::string() : Dump(ext);
}

}  // namespace zm
