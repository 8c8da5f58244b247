// The window bound to the canvas model: real mouse events on picMapImg
// choose tools, draw, select and show read-outs, pointer shapes and the URL
// box; the model's changes reach the canvas and the controls.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/canvas/canvas_binding.h"
#include "app/canvas/canvas_widget.h"
#include "app/frame/main_window.h"
#include "core/links/add_url_model.h"
#include "support/scripted_prompts.h"
#include "support/white_picture.h"

using zm::app::CanvasWidget;
using zm::app::MainWindow;

// Qt Test runs init before and cleanup after each slot, so every test gets a new window; each
// _data slot supplies the rows its test runs once per.
class CanvasBindingTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void toolsWaitForAnImage();
  void drawingToolShowsPointAndPointer_data();
  void drawingToolShowsPointAndPointer();
  void dragDrawsARectangleAndClickSelectsIt();
  void hoverOverTheCurrentRegionShowsHandles_data();
  void hoverOverTheCurrentRegionShowsHandles();
  void typingInTheUrlBoxEditsTheRegion();
  void clickOnEmptyCanvasDeselects();
  void polygonEntryDisablesTheToolbars();
  void cachedPaintMatchesAFreshPaintAfterEdits();
  void dragOnALargeImageBenchmark();
  void selectedRegionShowsGrips();
  void outlineListFollowsTheModel();

 private:
  void LoadWhite(int w, int h);
  void Move(QPoint at, Qt::MouseButtons held);
  void Release(QPoint at, Qt::MouseButton button);
  void DrawRectangle(QPoint from, QPoint to, const std::string& url);
  QColor PixelAt(QPoint p);

  // Scripted answers to the dialogs and messages the window raises; init resets them so no queued
  // answer carries into the next test.
  zm::test::ScriptedPrompts prompts_;
  // Owned here: created in init and deleted in cleanup.
  MainWindow* w_ = nullptr;
};

void CanvasBindingTest::init() {
  prompts_ = zm::test::ScriptedPrompts();
  zm::Settings settings;
  settings.show_tips = 1;  // no tool guides in these tests
  w_ = new MainWindow(settings, &prompts_);
  w_->show();
  // Mouse events and grabs need a canvas that is really on screen.
  QVERIFY(QTest::qWaitForWindowExposed(w_));
}

void CanvasBindingTest::cleanup() {
  delete w_;
  w_ = nullptr;
}

// What a successful image load leaves behind, with a white picture.
void CanvasBindingTest::LoadWhite(int w, int h) {
  zm::test::LoadWhitePicture(*w_, w, h);
}

