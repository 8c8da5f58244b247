/*
 * Reads and writes the picture's saved properties as the members of one JSON object. A single key
 * table ties each JSON key to its text field, so the has-anything check, the copy, the writer and
 * the reader all walk the same keys in the same order. PictureMembers leaves out empty values.
 * ReadPictureObject rejects unknown keys and non-text values, and commits to `props` only after
 * every member has passed.
 */
#include "core/document/picture_properties.h"

#include <nlohmann/json.hpp>

#include "core/document/carried_attributes.h"

namespace zm {
namespace {

using Json = nlohmann::ordered_json;

// `field` is a pointer to member, so one loop can reach each text field through `props.*k.field`.
struct TextKey {
  const char* key;
  std::string ImagemapProperties::*field;
};

// The saved texts in their written order.
constexpr TextKey kTextKeys[] = {
    {"src", &ImagemapProperties::img_src},
    {"alt", &ImagemapProperties::img_alt_description},
    {"border", &ImagemapProperties::img_border_width},
    {"hspace", &ImagemapProperties::img_horz_space},
    {"vspace", &ImagemapProperties::img_vert_space},
    {"align", &ImagemapProperties::img_alignment},
};

std::string Quoted(std::string_view text) {
  // Invalid UTF-8 is replaced rather than thrown, so the result is always a valid JSON string
  // literal.
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

bool HasSavedPictureProperties(const ImagemapProperties& props) {
  for (const TextKey& k : kTextKeys)
    if (!(props.*k.field).empty()) return true;
  return !props.img_attributes.empty();
}

void TakeSavedPictureProperties(ImagemapProperties& to, const ImagemapProperties& from) {
  for (const TextKey& k : kTextKeys) to.*k.field = from.*k.field;
  to.img_attributes = from.img_attributes;
}

std::string PictureMembers(const ImagemapProperties& props) {
  std::string s;
  auto add = [&s](std::string_view key, const std::string& value) {
    // Only the first member goes without a leading comma, e.g. `"alt": "Shop", "border": "0"`.
    s += (s.empty() ? "\"" : ", \"") + std::string(key) + "\": " + value;
  };
  for (const TextKey& k : kTextKeys)
    if (!(props.*k.field).empty()) add(k.key, Quoted(props.*k.field));
  if (!props.img_attributes.empty()) {
    std::string list;
    for (const auto& [name, value] : props.img_attributes)
      list += (list.empty() ? "[" : ", [") + Quoted(name) + ", " + Quoted(value) + "]";
    add("attributes", "[" + list + "]");
  }
  return s;
}

bool ReadPictureObject(std::string_view object_json, const std::string& path, ImagemapProperties& props,
                       std::string* error, std::initializer_list<std::string_view> also_known) {
  auto fail = [&](const std::string& where, const std::string& why) {
    if (error) *error = (path.empty() ? where : path + "." + where) + ": " + why;
    return false;
  };
  // Exceptions are off: bad JSON gives a discarded value, which fails the object test below.
  Json object = Json::parse(object_json.begin(), object_json.end(), nullptr, false);
  if (!object.is_object()) {
    if (error) *error = path + ": expected an object { ... }";
    return false;
  }
  // The reader works on a copy, so a failure leaves `props` unchanged. Keys that are absent keep
  // their current values.
  ImagemapProperties read = props;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (std::string_view k : also_known) known = known || k == key;
    if (known) continue;
    if (key == "attributes") {
      std::string why;
      auto list = ReadAttributeList(it->dump(), IsCarriedImageAttribute, &why);
      if (!list) return fail(key, why);
      read.img_attributes = std::move(*list);
      continue;
    }
    const TextKey* text = nullptr;
    for (const TextKey& k : kTextKeys)
      if (key == k.key) text = &k;
    if (text == nullptr) return fail(key, "unknown key of the picture");
    if (!it->is_string()) return fail(key, "expected a text in double quotes");
    read.*text->field = it->get<std::string>();
  }
  TakeSavedPictureProperties(props, read);
  return true;
}

}  // namespace zm
