// frmMain, the editor's main window.
#pragma once
#include <QMainWindow>

namespace zm::app {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace zm::app
