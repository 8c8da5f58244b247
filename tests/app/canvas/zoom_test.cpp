// The canvas at a zoom: gestures on the same image pixels store the same
// regions at every zoom, handle zones and scroll ranges, Ctrl+wheel about
// the pointer, the keys, the read-out, loading back at 100 % (or fitted),
// and how the zoomed picture and outlines are drawn.
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cmath>

#include "app/canvas/auto_scroll.h"
#include "app/canvas/canvas_widget.h"
#include "app/canvas/view_transform.h"
#include "app/canvas/view_zoom.h"
#include "app/canvas/zoom_levels.h"
#include "app/frame/main_window.h"
#include "app/image/image_view.h"
#include "core/frame/settings_store.h"
#include "core/image/view_layout.h"
#include "core/links/add_url_model.h"
#include "editor_fixture.h"
#include "support/scripted_prompts.h"

using zm::app::CanvasWidget;
using zm::app::test::Editor;
using zm::app::ImageView;
using zm::app::MainWindow;
using zm::app::ViewZoom;

namespace {

void Wheel(QWidget* target, QPointF at, int angle, Qt::KeyboardModifiers modifiers) {
  QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                false);
  QApplication::sendEvent(target, &e);
}

// Every gesture kind on whole image pixels that are multiples of 12, so that
// they are whole screen pixels at every zoom of the table.
QString GesturesAt(double scale) {
  Editor e;
  e.LoadWhite(96, 96);
  e.zoom->ZoomAbout(scale, QPointF(0, 0));
  if (e.canvas()->zoom() != scale) return QStringLiteral("zoom refused");
  // A rectangle, moved, then resized (one image pixel inside its right edge).
  QTest::mouseClick(e.window->toolButton(2), Qt::LeftButton);
  e.AnswerUrl("r");
  e.Drag({{12, 12}, {24, 18}, {36, 24}});
  QTest::mouseClick(e.window->toolButton(1), Qt::LeftButton);
  e.Click(24, 18);
  e.Drag({{24, 18}, {30, 21}, {36, 24}});
  e.Drag({{47, 24}, {53, 24}, {59, 24}});
  // A circle and a polygon, finished by a right click.
  QTest::mouseClick(e.window->toolButton(3), Qt::LeftButton);
  e.AnswerUrl("c");
  e.Drag({{60, 60}, {66, 63}, {72, 72}});
  QTest::mouseClick(e.window->toolButton(4), Qt::LeftButton);
  e.Click(12, 48);
  e.Click(36, 48);
  e.Click(24, 84);
  e.AnswerUrl("p");
  e.Click(48, 84, Qt::RightButton);
  // The polygon dragged as a whole.
  QTest::mouseClick(e.window->toolButton(1), Qt::LeftButton);
  e.Click(24, 60);
  e.Drag({{24, 60}, {36, 72}, {48, 72}});
  return e.Store();
}

QImage Checker(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixelColor(x, y, (x + y) % 2 ? Qt::black : Qt::white);
  return image;
}

}  // namespace

class ZoomTest : public QObject {
  Q_OBJECT
 private slots:
  void levelsStepAndClamp();
  void viewTransformAtEveryZoom_data();
  void viewTransformAtEveryZoom();
  void cornersLandOnThePixelUnderThePointerAndEdgesRound_data();
  void cornersLandOnThePixelUnderThePointerAndEdgesRound();
  void sameImagePixelsStoreTheSameAtEveryZoom_data();
  void sameImagePixelsStoreTheSameAtEveryZoom();
  void edgeHandleOneScreenPixelInsideAt25Percent_data();
  void edgeHandleOneScreenPixelInsideAt25Percent();
  void scrollRangesAt100PercentAreUnchanged_data();
  void scrollRangesAt100PercentAreUnchanged();
  void ctrlWheelKeepsThePointUnderThePointer();
  void wheelScrollsAndShiftWheelScrollsSideways();
  void pinchZoomsAboutItsCentreWithoutSnapping();
  void fitLargeImagesIsReadFromTheSettingsFile();
  void keysZoomAboutTheCentre();
  void readoutShowsWhenNotActualSize();
  void loadingReturnsTo100Percent();
  void largeImagesOpenFittedWhenAsked();
  void dragHoldsTheZoomButPolygonEntryDoesNot();
  void picturePixelsAreBlocksAbove100AndSmoothBelow();
  void outlinePenIsOneScreenPixelAtAnyZoom();
  void dragBeyondTheEdgeScrollsAndStoresALargerRegion_data();
  void dragBeyondTheEdgeScrollsAndStoresALargerRegion();
  void autoScrollSpeedGrowsWithTheDistance();
};

