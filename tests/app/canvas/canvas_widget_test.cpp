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
  QRegion painted;
 protected:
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
  void pointerShapes_data();
  void pointerShapes();
};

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
  QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas.mapToGlobal(QPointF(at)), Qt::NoButton, held,
                   Qt::ShiftModifier);
  QApplication::sendEvent(&canvas, &move);
  QCOMPARE(moved.count(), 1);
  QCOMPARE(moved.at(0).at(0).toInt(), buttons);
  QCOMPARE(moved.at(0).at(1).toInt(), 1);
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
  QCOMPARE(moved.count() + released.count(), 0);
  QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(30, 40));
  QCOMPARE(released.count(), 1);
  QCOMPARE(released.at(0).at(0).toInt(), 1);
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
  for (int i = 0; i < 100; ++i)
    outlines.push_back(Box(CanvasOutline::Kind::Rectangle, (i % 10) * 100, (i / 10) * 100, 50, 50, 0));
  canvas.SetOutlines(outlines);
  canvas.show();
  QVERIFY(QTest::qWaitForWindowExposed(&canvas));
  QTest::qWait(20);
  canvas.painted = QRegion();

  outlines[55].x1 += 10 * 15;  // one region moves 10 pixels right
  canvas.SetOutlines(outlines);
  QTRY_VERIFY(!canvas.painted.isEmpty());
  const QRect bounds = canvas.painted.boundingRect();
  QVERIFY2(bounds.width() < 80 && bounds.height() < 70,
           qPrintable(QString("repainted %1x%2").arg(bounds.width()).arg(bounds.height())));
  QVERIFY(bounds.contains(QRect(500, 500, 60, 50)));

  canvas.painted = QRegion();
  canvas.SetOutlines(outlines);  // nothing changed: nothing repaints
  QTest::qWait(30);
  QVERIFY(canvas.painted.isEmpty());
}

void CanvasWidgetTest::pointerShapes_data() {
  QTest::addColumn<int>("shape");
  QTest::addColumn<int>("qt");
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
  QCOMPARE(canvas.pointerShape(), shape);
  QCOMPARE(int(canvas.cursor().shape()), qt);
  if (shape == 99) {
    QVERIFY(!canvas.cursor().pixmap().isNull());
    QCOMPARE(canvas.cursor().hotSpot(), QPoint(16, 16));
  }
}

QTEST_MAIN(CanvasWidgetTest)
#include "canvas_widget_test.moc"
