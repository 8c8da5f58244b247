#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/check/html5_wiring.h"
#include "app/compile/compile_dialogs_qt.h"
#include "app/compile/preview_wiring.h"
#include "app/canvas/edit_points_action.h"
#include "app/canvas/view_zoom.h"
#include "app/document/document_wiring.h"
#include "app/document/file_drop.h"
#include "app/document/undo_wiring.h"
#include "app/frame/main_window.h"
#include "app/frame/menu_wiring.h"
#include "app/frame/startup.h"
#include "app/frame/window_memory.h"
#include "app/guidance/guidance_wiring.h"
#include "app/guidance/guide_dialogs.h"
#include "app/guidance/help_window.h"
#include "app/guidance/splash_window.h"
#include "app/panel/regions_panel.h"
#include "app/image/image_view.h"
#include "core/frame/command_line.h"
#include "core/frame/settings_store.h"

namespace {

std::vector<std::string> ArgumentsAfterProgram(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

// Options QApplication takes for itself; they may come before the path.
bool IsQtOption(const std::string& arg) {
  static const char* const kQtOptions[] = {
      "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
      "-qwindowtitle", "-reverse", "-session", "-display", "-geometry", "-style", "-stylesheet",
      "-widgetcount", "-nograb", "-dograb", "-sync", "-qmljsdebugger"};
  for (const char* option : kQtOptions) {
    std::string o(option);
    if (arg == o || arg == "-" + o || arg.rfind(o + "=", 0) == 0 || arg.rfind("-" + o + "=", 0) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer before any window (or display) is needed.
  zm::EditorCommandLine early = zm::ParseEditorCommandLine(ArgumentsAfterProgram(argc, argv));
  if (early.action == zm::EditorCommandLine::Action::Help) {
    std::fputs(zm::EditorHelpText().c_str(), stdout);
    return 0;
  }
  if (early.action == zm::EditorCommandLine::Action::Version) {
    std::fputs(zm::EditorVersionText().c_str(), stdout);
    return 0;
  }
  if (early.action == zm::EditorCommandLine::Action::Usage && !IsQtOption(early.bad_option)) {
    std::fprintf(stderr, "zonemark: %s\n%s", early.message.c_str(), zm::EditorHelpText().c_str());
    return 2;
  }
  QApplication app(argc, argv);
  // Qt has taken its own options (-platform, -style...) out of argv by now.
  zm::EditorCommandLine command_line = zm::ParseEditorCommandLine(ArgumentsAfterProgram(argc, argv));
  if (command_line.action != zm::EditorCommandLine::Action::Run) {
    std::fprintf(stderr, "zonemark: %s\n%s", command_line.message.c_str(), zm::EditorHelpText().c_str());
    return 2;
  }
  app.setApplicationName(QStringLiteral("Zonemark"));
  // The program's own dialogs, by the names their models carry.
  zm::app::RegisterCompileDialogs();
  zm::app::RegisterGuidanceDialogs();
  zm::app::InstallHelpKey(app);

  const zm::app::StartupState start = zm::app::PrepareStartup();
  zm::app::MainWindow window(start.settings);
  // Toolbar1, closing through ConfirmExit, timLoad and the command-line project.
  zm::app::DocumentWiring documents(window, command_line.project_path);
  documents.undo().SetUndoLevels(zm::UndoLevelsFromSetting(
      zm::ReadSetting(start.location.settings_path, zm::kUndoSection, zm::kUndoLevelsKey)));
  // Compile HTML5, Region Text (F2) and the checker's window.
  zm::app::Html5Wiring html5(window, start.location.settings_path);
  // Zoom and wheel scrolling of the picture view.
  zm::app::ViewZoom zoom(&window, window.canvas(), qobject_cast<zm::app::ImageView*>(window.imageView()),
                         window.canvasModel());
  zoom.SetFitLargeImages(zm::app::ViewZoom::FitLargeImagesSetting(start.location.settings_path));
  // Edit Points: point mode on the selected polygon.
  zm::app::EditPointsAction edit_points(&window, window.canvasBinding(), window.canvasModel());
  // The parrot, credits, Options, Help, tool guides and the introduction.
  zm::app::GuidanceWiring guidance(window, documents, start.location.settings_path, start.location.default_folder);
  // The menu bar, Open Recent, files dropped on the window and the Regions Panel.
  zm::app::MenuWiring menus(window, documents, start.location.settings_path);
  zm::app::AddHtml5MenuItems(window, html5);
  // File > Preview in Browser; its temporary folder goes when the program ends.
  zm::app::PreviewWiring preview(window, [&html5] { return html5.ImageSize(); });
  zm::app::AddPreviewMenuItem(window, preview);
  zm::app::ListWindowActions(window, "menuView",
                             {"actionZoomIn", "actionZoomOut", "actionZoomActual", "actionZoomFit"});
  zm::app::ListWindowActions(window, "menuEdit", {"actionEditPoints"});
  zm::app::FileDrop drops(window, documents);
  auto* panel = new zm::app::RegionsPanel(window);
  // A link edited in the panel is one undo step.
  panel->table().on_committed = [&window](const std::string& label, int region) {
    window.history().Commit(label, region);
  };
  // Where the window was when the program last ended, and whether the panel was shown.
  const std::string& ini = start.location.settings_path;
  const zm::SettingRead read_setting = [&ini](const std::string& section, const std::string& key) {
    return zm::ReadSetting(ini, section, key);
  };
  zm::app::RestoreWindowPlacement(window, read_setting);
  if (zm::ReadRegionsPanelVisible(read_setting))
    panel->SetShown(true, zm::ReadWindowPlacement(read_setting).has_value(), zm::ReadRegionsPanelWidth(read_setting));
  // The splash shows the main window when its animation ends; without it
  // the window shows at once (timLoad then counts from here, as ever).
  if (zm::ShowSplashAtStart(command_line, start.show_splash_setting)) {
    zm::app::ShowSplash([&window] { window.show(); });
  } else {
    window.show();
  }
  const int result = app.exec();
  zm::app::SaveWindowState(window, panel->Shown(), panel->PanelWidth(),
                           [&ini](const std::vector<zm::SettingWrite>& values) { zm::WriteSettings(ini, values); });
  return result;
}
