#include <QApplication>

#include "app/frame/main_window.h"
#include "app/frame/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Zonemark"));
  const zm::app::StartupState start = zm::app::PrepareStartup();
  zm::app::MainWindow window(start.settings);
  window.show();
  return app.exec();
}