void ZoomTest::levelsStepAndClamp() {
  using namespace zm::app;
  QCOMPARE(ZoomStepIn(1.0), 1.5);
  QCOMPARE(ZoomStepOut(1.0), 2.0 / 3);
  QCOMPARE(ZoomStepIn(2.0 / 3), 1.0);
  QCOMPARE(ZoomStepIn(8.0), 8.0);
  QCOMPARE(ZoomStepOut(0.25), 0.25);
  // A fitted zoom steps to its neighbours.
  QCOMPARE(ZoomStepIn(0.7), 1.0);
  QCOMPARE(ZoomStepOut(0.7), 2.0 / 3);
  QCOMPARE(FitZoom(100, 100, 10000, 10000), 8.0);
  QCOMPARE(FitZoom(10000, 10000, 300, 300), 0.25);
  // A fitted picture leaves the centring margin free: 478 / 956 = 0.5.
  QCOMPARE(FitZoom(956, 100, 481, 273), 0.5);
  QCOMPARE(ZoomedExtent(481, 2.0 / 3), 321);
  QCOMPARE(ZoomedExtent(481, 1.0), 481);
  QCOMPARE(ZoomText(2.0 / 3), QStringLiteral("66⅔%"));
  QCOMPARE(ZoomText(8.0), QStringLiteral("800%"));
}

// Screen position p (pixels from the canvas's corner) as an edge (15 x
// round(p / s), halves to even) and as a point (15 x floor(p / s): the
// image pixel under the pointer); at 100 % both are p x 15, as ever.
void ZoomTest::viewTransformAtEveryZoom_data() {
  QTest::addColumn<double>("scale");
  QTest::addColumn<double>("p");
  QTest::addColumn<double>("edge");
  QTest::addColumn<double>("point");
  QTest::newRow("25%") << 0.25 << 3.0 << 180.0 << 180.0;
  QTest::newRow("50%, inside a screen pixel") << 0.5 << 6.5 << 195.0 << 195.0;
  QTest::newRow("66 2/3%, a boundary shown a hair short") << 2.0 / 3 << 12 * (2.0 / 3) << 180.0 << 180.0;
  QTest::newRow("100%") << 1.0 << 10.5 << 157.5 << 157.5;
  QTest::newRow("200%, 2.5 -> 2") << 2.0 << 5.0 << 30.0 << 30.0;
  QTest::newRow("200%, 3.5 -> 4 or 3") << 2.0 << 7.0 << 60.0 << 45.0;
  QTest::newRow("300%, last third") << 3.0 << 11.0 << 60.0 << 45.0;
  QTest::newRow("800%, left half") << 8.0 << 83.0 << 150.0 << 150.0;
  QTest::newRow("800%, right half") << 8.0 << 87.0 << 165.0 << 150.0;
}

void ZoomTest::viewTransformAtEveryZoom() {
  QFETCH(double, scale);
  QFETCH(double, p);
  QFETCH(double, edge);
  QFETCH(double, point);
  const zm::app::ViewTransform view(scale);
  QCOMPARE(view.EdgeToTwips(p), edge);
  QCOMPARE(view.PointToTwips(p), point);
  // The point's pixel is the one under the pointer, its centre in its middle.
  const double from = view.EdgeToScreen(point), to = view.EdgeToScreen(point + 15);
  QVERIFY2(from <= p + 1e-9 && p < to, qPrintable(QStringLiteral("%1 in [%2, %3)").arg(p).arg(from).arg(to)));
  QCOMPARE(view.CentreToScreen(point), (from + to) / 2);
  // An edge goes back to where it lies, a box to its place (normalised).
  QCOMPARE(view.EdgeToTwips(view.EdgeToScreen(edge)), edge);
  QCOMPARE(view.BoxToScreen(edge, 0, -edge, 15), QRectF(0, 0, view.EdgeToScreen(edge), scale));
  QCOMPARE(view.LengthToTwips(5 * scale), 75.0);
  QCOMPARE(view.ImageToScreen(view.ScreenToImage(QPointF(p, 2 * p))), QPointF(p, 2 * p));
}

