// A small, tolerant HTML tokenizer for finding maps in a page: start and end
// tags with their attributes and lines. Comments, doctypes and the content of
// script, style and the other raw-text elements are skipped as browsers do.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/text_encoding.h"  // AsciiLower, used with the tokens

namespace zm {

struct HtmlAttribute {
  std::string name;   // ASCII lower case
  std::string value;  // character references decoded
};

struct HtmlTag {
  std::string name;  // ASCII lower case
  bool end = false;
  std::vector<HtmlAttribute> attributes;  // the first of each name only
  int line = 1;                           // where the '<' stands
  std::size_t offset = 0;                 // byte offset of the '<'

  // The attribute's value, or nullptr when the tag has none of that name.
  const std::string* Find(std::string_view name) const;
};

// Calls `on_tag` for every tag in order. A tag cut short by the end of the
// text is dropped, as browsers drop it.
void TokenizeHtml(std::string_view text, const std::function<void(const HtmlTag&)>& on_tag);

// Decodes the character references of an attribute value (named ones from
// a table of the common names, numeric ones by HTML's rules).
std::string DecodeCharacterReferences(std::string_view value);


}  // namespace zm
