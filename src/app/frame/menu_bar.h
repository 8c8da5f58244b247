// The menu bar of frmMain: File, Edit, View and Help with their commands,
// shortcuts and object names. The window only builds it; MenuWiring gives
// the actions their work and their enabled state.
#pragma once

#include <initializer_list>
#include <QAction>
#include <QMenu>

class QMainWindow;

namespace zm::app {

struct MainMenu {
  QMenu* file = nullptr;
  QMenu* recent = nullptr;  // File > Open Recent, filled from the recent list
  QMenu* edit = nullptr;
  QMenu* view = nullptr;
  QMenu* help = nullptr;

  QAction* create = nullptr;
  QAction* open = nullptr;
  QAction* import_map = nullptr;
  QAction* save = nullptr;
  QAction* save_as = nullptr;
  QAction* compile = nullptr;
  QAction* exit = nullptr;

  // The window's actionUndo and actionRedo once they exist, placeholders
  // (disabled, marked kPlaceholderProperty) until then.
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* delete_region = nullptr;
  QAction* front = nullptr;
  QAction* back = nullptr;
  QAction* properties = nullptr;
  QAction* select_next = nullptr;
  QAction* select_previous = nullptr;

  QAction* regions_panel = nullptr;  // checkable

  QAction* contents = nullptr;
  QAction* tutorial = nullptr;
  QAction* about = nullptr;
};

// Marks the stand-ins for the undo history's actions.
inline constexpr const char* kPlaceholderProperty = "zmPlaceholder";

// Builds the menu bar into `window` (setMenuBar).
MainMenu BuildMainMenu(QMainWindow& window);

// Puts the window's own actionUndo / actionRedo (found by object name) at
// the top of the Edit menu in place of the placeholders; true when the menu
// changed. Placeholders are made only while no such action exists.
bool AdoptUndoActions(QMainWindow& window, MainMenu& menu);

// Lists the window's own actions of these names (made by the canvas and
// its view) at the end of the menu named `menu_name`, after a separator.
void ListWindowActions(QMainWindow& window, const char* menu_name, std::initializer_list<const char*> names);

}  // namespace zm::app