// A polygon clicked in the right and bottom part of zoomed pixels keeps its
// corners on those pixels (drawn at their centres); a rectangle dragged
// there still takes the nearest boundaries.
void ZoomTest::cornersLandOnThePixelUnderThePointerAndEdgesRound_data() {
  QTest::addColumn<double>("scale");
  QTest::addColumn<double>("at");      // image pixels of the first corner, both ways
  QTest::addColumn<int>("corner");     // twips stored for it
  QTest::addColumn<int>("edge");       // twips of a rectangle's corner dragged there
  QTest::newRow("50%") << 0.5 << 13.0 << 195 << 195;
  QTest::newRow("100%, as ever") << 1.0 << 12.8 << 192 << 192;
  QTest::newRow("200%, right half") << 2.0 << 12.75 << 180 << 195;
  QTest::newRow("300%, last third") << 3.0 << 12.7 << 180 << 195;
  QTest::newRow("800%, left half") << 8.0 << 12.25 << 180 << 180;
  QTest::newRow("800%, right half") << 8.0 << 12.75 << 180 << 195;
}

void ZoomTest::cornersLandOnThePixelUnderThePointerAndEdgesRound() {
  QFETCH(double, scale);
  QFETCH(double, at);
  QFETCH(int, corner);
  QFETCH(int, edge);
  Editor e;
  e.LoadWhite(96, 96);
  e.zoom->ZoomAbout(scale, QPointF(0, 0));
  QCOMPARE(e.canvas()->zoom(), scale);
  QTest::mouseClick(e.window->toolButton(4), Qt::LeftButton);
  e.Click(at, at);
  e.Click(at + 24, at);
  e.Click(at, at + 24);
  e.AnswerUrl("p");
  e.Click(at, at, Qt::RightButton);
  QTest::mouseClick(e.window->toolButton(2), Qt::LeftButton);
  e.AnswerUrl("r");
  e.Drag({{60, 60}, {66, 66}, {60 + at, 60 + at}});
  const zm::RegionStore& store = e.window->document().store;
  QCOMPARE(store.count(), 2);
  const zm::RegionRecord& p = store.region(1);
  QCOMPARE(p.vertices[0], (zm::VertexPoint{corner, corner}));
  QCOMPARE(p.vertices[1], (zm::VertexPoint{corner + 24 * 15, corner}));
  QCOMPARE(p.vertices[2], (zm::VertexPoint{corner, corner + 24 * 15}));
  const zm::RegionRecord& r = store.region(2);
  QCOMPARE(r.left + r.width, 60 * 15 + edge);
  QCOMPARE(r.top + r.height, 60 * 15 + edge);
  // The sides start at the centre of the clicked pixel on screen.
  QTest::mouseClick(e.window->toolButton(1), Qt::LeftButton);
  const zm::app::ViewTransform view(scale);
  const auto sides = e.model().side_lines();
  QVERIFY(!sides.empty());
  QCOMPARE(view.CentreToScreen(sides.begin()->second.x1), view.EdgeToScreen(corner) + scale / 2);
}

void ZoomTest::sameImagePixelsStoreTheSameAtEveryZoom_data() {
  QTest::addColumn<double>("scale");
  QTest::newRow("25%") << 0.25;
  QTest::newRow("66 2/3%") << 2.0 / 3;
  QTest::newRow("100%") << 1.0;
  QTest::newRow("200%") << 2.0;
  QTest::newRow("800%") << 8.0;
}

