// picMapImg: real mouse events come out as twips events, outlines draw one
// pixel wide and hollow, only changed areas repaint, pointer shapes map.
#include <QSignalSpy>
#include <QTest>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/pointer_shapes.h"

using zm::app::CanvasOutline;
using zm::app::CanvasWidget;

namespace {

// Records the areas it is asked to repaint.
class RecordingCanvas : public CanvasWidget {
 public:
  // Gathers every area painted; tests reset it before the action they measure.
  QRegion painted;
 protected:
  // Records first, then paints as usual, so the widget still shows its picture.
  void paintEvent(QPaintEvent* event) override {
    painted += event->region();
    CanvasWidget::paintEvent(event);
  }
};

QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Converts pixels to twips at 15 per pixel; x2 and y2 hold the width and height, not the far
// corner.
CanvasOutline Box(CanvasOutline::Kind kind, double l, double t, double w, double h, std::uint32_t colour) {
  CanvasOutline o;
  o.kind = kind;
  o.x1 = l * 15;
  o.y1 = t * 15;
  o.x2 = w * 15;
  o.y2 = h * 15;
  o.colour = colour;
  return o;
}

// RGB32 makes grabs comparable whatever format the grab returns.
QImage Grab(CanvasWidget& canvas) { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool IsWhite(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::white); }

}  // namespace

class CanvasWidgetTest : public QObject {
  Q_OBJECT
 private slots:
  void pictureSetsTheSize();
  void mouseEventsArriveInTwips_data();
  void mouseEventsArriveInTwips();
  void pressAloneSendsNothing();
  void rectangleIsOnePixelAndHollow();
  void circleIsTheLargestCentredInItsBox();
  void sideLineJoinsItsEnds();
  void coloursHaveRedInTheLowByte();
  void onlyTheChangedOutlineRepaints();
  void selectedOutlineShowsGrips_data();
  void selectedOutlineShowsGrips();
  void selectedOutlineMovesOverTheCachedOthers();
  void focusRingFollowsTheKeyboardFocus();
  void updateChangesAndAppendsInPlace();
  void pointerShapes_data();
  void pointerShapes();
};

// SetPicture sizes the widget to the picture.
void CanvasWidgetTest::pictureSetsTheSize() {
  CanvasWidget canvas;
  canvas.SetPicture(White(123, 45));
  QCOMPARE(canvas.size(), QSize(123, 45));
  QCOMPARE(canvas.objectName(), QString("picMapImg"));
  QVERIFY(!canvas.accessibleName().isEmpty());
}

void CanvasWidgetTest::mouseEventsArriveInTwips_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<int>("buttons");
  // The buttons column is a bit mask, 1 for left and 2 for right, and is also what the signal's
  // first argument must carry.
  QTest::newRow("hover") << QPoint(10, 20) << 0;
  QTest::newRow("left drag") << QPoint(0, 0) << 1;
  QTest::newRow("right held") << QPoint(199, 99) << 2;
  QTest::newRow("both held") << QPoint(50, 7) << 3;
}

void CanvasWidgetTest::mouseEventsArriveInTwips() {
  QFETCH(QPoint, at);
  QFETCH(int, buttons);
  CanvasWidget canvas;
  canvas.SetPicture(White(200, 100));
  canvas.show();
  QVERIFY(QTest::qWaitForWindowExposed(&canvas));
  QSignalSpy moved(&canvas, &CanvasWidget::pointerMoved);
  Qt::MouseButtons held;
  if (buttons & 1) held |= Qt::LeftButton;
  if (buttons & 2) held |= Qt::RightButton;
  // Shift is held, and the signal's second argument reports it as 1.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas.mapToGlobal(QPointF(at)), Qt::NoButton, held,
                   Qt::ShiftModifier);
  QApplication::sendEvent(&canvas, &move);
  QCOMPARE(moved.count(), 1);
  QCOMPARE(moved.at(0).at(0).toInt(), buttons);
  QCOMPARE(moved.at(0).at(1).toInt(), 1);
  // Coordinates come in twips: (10, 20) becomes 150 and 300.
  QCOMPARE(moved.at(0).at(2).toDouble(), at.x() * 15.0);
  QCOMPARE(moved.at(0).at(3).toDouble(), at.y() * 15.0);
}

