/*
 * Adds the browser preview command to the main window's File menu. PreviewWiring holds the browser
 * port and the folder the preview pages go into. When triggered outside a canvas gesture and with
 * the toolbar enabled, it passes these, with the document, settings, prompts and image size, to
 * the core preview routine.
 */
#include "app/compile/preview_wiring.h"

#include <QAction>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QUrl>

#include "app/frame/main_window.h"

namespace zm::app {

bool DesktopBrowser::OpenPage(const std::string& path) {
  // The path becomes a file URL; the result tells whether the desktop could open it.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

PreviewWiring::PreviewWiring(MainWindow& window, std::function<std::optional<zm::PixelSize>()> image_size,
                             std::unique_ptr<zm::BrowserPort> browser, QObject* parent)
    : QObject(parent),
      window_(window),
      image_size_(std::move(image_size)),
      browser_(browser ? std::move(browser) : std::make_unique<DesktopBrowser>()) {}

PreviewWiring::~PreviewWiring() = default;

void PreviewWiring::Preview() {
  // Nothing half drawn or half dragged is compiled.
  if (window_.canvasModel().GestureActive() || !window_.mainToolbar()->isEnabled()) return;
  // folder_ is passed on every call, so repeated previews share the same folder.
  zm::PreviewInBrowser(window_.document(), window_.settings(), window_.prompts(), folder_, *browser_,
                       image_size_ ? image_size_() : std::nullopt);
}

void AddPreviewMenuItem(MainWindow& window, PreviewWiring& preview) {
  auto* file = window.findChild<QMenu*>(QStringLiteral("menuFile"));
  if (!file) return;
  auto* action = new QAction(QStringLiteral("Pre&view in Browser"), file);
  action->setObjectName(QStringLiteral("actionPreviewInBrowser"));
  action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  // After the last compile item there is.
  const QList<QAction*> items = file->actions();
  int after = -1;
  // Keeps the index of the last action whose name begins with actionCompile, so the item lands
  // after Compile Responsive when the HTML5 items were added first.
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->objectName().startsWith(QLatin1String("actionCompile"))) after = i;
  // With no compile item, or when that item is last, nullptr appends the action.
  file->insertAction(after >= 0 && after + 1 < items.size() ? items[after + 1] : nullptr, action);
  QObject::connect(action, &QAction::triggered, &preview, &PreviewWiring::Preview);
  QAction* compile = window.menu().compile;
  // Mirrors Compile's enabled state only while the menu is open.
  QObject::connect(file, &QMenu::aboutToShow, action, [action, compile] { action->setEnabled(compile->isEnabled()); });
  // Re-enabled on closing so Ctrl+Shift+P keeps working, since a disabled action's shortcut would
  // not fire.
  QObject::connect(file, &QMenu::aboutToHide, action, [action] { action->setEnabled(true); });
}

}  // namespace zm::app