void ZoomTest::sameImagePixelsStoreTheSameAtEveryZoom() {
  QFETCH(double, scale);
  static const QString at_100 = GesturesAt(1.0);
  // The rectangle moved by (12, 6) pixels, then widened by 12 through its
  // bottom-right corner zone (a box 12 pixels tall is all corner), which
  // holds its height at the 300-twip minimum; the circle; the polygon
  // dragged by (24, 12) with its finishing point left behind.
  QCOMPARE(at_100, QStringLiteral("1:2 360,270 540x300\n"
                                  "2:3 720,720 360x360\n"
                                  "3:4 -1,-1 -1x-1 (540,900) (900,900) (720,1440) (720,1260)\n"));
  QCOMPARE(GesturesAt(scale), at_100);
}

void ZoomTest::edgeHandleOneScreenPixelInsideAt25Percent_data() {
  QTest::addColumn<QPoint>("screen");  // screen pixel on the canvas at 25 %
  QTest::addColumn<int>("handle");
  // The rectangle (100,100)-(300,200) image pixels is (25,25)-(75,50) on screen.
  QTest::newRow("left") << QPoint(26, 37) << 2;
  QTest::newRow("right") << QPoint(74, 37) << 3;
  QTest::newRow("top") << QPoint(50, 26) << 0;
  QTest::newRow("bottom") << QPoint(50, 49) << 1;
  QTest::newRow("inside") << QPoint(50, 37) << -1;
}

void ZoomTest::edgeHandleOneScreenPixelInsideAt25Percent() {
  QFETCH(QPoint, screen);
  QFETCH(int, handle);
  Editor e;
  e.LoadWhite(400, 300);
  QTest::mouseClick(e.window->toolButton(2), Qt::LeftButton);
  e.AnswerUrl("r");
  e.Drag({{100, 100}, {300, 200}});
  QTest::mouseClick(e.window->toolButton(1), Qt::LeftButton);
  e.Click(150, 150);
  QCOMPARE(e.model().selected_region(), 1);
  e.zoom->ZoomAbout(0.25, QPointF(0, 0));
  QCOMPARE(e.canvas()->zoom(), 0.25);
  e.Send(QEvent::MouseMove, QPointF(screen), Qt::NoButton, Qt::NoButton);
  QCOMPARE(e.model().resize_handle, handle);
  // Dragging from there resizes by that edge (or moves the box from inside).
  e.Send(QEvent::MouseButtonPress, QPointF(screen), Qt::LeftButton, Qt::LeftButton);
  e.Send(QEvent::MouseMove, QPointF(screen), Qt::NoButton, Qt::LeftButton);
  QCOMPARE(e.model().sizing_region(), handle != -1);
  e.Send(QEvent::MouseButtonRelease, QPointF(screen), Qt::LeftButton, Qt::NoButton);
}

void ZoomTest::scrollRangesAt100PercentAreUnchanged_data() {
  QTest::addColumn<QSize>("image");
  QTest::newRow("smaller") << QSize(40, 30);
  QTest::newRow("as wide as the frame") << QSize(481, 30);
  QTest::newRow("taller") << QSize(40, 600);
  QTest::newRow("larger both ways") << QSize(2000, 2000);
  QTest::newRow("largest") << QSize(2184, 2184);
}

void ZoomTest::scrollRangesAt100PercentAreUnchanged() {
  QFETCH(QSize, image);
  Editor e;
  e.LoadWhite(image.width(), image.height());
  const zm::ViewLayout expected =
      zm::ComputeViewLayout(e.view->width() * 15, e.view->height() * 15, image.width() * 15, image.height() * 15);
  auto check = [&] {
    const zm::ViewLayout& got = e.view->view_layout();
    QCOMPARE(got.canvas_left, expected.canvas_left);
    QCOMPARE(got.canvas_top, expected.canvas_top);
    QCOMPARE(got.horz.shown, expected.horz.shown);
    QCOMPARE(got.horz.maximum, expected.horz.maximum);
    QCOMPARE(got.horz.large_step, expected.horz.large_step);
    QCOMPARE(got.horz.small_step, expected.horz.small_step);
    QCOMPARE(got.vert.shown, expected.vert.shown);
    QCOMPARE(got.vert.maximum, expected.vert.maximum);
    QCOMPARE(got.vert.length, expected.vert.length);
    QCOMPARE(e.view->scrollHorz()->maximum(), expected.horz.shown ? expected.horz.maximum : 0);
    QCOMPARE(e.view->scrollVert()->maximum(), expected.vert.shown ? expected.vert.maximum : 0);
    QCOMPARE(e.canvas()->size(), image);
  };
  check();
  // Through 800 % and back: the same numbers again.
  e.zoom->ZoomAbout(8.0, QPointF(10, 10));
  const zm::ViewLayout zoomed =
      zm::ComputeViewLayout(e.view->width() * 15, e.view->height() * 15, image.width() * 8 * 15, image.height() * 8 * 15);
  QCOMPARE(e.view->scrollHorz()->maximum(), zoomed.horz.shown ? zoomed.horz.maximum : 0);
  QCOMPARE(e.view->scrollVert()->maximum(), zoomed.vert.shown ? zoomed.vert.maximum : 0);
  e.zoom->ZoomActual();
  check();
}

