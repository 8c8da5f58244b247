// Loading a 2000 x 2000 JPEG and PSD through the imaging kit, as opening an
// image does: header query, full decode, and the picture handed over (to the
// kit's QImage, and in the second figure on to the canvas widget too).
// The inputs are made at run time with Magick++ in a child process.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Magick++.h>

#include <QObject>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/canvas/canvas_widget.h"
#include "app/image/magick_kit.h"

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
    return true;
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
  }
  ~Inputs() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Path(int which) const { return (dir / (which == 0 ? "photo.jpg" : "photo.psd")).string(); }
};

Inputs& SharedInputs() {
  static Inputs inputs;
  return inputs;
}

void BM_ImageLoad(benchmark::State& state) {
  Inputs& in = SharedInputs();
  if (!in.ok) return state.SkipWithError("could not make the input images");
  const std::string path = in.Path(int(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "JPEG" : "PSD");
  zm::app::MagickKit kit;
  for (auto _ : state) {
    if (!kit.QueryFile(path)) return state.SkipWithError("header query refused");
    if (!kit.Load(path)) return state.SkipWithError("decode refused");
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
    if (!kit.QueryFile(path) || !kit.Load(path)) return state.SkipWithError("load refused");
    kit.ShowPicture();
    if (canvas.picture().width() != 2000) return state.SkipWithError("picture not on the canvas");
  }
}
BENCHMARK(BM_ImageLoadToCanvas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Where a load's time goes: milliseconds per stage as counters (query =
// read the file and its header, decode = the coder, export = pixels into
// the kit's QImage, canvas = the widget's screen pixmap).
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
    if (!kit.QueryFile(path)) return state.SkipWithError("header query refused");
    const auto t1 = Clock::now();
    if (!kit.Load(path)) return state.SkipWithError("decode refused");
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

}  // namespace
