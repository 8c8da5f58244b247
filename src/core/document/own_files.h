// The imagemap's own files (its project and its picture) are never the
// target of a save or a compile: writing there would destroy them.
#pragma once
#include <string>

namespace zm {

// True when both names lead to the same existing file (links followed).
bool SameFile(const std::string& a, const std::string& b);

// The refusal when `chosen` is the project file at `project_path` or the
// picture at `image_path` ("'shop.gif' is this imagemap's picture; choose
// another name."), or "" when it is neither. Empty paths match nothing.
std::string OwnFileRefusal(const std::string& chosen, const std::string& project_path, const std::string& image_path);

}  // namespace zm