void CanvasWidgetTest::pressAloneSendsNothing() {
  CanvasWidget canvas;
  canvas.SetPicture(White(200, 100));
  canvas.show();
  QVERIFY(QTest::qWaitForWindowExposed(&canvas));
  QSignalSpy moved(&canvas, &CanvasWidget::pointerMoved);
  QSignalSpy released(&canvas, &CanvasWidget::buttonReleased);
  QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(30, 40));
  // A press alone emits neither signal.
  QCOMPARE(moved.count() + released.count(), 0);
  QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(30, 40));
  QCOMPARE(released.count(), 1);
  QCOMPARE(released.at(0).at(0).toInt(), 1);
  // (30, 40) becomes 450 and 600 twips; argument 0 is 1 for the left button and 2 for the right.
  QCOMPARE(released.at(0).at(2).toDouble(), 450.0);
  QCOMPARE(released.at(0).at(3).toDouble(), 600.0);
  QTest::mouseClick(&canvas, Qt::RightButton, {}, QPoint(1, 2));
  QCOMPARE(released.count(), 2);
  QCOMPARE(released.at(1).at(0).toInt(), 2);
}

void CanvasWidgetTest::rectangleIsOnePixelAndHollow() {
  CanvasWidget canvas;
  canvas.SetPicture(White(100, 100));
  canvas.SetOutlines({Box(CanvasOutline::Kind::Rectangle, 10, 20, 30, 40, 0x000000)});
  const QImage image = Grab(canvas);
  // The line runs through the box's outermost pixels: 10..39 by 20..59.
  for (int x = 10; x < 40; ++x) {
    QVERIFY(!IsWhite(image, x, 20));
    QVERIFY(!IsWhite(image, x, 59));
    QVERIFY(IsWhite(image, x, 19));
    QVERIFY(IsWhite(image, x, 60));
  }
  for (int y = 20; y < 60; ++y) {
    QVERIFY(!IsWhite(image, 10, y));
    QVERIFY(!IsWhite(image, 39, y));
    QVERIFY(IsWhite(image, 9, y));
    QVERIFY(IsWhite(image, 40, y));
  }
  QVERIFY(IsWhite(image, 11, 21));  // transparent inside
  QVERIFY(IsWhite(image, 25, 40));
}

void CanvasWidgetTest::circleIsTheLargestCentredInItsBox() {
  CanvasWidget canvas;
  canvas.SetPicture(White(200, 100));
  // A 120 x 40 box draws a circle of diameter 40 around the box's centre (70, 40).
  canvas.SetOutlines({Box(CanvasOutline::Kind::Circle, 10, 20, 120, 40, 0x000000)});
  const QImage image = Grab(canvas);
  QVERIFY(!IsWhite(image, 70, 20));   // top of the circle
  QVERIFY(!IsWhite(image, 70, 59));   // bottom
  QVERIFY(!IsWhite(image, 50, 40));   // left
  QVERIFY(!IsWhite(image, 89, 40));   // right
  QVERIFY(IsWhite(image, 70, 40));    // hollow
  QVERIFY(IsWhite(image, 10, 40));    // where an ellipse in the box would draw
  QVERIFY(IsWhite(image, 129, 40));
  QVERIFY(IsWhite(image, 45, 40));
}

void CanvasWidgetTest::sideLineJoinsItsEnds() {
  CanvasWidget canvas;
  canvas.SetPicture(White(100, 100));
  CanvasOutline side;
  side.kind = CanvasOutline::Kind::Side;
  // The ends lie at (10, 10) and (60, 10), and both end pixels are drawn.
  side.x1 = 10 * 15;
  side.y1 = 10 * 15;
  side.x2 = 60 * 15;
  side.y2 = 10 * 15;
  canvas.SetOutlines({side});
  const QImage image = Grab(canvas);
  QVERIFY(!IsWhite(image, 10, 10));
  QVERIFY(!IsWhite(image, 35, 10));
  QVERIFY(!IsWhite(image, 60, 10));
  QVERIFY(IsWhite(image, 35, 11));
  QVERIFY(IsWhite(image, 35, 9));
}

void CanvasWidgetTest::coloursHaveRedInTheLowByte() {
  CanvasWidget canvas;
  canvas.SetPicture(White(60, 60));
  // 0x0000FF has 255 in its low byte, so this outline would be red.
  auto hidden = Box(CanvasOutline::Kind::Rectangle, 30, 30, 20, 20, 0x0000FF);
  hidden.visible = false;
  canvas.SetOutlines({Box(CanvasOutline::Kind::Rectangle, 5, 5, 20, 20, 0x00FFFF), hidden});
  const QImage image = Grab(canvas);
  QCOMPARE(image.pixelColor(5, 10), QColor(255, 255, 0));  // 65535 is yellow
  QVERIFY(IsWhite(image, 30, 35));  // an invisible outline is not drawn
}