void ZoomTest::ctrlWheelKeepsThePointUnderThePointer() {
  Editor e;
  e.LoadWhite(2000, 2000);
  // The pointer over image point (880, 1000), which every zoom from 25 to
  // 800 % can keep in place within the scroll ranges.
  const QPointF pointer(200, 120);
  e.view->ScrollTo((880 - 200) * 15, (1000 - 120) * 15);
  QCOMPARE(e.ImagePointAt(pointer), QPointF(880, 1000));
  // Up to 800 %, down to 25 % and back up, one notch at a time.
  std::vector<int> notches(6, 120);
  notches.insert(notches.end(), 10, -120);
  notches.insert(notches.end(), 4, 120);
  for (int angle : notches) {
    const QPointF before = e.ImagePointAt(pointer);
    const double old_zoom = e.canvas()->zoom();
    Wheel(e.canvas(), e.canvas()->mapFrom(e.view, pointer), angle, Qt::ControlModifier);
    QVERIFY2(e.canvas()->zoom() != old_zoom, qPrintable(QString::number(old_zoom)));
    const QPointF after = e.ImagePointAt(pointer);
    // Within one screen pixel at the new zoom.
    const QPointF off = (after - before) * e.canvas()->zoom();
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
             qPrintable(QStringLiteral("zoom %1: off by %2, %3").arg(e.canvas()->zoom()).arg(off.x()).arg(off.y())));
  }
  QCOMPARE(e.canvas()->zoom(), 1.0);
}

void ZoomTest::wheelScrollsAndShiftWheelScrollsSideways() {
  Editor e;
  e.LoadWhite(2000, 2000);
  const int line = QApplication::wheelScrollLines() * 20 * 15;
  Wheel(e.canvas(), QPointF(50, 50), -120, Qt::NoModifier);
  QCOMPARE(e.view->scrollVert()->value(), line);
  QCOMPARE(e.view->scrollHorz()->value(), 0);
  Wheel(e.canvas(), QPointF(50, 50), -120, Qt::ShiftModifier);
  QCOMPARE(e.view->scrollHorz()->value(), line);
  Wheel(e.canvas(), QPointF(50, 50), 240, Qt::NoModifier);
  QCOMPARE(e.view->scrollVert()->value(), 0);
  QCOMPARE(e.canvas()->zoom(), 1.0);
}

void ZoomTest::pinchZoomsAboutItsCentreWithoutSnapping() {
  Editor e;
  e.LoadWhite(2000, 2000);
  e.view->ScrollTo(500 * 15, 500 * 15);
  const QPointF at(150, 100);  // on the canvas
  const QPointF view_point = e.canvas()->mapTo(e.view, at);
  const QPointF before = e.ImagePointAt(view_point);
  QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                            e.canvas()->mapToGlobal(at), 0.3, QPointF());
  QApplication::sendEvent(e.canvas(), &pinch);
  QCOMPARE(e.canvas()->zoom(), 1.3);  // not a level
  const QPointF off = (e.ImagePointAt(view_point) - before) * 1.3;
  QVERIFY(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1);
  // The keys step on from there to the next level.
  e.zoom->ZoomIn();
  QCOMPARE(e.canvas()->zoom(), 1.5);
}

