// What an import did with each thing it read: imported, skipped or changed,
// with the line it came from. Nothing is left out without a note.
#pragma once
#include <string>
#include <vector>

namespace zm {

enum class NoteKind { Imported, Skipped, Changed };

struct ImportNote {
  int line = 0;  // 1-based; 0 when the note is about the whole file
  NoteKind kind = NoteKind::Imported;
  std::string text;
  bool operator==(const ImportNote&) const = default;
};

using ImportNotes = std::vector<ImportNote>;

// "line 12: skipped: a point line has no region kind" ("file: ..." without a line).
std::string NoteLine(const ImportNote& note);

}  // namespace zm