void CanvasWidgetTest::onlyTheChangedOutlineRepaints() {
  RecordingCanvas canvas;
  canvas.SetPicture(White(1000, 1000));
  std::vector<CanvasOutline> outlines;
  // A hundred 50 x 50 boxes on a 100-pixel grid.
  for (int i = 0; i < 100; ++i)
    outlines.push_back(Box(CanvasOutline::Kind::Rectangle, (i % 10) * 100, (i / 10) * 100, 50, 50, 0));
  canvas.SetOutlines(outlines);
  canvas.show();
  QVERIFY(QTest::qWaitForWindowExposed(&canvas));
  // Lets the first paints finish before the record is cleared.
  QTest::qWait(20);
  canvas.painted = QRegion();

  // Outline 55 sits at (500, 500), since 55 % 10 = 5 and 55 / 10 = 5.
  outlines[55].x1 += 10 * 15;  // one region moves 10 pixels right
  canvas.SetOutlines(outlines);
  QTRY_VERIFY(!canvas.painted.isEmpty());
  const QRect bounds = canvas.painted.boundingRect();
  // Old place 500..549 and new 510..559 span 60 x 50, so bounds under 80 x 70 show only that area
  // repainted.
  QVERIFY2(bounds.width() < 80 && bounds.height() < 70,
           qPrintable(QString("repainted %1x%2").arg(bounds.width()).arg(bounds.height())));
  QVERIFY(bounds.contains(QRect(500, 500, 60, 50)));

  canvas.painted = QRegion();
  canvas.SetOutlines(outlines);  // nothing changed: nothing repaints
  // Gives any wrongly queued paint time to arrive.
  QTest::qWait(30);
  QVERIFY(canvas.painted.isEmpty());
}

// The selected region's grips: 7 x 7 squares filled in its colour with a
// border that contrasts with it, at the eight resize points of a box (on
// its outline's outermost pixels) or at every polygon vertex.
void CanvasWidgetTest::selectedOutlineShowsGrips_data() {
  QTest::addColumn<int>("kind");  // 0 rectangle, 1 circle, 2 polygon sides
  QTest::addColumn<uint>("colour");
  QTest::addColumn<QColor>("border");
  QTest::addColumn<QList<QPoint>>("grips");
  // Grip centres for the box at (10, 20), 30 x 40, on its outermost pixels 10..39 by 20..59.
  const QList<QPoint> box = {{10, 20}, {24, 20}, {39, 20}, {10, 39}, {39, 39}, {10, 59}, {24, 59}, {39, 59}};
  // 0x00FFFF is yellow, a light colour; 0x800000 is dark blue and 0x0000FF red, both dark enough
  // for a white border.
  QTest::newRow("rectangle, light colour: dark border") << 0 << 0x00FFFFu << QColor(Qt::black) << box;
  QTest::newRow("rectangle, dark colour: light border") << 0 << 0x800000u << QColor(Qt::white) << box;
  QTest::newRow("circle: its box's resize points") << 1 << 0x0000FFu << QColor(Qt::white) << box;
  QTest::newRow("polygon: every vertex") << 2 << 0x00FFFFu << QColor(Qt::black)
                                         << QList<QPoint>{{50, 20}, {80, 50}, {50, 80}, {20, 50}};
}