// Built by hand so the move can carry held buttons, which a drag needs; the moved-to point itself
// changes no button, hence NoButton. sendEvent delivers it at once.
void CanvasBindingTest::Move(QPoint at, Qt::MouseButtons held) {
  CanvasWidget* c = w_->canvas();
  QMouseEvent e(QEvent::MouseMove, QPointF(at), c->mapToGlobal(QPointF(at)), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(c, &e);
}

void CanvasBindingTest::Release(QPoint at, Qt::MouseButton button) {
  QTest::mouseRelease(w_->canvas(), button, {}, at);
}

// Tool button 2 is the rectangle tool. The URL answer is queued before the drag so it is ready
// whenever the window asks; the moves pass through the midpoint so the drag has steps between its
// ends.
void CanvasBindingTest::DrawRectangle(QPoint from, QPoint to, const std::string& url) {
  QTest::mouseClick(w_->toolButton(2), Qt::LeftButton);
  prompts_.AnswerDialog([url](zm::DialogModel& m) {
    auto& dialog = dynamic_cast<zm::AddUrlModel&>(m);
    dialog.txtURL = url;
    dialog.Ok();
  });
  QTest::mousePress(w_->canvas(), Qt::LeftButton, {}, from);
  Move(from, Qt::LeftButton);
  Move((from + to) / 2, Qt::LeftButton);
  Move(to, Qt::LeftButton);
  Release(to, Qt::LeftButton);
}

// Grabs a 1 x 1 area of the widget, so it reads what is shown, outlines included.
QColor CanvasBindingTest::PixelAt(QPoint p) {
  return w_->canvas()->grab(QRect(p, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// Even with the shape toolbar forced on, no image is loaded, so the click leaves the select tool
// (1) in place and the button unchecked.
void CanvasBindingTest::toolsWaitForAnImage() {
  w_->regionShapeToolbar()->setEnabled(true);
  QTest::mouseClick(w_->toolButton(2), Qt::LeftButton);
  QCOMPARE(w_->canvasModel().tool_value, 1);
  QVERIFY(!w_->toolButton(2)->isChecked());
}

void CanvasBindingTest::drawingToolShowsPointAndPointer_data() {
  QTest::addColumn<int>("tool");
  QTest::addColumn<int>("cursor_style");
  QTest::addColumn<int>("qt_shape");
  // cursor_style 0 gives the application's own bitmap pointer, 1 the crosshair, for whichever
  // drawing tool is chosen.
  QTest::newRow("rectangle, own pointer") << 2 << 0 << int(Qt::BitmapCursor);
  QTest::newRow("circle, crosshair") << 3 << 1 << int(Qt::CrossCursor);
  QTest::newRow("polygon, own pointer") << 4 << 0 << int(Qt::BitmapCursor);
}

void CanvasBindingTest::drawingToolShowsPointAndPointer() {
  QFETCH(int, tool);
  QFETCH(int, cursor_style);
  QFETCH(int, qt_shape);
  // Set before the tool is chosen, so choosing it picks up the style.
  w_->settings().cursor_style = std::int16_t(cursor_style);
  LoadWhite(300, 200);
  QTest::mouseClick(w_->toolButton(tool), Qt::LeftButton);
  QCOMPARE(w_->canvasModel().tool_value, tool);
  QVERIFY(w_->toolButton(tool)->isChecked());
  QVERIFY(!w_->toolButton(1)->isChecked());
  QCOMPARE(int(w_->canvas()->cursor().shape()), qt_shape);
  Move(QPoint(10, 20), Qt::NoButton);
  // The read-out is in pixels, with padding: " x ,  y".
  QCOMPARE(w_->pointReadout()->text(), QString(" 10 ,  20"));
  Move(QPoint(123, 7), Qt::NoButton);
  QCOMPARE(w_->pointReadout()->text(), QString(" 123 ,  7"));
  // The pointer of the select tool is the arrow again.
  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  QCOMPARE(int(w_->canvas()->cursor().shape()), int(Qt::ArrowCursor));
  // Going back to the select tool clears the point read-out.
  QVERIFY(w_->pointReadout()->text().isEmpty());
}

void CanvasBindingTest::dragDrawsARectangleAndClickSelectsIt() {
  LoadWhite(300, 200);
  // The drag from (20, 30) to (80, 70) is stored in twips at 15 per pixel: left 20 * 15 = 300, top
  // 30 * 15 = 450, width 60 * 15 = 900, height 40 * 15 = 600.
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "http://example.com/");
  const zm::Document& doc = w_->document();
  QCOMPARE(doc.store.count(), 1);
  // Regions are numbered from 1.
  const zm::RegionRecord& r = doc.store.region(1);
  QCOMPARE(r.kind, std::int16_t(zm::kKindRectangle));
  QCOMPARE(r.left, std::int16_t(300));
  QCOMPARE(r.top, std::int16_t(450));
  QCOMPARE(r.width, std::int16_t(900));
  QCOMPARE(r.height, std::int16_t(600));
  QCOMPARE(r.url, std::string("http://example.com/"));
  // Drawn in the standard colour (black), hollow.
  QCOMPARE(PixelAt(QPoint(20, 50)), QColor(Qt::black));
  // The interior of the hollow rectangle keeps the picture's white.
  QCOMPARE(PixelAt(QPoint(50, 50)), QColor(Qt::white));

  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  // A click inside the rectangle with the select tool makes it current.
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  QCOMPARE(doc.current_region, 1);
  QCOMPARE(PixelAt(QPoint(20, 50)), QColor(255, 255, 0));  // selected colour
  // Selection shows its left-top and size in pixels: 300 / 15 = 20, 450 / 15 = 30, 900 / 15 = 60,
  // 600 / 15 = 40.
  QCOMPARE(w_->pointReadout()->text(), QString(" 20 ,  30"));
  QCOMPARE(w_->sizeReadout()->text(), QString(" 60 ,  40"));
  QVERIFY(w_->urlBox()->isEnabled());
  QCOMPARE(w_->urlBox()->text(), QString("http://example.com/"));
  QVERIFY(w_->fileSelect()->isVisible());
  QVERIFY(w_->frontButton()->isEnabled());
}

void CanvasBindingTest::hoverOverTheCurrentRegionShowsHandles_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<int>("qt_shape");
  // The rectangle covers 20..80 by 30..70, so 21 and 31 lie on its left and top edges, (78, 68)
  // and (78, 31) near its corners and (150, 150) outside it.
  QTest::newRow("inside: move") << QPoint(50, 50) << int(Qt::SizeAllCursor);
  QTest::newRow("left edge") << QPoint(21, 50) << int(Qt::SizeHorCursor);
  QTest::newRow("top edge") << QPoint(50, 31) << int(Qt::SizeVerCursor);
  QTest::newRow("bottom-right corner") << QPoint(78, 68) << int(Qt::SizeFDiagCursor);
  QTest::newRow("top-right corner") << QPoint(78, 31) << int(Qt::SizeBDiagCursor);
  QTest::newRow("outside") << QPoint(150, 150) << int(Qt::ArrowCursor);
}

void CanvasBindingTest::hoverOverTheCurrentRegionShowsHandles() {
  QFETCH(QPoint, at);
  QFETCH(int, qt_shape);
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  Move(at, Qt::NoButton);
  QCOMPARE(int(w_->canvas()->cursor().shape()), qt_shape);
}

void CanvasBindingTest::typingInTheUrlBoxEditsTheRegion() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  // Cleared here so the check below shows the typing itself set it.
  w_->document().image_dirty = false;
  w_->urlBox()->setFocus();
  // Moves the cursor to the end without selecting, so the keys append to "a.html" rather than
  // replace it.
  w_->urlBox()->end(false);
  QTest::keyClicks(w_->urlBox(), "#top");
  QCOMPARE(w_->document().store.region(1).url, std::string("a.html#top"));
  QVERIFY(w_->document().image_dirty);
}

void CanvasBindingTest::clickOnEmptyCanvasDeselects() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  QVERIFY(w_->urlBox()->isEnabled());
  // (200, 150) lies outside the only region.
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(200, 150));
  QCOMPARE(w_->document().current_region, -1);
  QVERIFY(!w_->urlBox()->isEnabled());
  QVERIFY(w_->urlBox()->text().isEmpty());
  // The disabled URL box shows a grey base.
  QCOMPARE(w_->urlBox()->palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));
  QVERIFY(!w_->fileSelect()->isVisible());
  QVERIFY(w_->sizeReadout()->text().isEmpty());
  // Deselected, the outline is back in the standard black.
  QCOMPARE(PixelAt(QPoint(20, 50)), QColor(Qt::black));
}

