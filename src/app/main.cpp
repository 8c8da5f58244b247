#include <QApplication>

#include "app/compile/compile_dialogs_qt.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "app/frame/startup.h"
#include "app/guidance/guidance_wiring.h"
#include "app/guidance/guide_dialogs.h"
#include "app/guidance/help_window.h"
#include "app/guidance/splash_window.h"
#include "core/document/commands.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Zonemark"));
  // The program's own dialogs, by the names their models carry.
  zm::app::RegisterCompileDialogs();
  zm::app::RegisterGuidanceDialogs();
  zm::app::InstallHelpKey(app);

  const zm::app::StartupState start = zm::app::PrepareStartup();
  zm::app::MainWindow window(start.settings);
  // Toolbar1, closing through ConfirmExit, timLoad and the command-line project.
  zm::app::DocumentWiring documents(window, zm::CommandLinePath(argc, argv));
  // The parrot, credits, Options, Help, tool guides and the introduction.
  zm::app::GuidanceWiring guidance(window, documents, start.location.settings_path, start.location.default_folder);
  // The splash shows the main window when its animation ends.
  zm::app::ShowSplash([&window] { window.show(); });
  return app.exec();
}
