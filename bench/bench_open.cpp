// Opening the worst-case project in the real main window (image load,
// RebuildDocumentView, the canvas binding and the first paint), against
// opening a project that holds the same image and no regions; and a drag
// step through the whole path (canvas model, binding, canvas repaint).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <QRegion>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/canvas/canvas_widget.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "bench/worst_case.h"
#include "core/document/commands.h"
#include "core/document/project_file.h"
#include "support/scripted_prompts.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with the picture and three projects over it: the
// sawtooth and tiled worst cases and one with no regions.
struct Projects {
  fs::path dir;
  Projects() {
    std::string pattern = (fs::temp_directory_path() / "zonemark-bench-open-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    setenv("ZONEMARK_HOME", dir.c_str(), 1);  // settings stay in the scratch folder
    QImage image(zm::bench::kImagePixels, zm::bench::kImagePixels, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255);
    }
    ok = image.save(QString::fromStdString((dir / "worst.jpg").string()), "JPG", 90);
    Write("sawtooth.zon", zm::bench::WorstCaseDocument(zm::bench::Layout::Sawtooth));
    Write("tiled.zon", zm::bench::WorstCaseDocument(zm::bench::Layout::Tiled));
    Write("empty.zon", zm::Document{});
  }
  ~Projects() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  void Write(const char* name, zm::Document doc) {
    doc.image_path = (dir / "worst.jpg").string();
    ok = ok && zm::WriteProjectFile((dir / name).string(), doc).ok;
  }
  std::string Path(int which) const {
    return (dir / (which == 0 ? "sawtooth.zon" : which == 1 ? "tiled.zon" : "empty.zon")).string();
  }
  bool ok = true;
};

Projects& SharedProjects() {
  static Projects projects;
  return projects;
}

const char* LayoutName(int which) { return which == 0 ? "sawtooth" : which == 1 ? "tiled" : "image alone"; }

struct Editor {
  zm::test::ScriptedPrompts prompts;
  std::unique_ptr<zm::app::MainWindow> window;
  std::unique_ptr<zm::app::DocumentWiring> documents;
  Editor() {
    window = std::make_unique<zm::app::MainWindow>(zm::Settings{}, &prompts);
    documents = std::make_unique<zm::app::DocumentWiring>(*window, std::string());
    documents->timLoad()->stop();
    window->show();  // at its opening size, as the editor starts
    QCoreApplication::processEvents();
  }
  ~Editor() {
    window->confirm_exit = nullptr;
    documents.reset();
    window.reset();
  }
  // Opens the project with nothing to save or compile first, and paints.
  void Open(const std::string& path) {
    zm::Document& doc = window->document();
    doc.image_dirty = false;
    doc.not_compiled = false;
    documents->commands().OpenProjectFile(path);
    QCoreApplication::processEvents();
  }
};

// range(0): 0 sawtooth, 1 tiled, 2 the image alone. Wall time: the image
// loader works in threads of its own.
void BM_OpenProject(benchmark::State& state) {
  Projects& projects = SharedProjects();
  if (!projects.ok) return state.SkipWithError("could not write the projects");
  const int which = int(state.range(0));
  state.SetLabel(LayoutName(which));
  Editor editor;
  for (auto _ : state) editor.Open(projects.Path(which));
  state.counters["regions"] = double(editor.window->document().store.count());
}
BENCHMARK(BM_OpenProject)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of dragging region 1 (selected) one pixel sideways through the
// canvas model, as the pointer does it: the model moves the sides, the
// binding hands the change to the canvas, which repaints 1920 x 1080.
void BM_DragStepThroughModel(benchmark::State& state) {
  Projects& projects = SharedProjects();
  if (!projects.ok) return state.SkipWithError("could not write the projects");
  const int which = int(state.range(0));
  state.SetLabel(LayoutName(which));
  Editor editor;
  editor.Open(projects.Path(which));
  zm::CanvasModel& model = editor.window->canvasModel();
  // A point inside region 1, which is in front of all others.
  double px = -1, py = -1;
  for (int y = 5; y < zm::bench::kImagePixels && px < 0; y += 5)
    for (int x = 5; x < zm::bench::kImagePixels; x += 5)
      if (model.RegionAtPoint(x * 15.0 + 7, y * 15.0 + 7) == 1) {
        px = x * 15.0 + 7;
        py = y * 15.0 + 7;
        break;
      }
  if (px < 0) return state.SkipWithError("no point inside region 1");
  model.CanvasButtonReleased(zm::kButtonLeft, 0, px, py);  // selects region 1
  model.CanvasPointerMoved(zm::kButtonLeft, 0, px, py);    // the drag starts
  zm::app::CanvasWidget* canvas = editor.window->canvas();
  QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  const QRegion visible(QRect(0, 0, 1920, 1080));
  canvas->render(&target, QPoint(), visible, QWidget::RenderFlags());
  int step = 0;
  for (auto _ : state) {
    model.CanvasPointerMoved(zm::kButtonLeft, 0, px + (++step % 2) * 15, py);
    canvas->render(&target, QPoint(), visible, QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
  model.CanvasButtonReleased(zm::kButtonLeft, 0, px, py);
}
BENCHMARK(BM_DragStepThroughModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
