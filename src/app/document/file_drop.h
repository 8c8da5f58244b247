// Files dropped on the main window: a project (.zon or JSON) runs Open
// with its path, a page or map file (.htm, .html, .map) runs Import Image
// Map with it, any other file runs Create with it as the chosen image.
#pragma once
#include <QObject>
#include <QString>

class QMimeData;

namespace zm::app {

class MainWindow;
class DocumentWiring;

class FileDrop : public QObject {
 public:
  FileDrop(MainWindow& window, DocumentWiring& documents, QObject* parent = nullptr);
  ~FileDrop() override;

  // The local file a drag carries (the first one), or empty when it carries none.
  static QString DroppedFile(const QMimeData* data);
  // Runs Open or Create for `path` as a drop of it does; false when the
  // commands cannot run now (a polygon being entered, a drag under way).
  bool Drop(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainWindow& window_;
  DocumentWiring& documents_;
};

}  // namespace zm::app
