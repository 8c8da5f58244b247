/*
 * Builds the main window's menu bar, with File, Edit, View and Help menus whose actions carry
 * object names and shortcuts, and returns their pointers in a MainMenu for later wiring. Items
 * made by Item start disabled. The Edit menu's undo and redo are the window's own actions when
 * these already exist; otherwise they are disabled actions flagged with kPlaceholderProperty,
 * which AdoptUndoActions later swaps for the real ones. WindowAction is the shared lookup by
 * object name that skips flagged actions. ListWindowActions appends window actions to an existing
 * menu it finds by object name.
 */
#include "app/frame/menu_bar.h"

#include <QMainWindow>
#include <QMenuBar>

namespace zm::app {

namespace {

// The action is parented to `menu`, so it is deleted with it. The object name lets findChild and
// WindowAction locate it. An empty `keys` leaves the action with no shortcut.
QAction* Item(QMenu* menu, const char* name, const QString& text, const QKeySequence& keys = {}) {
  auto* action = new QAction(text, menu);
  action->setObjectName(QString::fromLatin1(name));
  if (!keys.isEmpty()) action->setShortcut(keys);
  // Off until the menu wiring says the command can act: an unwired window
  // leaves its keys (Delete, Ctrl+S...) to the canvas and the toolbars.
  action->setEnabled(false);
  menu->addAction(action);
  return action;
}

// A key the canvas or the program already answers elsewhere: the menu shows
// it, but only an open menu takes it as the item's own shortcut.
QAction* ShownKey(QAction* action, const QKeySequence& keys) {
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WidgetShortcut);
  return action;
}

// The window's real action of that name, never a placeholder.
QAction* WindowAction(QMainWindow& window, const char* name) {
  const QString wanted = QString::fromLatin1(name);
  // window.actions() holds only actions added to the window itself. The second pass searches all
  // descendants recursively, including actions owned by menus, toolbars or the canvas. The first
  // unflagged match wins.
  for (QAction* a : window.actions())
    if (a->objectName() == wanted && !a->property(kPlaceholderProperty).toBool()) return a;
  for (QAction* a : window.findChildren<QAction*>(wanted))
    if (!a->property(kPlaceholderProperty).toBool()) return a;
  return nullptr;
}

// Unlike Item, this does not add the action to the menu; the caller adds whichever action it got.
// Parenting to the menu keeps the action alive until AdoptUndoActions deletes it.
QAction* Placeholder(QMenu* menu, const char* name, const QString& text, const QKeySequence& keys) {
  auto* action = new QAction(text, menu);
  action->setObjectName(QString::fromLatin1(name));
  action->setProperty(kPlaceholderProperty, true);
  action->setShortcut(keys);
  action->setEnabled(false);
  return action;
}

}  // namespace

