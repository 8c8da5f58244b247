// One repaint of the visible frame of the canvas in the worst case: a
// 2184 x 2184 picture under 100 polygons of 100 vertices, one selected,
// painted by the real canvas widget into an offscreen image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "app/canvas/canvas_binding.h"
#include "app/canvas/canvas_widget.h"
#include "app/image/image_view.h"
#include "bench/worst_case.h"
#include "support/scripted_prompts.h"

namespace {

// A picture with detail everywhere, as a photograph would have.
QImage Picture() {
  QImage image(zm::bench::kImagePixels, zm::bench::kImagePixels, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255);
  }
  return image;
}

struct Scene {
  explicit Scene(zm::bench::Layout layout) : doc(zm::bench::WorstCaseDocument(layout)) { Show(); }
  zm::Document doc;
  zm::Settings settings;
  zm::test::ScriptedPrompts prompts;
  zm::CanvasModel model{doc, settings, prompts};
  zm::app::CanvasWidget canvas;
  void Show() {
    zm::bench::ShowInModel(doc, model);
    doc.current_region = 1;
    model.HighlightRegion(1);  // one selected, in the selection colour
    canvas.SetPicture(Picture());
    canvas.SetOutlines(zm::app::CanvasBinding::OutlinesOf(model));
  }
};

Scene& SharedScene(int layout = 0) {
  static Scene sawtooth(zm::bench::Layout::Sawtooth);
  static Scene tiled(zm::bench::Layout::Tiled);
  return layout == 0 ? sawtooth : tiled;
}

