/*
 * Gives the main window Undo and Redo actions driven by the window's document history. The
 * constructor points the history's and canvas model's change hooks at Refresh, which copies the
 * undo commands' step texts and availability into the actions. Run performs one step, gives typing
 * focus back to the URL box, and refreshes. An event filter on the URL box passes its undo keys to
 * the window's actions and puts those actions into its context menu.
 */
#include "app/document/undo_wiring.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "app/frame/main_window.h"

namespace zm::app {

namespace {

// Matches the three fixed shortcuts of the two actions and also the platform's standard Undo and
// Redo bindings. Any of them is therefore kept from the line edit's own undo.
bool IsUndoKey(const QKeyEvent* key) {
  const QKeySequence pressed(key->keyCombination());
  for (const QKeySequence& s : {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                QKeySequence(Qt::CTRL | Qt::Key_Y)})
    if (pressed == s) return true;
  return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
}

}  // namespace

UndoWiring::UndoWiring(MainWindow& window, zm::DocumentCommands& commands, zm::CompileFlow& compile,
                       QObject* parent)
    : QObject(parent), window_(window), history_(window.history()), self_(std::make_shared<UndoWiring*>(this)) {
  zm::CanvasModel& model = window_.canvasModel();
  undo_ = std::make_unique<zm::UndoCommands>(window_.document(), model, commands, history_);
  auto refresh = [self = std::weak_ptr<UndoWiring*>(self_)] {
    if (auto alive = self.lock()) (*alive)->Refresh();
  };
  history_.changed = refresh;
  model.gesture_changed = refresh;
  commands.set_history(&history_);
  compile.set_history(&history_);

  undo_action_ = new QAction(&window_);
  undo_action_->setObjectName(QStringLiteral("actionUndo"));
  undo_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_action_ = new QAction(&window_);
  redo_action_->setObjectName(QStringLiteral("actionRedo"));
  redo_action_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* a : {undo_action_, redo_action_}) {
    a->setShortcutContext(Qt::WindowShortcut);
    // Adding the actions to the window lets their window-wide shortcuts fire although no menu
    // holds them.
    window_.addAction(a);  // the shortcuts work without a menu
  }
  connect(undo_action_, &QAction::triggered, this, [this] { Run(false); });
  connect(redo_action_, &QAction::triggered, this, [this] { Run(true); });

  window_.urlBox()->installEventFilter(this);
  // Leaving the URL box (or the canvas) ends a typing or nudging step.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { history_.CloseMerge(); });
  // Refresh runs once here so the actions start with correct texts and enabled state.
  Refresh();
}

// Nothing of the window is touched: it may be going already. The event
// filter and the connections go with this object.
UndoWiring::~UndoWiring() = default;

void UndoWiring::Refresh() {
  const QString undo = QString::fromStdString(undo_->UndoText());
  const QString redo = QString::fromStdString(undo_->RedoText());
  // The leading ampersand makes the first letter of the step's text the action's mnemonic.
  undo_action_->setText(QLatin1Char('&') + undo);
  undo_action_->setToolTip(undo);
  undo_action_->setEnabled(undo_->CanUndo());
  redo_action_->setText(QLatin1Char('&') + redo);
  redo_action_->setToolTip(redo);
  redo_action_->setEnabled(undo_->CanRedo());
}

void UndoWiring::Run(bool redo) {
  // A restore re-selects the region; typing goes on in the box it left.
  QLineEdit* box = window_.urlBox();
  const bool typing = box->hasFocus();
  if (redo)
    undo_->Redo();
  else
    undo_->Undo();
  // Focus is given back only if the box had it before the step, is still enabled, and lost it
  // during the step.
  if (typing && box->isEnabled() && !box->hasFocus()) box->setFocus(Qt::OtherFocusReason);
  Refresh();
}

bool UndoWiring::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.urlBox()) {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        // Not claimed by the box: the window's actions take these keys.
        if (IsUndoKey(static_cast<QKeyEvent*>(event))) {
          event->ignore();
          return true;
        }
        break;
      case QEvent::KeyPress:
        // Reached the box only because the action cannot act: nothing to do.
        if (IsUndoKey(static_cast<QKeyEvent*>(event))) return true;
        break;
      case QEvent::ContextMenu:
        ShowUrlBoxMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void UndoWiring::ShowUrlBoxMenu(const QPoint& global_pos) {
  QMenu* menu = window_.urlBox()->createStandardContextMenu();
  // popup does not block, so WA_DeleteOnClose frees the menu when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* first = nullptr;
  // The standard menu's undo and redo entries are found by object name. The first one marks where
  // the window's actions go, and any later one is removed.
  for (QAction* a : menu->actions()) {
    const QString name = a->objectName();
    if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
      if (!first) first = a;
      else menu->removeAction(a);
    }
  }
  // Refreshed before the popup, so the inserted actions show the current step texts and enabled
  // state.
  Refresh();
  if (first) {
    menu->insertActions(first, {undo_action_, redo_action_});
    menu->removeAction(first);
  } else {
    // Without such an entry the actions go before the first item. On an empty menu value(0) gives
    // null, and insertActions then appends them.
    menu->insertActions(menu->actions().value(0), {undo_action_, redo_action_});
  }
  menu->popup(global_pos);
}

}  // namespace zm::app
