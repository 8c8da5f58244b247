// Loading a 2000 x 2000 JPEG and PSD through the imaging kit, as opening an
// image does: header query, full decode, and the picture handed over (to the
// kit's QImage, and in the second figure on to the canvas widget too); and
// the editor's resident memory after opening a 2184 x 2184 image.
// The inputs are made at run time with Magick++ in a child process. The
// kit decodes in its decoder process, so wall time is the figure to read.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Magick++.h>

#include <QApplication>
#include <QObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/canvas/canvas_widget.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "app/image/magick_kit.h"
#include "app/image/window_load_wait.h"
#include "core/document/project_file.h"
#include "core/image/image_loader.h"
#include "support/scripted_prompts.h"

namespace {

namespace fs = std::filesystem;

// A picture with detail everywhere (a smooth gradient under noise), so the
// coders do realistic work.
bool MakeInputs(const fs::path& dir) {
  try {
    Magick::InitializeMagick(nullptr);
    Magick::Image image;
    image.size(Magick::Geometry(2000, 2000));
    image.read("gradient:#2060c0-#f0d040");
    image.addNoise(MagickCore::GaussianNoise);
    image.depth(8);
    image.quality(90);
    image.write((dir / "photo.jpg").string());
    image.depth(8);
    image.magick("PSD");
    image.write((dir / "photo.psd").string());
    // The largest picture the editor takes: 2184 pixels a side.
    Magick::Image square;
    square.size(Magick::Geometry(2184, 2184));
    square.read("gradient:#c02060-#40d0f0");
    square.addNoise(MagickCore::GaussianNoise);
    square.depth(8);
    square.quality(90);
    square.write((dir / "square.jpg").string());
    zm::Document doc;
    doc.image_path = (dir / "square.jpg").string();
    return zm::WriteProjectFile((dir / "square.zon").string(), doc).ok;
  } catch (const std::exception&) {
    return false;
  }
}

// The inputs are made by a fresh copy of this program (this variable names
// the folder), which exits before main(): the library must start here
// under the kit's policy alone.
constexpr const char* kMakeInputsVariable = "ZONEMARK_BENCH_MAKE_INPUTS";
const bool kInputMaker = [] {
  if (const char* dir = std::getenv(kMakeInputsVariable)) _exit(MakeInputs(dir) ? 0 : 1);
  return false;
}();

struct Inputs {
  fs::path dir;
  bool ok = false;
  Inputs() {
    std::string pattern = (fs::temp_directory_path() / "zonemark-bench-images-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir = pattern;
    const pid_t child = fork();
    if (child == 0) {
      setenv(kMakeInputsVariable, dir.c_str(), 1);
      execl("/proc/self/exe", "bench_image", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    ok = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A picture too large to show: a one-bit black PNG of 16000 x 3900.
    QImage oversized(16000, 3900, QImage::Format_Mono);
    oversized.fill(0);
    ok = ok && oversized.save(QString::fromStdString(Oversized()), "PNG");
  }
  std::string Oversized() const { return (dir / "oversized.png").string(); }
  ~Inputs() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Path(int which) const { return (dir / (which == 0 ? "photo.jpg" : "photo.psd")).string(); }
  std::string SquareProject() const { return (dir / "square.zon").string(); }
};

Inputs& SharedInputs() {
  static Inputs inputs;
  return inputs;
}

// A kit step run to its end, as the loader runs it.
bool Run(zm::app::MagickKit& kit, const std::function<void()>& start) {
  start();
  zm::app::WindowLoadWait wait;
  return wait.Wait([&] { return kit.Finished(); }, std::chrono::seconds(60)) == zm::LoadWait::Result::Done &&
         kit.Outcome() == zm::ImageFailure::None;
}
bool Query(zm::app::MagickKit& kit, const std::string& path) {
  return Run(kit, [&] { kit.StartQuery(path); });
}
bool Decode(zm::app::MagickKit& kit) {
  return Run(kit, [&] { kit.StartLoad(); });
}

void BM_ImageLoad(benchmark::State& state) {
  Inputs& in = SharedInputs();
  if (!in.ok) return state.SkipWithError("could not make the input images");
  const std::string path = in.Path(int(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "JPEG" : "PSD");
  zm::app::MagickKit kit;
  for (auto _ : state) {
    if (!Query(kit, path)) return state.SkipWithError("header query refused");
    if (!Decode(kit)) return state.SkipWithError("decode refused");
    kit.ShowPicture();
    if (kit.picture().width() != 2000) return state.SkipWithError("picture not shown");
  }
  state.counters["file_bytes"] = double(fs::file_size(path));
}
BENCHMARK(BM_ImageLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same, with the picture taken on by the canvas widget (a screen pixmap).
void BM_ImageLoadToCanvas(benchmark::State& state) {
  Inputs& in = SharedInputs();
  if (!in.ok) return state.SkipWithError("could not make the input images");
  const std::string path = in.Path(int(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "JPEG" : "PSD");
  zm::app::MagickKit kit;
  zm::app::CanvasWidget canvas;
  QObject::connect(&kit, &zm::app::MagickKit::pictureChanged, &canvas, &zm::app::CanvasWidget::SetPicture);
  for (auto _ : state) {
    if (!Query(kit, path) || !Decode(kit)) return state.SkipWithError("load refused");
    kit.ShowPicture();
    if (canvas.picture().width() != 2000) return state.SkipWithError("picture not on the canvas");
  }
}
BENCHMARK(BM_ImageLoadToCanvas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Where a load's time goes: milliseconds per stage as counters (query =
// start the decoder, which reads the file and its header; decode = the
// coder and the pixels sent to the kit's QImage; export = handing the
// picture over; canvas = the widget taking it).
void BM_ImageLoadStages(benchmark::State& state) {
  Inputs& in = SharedInputs();
  if (!in.ok) return state.SkipWithError("could not make the input images");
  const std::string path = in.Path(int(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "JPEG" : "PSD");
  zm::app::MagickKit kit;
  zm::app::CanvasWidget canvas;
  using Clock = std::chrono::steady_clock;
  double stage[4] = {0, 0, 0, 0};
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!Query(kit, path)) return state.SkipWithError("header query refused");
    const auto t1 = Clock::now();
    if (!Decode(kit)) return state.SkipWithError("decode refused");
    const auto t2 = Clock::now();
    kit.ShowPicture();
    const auto t3 = Clock::now();
    canvas.SetPicture(kit.picture());
    const auto t4 = Clock::now();
    stage[0] += ms(t1 - t0);
    stage[1] += ms(t2 - t1);
    stage[2] += ms(t3 - t2);
    stage[3] += ms(t4 - t3);
  }
  const double n = double(state.iterations());
  state.counters["query_ms"] = stage[0] / n;
  state.counters["decode_ms"] = stage[1] / n;
  state.counters["export_ms"] = stage[2] / n;
  state.counters["canvas_ms"] = stage[3] / n;
}
BENCHMARK(BM_ImageLoadStages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Refusing a picture too large to show (16000 x 3900) through the loader
// and the kit, as picking it would: refused from its header, never decoded.
void BM_RefuseOversized(benchmark::State& state) {
  Inputs& in = SharedInputs();
  if (!in.ok) return state.SkipWithError("could not make the input images");
  zm::Document doc;
  zm::Settings settings;
  zm::test::ScriptedPrompts prompts;
  zm::app::MagickKit kit;
  zm::app::WindowLoadWait wait;
  zm::ImageLoader loader(doc, settings, prompts, kit, wait, {});
  for (auto _ : state) {
    doc.image_path = in.Oversized();
    if (loader.LoadImageFile() || kit.decodes_started() != 0) return state.SkipWithError("not refused from its header");
  }
  state.counters["file_bytes"] = double(fs::file_size(in.Oversized()));
}
BENCHMARK(BM_RefuseOversized)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory of the editor, measured in a fresh copy of this program
// (this variable names the project): the main window shown, then the
// project of a 2184 x 2184 JPEG opened and painted. Prints the resident
// size before and after and the peak, in kB.
constexpr const char* kMeasureOpenVariable = "ZONEMARK_BENCH_MEASURE_OPEN";

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

int MeasureOpen(const char* project) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "bench_image";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  zm::test::ScriptedPrompts prompts;
  auto window = std::make_unique<zm::app::MainWindow>(zm::Settings{}, &prompts);
  auto documents = std::make_unique<zm::app::DocumentWiring>(*window, std::string());
  documents->timLoad()->stop();
  window->show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const long before = StatusKilobytes("VmRSS");
  documents->commands().OpenProjectFile(project);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  window->repaint();
  const long after = StatusKilobytes("VmRSS");
  const long peak = StatusKilobytes("VmHWM");
  const bool shown = window->canvas()->picture().width() == 2184;
  std::printf("%ld %ld %ld %d\n", before, after, peak, shown ? 1 : 0);
  std::fflush(stdout);
  return 0;
}

const bool kOpenMeasurer = [] {
  if (const char* project = std::getenv(kMeasureOpenVariable)) _exit(MeasureOpen(project));
  return false;
}();

// One fresh editor per iteration (start-up included in the time). Counters:
// resident MB before and after the open, the peak, and the growth per pixel.
void BM_OpenImageMemory(benchmark::State& state) {
  Inputs& in = SharedInputs();
  if (!in.ok) return state.SkipWithError("could not make the input images");
  double before = 0, after = 0, peak = 0;
  for (auto _ : state) {
    const std::string command =
        std::string(kMeasureOpenVariable) + "='" + in.SquareProject() + "' /proc/" + std::to_string(getpid()) + "/exe";
    FILE* pipe = popen(command.c_str(), "r");
    long b = 0, a = 0, p = 0;
    int shown = 0;
    const int got = pipe ? std::fscanf(pipe, "%ld %ld %ld %d", &b, &a, &p, &shown) : 0;
    if (pipe) pclose(pipe);
    if (got != 4 || !shown) return state.SkipWithError("the editor did not show the picture");
    before += double(b);
    after += double(a);
    peak += double(p);
  }
  const double n = double(state.iterations());
  state.counters["rss_before_MB"] = before / n / 1024;
  state.counters["rss_after_MB"] = after / n / 1024;
  state.counters["peak_MB"] = peak / n / 1024;
  state.counters["bytes_per_pixel"] = (after - before) / n * 1024 / (2184.0 * 2184.0);
}
BENCHMARK(BM_OpenImageMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