void ZoomTest::fitLargeImagesIsReadFromTheSettingsFile() {
  QTemporaryDir dir;
  const std::string path = (dir.path() + QStringLiteral("/Zonemark.ini")).toStdString();
  QVERIFY(!ViewZoom::FitLargeImagesSetting(path));
  zm::WriteSetting(path, "View", "Fit Large Images", "1");
  QVERIFY(ViewZoom::FitLargeImagesSetting(path));
  zm::WriteSetting(path, "View", "Fit Large Images", "0");
  QVERIFY(!ViewZoom::FitLargeImagesSetting(path));
}

void ZoomTest::keysZoomAboutTheCentre() {
  Editor e;
  e.LoadWhite(2000, 2000);
  QApplication::setActiveWindow(e.window);
  QVERIFY(QTest::qWaitForWindowActive(e.window));
  e.view->ScrollTo(600 * 15, 700 * 15);
  const QPointF centre = QRectF(e.view->viewport()).center();
  const QPointF middle = e.ImagePointAt(centre);
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    double zoom;
  };
  const Step steps[] = {{Qt::Key_Equal, Qt::ControlModifier, 1.5},
                        {Qt::Key_Plus, Qt::ControlModifier, 2.0},
                        {Qt::Key_Minus, Qt::ControlModifier, 1.5},
                        {Qt::Key_1, Qt::ControlModifier, 1.0}};
  for (const Step& s : steps) {
    QTest::keyClick(e.window, Qt::Key(s.key), s.modifiers);
    QCOMPARE(e.canvas()->zoom(), s.zoom);
    const QPointF off = (e.ImagePointAt(centre) - middle) * s.zoom;
    QVERIFY(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1);
  }
  // Ctrl+0 fits the whole picture in the frame: no bars, not a level.
  e.LoadWhite(1000, 700);
  QTest::keyClick(e.window, Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(e.canvas()->zoom(), zm::app::FitZoom(1000, 700, e.view->width(), e.view->height()));
  QVERIFY(e.canvas()->zoom() > 0.25 && e.canvas()->zoom() < 0.5);
  QVERIFY(e.view->scrollHorz()->isHidden());
  QVERIFY(e.view->scrollVert()->isHidden());
  // The actions carry the names the menus look for.
  for (const char* name : {"actionZoomIn", "actionZoomOut", "actionZoomActual", "actionZoomFit"})
    QVERIFY2(e.window->findChild<QAction*>(QString::fromLatin1(name)), name);
}

void ZoomTest::readoutShowsWhenNotActualSize() {
  Editor e;
  e.LoadWhite(300, 200);
  QLabel* readout = e.view->findChild<QLabel*>(QStringLiteral("lblZoom"));
  QVERIFY(readout);
  QVERIFY(readout->isHidden());
  e.zoom->ZoomIn();
  QVERIFY(readout->isVisible());
  QCOMPARE(readout->text(), QStringLiteral("150%"));
  QVERIFY(e.view->viewport().contains(readout->geometry()));
  e.zoom->ZoomOut();
  e.zoom->ZoomOut();
  QCOMPARE(readout->text(), QStringLiteral("66⅔%"));
  e.zoom->ZoomActual();
  QVERIFY(readout->isHidden());
}

void ZoomTest::loadingReturnsTo100Percent() {
  Editor e;
  e.LoadWhite(600, 400);
  e.zoom->ZoomAbout(4.0, QPointF(100, 100));
  QCOMPARE(e.canvas()->size(), QSize(2400, 1600));
  e.LoadWhite(500, 300);
  QCOMPARE(e.canvas()->zoom(), 1.0);
  QCOMPARE(e.zoom->zoom(), 1.0);
  QCOMPARE(e.canvas()->size(), QSize(500, 300));
  QCOMPARE(e.view->scrollHorz()->value(), 0);
  QCOMPARE(e.view->scrollHorz()->maximum(), 500 * 15 - e.view->width() * 15 + 240 + 55);
  QVERIFY(e.zoom->readout()->isHidden());
  // Positions are plain twips again.
  QTest::mouseClick(e.window->toolButton(2), Qt::LeftButton);
  e.Hover(100, 50);
  QCOMPARE(QString::fromStdString(e.model().lblCoords()), QStringLiteral(" 100 ,  50"));
}

