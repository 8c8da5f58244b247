#include "app/guidance/help_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "core/guidance/help_topics.h"

namespace zm::app {

namespace {

const QString kHelpRoot = QStringLiteral("qrc:/help/");

QPointer<QTextBrowser> g_browser;

class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        watched->isWidgetType()) {
      QWidget* focus = QApplication::focusWidget();
      ShowHelpFor(focus ? focus : static_cast<QWidget*>(watched));
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QString HelpPageForWidget(const QWidget* widget) {
  for (const QObject* o = widget; o; o = o->parent()) {
    const QVariant id = o->property("helpContextId");
    if (id.isValid() && id.toInt() > 0) return QString::fromStdString(HelpPageForTopic(id.toInt()));
    const std::string page = HelpPageForObject(o->objectName().toStdString());
    if (!page.empty()) return QString::fromStdString(page);
  }
  return QString::fromLatin1(kHelpContentsPage);
}

QTextBrowser* ShowHelpPage(const QString& page) {
  // While a modal dialog is open only its own windows take input, so the
  // help window then belongs to that dialog.
  QWidget* owner = QApplication::activeModalWidget();
  if (g_browser && g_browser->parentWidget() != owner) {
    g_browser->deleteLater();
    g_browser = nullptr;
  }
  if (!g_browser) {
    g_browser = new QTextBrowser(owner);
    g_browser->setWindowFlag(Qt::Window, true);
    g_browser->setAttribute(Qt::WA_DeleteOnClose);
    g_browser->setObjectName(QStringLiteral("frmHelp"));
    g_browser->setWindowTitle(QStringLiteral("Zonemark Help"));
    g_browser->setOpenExternalLinks(true);
    g_browser->setSearchPaths({QStringLiteral(":/help")});
    g_browser->resize(640, 560);
  }
  const QString name = page.isEmpty() ? QString::fromLatin1(kHelpContentsPage) : page;
  g_browser->setSource(QUrl(kHelpRoot + name));
  g_browser->show();
  g_browser->raise();
  g_browser->activateWindow();
  return g_browser;
}

QTextBrowser* ShowHelpFor(const QWidget* widget) { return ShowHelpPage(HelpPageForWidget(widget)); }

void InstallHelpKey(QApplication& app) { app.installEventFilter(new HelpKeyFilter(&app)); }

}  // namespace zm::app