void CanvasBindingTest::polygonEntryDisablesTheToolbars() {
  LoadWhite(300, 200);
  QTest::mouseClick(w_->toolButton(4), Qt::LeftButton);
  // The first click starts a polygon, and the toolbars stay off until it is finished or cancelled.
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(10, 10));
  QVERIFY(!w_->mainToolbar()->isEnabled());
  QVERIFY(!w_->regionShapeToolbar()->isEnabled());
  QVERIFY(!w_->deleteToolbar()->isEnabled());
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(100, 10));
  // The rubber band follows the pointer.
  Move(QPoint(100, 100), Qt::NoButton);
  // From the last vertex (100, 10) to the pointer (100, 100), the band passes (100, 60).
  QCOMPARE(PixelAt(QPoint(100, 60)), QColor(Qt::black));
  // The right click finishes the polygon and asks for its URL; cancelling it adds no region and
  // turns the toolbars back on.
  prompts_.AnswerDialog([](zm::DialogModel& m) { dynamic_cast<zm::AddUrlModel&>(m).Cancel(); });
  QTest::mouseClick(w_->canvas(), Qt::RightButton, {}, QPoint(100, 100));
  QVERIFY(w_->mainToolbar()->isEnabled());
  QVERIFY(w_->regionShapeToolbar()->isEnabled());
  QCOMPARE(w_->document().store.count(), 0);
  QCOMPARE(PixelAt(QPoint(100, 60)), QColor(Qt::white));  // cancelled: its sides are gone
}