// range(0) x range(1): the visible frame, at the canvas's top-left corner
// (scroll bars at 0, as after opening); range(2): 0 sawtooth, 1 tiled.
void BM_CanvasRepaint(benchmark::State& state) {
  Scene& s = SharedScene(int(state.range(2)));
  state.SetLabel(state.range(2) == 0 ? "sawtooth" : "tiled");
  const QSize frame(int(state.range(0)), int(state.range(1)));
  QImage target(frame, QImage::Format_ARGB32_Premultiplied);
  const QRegion visible(QRect(QPoint(0, 0), frame));
  for (auto _ : state) {
    s.canvas.render(&target, QPoint(), visible, QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
  std::size_t sides = 0;
  for (const auto& o : s.canvas.outlines())
    if (o.visible) ++sides;
  state.counters["outlines"] = double(sides);
}
BENCHMARK(BM_CanvasRepaint)
    ->Args({zm::app::ImageView::kInitialWidth, zm::app::ImageView::kInitialHeight, 0})
    ->Args({1920, 1080, 0})
    ->Args({zm::app::ImageView::kInitialWidth, zm::app::ImageView::kInitialHeight, 1})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

// The same frame when every outline has just changed (all of them shift one
// pixel each time), so the widget composes the whole frame afresh: the cost
// of the first paint after a load, and the ceiling for any repaint.
void BM_CanvasRepaintAllChanged(benchmark::State& state) {
  Scene& s = SharedScene(int(state.range(2)));
  state.SetLabel(state.range(2) == 0 ? "sawtooth" : "tiled");
  const QSize frame(int(state.range(0)), int(state.range(1)));
  QImage target(frame, QImage::Format_ARGB32_Premultiplied);
  const QRegion visible(QRect(QPoint(0, 0), frame));
  const std::vector<zm::app::CanvasOutline> base = s.canvas.outlines();
  std::vector<zm::app::CanvasOutline> shifted = base;
  for (auto& o : shifted)
    if (o.kind == zm::app::CanvasOutline::Kind::Side) o.x1 += 15, o.x2 += 15;
    else o.x1 += 15;
  bool flip = false;
  for (auto _ : state) {
    s.canvas.SetOutlines((flip = !flip) ? shifted : base);
    s.canvas.render(&target, QPoint(), visible, QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
  s.canvas.SetOutlines(base);
}
BENCHMARK(BM_CanvasRepaintAllChanged)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

// One step of dragging the selected region (region 1, whose 100 sides come
// first after the 100 box slots) one pixel sideways: the canvas gets the
// moved outlines, then the 1920 x 1080 frame repaints. In the sawtooth the
// dragged polygon spans the frame, so the whole frame is composed again.
void BM_CanvasDragStep(benchmark::State& state) {
  Scene& s = SharedScene(int(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "sawtooth" : "tiled");
  QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  const QRegion visible(QRect(0, 0, 1920, 1080));
  s.canvas.render(&target, QPoint(), visible, QWidget::RenderFlags());
  const std::vector<zm::app::CanvasOutline> base = s.canvas.outlines();
  std::vector<zm::app::CanvasOutline> moved = base;
  for (size_t i = zm::kMaxRegions; i < moved.size() && i < zm::kMaxRegions + 100; ++i) {
    moved[i].x1 += 15;
    moved[i].x2 += 15;
  }
  bool flip = false;
  for (auto _ : state) {
    s.canvas.SetOutlines((flip = !flip) ? moved : base);
    s.canvas.render(&target, QPoint(), visible, QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
  s.canvas.SetOutlines(base);
}
BENCHMARK(BM_CanvasDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The picture alone (no outlines), to tell its cost from the outlines'.
void BM_CanvasRepaintPictureOnly(benchmark::State& state) {
  static zm::app::CanvasWidget canvas;
  if (canvas.picture().isNull()) canvas.SetPicture(Picture());
  const QSize frame(int(state.range(0)), int(state.range(1)));
  QImage target(frame, QImage::Format_ARGB32_Premultiplied);
  const QRegion visible(QRect(QPoint(0, 0), frame));
  for (auto _ : state) {
    canvas.render(&target, QPoint(), visible, QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_CanvasRepaintPictureOnly)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The outlines' cost by itself: the same 10,000 one-pixel lines drawn
// straight with QPainter, with one pen for all (what the widget could do at best).
// range(0) 1: a cosmetic pen (always one device pixel wide), which takes
// the rasteriser's line path instead of stroking each line as a polygon;
// 2: the cosmetic pen with every line handed over in one drawLines call.
void BM_LinesAlone(benchmark::State& state) {
  Scene& s = SharedScene();
  QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  QPen pen(Qt::black, 1.0);
  pen.setCosmetic(state.range(0) >= 1);
  state.SetLabel(state.range(0) == 0 ? "pen width 1.0" : state.range(0) == 1 ? "cosmetic pen" : "one drawLines call");
  QVector<QLineF> lines;
  for (const auto& o : s.canvas.outlines())
    if (o.visible) lines.append(QLineF(o.x1 / 15 + 0.5, o.y1 / 15 + 0.5, o.x2 / 15 + 0.5, o.y2 / 15 + 0.5));
  for (auto _ : state) {
    QPainter p(&target);
    p.setPen(pen);
    if (state.range(0) == 2) {
      p.drawLines(lines);
    } else {
      for (const QLineF& l : lines) p.drawLine(l);
    }
  }
  state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_LinesAlone)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// ---- the canvas zoomed ------------------------------------------------------------

// A scene of its own at a zoom, so the shared ones stay at 100 %.
Scene& ZoomedScene(int layout, double scale) {
  static Scene* scenes[2] = {nullptr, nullptr};
  Scene*& s = scenes[layout];
  if (!s) s = new Scene(layout == 0 ? zm::bench::Layout::Sawtooth : zm::bench::Layout::Tiled);
  s->canvas.SetZoom(scale);
  return *s;
}

// The part of the zoomed canvas a frame shows, scrolled to the middle of
// the picture (the view's bars at half their range).
QRect MiddleFrame(const zm::app::CanvasWidget& canvas, QSize frame) {
  const QSize extent = canvas.size();
  return QRect(QPoint((extent.width() - frame.width()) / 2, (extent.height() - frame.height()) / 2), frame);
}

const char* LayoutName(std::int64_t layout) { return layout == 0 ? "sawtooth" : "tiled"; }

// One repaint of the visible frame at a zoom, nothing changed:
// range(0) the zoom in percent, range(1) x range(2) the frame, range(3)
// 0 sawtooth, 1 tiled. The frame shows the middle of the picture.
void BM_CanvasRepaintZoomed(benchmark::State& state) {
  Scene& s = ZoomedScene(int(state.range(3)), state.range(0) / 100.0);
  state.SetLabel(LayoutName(state.range(3)));
  const QSize frame(int(state.range(1)), int(state.range(2)));
  QImage target(frame, QImage::Format_ARGB32_Premultiplied);
  const QRegion visible(MiddleFrame(s.canvas, frame));
  for (auto _ : state) {
    s.canvas.render(&target, QPoint(), visible, QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["canvas_px"] = double(s.canvas.width());
}
BENCHMARK(BM_CanvasRepaintZoomed)
    ->Args({800, zm::app::ImageView::kInitialWidth, zm::app::ImageView::kInitialHeight, 0})
    ->Args({800, 1920, 1080, 0})
    ->Args({800, 1920, 1080, 1})
    ->Args({25, 1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);

// The frame at 800 % composed afresh on every paint: each iteration shows
// a part of the picture not shown before (scrolling one frame onward, or a
// first paint after a zoom), so the picture is scaled and every outline
// crossing the frame drawn. The ceiling of a repaint at 800 %.
void BM_CanvasRepaintZoomedFresh(benchmark::State& state) {
  Scene& s = ZoomedScene(int(state.range(2)), 8.0);
  state.SetLabel(LayoutName(state.range(2)));
  const QSize frame(int(state.range(0)), int(state.range(1)));
  QImage target(frame, QImage::Format_ARGB32_Premultiplied);
  const QSize extent = s.canvas.size();
  int step = 0;
  for (auto _ : state) {
    // Frames in a diagonal walk across the picture, never twice in a row
    // within the cache's reach.
    const int columns = extent.width() / frame.width(), rows = extent.height() / frame.height();
    const int c = step % columns, r = (step * 7 + step / columns) % rows;
    ++step;
    const QRegion visible(QRect(QPoint(c * frame.width(), r * frame.height()), frame));
    s.canvas.render(&target, QPoint(), visible, QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_CanvasRepaintZoomedFresh)
    ->Args({zm::app::ImageView::kInitialWidth, zm::app::ImageView::kInitialHeight, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

// Wheel scrolling at 800 %: each paint shows the 1920 x 1080 frame one
// notch (60 pixels) further down the picture, so a strip comes into sight
// and now and then the cache's window moves. range(0): 0 sawtooth, 1 tiled.
void BM_CanvasScrollStepZoomed(benchmark::State& state) {
  Scene& s = ZoomedScene(int(state.range(0)), 8.0);
  state.SetLabel(LayoutName(state.range(0)));
  const QSize frame(1920, 1080);
  QImage target(frame, QImage::Format_ARGB32_Premultiplied);
  const QRect start = MiddleFrame(s.canvas, frame);
  const int room = s.canvas.height() - frame.height();
  int y = 0;
  for (auto _ : state) {
    y = (y + 60) % room;
    s.canvas.render(&target, QPoint(), QRegion(QRect(QPoint(start.x(), y), frame)), QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_CanvasScrollStepZoomed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One zoom step and the first paint after it: range(0) x 100 the two
// zooms alternated (600 <-> 800 %, or 25 <-> 33 % with its smoothed copy
// made each time), 1920 x 1080 frame, sawtooth.
void BM_CanvasZoomStep(benchmark::State& state) {
  const bool down = state.range(0) == 25;
  const double a = down ? 0.25 : 8.0, b = down ? 1.0 / 3 : 6.0;
  Scene& s = ZoomedScene(0, a);
  state.SetLabel(down ? "25 <-> 33 %" : "600 <-> 800 %");
  const QSize frame(1920, 1080);
  QImage target(frame, QImage::Format_ARGB32_Premultiplied);
  bool flip = false;
  for (auto _ : state) {
    s.canvas.SetZoom((flip = !flip) ? b : a);
    s.canvas.render(&target, QPoint(), QRegion(MiddleFrame(s.canvas, frame)), QWidget::RenderFlags());
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_CanvasZoomStep)->Arg(800)->Arg(25)->Unit(benchmark::kMillisecond);

}  // namespace
