/*
 * Connects the HTML5 compile commands, the region text editor and the checker window to the main
 * window. Each command first refuses while Busy, meaning a canvas gesture is under way or the main
 * toolbar is disabled. It then calls a core routine with the window's document, prompts and the
 * image size from ImageSize, and records an undo step through the window's history. The checker
 * window is created on first use with callbacks back into this object. AddHtml5MenuItems adds the
 * menu entries that call these slots, placing them by the object names of existing items.
 */
#include "app/check/html5_wiring.h"

#include <QAction>
#include <QMenu>

#include <QKeySequence>
#include <QShortcut>
#include <QToolBar>
#include <utility>

#include "app/canvas/canvas_binding.h"
#include "app/check/checker_window.h"
#include "app/compile/qt_clipboard.h"
#include "app/frame/main_window.h"
#include "core/compile/compile_flow.h"
#include "core/compile/html5_compile.h"
#include "core/frame/units.h"
#include "core/links/region_text_model.h"

namespace zm::app {

Html5Wiring::Html5Wiring(MainWindow& window, std::string settings_path, QObject* parent)
    : QObject(parent),
      window_(window),
      settings_path_(std::move(settings_path)),
      clipboard_(std::make_unique<QtClipboard>()) {
  // F2 is a window-wide shortcut parented to the main window, so the key works without opening any
  // menu.
  auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), &window_);
  f2->setObjectName(QStringLiteral("keyRegionText"));
  f2->setContext(Qt::WindowShortcut);
  connect(f2, &QShortcut::activated, this, &Html5Wiring::EditRegionText);
}

// The checker is parented to the main window; if the main window already destroyed it, the
// QPointer reads null and the delete does nothing.
Html5Wiring::~Html5Wiring() { delete checker_.data(); }

CheckerWindow* Html5Wiring::checker() const { return checker_.data(); }

std::optional<zm::PixelSize> Html5Wiring::ImageSize() const {
  const zm::CanvasModel& model = window_.canvasModel();
  // Returns nullopt when no image is loaded or the canvas has no positive size, so a zero-sized
  // canvas never yields a 0 by 0 image.
  if (!window_.document().image_loaded || model.canvas_width() <= 0 || model.canvas_height() <= 0) return std::nullopt;
  // Canvas dimensions are in twips; integer division drops any remainder.
  return zm::PixelSize{model.canvas_width() / zm::kTwipsPerPixel, model.canvas_height() / zm::kTwipsPerPixel};
}

bool Html5Wiring::Busy() const {
  // Nothing half drawn or half dragged is compiled or edited.
  return window_.canvasModel().GestureActive() || !window_.mainToolbar()->isEnabled();
}

void Html5Wiring::CompileHtml5() {
  if (Busy()) return;
  zm::CompileHtml5(window_.document(), window_.prompts(), *clipboard_, ImageSize());
  // A changed map name or image text is one undo step, as from Compile.
  window_.history().Commit(zm::kCompileOptionsStep);
}

void Html5Wiring::CompileResponsive() {
  if (Busy()) return;
  // Besides the HTML5 inputs, this also passes the window's settings and the settings path given
  // to the constructor.
  zm::CompileResponsive(window_.document(), window_.prompts(), *clipboard_, ImageSize(), window_.settings(),
                        settings_path_);
  window_.history().Commit(zm::kCompileOptionsStep);
}

bool Html5Wiring::CanEditRegionText() const {
  const zm::Document& doc = window_.document();
  // Needs a loaded image and a current region number that the store holds live; otherwise the
  // command does nothing.
  return !Busy() && doc.image_loaded && doc.store.IsLive(doc.current_region);
}

void Html5Wiring::EditRegionText() {
  zm::Document& doc = window_.document();
  if (!CanEditRegionText()) return;
  // RegionValuesChanged runs only when the core reports an edit, telling the canvas binding that
  // the region's values changed.
  if (zm::EditRegionText(doc, window_.prompts(), doc.current_region)) window_.canvasBinding().RegionValuesChanged();
  // One undo step when a text changed (none when nothing did).
  window_.history().Commit(zm::kRegionTextStep, doc.current_region);
}

