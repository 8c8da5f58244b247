// Editor start-up to the main window ready: the settings read, the main
// window built with every part of the program wired to it, shown and
// exposed. The same steps as main() with --no-splash (or Show Splash=0);
// the splash only waits for its animation before showing the window.
// bench/startup_time.sh times the whole program, from launch, under Xvfb.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/compile/compile_dialogs_qt.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "app/frame/startup.h"
#include "app/guidance/guidance_wiring.h"
#include "app/guidance/guide_dialogs.h"
#include "app/guidance/help_window.h"

namespace {

namespace fs = std::filesystem;

// The settings live in a scratch folder: the first iteration is a first run,
// the others read the settings file it created.
struct ScratchHome {
  std::string path;
  ScratchHome() {
    std::string pattern = (fs::temp_directory_path() / "zonemark-bench-home-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
    setenv("ZONEMARK_HOME", path.c_str(), 1);
  }
  ~ScratchHome() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};
void UseScratchHome() { static ScratchHome home; }

void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  zm::app::RegisterCompileDialogs();
  zm::app::RegisterGuidanceDialogs();
  zm::app::InstallHelpKey(*qApp);
}

void BM_StartupToMainWindow(benchmark::State& state) {
  UseScratchHome();
  RegisterOnce();
  for (auto _ : state) {
    const zm::app::StartupState start = zm::app::PrepareStartup();
    auto window = std::make_unique<zm::app::MainWindow>(start.settings);
    auto documents = std::make_unique<zm::app::DocumentWiring>(*window, std::string());
    auto guidance = std::make_unique<zm::app::GuidanceWiring>(*window, *documents, start.location.settings_path,
                                                              start.location.default_folder);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return state.SkipWithError("window not exposed");
    QCoreApplication::processEvents();  // the first paint

    state.PauseTiming();
    // timLoad would show the introduction a moment later: not part of start-up.
    documents->timLoad()->stop();
    window->confirm_exit = nullptr;
    guidance.reset();
    documents.reset();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
