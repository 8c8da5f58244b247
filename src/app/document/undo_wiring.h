// Undo and Redo for the whole window: the window's document history joined
// to the document commands and the compile flow, and the two
// window actions (object names actionUndo and actionRedo; Ctrl+Z, and
// Ctrl+Shift+Z or Ctrl+Y) that work with no menu. Their texts name the step
// ("Undo Move Region") and they are enabled only when they can act.
// The URL box keeps no undo of its own: its undo keys and the Undo and Redo
// of its context menu go to the window's history, and leaving the box ends
// the typing step.
#pragma once
#include <QObject>
#include <memory>

#include "core/canvas/undo_commands.h"
#include "core/document/document_history.h"

class QAction;
class QMenu;

namespace zm::app {

class MainWindow;

class UndoWiring : public QObject {
  Q_OBJECT
 public:
  UndoWiring(MainWindow& window, zm::DocumentCommands& commands, zm::CompileFlow& compile, QObject* parent = nullptr);
  ~UndoWiring() override;

  // Later editors of document values commit here after each completed
  // change (the same history as MainWindow::history()).
  zm::DocumentHistory& history() { return history_; }
  zm::UndoCommands& undo() { return *undo_; }
  QAction* undoAction() const { return undo_action_; }
  QAction* redoAction() const { return redo_action_; }

  // `[Edit] Undo Levels`, read at start-up.
  void SetUndoLevels(int levels) { history_.set_levels(levels); }

  // Brings the actions' texts and enabled state up to date.
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(bool redo);
  // The URL box's context menu with the window's Undo and Redo in place of its own.
  void ShowUrlBoxMenu(const QPoint& global_pos);

  MainWindow& window_;
  zm::DocumentHistory& history_;
  std::unique_ptr<zm::UndoCommands> undo_;
  // The hooks left in the window's history and model reach this object
  // only while it lives (the window may already be half torn down when it goes).
  std::shared_ptr<UndoWiring*> self_;
  QAction* undo_action_ = nullptr;
  QAction* redo_action_ = nullptr;
};

}  // namespace zm::app