void Html5Wiring::SelectRegion(int n) {
  zm::Document& doc = window_.document();
  // Called from the checker with a row's region number; a region gone since the check, or an
  // active gesture, leaves the selection alone.
  if (Busy() || !doc.store.IsLive(n)) return;
  // As a click on it would select it (the URL box and read-outs follow).
  window_.canvasModel().SelectRegion(n);
  // Brings the main window forward, since the request came from a row in the checker window.
  window_.activateWindow();
}

void Html5Wiring::ShowChecker() {
  if (!checker_) {
    // Created once and then reused. The lambdas capture this, so the wiring must outlive the
    // checker, which the destructor ensures by deleting it.
    checker_ = new CheckerWindow(
        window_.document(), [this] { return ImageSize(); }, [this](int n) { SelectRegion(n); }, &window_);
  }
  if (!checker_->isVisible()) {
    // Its findings first, so it opens wide enough for them.
    checker_->Recheck();
    checker_->PlaceBeside(window_);
  }
  checker_->show();
  checker_->raise();
  // Rechecks on every call, so raising an already open window also refreshes it at once rather
  // than at the next poll.
  checker_->Recheck();
}

namespace {

// Puts `action` into `menu` right after the item named `after`.
void InsertAfter(QMenu* menu, const char* after, QAction* action) {
  const QList<QAction*> items = menu->actions();
  for (int i = 0; i < items.size(); ++i) {
    if (items[i]->objectName() != QLatin1String(after)) continue;
    // When `after` is the last item, nullptr makes insertAction append.
    menu->insertAction(i + 1 < items.size() ? items[i + 1] : nullptr, action);
    return;
  }
  // If no item has that name, the action goes at the end of the menu.
  menu->addAction(action);
}

QAction* NewItem(QMenu* menu, const char* name, const QString& text) {
  // The menu owns the action as its parent, but the action is not added to any menu here.
  auto* action = new QAction(text, menu);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

void AddHtml5MenuItems(MainWindow& window, Html5Wiring& html5) {
  // A menu the window lacks is skipped without error.
  if (auto* file = window.findChild<QMenu*>(QStringLiteral("menuFile"))) {
    QAction* a = NewItem(file, "actionCompileHtml5", QStringLiteral("Compile &HTML5..."));
    InsertAfter(file, "actionCompile", a);
    QObject::connect(a, &QAction::triggered, &html5, &Html5Wiring::CompileHtml5);
    QAction* r = NewItem(file, "actionCompileResponsive", QStringLiteral("Compile &Responsive..."));
    // Inserted after the HTML5 item just placed, so the order becomes Compile, Compile HTML5,
    // Compile Responsive.
    InsertAfter(file, "actionCompileHtml5", r);
    QObject::connect(r, &QAction::triggered, &html5, &Html5Wiring::CompileResponsive);
    QAction* compile = window.menu().compile;
    // The enabled state is copied from Compile each time the menu opens; between openings it keeps
    // whatever it was last set to.
    QObject::connect(file, &QMenu::aboutToShow, a, [a, r, compile] {
      a->setEnabled(compile->isEnabled());
      r->setEnabled(compile->isEnabled());
    });
  }
  if (auto* edit = window.findChild<QMenu*>(QStringLiteral("menuEdit"))) {
    QAction* a = NewItem(edit, "actionRegionText", QStringLiteral("Region &Text..."));
    // F2 itself is the window's shortcut; the menu only shows it.
    a->setShortcut(QKeySequence(Qt::Key_F2));
    // With a widget context, the action's F2 acts only when the menu itself has focus, so it does
    // not compete with the window's F2 shortcut.
    a->setShortcutContext(Qt::WidgetShortcut);
    InsertAfter(edit, "actionRegionProperties", a);
    QObject::connect(a, &QAction::triggered, &html5, &Html5Wiring::EditRegionText);
    // html5 is captured by reference, so it must outlive this connection.
    QObject::connect(edit, &QMenu::aboutToShow, a, [a, &html5] { a->setEnabled(html5.CanEditRegionText()); });
  }
  if (auto* view = window.findChild<QMenu*>(QStringLiteral("menuView"))) {
    QAction* a = NewItem(view, "actionCheckImagemap", QStringLiteral("&Check Imagemap..."));
    // Appended at the end of View and never disabled; ShowChecker itself has no busy check.
    view->addAction(a);
    QObject::connect(a, &QAction::triggered, &html5, &Html5Wiring::ShowChecker);
  }
}

}  // namespace zm::app