// The canvas keeps its picture composed with the outlines and recomposes only
// changed areas: after a run of edits, each shown as it happens, what it shows
// must equal what a new canvas composes from scratch. (Exact at one device
// pixel per logical pixel, where one-pixel lines do not depend on the clip.)
void CanvasBindingTest::cachedPaintMatchesAFreshPaintAfterEdits() {
  LoadWhite(300, 200);
  QImage picture(300, 200, QImage::Format_RGB32);  // detail everywhere shows a wrong restore
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) picture.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255));
  CanvasWidget* canvas = w_->canvas();
  // The same picture is given to each fresh canvas in expectFresh.
  canvas->SetPicture(picture);
  // Lets queued repaints run before a grab.
  auto settle = [] { QCoreApplication::processEvents(); };
  // Composes a new canvas from the model's outlines and compares whole-widget grabs, both
  // converted to RGB32 so a format difference cannot fail the comparison.
  auto expectFresh = [&](const char* step) {
    settle();
    CanvasWidget fresh;
    fresh.SetPicture(picture);
    fresh.SetOutlines(zm::app::CanvasBinding::OutlinesOf(w_->canvasModel()));
    const QImage want = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The focus ring is drawn over the picture, not composed into it.
    const bool focused = canvas->hasFocus();
    canvas->clearFocus();
    const QImage got = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Focus is restored so later steps run with the same focus as before.
    if (focused) canvas->setFocus();
    QVERIFY2(got == want, step);
  };
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  settle();
  DrawRectangle(QPoint(150, 40), QPoint(250, 120), "b.html");
  settle();
  // A polygon whose sides cross the others.
  QTest::mouseClick(w_->toolButton(4), Qt::LeftButton);
  // Each vertex is hovered before it is clicked, so the rubber band follows as in real use.
  for (QPoint at : {QPoint(10, 10), QPoint(290, 150), QPoint(60, 190)}) {
    Move(at, Qt::NoButton);
    settle();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    settle();
  }
  Move(QPoint(200, 20), Qt::NoButton);  // the rubber band side
  settle();
  expectFresh("rubber band");
  prompts_.AnswerDialog([](zm::DialogModel& m) {
    auto& dialog = dynamic_cast<zm::AddUrlModel&>(m);
    dialog.txtURL = "c.html";
    dialog.Ok();
  });
  // The right click closes the polygon, and the queued answer keeps it with URL c.html as region
  // 3.
  QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(200, 20));
  settle();
  QCOMPARE(w_->document().store.count(), 3);
  expectFresh("polygon closed");

  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(50, 50));  // select the first
  settle();
  expectFresh("select");
  // dx runs 0, 5, ..., 30 and y grows by dx / 3 in whole numbers, ending at (80, 60), where the
  // release happens.
  for (int dx = 0; dx <= 30; dx += 5) {  // move it, step by step
    Move(QPoint(50 + dx, 50 + dx / 3), Qt::LeftButton);
    settle();
  }
  Release(QPoint(80, 60), Qt::LeftButton);
  expectFresh("move");
  const zm::RegionRecord& moved = w_->document().store.region(1);
  // moved is a reference, so it reads the region's current twips; dividing by 15 gives pixels, and
  // 2 pixels in from the bottom-right corner is where the hover test shows the corner handle.
  // Hovering first without buttons picks that handle.
  Move(QPoint(moved.left / 15 + moved.width / 15 - 2, moved.top / 15 + moved.height / 15 - 2), Qt::NoButton);
  // d runs 0, 4, ..., 20, dragging the corner 20 pixels down and right.
  for (int d = 0; d <= 20; d += 4) {  // resize from the bottom-right corner
    Move(QPoint(moved.left / 15 + moved.width / 15 - 2 + d, moved.top / 15 + moved.height / 15 - 2 + d),
         Qt::LeftButton);
    settle();
  }
  Release(QPoint(moved.left / 15 + moved.width / 15 - 2, moved.top / 15 + moved.height / 15 - 2), Qt::LeftButton);
  expectFresh("resize");

  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(200, 100));  // select the second
  settle();
  // Queued before the click because deleting asks for confirmation.
  prompts_.AnswerMessage(zm::MessageAnswer::Yes);
  QTest::mouseClick(w_->deleteButton(), Qt::LeftButton);
  settle();
  QCOMPARE(w_->document().store.count(), 2);
  expectFresh("delete");

  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(60, 150));  // inside the polygon only
  settle();
  // d runs 0, 3, ..., 24, ending at (84, 126), where the release happens.
  for (int d = 0; d <= 24; d += 3) {  // drag the polygon: every side moves
    Move(QPoint(60 + d, 150 - d), Qt::LeftButton);
    settle();
  }
  Release(QPoint(84, 126), Qt::LeftButton);
  expectFresh("polygon drag");
}

