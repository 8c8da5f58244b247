/*
 * Connects the menu bar's actions to the document commands, the canvas model and the help pages,
 * and keeps each item's enabled state in line with the document, the canvas gesture and the
 * toolbars. Every triggered handler runs its command through Run, which calls UpdateStates
 * afterwards. UpdateStates is also driven by the canvas binding's modelChanged, by EnabledChange
 * events on five toolbars and by the File, Edit and Help menus opening. The object owns a
 * RecentFiles list backed by the settings file, rebuilds File > Open Recent whenever the list
 * changes, and lends the list to the document commands while it lives.
 */
#include "app/frame/menu_wiring.h"

#include <QDir>
#include <QEvent>
#include <QToolBar>

#include "app/canvas/canvas_binding.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "app/guidance/help_window.h"
#include "core/frame/settings_store.h"
#include "core/guidance/help_topics.h"

namespace zm::app {

MenuWiring::MenuWiring(MainWindow& window, DocumentWiring& documents, const std::string& settings_path,
                       QObject* parent)
    : QObject(parent),
      window_(window),
      documents_(documents),
      documents_alive_(&documents),
      table_(window.document(), window.canvasModel()) {
  // The lambdas copy settings_path, so the list keeps using the same file after the caller's
  // string is gone.
  recent_ = std::make_unique<zm::RecentFiles>(
      [settings_path](const std::string& section, const std::string& key) {
        return ReadSetting(settings_path, section, key);
      },
      [settings_path](const std::vector<SettingWrite>& values) { WriteSettings(settings_path, values); });
  // on_changed captures this; recent_ is destroyed with this object, and the destructor withdraws
  // the pointer lent just below.
  recent_->on_changed = [this] { FillRecentMenu(); };
  documents_.commands().SetRecentFiles(recent_.get());

  // Swaps in undo and redo actions the history has already made; the aboutToShow handler below
  // repeats this for actions made later.
  AdoptUndoActions(window_, window_.menu());
  ConnectFile();
  ConnectEdit();
  ConnectHelp();
  FillRecentMenu();

  connect(&window_.canvasBinding(), &CanvasBinding::modelChanged, this, &MenuWiring::UpdateStates);
  // The toolbars' enabled state is what the items follow.
  for (QWidget* bar : {static_cast<QWidget*>(window_.mainToolbar()), static_cast<QWidget*>(window_.deleteToolbar()),
                       static_cast<QWidget*>(window_.frontToolbar()), static_cast<QWidget*>(window_.backToolbar()),
                       static_cast<QWidget*>(window_.regionShapeToolbar())})
    bar->installEventFilter(this);
  MainMenu& m = window_.menu();
  for (QMenu* menu : {m.file, m.edit, m.help}) {
    connect(menu, &QMenu::aboutToShow, this, [this] {
      // The undo history may have made its actions since.
      AdoptUndoActions(window_, window_.menu());
      UpdateStates();
    });
  }
  // Sets the first enabled states, since Item leaves most items disabled.
  UpdateStates();
}

MenuWiring::~MenuWiring() {
  // recent_ is destroyed right after this, so the commands must not keep the pointer; the
  // withdrawal is skipped when documents_alive_ is null.
  if (documents_alive_) documents_alive_->commands().SetRecentFiles(nullptr);
}

bool MenuWiring::eventFilter(QObject* watched, QEvent* event) {
  // Several items copy a toolbar's enabled state, so any enable change on a watched toolbar
  // refreshes them. The event is passed on, never consumed.
  if (event->type() == QEvent::EnabledChange) UpdateStates();
  return QObject::eventFilter(watched, event);
}

template <typename F>
void MenuWiring::Run(F&& command) {
  // The refresh comes after the command, since the command may load an image, change the selection
  // or disable toolbars.
  command();
  UpdateStates();
}

void MenuWiring::ConnectFile() {
  MainMenu& m = window_.menu();
  // The very handlers of the toolbar's buttons.
  const std::pair<QAction*, int> buttons[] = {{m.create, 1}, {m.open, 2}, {m.save_as, 3}, {m.compile, 4}, {m.exit, 6}};
  for (auto [action, index] : buttons) {
    // A structured binding cannot be captured by a lambda before C++20, so the index is first
    // copied into a plain variable.
    const int i = index;
    connect(action, &QAction::triggered, this, [this, i] { Run([&] { documents_.RunMainButton(i); }); });
  }
  connect(m.import_map, &QAction::triggered, this, [this] { Run([&] { documents_.ImportImageMap(); }); });
  connect(m.save, &QAction::triggered, this, [this] {
    // Save and the recent-file items call commands() directly, so they check CommandsMayRun here
    // and do nothing when it is false.
    if (!documents_.CommandsMayRun()) return;
    Run([&] { documents_.commands().SaveToProjectFile(); });
  });
}

void MenuWiring::FillRecentMenu() {
  QMenu* menu = window_.menu().recent;
  // deleteLater keeps an item valid if the rebuild happens while that item's triggered signal is
  // still being delivered.
  for (QAction* a : menu->actions()) {
    menu->removeAction(a);
    a->deleteLater();
  }
  const auto& paths = recent_->paths();
  if (paths.empty()) {
    QAction* none = menu->addAction(QStringLiteral("No Recent Files"));
    none->setObjectName(QStringLiteral("actionNoRecentFiles"));
    none->setEnabled(false);
  }
  for (std::size_t n = 0; n < paths.size(); ++n) {
    const QString path = QString::fromStdString(paths[n]);
    QString shown = QDir::toNativeSeparators(path);
    // A literal '&' in a path is doubled so Qt shows it instead of treating it as a mnemonic. The
    // unescaped path goes into the data and the tips.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // n starts at 0, so the first item reads "&1 path". The digit after '&' is the item's mnemonic
    // in the open menu.
    QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(n + 1).arg(shown));
    item->setObjectName(QStringLiteral("actionRecentFile%1").arg(n + 1));
    item->setData(path);
    item->setToolTip(path);
    item->setStatusTip(path);
    // The path is copied, so the lambda does not depend on the list, which a later rebuild
    // replaces.
    const std::string chosen = paths[n];
    connect(item, &QAction::triggered, this, [this, chosen] {
      if (!documents_.CommandsMayRun()) return;
      Run([&] { documents_.commands().OpenRecentCommand(chosen); });
    });
  }
  UpdateStates();
}

