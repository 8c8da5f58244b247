/*
 * Lets files be dragged onto the main window and turns a drop into an Open, Import Image Map or
 * Create command. The event filter accepts a drag only while it carries a local regular file and
 * the commands may run. On the drop it defers the work with a zero-delay timer, so the command's
 * questions appear after the drag has ended.
 */
#include "app/document/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "core/document/any_project.h"

namespace zm::app {

FileDrop::FileDrop(MainWindow& window, DocumentWiring& documents, QObject* parent)
    : QObject(parent), window_(window), documents_(documents) {
  window_.setAcceptDrops(true);
  window_.installEventFilter(this);
}

FileDrop::~FileDrop() { window_.removeEventFilter(this); }

QString FileDrop::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  // The URLs are scanned in order. The first local path that names an existing regular file wins,
  // and remote URLs and directories are skipped.
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

bool FileDrop::Drop(const QString& path) {
  // CommandsMayRun is checked again here, because the state may have changed between the drop and
  // the timer firing.
  if (path.isEmpty() || !documents_.CommandsMayRun()) return false;
  const std::string p = path.toStdString();
  // The suffix is lowercased, so "MAP" and "map" match alike. The JSON project test looks at the
  // whole path, so a name like "shop.zon.json" opens instead of being taken for an image.
  const QString suffix = QFileInfo(path).suffix().toLower();
  // A .zon, or a JSON project ("shop.zon.json"); a page or a server map
  // file is imported; anything else is taken for an image.
  if (suffix == QLatin1String("zon") || zm::IsJsonProjectName(p))
    documents_.commands().OpenPathCommand(p);
  else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html") || suffix == QLatin1String("map"))
    documents_.ImportImageMapFrom(p);
  else
    documents_.commands().CreateWithImage(p);
  return true;
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // DragMove is handled the same way, so the accept or ignore follows CommandsMayRun for as
      // long as the drag lasts.
      if (!DroppedFile(drag->mimeData()).isEmpty() && documents_.CommandsMayRun()) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString path = DroppedFile(drop->mimeData());
      // A drop with no usable file is still consumed and does nothing.
      if (path.isEmpty()) return true;
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // The questions and dialogs come after the drag has ended, not inside it.
      QTimer::singleShot(0, this, [this, path] { Drop(path); });
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace zm::app
