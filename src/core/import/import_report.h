// What an import did with each thing it read: imported, skipped or changed,
// with the line it came from. Nothing is left out without a note.
#pragma once
#include <string>
#include <utility>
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

// A list holds at most this many notes, so no file makes the report huge;
// its last note says from which line on the rest is not listed.
inline constexpr std::size_t kMaxNotes = 1000;

inline void AddNote(ImportNotes& notes, ImportNote note) {
  if (notes.size() + 1 < kMaxNotes) {
    notes.push_back(std::move(note));
  } else if (notes.size() + 1 == kMaxNotes) {
    notes.push_back({note.line, note.kind, "more notes from here on are not listed"});
  }
}

// "line 12: skipped: a point line has no region kind" ("file: ..." without a line).
std::string NoteLine(const ImportNote& note);

}  // namespace zm
