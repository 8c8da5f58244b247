/*
 * Puts UTF-8 text on the system clipboard as plain text, in a new QMimeData that Qt's clipboard
 * takes ownership of.
 */
#include "app/compile/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zm::app {

void QtClipboard::SetText(const std::string& utf8) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(utf8));
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

}  // namespace zm::app