void ZoomTest::largeImagesOpenFittedWhenAsked() {
  Editor e;
  e.zoom->SetFitLargeImages(true);
  e.LoadWhite(1200, 900);
  QVERIFY(e.canvas()->zoom() < 1.0);
  QVERIFY(e.view->scrollHorz()->isHidden());
  QVERIFY(e.view->scrollVert()->isHidden());
  QVERIFY(e.zoom->readout()->isVisible());
  // A picture that fits opens at 100 %.
  e.LoadWhite(200, 100);
  QCOMPARE(e.canvas()->zoom(), 1.0);
}

void ZoomTest::dragHoldsTheZoomButPolygonEntryDoesNot() {
  Editor e;
  e.LoadWhite(400, 300);
  QTest::mouseClick(e.window->toolButton(2), Qt::LeftButton);
  e.Send(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton);
  e.Send(QEvent::MouseMove, QPointF(20, 20), Qt::NoButton, Qt::LeftButton);
  QVERIFY(e.model().drawing_rectangle());
  e.zoom->ZoomIn();
  Wheel(e.canvas(), QPointF(20, 20), 120, Qt::ControlModifier);
  Wheel(e.canvas(), QPointF(20, 20), -120, Qt::NoModifier);
  QCOMPARE(e.canvas()->zoom(), 1.0);
  QCOMPARE(e.view->scrollVert()->value(), 0);
  e.AnswerUrl("r");
  e.Send(QEvent::MouseButtonRelease, QPointF(20, 20), Qt::LeftButton, Qt::NoButton);

  // During polygon entry the zoom works, and the rubber band follows the pointer.
  QTest::mouseClick(e.window->toolButton(4), Qt::LeftButton);
  e.Click(100, 100);
  e.Hover(150, 100);
  QVERIFY(e.model().polygon_in_progress());
  Wheel(e.canvas(), e.At(150, 100), 120, Qt::ControlModifier);
  QCOMPARE(e.canvas()->zoom(), 1.5);
  const zm::SideLine* band = e.model().linPolySide(e.window->document().line_count);
  QVERIFY(band);
  QCOMPARE(band->x2, 150.0 * 15);
  QCOMPARE(band->y2, 100.0 * 15);
}

void ZoomTest::picturePixelsAreBlocksAbove100AndSmoothBelow() {
  CanvasWidget canvas;
  canvas.SetPicture(Checker(40, 40));
  canvas.SetZoom(8.0);
  QCOMPARE(canvas.size(), QSize(320, 320));
  QImage shot = canvas.grab(QRect(0, 0, 32, 32)).toImage();
  // Image pixel (0,0) is white and fills screen pixels 0..7; (1,0) is black.
  for (int x : {0, 3, 7}) QCOMPARE(shot.pixelColor(x, 4), QColor(Qt::white));
  for (int x : {8, 12, 15}) QCOMPARE(shot.pixelColor(x, 4), QColor(Qt::black));
  // At 50 % the checker smooths to grey.
  canvas.SetZoom(0.5);
  QCOMPARE(canvas.size(), QSize(20, 20));
  shot = canvas.grab(QRect(0, 0, 20, 20)).toImage();
  const int grey = qGray(shot.pixel(10, 10));
  QVERIFY2(grey > 64 && grey < 192, qPrintable(QString::number(grey)));
  // A new picture shows at 100 %.
  canvas.SetPicture(Checker(30, 20));
  QCOMPARE(canvas.zoom(), 1.0);
  QCOMPARE(canvas.size(), QSize(30, 20));
}

