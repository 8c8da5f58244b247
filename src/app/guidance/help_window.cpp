/*
 * Keeps one help browser for the whole program in g_browser and shows HTML pages packaged under
 * qrc:/help/ in it. F1 reaches HelpKeyFilter, which calls ShowHelpFor; that resolves a page with
 * HelpPageForWidget and hands it to ShowHelpPage. The first call creates the browser, places it
 * beside the main window and parents it to any open modal dialog. Later calls only re-parent it
 * through HelpOwnerWatch::AdoptHelpWindow and change its source. HelpOwnerWatch watches the
 * current parent dialog and, when it hides, passes the browser on to the next visible modal window
 * or to nobody.
 */
#include "app/guidance/help_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

#include "core/guidance/help_placement.h"
#include "core/guidance/help_topics.h"

namespace zm::app {

namespace {

const QString kHelpRoot = QStringLiteral("qrc:/help/");
constexpr int kHelpWidth = 640;
constexpr int kHelpHeight = 560;

// QPointer turns null when the browser is deleted on close, so a null value means the help window
// is shut and the next request builds a new one.
QPointer<QTextBrowser> g_browser;

class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only key presses aimed at widgets count. The focused widget is preferred over the watched
    // object, and returning true consumes the key so it goes no further.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        watched->isWidgetType()) {
      QWidget* focus = QApplication::focusWidget();
      ShowHelpFor(focus ? focus : static_cast<QWidget*>(watched));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// A modal dialog blocks every window but its own, so while one is open the
// help window is made that dialog's (it stays a window of its own); when the
// dialog goes, the help window stays where it is and becomes the program's
// again. This watches the dialog for that moment.
class HelpOwnerWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a hide made by the program (not a spontaneous one from the window system, such as
    // minimising) of the browser's current parent starts the handover.
    if (event->type() == QEvent::Hide && !event->spontaneous() && g_browser &&
        g_browser->parentWidget() == watched) {
      // The filter comes off before re-parenting, so the closing dialog no longer reaches this
      // watch if it is shown and hidden again.
      watched->removeEventFilter(this);
      // The dialog that opened the closing one may still be open and modal.
      QWidget* next = static_cast<QWidget*>(watched)->parentWidget();
      next = next ? next->window() : nullptr;
      AdoptHelpWindow(next && next->isVisible() && next->isModal() ? next : nullptr);
    }
    return QObject::eventFilter(watched, event);
  }

 public:
  static HelpOwnerWatch* Instance() {
    // Created once and owned by qApp, so every install and remove call refers to the same filter
    // object.
    static HelpOwnerWatch* watch = new HelpOwnerWatch(qApp);
    return watch;
  }

  // Makes `owner` (null: nobody) the help window's parent without moving,
  // resizing or hiding it.
  static void AdoptHelpWindow(QWidget* owner) {
    // Returns early when there is no browser or the owner is unchanged, so repeated calls from
    // ShowHelpPage never install the filter twice.
    if (!g_browser || g_browser->parentWidget() == owner) return;
    const bool shown = g_browser->isVisible();
    const QPoint pos = g_browser->pos();
    const QSize size = g_browser->size();
    if (QWidget* old = g_browser->parentWidget()) old->removeEventFilter(Instance());
    // setParent hides the widget and may move it, which is why visibility, position and size are
    // saved first; Qt::Window keeps it a top-level window under the new parent.
    g_browser->setParent(owner, g_browser->windowFlags() | Qt::Window);
    g_browser->move(pos);
    g_browser->resize(size);
    if (owner) owner->installEventFilter(Instance());
    if (shown) g_browser->show();
  }
};

// The main window, whichever window asked for help.
QWidget* MainWindowOf(QWidget* owner) {
  // A visible frmMain wins. Otherwise the top of owner's parent chain is used, but only if it is
  // visible; with a null owner and no frmMain the result is null.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain") && w->isVisible()) return w;
  for (QWidget* w = owner; w; w = w->parentWidget())
    if (!w->parentWidget()) return w->isVisible() ? w : nullptr;
  return nullptr;
}

void PlaceBesideMainWindow(QTextBrowser* browser, QWidget* owner) {
  QWidget* main = MainWindowOf(owner);
  QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  // Without a main window, a zero-size frame at the centre of the available area still gives
  // PlaceHelpWindow a rectangle to place the help beside.
  const QRect frame = main ? main->frameGeometry() : QRect(avail.center(), QSize(0, 0));
  const DesktopRect place =
      PlaceHelpWindow({avail.x(), avail.y(), avail.width(), avail.height()},
                      {frame.x(), frame.y(), frame.width(), frame.height()}, kHelpWidth, kHelpHeight);
  browser->resize(place.width, place.height);
  browser->move(place.x, place.y);
}

}  // namespace

QString HelpPageForWidget(const QWidget* widget) {
  // Walks from the widget up through its parents. At each level, its own page beats a positive
  // helpContextId, which beats a page named for the control in its window; the first hit wins.
  for (const QObject* o = widget; o; o = o->parent()) {
    if (const QString own = o->property(kHelpPageProperty).toString(); !own.isEmpty()) return own;
    const QVariant id = o->property("helpContextId");
    if (id.isValid() && id.toInt() > 0) return QString::fromStdString(HelpPageForTopic(id.toInt()));
    const QWidget* w = o->isWidgetType() ? static_cast<const QWidget*>(o) : nullptr;
    // Objects that are not widgets have no window, so they are looked up with an empty window
    // name.
    const std::string window = w ? w->window()->objectName().toStdString() : std::string();
    const std::string page = HelpPageForControl(window, o->objectName().toStdString());
    if (!page.empty()) return QString::fromStdString(page);
  }
  return QString::fromLatin1(kHelpContentsPage);
}

QTextBrowser* ShowHelpPage(const QString& page) {
  // Null when no modal dialog is open, which leaves the browser without an owner.
  QWidget* owner = QApplication::activeModalWidget();
  if (!g_browser) {
    g_browser = new QTextBrowser(owner);
    g_browser->setWindowFlag(Qt::Window, true);
    // Closing deletes the browser, and that clears g_browser.
    g_browser->setAttribute(Qt::WA_DeleteOnClose);
    g_browser->setObjectName(QStringLiteral("frmHelp"));
    g_browser->setWindowTitle(QStringLiteral("Zonemark Help"));
    g_browser->setAccessibleName(QStringLiteral("Zonemark Help"));
    g_browser->setOpenExternalLinks(true);
    g_browser->setSearchPaths({QStringLiteral(":/help")});
    PlaceBesideMainWindow(g_browser, owner);
    // Only a new window is placed; an existing one keeps wherever the user moved it.
    if (owner) owner->installEventFilter(HelpOwnerWatch::Instance());
  } else {
    HelpOwnerWatch::AdoptHelpWindow(owner);
  }
  const QString name = page.isEmpty() ? QString::fromLatin1(kHelpContentsPage) : page;
  g_browser->setSource(QUrl(kHelpRoot + name));
  g_browser->show();
  g_browser->raise();
  g_browser->activateWindow();
  return g_browser;
}

QTextBrowser* ShowHelpFor(const QWidget* widget) { return ShowHelpPage(HelpPageForWidget(widget)); }

QTextBrowser* HelpWindow() { return g_browser; }

// The filter is parented to the application, so it lives as long as the application does.
void InstallHelpKey(QApplication& app) { app.installEventFilter(new HelpKeyFilter(&app)); }

}  // namespace zm::app
