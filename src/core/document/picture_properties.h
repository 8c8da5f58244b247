// The picture's saved properties: alt, border, hspace, vspace, align, the
// page's reference to it and its carried attributes. Both project forms keep
// them as one JSON object ({"alt":…,"border":…,"src":…,"attributes":[…]},
// empty values left out): the .zon in its trailer under "image", the JSON
// project as the keys of its "image" object beside "file".
#pragma once
#include <string>
#include <string_view>

#include "core/document/region_store.h"

namespace zm {

// Something of the picture to save (a document without it writes exactly what it always did).
bool HasSavedPictureProperties(const ImagemapProperties& props);

// Copies the saved picture properties, and only those, from `from`.
void TakeSavedPictureProperties(ImagemapProperties& to, const ImagemapProperties& from);

// The object's members without braces, in a fixed order ("" when there are none).
std::string PictureMembers(const ImagemapProperties& props);

// Reads the object's members into `props`; keys in `also_known` are the
// caller's. False with the fault, led by `path`, in `error`.
bool ReadPictureObject(std::string_view object_json, const std::string& path, ImagemapProperties& props,
                       std::string* error, std::initializer_list<std::string_view> also_known = {});

}  // namespace zm
