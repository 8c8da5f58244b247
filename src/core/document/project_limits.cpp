/*
 * Checks the limits a project must meet before it is written. JsonNesting scans a JSON text once,
 * skipping quoted strings and their escapes so brackets inside texts do not count, and returns the
 * deepest object or list level. RegionTextsFit walks regions 1..count and stops at the first alt
 * or title over kMaxRegionText characters, naming it in `error`.
 */
#include "core/document/project_limits.h"

#include "core/frame/text_encoding.h"

namespace zm {

// Example: {"a":[1,{"b":"]"}]} gives 3; the ']' inside quotes is skipped.
std::size_t JsonNesting(std::string_view json) {
  std::size_t depth = 0, deepest = 0;
  bool in_text = false, escaped = false;
  for (char c : json) {
    if (in_text) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_text = false;
    } else if (c == '"') {
      in_text = true;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

bool RegionTextTooLong(std::string_view text) {
  // Each character takes at least one byte: most texts need no count.
  return text.size() > kMaxRegionText && Utf8Length(text) > kMaxRegionText;
}

bool RegionTextsFit(const Document& doc, std::string* error) {
  for (int i = 1; i <= doc.store.count(); ++i) {
    const RegionRecord& r = doc.store.region(i);
    // Alt is checked before title, so when both are too long the message names the alternative
    // text.
    for (auto [text, name] : {std::pair{&r.alt, "alternative text"}, std::pair{&r.title, "tool tip"}}) {
      if (!RegionTextTooLong(*text)) continue;
      if (error)
        *error = std::string("The ") + name + " of region " + std::to_string(i) + " is longer than " +
                 std::to_string(kMaxRegionText) + " characters and cannot be saved in a project file.";
      return false;
    }
  }
  return true;
}

}  // namespace zm