void MenuWiring::ConnectEdit() {
  MainMenu& m = window_.menu();
  CanvasModel& model = window_.canvasModel();
  connect(m.delete_region, &QAction::triggered, this, [this, &model] { Run([&] { model.DeleteRegion(); }); });
  connect(m.front, &QAction::triggered, this, [this, &model] { Run([&] { model.BringToFront(); }); });
  connect(m.back, &QAction::triggered, this, [this, &model] { Run([&] { model.SendToBack(); }); });
  connect(m.properties, &QAction::triggered, this,
          [this, &model] { Run([&] { model.ShowSelectedRegionProperties(); }); });
  // Next passes +1 and Previous passes -1. Their Tab and Shift+Tab keys act only inside the open
  // menu.
  connect(m.select_next, &QAction::triggered, this, [this] { Run([&] { table_.SelectAdjacent(1); }); });
  connect(m.select_previous, &QAction::triggered, this, [this] { Run([&] { table_.SelectAdjacent(-1); }); });
}

void MenuWiring::ConnectHelp() {
  MainMenu& m = window_.menu();
  connect(m.contents, &QAction::triggered, this, [] { ShowHelpPage(QString()); });
  connect(m.tutorial, &QAction::triggered, this,
          [] { ShowHelpPage(QString::fromStdString(HelpPageForTopic(kHelpTutorial))); });
  // The credits window, as a double click on the maker's logo opens it.
  connect(m.about, &QAction::triggered, &window_, &MainWindow::logoDoubleClicked);
}

void MenuWiring::UpdateStates() {
  MainMenu& m = window_.menu();
  const Document& doc = window_.document();
  const CanvasModel& model = window_.canvasModel();
  const bool commands = documents_.CommandsMayRun();
  const bool image = doc.image_loaded;
  // A gesture that is building a polygon does not count as dragging, so About stays available
  // while a polygon is open.
  const bool dragging = model.GestureActive() && !model.polygon_in_progress();

  m.create->setEnabled(commands);
  m.open->setEnabled(commands);
  m.recent->setEnabled(commands);
  m.import_map->setEnabled(commands);
  // Save, Save As and Compile also need a loaded image; the other File items need only
  // CommandsMayRun.
  m.save->setEnabled(commands && image);
  m.save_as->setEnabled(commands && image);
  m.compile->setEnabled(commands && image);
  m.exit->setEnabled(commands);

  // Edit items need an image, no canvas gesture of any kind, and the model's toolbars enabled.
  const bool editing = image && !model.GestureActive() && model.toolbars_enabled();
  const int count = doc.store.count();
  // A current_region that the store does not report as live counts as none (-1), so a stale index
  // enables nothing.
  const int current = doc.store.IsLive(doc.current_region) ? doc.current_region : -1;
  m.delete_region->setEnabled(editing && window_.deleteToolbar()->isEnabled() && current != -1);
  // Front is offered only for current above 1, and Back only for current below count. With count
  // 3, current 1 enables only Back, current 3 only Front, and current 2 both.
  m.front->setEnabled(editing && window_.frontToolbar()->isEnabled() && current > 1);
  m.back->setEnabled(editing && window_.backToolbar()->isEnabled() && current != -1 && current < count);
  // Properties depends on the Select tool being chosen, not on a toolbar's enabled state.
  m.properties->setEnabled(editing && model.tool_value == kToolSelect && current != -1);
  // Next and Previous need at least one region but no current one.
  const bool picking = editing && window_.regionShapeToolbar()->isEnabled() && count > 0;
  m.select_next->setEnabled(picking);
  m.select_previous->setEnabled(picking);

  m.contents->setEnabled(commands);
  m.tutorial->setEnabled(commands);
  // About ignores CommandsMayRun and is off only while a non-polygon gesture is active.
  m.about->setEnabled(!dragging);
}

}  // namespace zm::app