// Moving one of 100 regions over a 2000 x 2000 image: each step repaints
// only around the region (a benchmark, not a timed test).
void CanvasBindingTest::dragOnALargeImageBenchmark() {
  // A large window gives the canvas a large visible area, so a full repaint would be costly.
  w_->resize(1200, 900);
  LoadWhite(2000, 2000);
  zm::Document& doc = w_->document();
  for (int i = 0; i < 100; ++i) {
    zm::RegionRecord r;
    r.kind = i % 2 ? zm::kKindCircle : zm::kKindRectangle;
    // Lays the regions on a 10 x 10 grid in twips: i = 23 gives left 3 * 2900 + 150 = 8850 (590
    // pixels) and top 2 * 2900 + 150 = 5950; the largest left, 26250, still fits int16.
    r.left = std::int16_t((i % 10) * 2900 + 150);
    r.top = std::int16_t((i / 10) * 2900 + 150);
    r.width = 1500;
    r.height = 1200;
    QVERIFY(doc.store.Append(r));
    // Regions appended straight to the store are followed by a display rebuild for each, numbered
    // i + 1.
    w_->canvasModel().RebuildRegionDisplay(i + 1);
  }
  // (20, 20) is 300 twips each way, inside region 1 (150..1650 by 150..1350 twips).
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(20, 20));
  QCOMPARE(doc.current_region, 1);
  int step = 0;
  // dx alternates -5 and +5, so the region swings between x = 55 and 65 instead of drifting off.
  QBENCHMARK {
    const int dx = step++ % 2 ? 5 : -5;
    Move(QPoint(60 + dx, 60), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  Release(QPoint(60, 60), Qt::LeftButton);
  // The drag marks the document changed.
  QVERIFY(doc.image_dirty);
}

// The selected region shows its grips (a black border around the yellow
// selected colour); another selection or none takes them away.
void CanvasBindingTest::selectedRegionShowsGrips() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->toolButton(4), Qt::LeftButton);
  for (QPoint at : {QPoint(150, 40), QPoint(250, 40), QPoint(200, 150)})
    QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, at);
  prompts_.AnswerDialog([](zm::DialogModel& m) {
    auto& dialog = dynamic_cast<zm::AddUrlModel&>(m);
    dialog.txtURL = "b.html";
    dialog.Ok();
  });
  QTest::mouseClick(w_->canvas(), Qt::RightButton, {}, QPoint(200, 150));
  QCOMPARE(w_->document().store.count(), 2);
  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  // Nothing is selected yet, so no grip corner shows at (17, 27).
  QCOMPARE(PixelAt(QPoint(17, 27)), QColor(Qt::white));

  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  // Grip corners 3 pixels out: (17, 27) from the grip on (20, 30), (82, 72) from the one on (79,
  // 69), plus the top-middle and left-middle grips.
  for (QPoint corner : {QPoint(17, 27), QPoint(82, 72), QPoint(46, 27), QPoint(17, 52)})
    QCOMPARE(PixelAt(corner), QColor(Qt::black));
  // The grip is filled in the yellow selected colour.
  QCOMPARE(PixelAt(QPoint(20, 30)), QColor(255, 255, 0));
  QCOMPARE(PixelAt(QPoint(147, 37)), QColor(Qt::white));  // the polygon is not selected

  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(200, 60));  // the polygon
  QCOMPARE(w_->document().current_region, 2);
  QCOMPARE(PixelAt(QPoint(17, 27)), QColor(Qt::white));
  for (QPoint vertex : {QPoint(150, 40), QPoint(250, 40), QPoint(200, 150)}) {
    // Each polygon vertex carries a grip whose lower corners lie 3 pixels away.
    QCOMPARE(PixelAt(vertex + QPoint(-3, 3)), QColor(Qt::black));
    QCOMPARE(PixelAt(vertex + QPoint(3, 3)), QColor(Qt::black));
  }
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(280, 190));  // nothing
  // Deselected, the polygon's grip at (150, 40) is gone.
  QCOMPARE(PixelAt(QPoint(147, 43)), QColor(Qt::white));
}

