/*
 * Decides whether Undo and Redo are offered, names them and carries them out. While a polygon is
 * being entered, Undo removes its latest corner through the canvas model. Otherwise steps go
 * through commands_, needing an image, no active or ignored gesture, and a step in history_.
 */
#include "core/canvas/undo_commands.h"

namespace zm {

bool UndoCommands::CanUndo() const {
  if (!doc_.image_loaded) return false;
  if (model_.polygon_in_progress()) return true;
  return !model_.GestureActive() && !model_.ignoring_gesture() && history_.CanUndo();
}

bool UndoCommands::CanRedo() const {
  return doc_.image_loaded && !model_.GestureActive() && !model_.ignoring_gesture() && history_.CanRedo();
}

std::string UndoCommands::UndoText() const {
  if (!CanUndo()) return "Undo";
  if (model_.polygon_in_progress()) return "Undo Polygon Corner";
  return "Undo " + history_.UndoLabel();
}

std::string UndoCommands::RedoText() const { return CanRedo() ? "Redo " + history_.RedoLabel() : "Redo"; }

bool UndoCommands::Undo() {
  if (!CanUndo()) return false;
  if (model_.polygon_in_progress()) return model_.UndoPolygonVertex();
  return commands_.UndoCommand();
}

bool UndoCommands::Redo() {
  if (!CanRedo()) return false;
  return commands_.RedoCommand();
}

}  // namespace zm
