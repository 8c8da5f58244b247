#include <QApplication>

#include "app/compile/compile_dialogs_qt.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "app/frame/startup.h"
#include "core/document/commands.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Zonemark"));
  // The program's own dialogs, by the names their models carry.
  zm::app::RegisterCompileDialogs();

  const zm::app::StartupState start = zm::app::PrepareStartup();
  zm::app::MainWindow window(start.settings);
  // Toolbar1, closing through ConfirmExit, timLoad and the command-line project.
  zm::app::DocumentWiring documents(window, zm::CommandLinePath(argc, argv));
  window.show();
  return app.exec();
}
