#include "app/frame/main_window.h"

namespace zm::app {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  setWindowTitle("Zonemark");
  resize(7455 / 15, 7305 / 15);
}

}  // namespace zm::app