// The binding hands the canvas only what changed; after every kind of edit
// the canvas holds exactly the outline list the model describes.
void CanvasBindingTest::outlineListFollowsTheModel() {
  LoadWhite(300, 200);
  const zm::CanvasModel& model = w_->canvasModel();
  auto expectSame = [&](const char* step) {
    // The canvas's own list must equal the one built from the model.
    QVERIFY2(w_->canvas()->outlines() == zm::app::CanvasBinding::OutlinesOf(model), step);
  };
  // Draws a polygon with the polygon tool and answers its URL dialog with Ok when keep is true,
  // Cancel when not.
  auto polygon = [&](std::vector<QPoint> points, bool keep) {
    QTest::mouseClick(w_->toolButton(4), Qt::LeftButton);
    for (QPoint at : points) {
      Move(at, Qt::NoButton);
      QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, at);
    }
    prompts_.AnswerDialog([keep](zm::DialogModel& m) {
      auto& dialog = dynamic_cast<zm::AddUrlModel&>(m);
      dialog.txtURL = "p.html";
      if (keep)
        dialog.Ok();
      else
        dialog.Cancel();
    });
    QTest::mouseClick(w_->canvas(), Qt::RightButton, {}, points.back());
  };
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  expectSame("rectangle");
  polygon({QPoint(100, 20), QPoint(180, 20), QPoint(140, 90)}, true);
  expectSame("first polygon");
  polygon({QPoint(200, 100), QPoint(280, 100), QPoint(240, 190)}, true);
  expectSame("second polygon");
  polygon({QPoint(10, 150), QPoint(60, 190), QPoint(10, 190)}, false);
  expectSame("cancelled polygon");
  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  // (140, 40) lies inside the first polygon only.
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(140, 40));  // the first polygon
  expectSame("select");
  // d runs 0, 4, 8, 12; the list is checked mid-drag, before the release.
  for (int d = 0; d <= 12; d += 4) Move(QPoint(140 + d, 40 + d), Qt::LeftButton);
  expectSame("dragging");
  Release(QPoint(152, 52), Qt::LeftButton);
  expectSame("dragged");
  QTest::mouseClick(w_->backButton(), Qt::LeftButton);
  expectSame("to the back");
  QTest::mouseClick(w_->frontButton(), Qt::LeftButton);
  expectSame("to the front");
  prompts_.AnswerMessage(zm::MessageAnswer::Yes);
  QTest::mouseClick(w_->deleteButton(), Qt::LeftButton);
  expectSame("deleted");
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(240, 120));  // the other polygon
  // With the selected colour made equal to the standard one, a change of selection leaves the
  // colour unchanged, and the list must still follow.
  w_->settings().selected_colour = w_->settings().standard_colour;
  w_->canvasModel().UpdateColours();
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));  // same colour, new selection
  expectSame("selection in the standard colour");
}

QTEST_MAIN(CanvasBindingTest)
#include "canvas_binding_test.moc"