void CanvasWidgetTest::selectedOutlineShowsGrips() {
  QFETCH(int, kind);
  QFETCH(uint, colour);
  QFETCH(QColor, border);
  QFETCH(QList<QPoint>, grips);
  CanvasWidget canvas;
  QImage grey(100, 100, QImage::Format_RGB32);
  grey.fill(QColor(128, 128, 128));  // neither border colour
  canvas.SetPicture(grey);
  std::vector<CanvasOutline> outlines;
  // Kinds 0 and 1 use one box; the polygon is built as sides between consecutive grip points, the
  // last wrapping to the first.
  if (kind < 2) {
    outlines.push_back(Box(kind == 0 ? CanvasOutline::Kind::Rectangle : CanvasOutline::Kind::Circle, 10, 20, 30, 40,
                           colour));
  } else {
    for (int k = 0; k < grips.size(); ++k) {
      CanvasOutline side;
      side.kind = CanvasOutline::Kind::Side;
      side.x1 = grips[k].x() * 15;
      side.y1 = grips[k].y() * 15;
      side.x2 = grips[(k + 1) % grips.size()].x() * 15;
      side.y2 = grips[(k + 1) % grips.size()].y() * 15;
      side.colour = colour;
      outlines.push_back(side);
    }
  }
  canvas.SetOutlines(outlines);
  // The unselected image, against which the grips and their removal are checked.
  const QImage plain = Grab(canvas);
  for (CanvasOutline& o : outlines) o.selected = true;
  canvas.SetOutlines(outlines);
  const QImage selected = Grab(canvas);
  // The low byte is red, the next green, the third blue.
  const QColor fill(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
  for (const QPoint& g : grips) {
    const QString where = QString("grip at %1,%2").arg(g.x()).arg(g.y());
    // A 7 x 7 grip: its corners at ±3 are border, points within ±2 are fill, and (-4, -4) lies
    // outside it.
    for (QPoint corner : {QPoint(-3, -3), QPoint(3, -3), QPoint(-3, 3), QPoint(3, 3)})
      QVERIFY2(selected.pixelColor(g + corner) == border, qPrintable(where));
    for (QPoint inner : {QPoint(-2, -2), QPoint(2, 2), QPoint(0, 0), QPoint(-2, 2)})
      QVERIFY2(selected.pixelColor(g + inner) == fill, qPrintable(where));
    QVERIFY2(selected.pixelColor(g + QPoint(-4, -4)) == plain.pixelColor(g + QPoint(-4, -4)), qPrintable(where));
    if (kind < 2)  // no grips unselected (a polygon's sides run through its grips' corners)
      QVERIFY2(plain.pixelColor(g + QPoint(-3, -3)) == QColor(128, 128, 128), qPrintable(where));
  }
  // Between the grips the outline is as before, in its own colour.
  if (kind == 0) {
    // (17, 20) lies on the top edge between the grips on x = 10 and x = 24; the row above it stays
    // grey.
    QCOMPARE(selected.pixelColor(17, 20), fill);
    QCOMPARE(selected.pixelColor(17, 19), QColor(128, 128, 128));
  }
  // Deselected: the grips go.
  for (CanvasOutline& o : outlines) o.selected = false;
  canvas.SetOutlines(outlines);
  // Deselecting must give back the unselected image exactly.
  QCOMPARE(Grab(canvas), plain);
}

// Moving a selected outline repaints only its old and new places, over the
// cached picture and other outlines, and shows what a fresh canvas shows.
void CanvasWidgetTest::selectedOutlineMovesOverTheCachedOthers() {
  RecordingCanvas canvas;
  canvas.SetPicture(White(300, 300));
  // A red frame almost the size of the picture, and a selected yellow box inside it.
  std::vector<CanvasOutline> outlines = {Box(CanvasOutline::Kind::Rectangle, 10, 10, 280, 280, 0x0000FF),
                                         Box(CanvasOutline::Kind::Rectangle, 100, 100, 50, 50, 0x00FFFF)};
  outlines[1].selected = true;
  canvas.SetOutlines(outlines);
  canvas.show();
  QVERIFY(QTest::qWaitForWindowExposed(&canvas));
  QTest::qWait(20);
  for (int step = 1; step <= 5; ++step) {
    canvas.painted = QRegion();
    // Each step moves 10 pixels right, so after 5 steps the box starts at x = 150.
    outlines[1].x1 += 10 * 15;
    canvas.SetOutlines(outlines);
    QTRY_VERIFY(!canvas.painted.isEmpty());
    // One step's old and new places span 60 pixels, plus the grips.
    QVERIFY(canvas.painted.boundingRect().width() < 80);
  }
  canvas.clearFocus();  // the focus ring is drawn over the picture, not composed into it
  const QImage image = Grab(canvas);
  // The old left edge at x = 100 is white again, the new one at 150 is yellow, and the red frame's
  // left edge at x = 10 is untouched.
  QCOMPARE(image.pixelColor(100, 125), QColor(Qt::white));  // where it was
  QCOMPARE(image.pixelColor(150, 125), QColor(255, 255, 0));  // where it is
  QCOMPARE(image.pixelColor(10, 125), QColor(255, 0, 0));     // the other, from the cache
  CanvasWidget fresh;
  fresh.SetPicture(White(300, 300));
  fresh.SetOutlines(outlines);
  // The incrementally painted result must equal a fresh composition.
  QCOMPARE(image, Grab(fresh));
}

// Dots around the selected outline, outside its grips, only while the
// canvas has the keyboard focus; they go with the focus and the selection.
void CanvasWidgetTest::focusRingFollowsTheKeyboardFocus() {
  CanvasWidget canvas;
  canvas.SetPicture(White(200, 200));
  std::vector<CanvasOutline> outlines = {Box(CanvasOutline::Kind::Rectangle, 50, 50, 60, 40, 0)};
  outlines[0].selected = true;
  canvas.SetOutlines(outlines);
  canvas.show();
  QVERIFY(QTest::qWaitForWindowExposed(&canvas));
  canvas.activateWindow();
  canvas.setFocus();
  QTRY_VERIFY(canvas.hasFocus());
  const QRect ring = canvas.FocusRingRect();
  // Grips reach 3 pixels beyond the box, so a ring containing the box grown by 4 lies outside
  // them.
  QVERIFY(ring.contains(QRect(50 - 4, 50 - 4, 60 + 8, 40 + 8)));  // beyond the grips
  // Counts black pixels along the ring's top row.
  auto dots = [&](const QImage& image) {
    int black = 0;
    for (int x = ring.left(); x <= ring.right(); ++x) black += image.pixelColor(x, ring.top()) == QColor(Qt::black);
    return black;
  };
  const QImage focused = Grab(canvas);
  // More than a quarter but not all of the row: a dotted line.
  QVERIFY(dots(focused) > ring.width() / 4);
  QVERIFY(dots(focused) < ring.width());  // dotted, not solid
  canvas.clearFocus();
  QCOMPARE(dots(Grab(canvas)), 0);
  canvas.setFocus();
  outlines[0].selected = false;
  canvas.SetOutlines(outlines);
  // With nothing selected the ring has no rectangle.
  QVERIFY(canvas.FocusRingRect().isEmpty());
  QCOMPARE(dots(Grab(canvas)), 0);
}

void CanvasWidgetTest::updateChangesAndAppendsInPlace() {
  CanvasWidget canvas;
  canvas.SetPicture(White(200, 100));
  std::vector<CanvasOutline> outlines = {Box(CanvasOutline::Kind::Rectangle, 10, 10, 20, 20, 0),
                                         Box(CanvasOutline::Kind::Rectangle, 50, 10, 20, 20, 0)};
  canvas.SetOutlines(outlines);
  (void)Grab(canvas);  // the cache is composed
  outlines[1].x1 = 100 * 15;
  outlines.push_back(Box(CanvasOutline::Kind::Circle, 150, 50, 30, 30, 0x00FF00));
  // Changes are given as (index, outline) pairs, counted from 0, and appended outlines as a list.
  canvas.UpdateOutlines({{1, outlines[1]}}, {outlines[2]});
  QCOMPARE(canvas.outlines(), outlines);
  CanvasWidget fresh;
  fresh.SetPicture(White(200, 100));
  fresh.SetOutlines(outlines);
  QCOMPARE(Grab(canvas), Grab(fresh));
  QCOMPARE(Grab(canvas).pixelColor(50, 15), QColor(Qt::white));  // the old place is composed again
}

void CanvasWidgetTest::pointerShapes_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<int>("qt");
  // Shape codes map to Qt pointers; 99 is the drawing pointer, a bitmap, and an unknown code such
  // as 42 falls back to the arrow.
  QTest::newRow("arrow") << 0 << int(Qt::ArrowCursor);
  QTest::newRow("crosshair") << 2 << int(Qt::CrossCursor);
  QTest::newRow("move") << 5 << int(Qt::SizeAllCursor);
  QTest::newRow("ne-sw") << 6 << int(Qt::SizeBDiagCursor);
  QTest::newRow("n-s") << 7 << int(Qt::SizeVerCursor);
  QTest::newRow("nw-se") << 8 << int(Qt::SizeFDiagCursor);
  QTest::newRow("w-e") << 9 << int(Qt::SizeHorCursor);
  QTest::newRow("busy") << 11 << int(Qt::WaitCursor);
  QTest::newRow("drawing") << 99 << int(Qt::BitmapCursor);
  QTest::newRow("unknown") << 42 << int(Qt::ArrowCursor);
}

void CanvasWidgetTest::pointerShapes() {
  QFETCH(int, shape);
  QFETCH(int, qt);
  CanvasWidget canvas;
  canvas.SetPointerShape(shape);
  // The code is reported back as set, even when it is unknown.
  QCOMPARE(canvas.pointerShape(), shape);
  QCOMPARE(int(canvas.cursor().shape()), qt);
  if (shape == 99) {
    QVERIFY(!canvas.cursor().pixmap().isNull());
    // The drawing pointer's hot spot is 16, 16.
    QCOMPARE(canvas.cursor().hotSpot(), QPoint(16, 16));
  }
}

QTEST_MAIN(CanvasWidgetTest)
#include "canvas_widget_test.moc"