MainMenu BuildMainMenu(QMainWindow& window) {
  MainMenu m;
  // Parented to the window, and setMenuBar hands it to the window, so it lives as long as the
  // window does.
  auto* bar = new QMenuBar(&window);
  bar->setObjectName(QStringLiteral("menuBar"));
  bar->setAccessibleName(QStringLiteral("Menu bar"));
  // The menu bar stays inside the window on every desktop: the layout below it counts on it.
  bar->setNativeMenuBar(false);
  window.setMenuBar(bar);

  m.file = bar->addMenu(QStringLiteral("&File"));
  m.file->setObjectName(QStringLiteral("menuFile"));
  m.create = Item(m.file, "actionCreate", QStringLiteral("&Create..."), QKeySequence(Qt::CTRL | Qt::Key_N));
  m.open = Item(m.file, "actionOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  m.recent = m.file->addMenu(QStringLiteral("Open &Recent"));
  m.recent->setObjectName(QStringLiteral("menuOpenRecent"));
  m.import_map = Item(m.file, "actionImportImageMap", QStringLiteral("&Import Image Map..."),
                      QKeySequence(Qt::CTRL | Qt::Key_I));
  m.file->addSeparator();
  m.save = Item(m.file, "actionSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  m.save_as = Item(m.file, "actionSaveAs", QStringLiteral("Save &As..."),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  m.file->addSeparator();
  m.compile = Item(m.file, "actionCompile", QStringLiteral("Co&mpile..."));
  m.file->addSeparator();
  m.exit = Item(m.file, "actionExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

  m.edit = bar->addMenu(QStringLiteral("&Edit"));
  m.edit->setObjectName(QStringLiteral("menuEdit"));
  // Looked up before falling back, so when the history has already made its actions no Placeholder
  // is created.
  m.undo = WindowAction(window, "actionUndo");
  if (!m.undo) m.undo = Placeholder(m.edit, "actionUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  m.redo = WindowAction(window, "actionRedo");
  if (!m.redo)
    m.redo = Placeholder(m.edit, "actionRedo", QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  m.edit->addAction(m.undo);
  m.edit->addAction(m.redo);
  m.edit->addSeparator();
  m.delete_region = Item(m.edit, "actionDeleteRegion", QStringLiteral("&Delete Region"), QKeySequence::Delete);
  m.front = Item(m.edit, "actionBringToFront", QStringLiteral("Bring to &Front"), QKeySequence(Qt::CTRL | Qt::Key_Up));
  m.back = Item(m.edit, "actionSendToBack", QStringLiteral("Send to &Back"), QKeySequence(Qt::CTRL | Qt::Key_Down));
  m.edit->addSeparator();
  m.properties = Item(m.edit, "actionRegionProperties", QStringLiteral("Region &Properties..."),
                      QKeySequence(Qt::ALT | Qt::Key_Return));
  m.edit->addSeparator();
  m.select_next = ShownKey(Item(m.edit, "actionSelectNextRegion", QStringLiteral("Select &Next Region")),
                           QKeySequence(Qt::Key_Tab));
  m.select_previous = ShownKey(
      Item(m.edit, "actionSelectPreviousRegion", QStringLiteral("Select Pre&vious Region")),
      QKeySequence(Qt::SHIFT | Qt::Key_Tab));

  m.view = bar->addMenu(QStringLiteral("&View"));
  m.view->setObjectName(QStringLiteral("menuView"));
  m.regions_panel = Item(m.view, "actionRegionsPanel", QStringLiteral("&Regions Panel"),
                         QKeySequence(Qt::CTRL | Qt::Key_L));
  // This is the only Item built here that starts enabled; its checked state is left to whoever
  // toggles the panel.
  m.regions_panel->setCheckable(true);
  m.regions_panel->setEnabled(true);

  m.help = bar->addMenu(QStringLiteral("&Help"));
  m.help->setObjectName(QStringLiteral("menuHelp"));
  m.contents = ShownKey(Item(m.help, "actionHelpContents", QStringLiteral("&Contents")), QKeySequence(Qt::Key_F1));
  m.tutorial = Item(m.help, "actionTutorial", QStringLiteral("&Tutorial"));
  m.help->addSeparator();
  m.about = Item(m.help, "actionAbout", QStringLiteral("&About Zonemark"));

  // Accessible names drop the '&' mnemonic markers, so "&File" is read as "File". remove changes
  // only the copy that title() returns, not the menu.
  for (QMenu* menu : {m.file, m.recent, m.edit, m.view, m.help}) menu->setAccessibleName(menu->title().remove('&'));
  return m;
}

bool AdoptUndoActions(QMainWindow& window, MainMenu& menu) {
  bool changed = false;
  // Each slot points into `menu`, so assigning through it updates the caller's MainMenu. A slot
  // that already holds the real action is skipped, so calling again after a swap returns false.
  for (auto [slot, name] : {std::pair{&menu.undo, "actionUndo"}, std::pair{&menu.redo, "actionRedo"}}) {
    QAction* real = WindowAction(window, name);
    if (!real || real == *slot) continue;
    // Inserting before the old action and only then removing it keeps the item in the same place
    // in Edit.
    menu.edit->insertAction(*slot, real);
    menu.edit->removeAction(*slot);
    // Only a flagged action is deleted; a real action replaced by another one stays with its owner
    // and merely leaves the menu.
    if ((*slot)->property(kPlaceholderProperty).toBool()) delete *slot;
    *slot = real;
    changed = true;
  }
  return changed;
}

// findChild searches recursively for the menu's object name. If no such menu exists, nothing is
// added, not even the separator. Names with no matching window action are skipped.
void ListWindowActions(QMainWindow& window, const char* menu_name, std::initializer_list<const char*> names) {
  auto* menu = window.findChild<QMenu*>(QString::fromLatin1(menu_name));
  if (!menu) return;
  menu->addSeparator();
  for (const char* name : names)
    if (QAction* action = WindowAction(window, name)) menu->addAction(action);
}

}  // namespace zm::app
