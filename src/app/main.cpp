#include <QApplication>

#include "app/frame/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zm::app::MainWindow window;
  window.show();
  return app.exec();
}
