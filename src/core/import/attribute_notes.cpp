/*
 * Splits a tag's attributes for an import: names in `read` are passed over, those the `carried`
 * test accepts are kept in page order, and each other one gets a skip note. After
 * kMaxAttributeNotes such notes, one summary note counts the rest.
 */
#include "core/import/attribute_notes.h"

#include <algorithm>

namespace zm {
namespace {

std::string WhyNotCarried(const std::string& name) {
  // Needs more than the two letters, so "onclick" gets the scripts advice and a bare "on" gets the
  // plain message.
  if (name.size() > 2 && name.compare(0, 2, "on") == 0)
    return name + " is not carried over; add scripts in your page";
  if (name == "style") return "style is not carried over; put the style in your style sheet";
  if (name == "srcset" || name == "sizes")
    return name + " is not carried over; the outputs name one picture";
  return name + " is not carried over";
}

}  // namespace

HtmlAttributeList SortAttributes(const HtmlTag& tag, std::initializer_list<std::string_view> read,
                                 bool (*carried)(std::string_view), ImportNotes& notes) {
  HtmlAttributeList kept;
  std::size_t left_out = 0;
  for (const HtmlAttribute& a : tag.attributes) {
    if (std::find(read.begin(), read.end(), a.name) != read.end()) continue;
    // A null test keeps nothing, so every unread attribute gets a note.
    if (carried != nullptr && carried(a.name)) {
      kept.emplace_back(a.name, a.value);
    } else if (++left_out <= kMaxAttributeNotes) {
      AddNote(notes, {tag.line, NoteKind::Skipped, WhyNotCarried(a.name)});
    }
  }
  if (left_out > kMaxAttributeNotes)
    AddNote(notes, {tag.line, NoteKind::Skipped,
                    std::to_string(left_out - kMaxAttributeNotes) + " more attributes are not carried over"});
  return kept;
}

}  // namespace zm
