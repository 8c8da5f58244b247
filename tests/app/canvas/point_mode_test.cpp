// Point mode on the real canvas: a double click, E or Edit Points enters
// it, the handles are drawn at the vertices and midpoints at any zoom,
// the keys reach the model before window shortcuts and focus moves, and a
// zoomed drag grabs a vertex within five screen pixels.
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "editor_fixture.h"

using zm::app::test::Editor;

namespace {

// A pentagon in image pixels, entered with the polygon tool and selected.
void DrawPentagon(Editor& e) {
  QTest::mouseClick(e.window->toolButton(4), Qt::LeftButton);
  for (QPointF p : {QPointF(100, 40), QPointF(180, 80), QPointF(160, 160), QPointF(60, 160), QPointF(40, 80)})
    e.Click(p.x(), p.y());
  e.AnswerUrl("p");
  e.Click(300, 200, Qt::RightButton);
  QTest::mouseClick(e.window->toolButton(1), Qt::LeftButton);
  e.Click(110, 110);
}

QColor Pixel(const QImage& shot, QPoint at) { return shot.pixelColor(at); }

}  // namespace

class PointModeWidgetTest : public QObject {
  Q_OBJECT
 private slots:
  void doubleClickInsideEntersAndEscapeLeaves();
  void editPointsActionFollowsTheSelection();
  void handlesAreDrawnAtVerticesAndMidpoints_data();
  void handlesAreDrawnAtVerticesAndMidpoints();
  void keysReachPointModeBeforeShortcutsAndFocus();
  void zoomedDragGrabsWithinFiveScreenPixels_data();
  void zoomedDragGrabsWithinFiveScreenPixels();
};

void PointModeWidgetTest::doubleClickInsideEntersAndEscapeLeaves() {
  Editor e;
  e.LoadWhite(400, 300);
  DrawPentagon(e);
  QVERIFY(!e.model().point_mode());
  e.DoubleClick(110, 110);
  QVERIFY(e.model().point_mode());
  QCOMPARE(e.canvas()->pointHandles().size(), std::size_t(5));
  QTest::keyClick(e.canvas(), Qt::Key_Escape);
  QVERIFY(!e.model().point_mode());
  QVERIFY(e.canvas()->pointHandles().empty());
  // E as well, both ways.
  QTest::keyClick(e.canvas(), Qt::Key_E);
  QVERIFY(e.model().point_mode());
  QTest::keyClick(e.canvas(), Qt::Key_E);
  QVERIFY(!e.model().point_mode());
}

void PointModeWidgetTest::editPointsActionFollowsTheSelection() {
  Editor e;
  e.LoadWhite(400, 300);
  QAction* action = e.window->findChild<QAction*>(QStringLiteral("actionEditPoints"));
  QVERIFY(action);
  QVERIFY(!action->isEnabled());
  DrawPentagon(e);
  QVERIFY(action->isEnabled());
  QVERIFY(!action->isChecked());
  action->trigger();
  QVERIFY(e.model().point_mode());
  QVERIFY(action->isChecked());
  // Choosing a tool ends the mode, and the action follows.
  QTest::mouseClick(e.window->toolButton(2), Qt::LeftButton);
  QVERIFY(!e.model().point_mode());
  QVERIFY(!action->isChecked());
  QVERIFY(!action->isEnabled());
}

void PointModeWidgetTest::handlesAreDrawnAtVerticesAndMidpoints_data() {
  QTest::addColumn<double>("scale");
  QTest::newRow("100%") << 1.0;
  QTest::newRow("25%") << 0.25;
  QTest::newRow("800%") << 8.0;
}

void PointModeWidgetTest::handlesAreDrawnAtVerticesAndMidpoints() {
  QFETCH(double, scale);
  Editor e;
  e.LoadWhite(400, 300);
  DrawPentagon(e);
  QVERIFY(e.model().EnterPointMode());
  e.zoom->ZoomAbout(scale, QPointF(100 * scale, 80 * scale) + QPointF(e.canvas()->pos()));
  const QImage shot = e.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const auto vertices = e.canvas()->VertexHandleCentres();
  const auto midpoints = e.canvas()->MidpointHandleCentres();
  QCOMPARE(vertices.size(), std::size_t(5));
  QCOMPARE(midpoints.size(), std::size_t(5));
  // Vertex (100, 40) sits at the centre of its image pixel on screen.
  QCOMPARE(vertices[0], QPoint(int(std::floor(100.5 * scale)), int(std::floor(40.5 * scale))));
  const int half = zm::app::CanvasWidget::kPointHandleSize / 2;
  for (const QPoint& c : vertices) {
    if (!e.canvas()->visibleRegion().contains(c)) continue;
    // A white square with a black border.
    QCOMPARE(Pixel(shot, c), QColor(Qt::white));
    QCOMPARE(Pixel(shot, c + QPoint(-half, -half)), QColor(Qt::black));
  }
  for (const QPoint& c : midpoints) {
    if (!e.canvas()->visibleRegion().contains(c)) continue;
    QCOMPARE(Pixel(shot, c), QColor(Qt::white));
    QVERIFY(qGray(Pixel(shot, c + QPoint(0, half)).rgb()) < 160);  // the ring
  }
  // The active vertex takes the outline's (selected) colour.
  QVERIFY(e.model().PointModeKeyPressed(zm::PointKey::Tab, false));
  const QImage active = e.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(Pixel(active, vertices[0]), QColor(Qt::yellow));
}