void ZoomTest::outlinePenIsOneScreenPixelAtAnyZoom() {
  for (double scale : {0.5, 1.0, 2.0, 8.0}) {
    CanvasWidget canvas;
    QImage white(60, 60, QImage::Format_RGB32);
    white.fill(Qt::white);
    canvas.SetPicture(white);
    zm::app::CanvasOutline box;
    box.x1 = 10 * 15;  // left, top, width, height in twips: (10,10) 20 x 20 pixels
    box.y1 = 10 * 15;
    box.x2 = 20 * 15;
    box.y2 = 20 * 15;
    box.colour = 0x0000FF;  // red
    canvas.SetOutlines({box});
    canvas.SetZoom(scale);
    const QImage shot = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The top line runs through the box's outermost screen row, one pixel thick.
    const int top = int(10 * scale), mid = int(20 * scale);
    QCOMPARE(shot.pixelColor(mid, top), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(mid, top + 1), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(mid, top - 1), QColor(Qt::white));
    // The left line likewise.
    QCOMPARE(shot.pixelColor(top, mid), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(top + 1, mid), QColor(Qt::white));
  }
}

void ZoomTest::dragBeyondTheEdgeScrollsAndStoresALargerRegion_data() {
  QTest::addColumn<double>("scale");
  QTest::newRow("100%") << 1.0;
  QTest::newRow("200%") << 2.0;
}

void ZoomTest::dragBeyondTheEdgeScrollsAndStoresALargerRegion() {
  QFETCH(double, scale);
  Editor e;
  e.LoadWhite(2000, 2000);
  e.zoom->ZoomAbout(scale, QPointF(0, 0));
  QTest::mouseClick(e.window->toolButton(2), Qt::LeftButton);
  const QRect free = e.view->viewport();
  // Press and start the rectangle near the top left of the view.
  e.Send(QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton, Qt::LeftButton);
  e.Send(QEvent::MouseMove, QPointF(40, 40), Qt::NoButton, Qt::LeftButton);
  QVERIFY(e.model().drawing_rectangle());
  // Hold the pointer 30 pixels beyond the bottom right corner of the frame.
  const QPointF outside(free.right() + 30, free.bottom() + 30);
  e.Send(QEvent::MouseMove, e.canvas()->mapFrom(e.view, outside), Qt::NoButton, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(e.view->scrollHorz()->value() >= 600 * 15 && e.view->scrollVert()->value() >= 600 * 15,
                           10000);
  // The rectangle followed the view: its corner is the image point under the pointer.
  const QPointF release = e.canvas()->mapFrom(e.view, outside);
  const QPointF corner = e.ImagePointAt(outside);
  const zm::OutlineShape& shape = e.model().outline(1);
  QCOMPARE(shape.Left + shape.Width, 15.0 * std::round(corner.x()));
  // While the URL is asked for, the view holds still with the new region in sight.
  bool scrolling_while_asked = true;
  int scrolled_while_asked = -1;
  e.prompts.AnswerDialog([&](zm::DialogModel& m) {
    scrolling_while_asked = e.zoom->autoScroll()->timer()->isActive();
    const int before = e.view->scrollVert()->value();
    QTest::qWait(5 * zm::app::AutoScroll::kIntervalMs);
    scrolled_while_asked = e.view->scrollVert()->value() - before;
    auto& dialog = dynamic_cast<zm::AddUrlModel&>(m);
    dialog.txtURL = "big";
    dialog.Ok();
  });
  e.Send(QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
  QVERIFY(!scrolling_while_asked);
  QCOMPARE(scrolled_while_asked, 0);
  QVERIFY(!e.model().GestureActive());
  QTRY_VERIFY(!e.zoom->autoScroll()->timer()->isActive());
  // Stored, and larger than the view in both directions.
  QCOMPARE(e.window->document().store.count(), 1);
  const zm::RegionRecord& r = e.window->document().store.region(1);
  QCOMPARE(r.left, 40 / scale * 15);
  QVERIFY(r.width > free.width() / scale * 15);
  QVERIFY(r.height > free.height() / scale * 15);
}

void ZoomTest::autoScrollSpeedGrowsWithTheDistance() {
  using zm::app::AutoScroll;
  QVERIFY(AutoScroll::Speed(1) >= 1);
  int previous = 0;
  for (int d : {1, 4, 16, 40, 100}) {
    QVERIFY(AutoScroll::Speed(d) >= previous);
    previous = AutoScroll::Speed(d);
  }
  QVERIFY(AutoScroll::Speed(100) > AutoScroll::Speed(4));
}

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
