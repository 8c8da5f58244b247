// Undo and Redo as the window offers them: the document history, except
// while a polygon is being entered, when Undo takes back its last corner;
// nothing while any other gesture runs or with no image.
#pragma once
#include <string>

#include "core/canvas/canvas_model.h"
#include "core/document/commands.h"
#include "core/document/document_history.h"

namespace zm {

class UndoCommands {
 public:
  UndoCommands(const Document& doc, CanvasModel& model, DocumentCommands& commands, DocumentHistory& history)
      : doc_(doc), model_(model), commands_(commands), history_(history) {}

  bool CanUndo() const;
  bool CanRedo() const;
  // Menu texts: "Undo Move Region", "Undo Polygon Corner", "Redo Delete
  // Region"; plain "Undo" and "Redo" when they cannot act.
  std::string UndoText() const;
  std::string RedoText() const;
  // True when something was undone (redone).
  bool Undo();
  bool Redo();

 private:
  const Document& doc_;
  CanvasModel& model_;
  DocumentCommands& commands_;
  DocumentHistory& history_;
};

}  // namespace zm
