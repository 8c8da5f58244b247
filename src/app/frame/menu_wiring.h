// Gives the menu bar its work: each item runs the handler of its toolbar
// button or command, is enabled exactly when that can act, and File > Open
// Recent lists the project files used last.
#pragma once
#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "core/canvas/region_table.h"
#include "core/frame/recent_files.h"

namespace zm::app {

class MainWindow;
class DocumentWiring;

class MenuWiring : public QObject {
  Q_OBJECT
 public:
  // The recent list lives in the settings file at `settings_path`.
  MenuWiring(MainWindow& window, DocumentWiring& documents, const std::string& settings_path,
             QObject* parent = nullptr);
  ~MenuWiring() override;

  zm::RecentFiles& recent() { return *recent_; }
  // Enables each item by the state of the document, the gesture and the toolbars.
  void UpdateStates();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectFile();
  void ConnectEdit();
  void ConnectHelp();
  void FillRecentMenu();
  // Runs a command of the document and shows the states it leaves.
  template <typename F>
  void Run(F&& command);

  MainWindow& window_;
  DocumentWiring& documents_;
  // The commands must not keep the list once this is gone; the document
  // part may go first (both belong to the window).
  QPointer<DocumentWiring> documents_alive_;
  std::unique_ptr<zm::RecentFiles> recent_;
  zm::RegionTable table_;
};

}  // namespace zm::app