void PointModeWidgetTest::keysReachPointModeBeforeShortcutsAndFocus() {
  Editor e;
  e.LoadWhite(400, 300);
  // A window command on Delete, as a menu would have it.
  auto* remove = new QAction(e.window);
  remove->setShortcut(QKeySequence::Delete);
  e.window->addAction(remove);
  QSignalSpy removed(remove, &QAction::triggered);
  DrawPentagon(e);
  QApplication::setActiveWindow(e.window);
  QVERIFY(QTest::qWaitForWindowActive(e.window));
  e.canvas()->setFocus();
  QVERIFY(e.canvas()->hasFocus());
  QTest::keyClick(e.canvas(), Qt::Key_E);
  QVERIFY(e.model().point_mode());
  // Tab picks vertices and keeps the focus on the canvas.
  QTest::keyClick(e.canvas(), Qt::Key_Tab);
  QTest::keyClick(e.canvas(), Qt::Key_Tab);
  QCOMPARE(e.model().active_vertex(), 1);
  QVERIFY(e.canvas()->hasFocus());
  QTest::keyClick(e.canvas(), Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(e.model().active_vertex(), 0);
  QVERIFY(e.canvas()->hasFocus());
  // Delete removes the active vertex, not what the window's Delete does.
  QTest::keyClick(e.canvas(), Qt::Key_Delete);
  QCOMPARE(e.window->document().store.region(1).last_vertex, 4);
  QCOMPARE(removed.count(), 0);
  QTest::keyClick(e.canvas(), Qt::Key_Right, Qt::ShiftModifier);
  QCOMPARE(e.window->document().store.region(1).vertices[0].x, (180 + 10) * 15);
  QTest::keyClick(e.canvas(), Qt::Key_Insert);
  QCOMPARE(e.window->document().store.region(1).last_vertex, 5);
  // Outside point mode the window's Delete has it again.
  QTest::keyClick(e.canvas(), Qt::Key_Escape);
  QTest::keyClick(e.canvas(), Qt::Key_Delete);
  QCOMPARE(removed.count(), 1);
}

void PointModeWidgetTest::zoomedDragGrabsWithinFiveScreenPixels_data() {
  QTest::addColumn<double>("scale");
  QTest::addColumn<int>("offset");  // screen pixels right of the vertex where the drag starts
  QTest::addColumn<bool>("grabbed");
  QTest::newRow("800%, 4 px") << 8.0 << 4 << true;
  QTest::newRow("800%, 6 px") << 8.0 << 6 << false;
  QTest::newRow("25%, 4 px") << 0.25 << 4 << true;
  QTest::newRow("100%, 4 px") << 1.0 << 4 << true;
}

void PointModeWidgetTest::zoomedDragGrabsWithinFiveScreenPixels() {
  QFETCH(double, scale);
  QFETCH(int, offset);
  QFETCH(bool, grabbed);
  Editor e;
  e.LoadWhite(400, 300);
  DrawPentagon(e);
  QVERIFY(e.model().EnterPointMode());
  e.zoom->ZoomAbout(scale, QPointF(0, 0));
  QCOMPARE(e.canvas()->zoom(), scale);
  // Vertex 1 is image pixel (180, 80), the polygon's right-most corner; the
  // drag starts `offset` screen pixels left of it, inside the polygon, and
  // moves 2 image pixels down. Off the handle it drags the whole polygon.
  const QPointF start = e.At(180, 80) - QPointF(offset, 0);
  e.Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  e.Send(QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
  e.Send(QEvent::MouseMove, start + QPointF(0, 2 * scale), Qt::NoButton, Qt::LeftButton);
  QCOMPARE(e.model().gesture(), grabbed ? zm::CanvasModel::Gesture::kPointDrag
                                        : zm::CanvasModel::Gesture::kPointPolygonDrag);
  e.Send(QEvent::MouseButtonRelease, start + QPointF(0, 2 * scale), Qt::LeftButton, Qt::NoButton);
  const zm::RegionRecord& r = e.window->document().store.region(1);
  QCOMPARE(r.vertices[1].y, (80 + 2) * 15);
  QCOMPARE(r.vertices[0].y, (grabbed ? 40 : 42) * 15);
  QVERIFY(e.model().point_mode());
}

QTEST_MAIN(PointModeWidgetTest)
#include "point_mode_test.moc"
