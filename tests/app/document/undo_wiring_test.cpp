// Undo and Redo in the real window, driven by key and mouse events: the
// window's actions, the URL box handing its undo keys to the one history,
// and the keyboard on the canvas.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/canvas/canvas_widget.h"
#include "app/document/document_wiring.h"
#include "app/document/undo_wiring.h"
#include "app/frame/main_window.h"
#include "app/image/image_view.h"
#include "core/links/add_url_model.h"
#include "support/scripted_prompts.h"
#include "support/white_picture.h"
#include "support/wired_window_test.h"

using zm::app::CanvasWidget;
using zm::app::DocumentWiring;
using zm::app::MainWindow;

// Each test opens a fresh wired window in init and closes it in cleanup, so history, document and
// focus never carry over between tests.
class UndoWiringTest : public zm::test::WiredWindowTest {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void ctrlZRedoRoundTripInTheWindow();
  void ctrlZInTheUrlBoxReachesTheDocumentHistory();
  void urlBoxMenuOffersTheWindowsUndo();
  void actionsWaitForTheDragAndTakeBackPolygonCorners();
  void keysOnTheCanvas();
  void escapeMidDragPutsTheRegionBack();
  void tabBringsTheRegionIntoSight();

 private:
  void LoadWhite(int w, int h);
  // The rectangle drawn, then the select tool again.
  void DrawRectangle(QPoint from, QPoint to, const std::string& url) {
    WiredWindowTest::DrawRectangle(from, to, url);
    QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  }
  void Key(QWidget* at, int key, Qt::KeyboardModifiers mods = {}) {
    // The int key is cast to Qt::Key so callers can pass key values directly.
    QTest::keyClick(at, static_cast<Qt::Key>(key), mods);
  }
  // Both actions are looked up by object name on every call and come back null if the window lacks
  // them, which the round-trip test checks first.
  QAction* Undo() const { return w_->findChild<QAction*>(QStringLiteral("actionUndo")); }
  QAction* Redo() const { return w_->findChild<QAction*>(QStringLiteral("actionRedo")); }
};

void UndoWiringTest::init() { OpenWindow(); }

void UndoWiringTest::cleanup() { CloseWindow(); }

// What a successful image load leaves behind, with a white picture.
void UndoWiringTest::LoadWhite(int w, int h) {
  zm::test::LoadWhitePicture(*w_, w, h);
  // Clearing the history keeps the load itself off the undo stack, so each test's first undoable
  // step is its own drawing.
  w_->history().Reset();  // a new document
}

void UndoWiringTest::ctrlZRedoRoundTripInTheWindow() {
  QVERIFY(Undo() && Redo());
  // Before any picture is loaded there is nothing to undo.
  QVERIFY(!Undo()->isEnabled());  // no image yet
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  DrawRectangle(QPoint(120, 30), QPoint(180, 70), "b.html");
  QCOMPARE(w_->document().store.count(), 2);
  QVERIFY(Undo()->isEnabled());
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo Draw Rectangle"));
  QVERIFY(!Redo()->isEnabled());
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(250, 150));  // the canvas has the keyboard
  Key(w_->canvas(), Qt::Key_Z, Qt::ControlModifier);
  Key(w_->canvas(), Qt::Key_Z, Qt::ControlModifier);
  // Two Ctrl+Z take back both rectangles in reverse order, emptying the store.
  QCOMPARE(w_->document().store.count(), 0);
  // The first outline stays in the canvas list but is hidden rather than removed.
  QVERIFY(!w_->canvas()->outlines()[0].visible);
  QVERIFY(!Undo()->isEnabled());
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo"));
  // Once the history is empty, Undo's text loses its step name while Redo names the step it would
  // restore.
  QCOMPARE(Redo()->text(), QStringLiteral("&Redo Draw Rectangle"));
  Key(w_->canvas(), Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(w_->document().store.count(), 1);
  QCOMPARE(w_->document().current_region, 1);  // the region the step touched
  QVERIFY(w_->canvas()->outlines()[0].visible);
  QVERIFY(w_->canvas()->outlines()[0].selected);
  QCOMPARE(w_->urlBox()->text(), QStringLiteral("a.html"));
  // Ctrl+Shift+Z redoes just as Ctrl+Y does, bringing back the second rectangle with its URL.
  Key(w_->canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(w_->document().store.count(), 2);
  QCOMPARE(w_->document().store.region(2).url, std::string("b.html"));
  QVERIFY(!Redo()->isEnabled());
  QVERIFY(prompts_.Exhausted());
}

void UndoWiringTest::ctrlZInTheUrlBoxReachesTheDocumentHistory() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseClick(w_->urlBox(), Qt::LeftButton);
  QVERIFY(w_->urlBox()->hasFocus());
  QTest::keyClick(w_->urlBox(), Qt::Key_End);
  QTest::keyClicks(w_->urlBox(), "#top");
  // Each typed character updates the region's URL at once, yet all four characters are gathered
  // into a single step.
  QCOMPARE(w_->document().store.region(1).url, std::string("a.html#top"));
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo Change URL"));  // the keystrokes made one step
  Key(w_->urlBox(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w_->document().store.region(1).url, std::string("a.html"));
  QCOMPARE(w_->urlBox()->text(), QStringLiteral("a.html"));
  QVERIFY(w_->urlBox()->hasFocus());  // typing goes on where it was
  Key(w_->urlBox(), Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(w_->document().store.region(1).url, std::string("a.html#top"));
  QCOMPARE(w_->urlBox()->text(), QStringLiteral("a.html#top"));
  // The next undo is the drawing: the box's own undo never competes.
  Key(w_->urlBox(), Qt::Key_Z, Qt::ControlModifier);
  // The first of these two Ctrl+Z takes the URL change back again; this one removes the drawn
  // rectangle.
  Key(w_->urlBox(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w_->document().store.count(), 0);
  Key(w_->urlBox(), Qt::Key_Z, Qt::ControlModifier);  // nothing left: still nothing happens
  QCOMPARE(w_->document().store.count(), 0);
  // Leaving the box ends a typing step.
  Key(w_->canvas(), Qt::Key_Y, Qt::ControlModifier);
  // Ctrl+Y above restored the rectangle. Now "1" is typed, focus leaves for the canvas, and "2" is
  // typed after coming back.
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseClick(w_->urlBox(), Qt::LeftButton);
  QTest::keyClick(w_->urlBox(), Qt::Key_End);
  QTest::keyClicks(w_->urlBox(), "1");
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseClick(w_->urlBox(), Qt::LeftButton);
  QTest::keyClick(w_->urlBox(), Qt::Key_End);
  QTest::keyClicks(w_->urlBox(), "2");
  Key(w_->urlBox(), Qt::Key_Z, Qt::ControlModifier);
  // Undo removes only the "2" and leaves "a.html1", so the trip to the canvas closed the first
  // typing step.
  QCOMPARE(w_->document().store.region(1).url, std::string("a.html1"));
}

void UndoWiringTest::urlBoxMenuOffersTheWindowsUndo() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  // The event is sent straight to the URL box at a point inside it, as a right click would be.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w_->urlBox()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(w_->urlBox(), &event);
  QMenu* menu = nullptr;
  // The popup is found as whichever top-level QMenu is visible after the event.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible()) menu = m;
  QVERIFY(menu);
  QVERIFY(menu->actions().contains(Undo()));
  QVERIFY(menu->actions().contains(Redo()));
  // The line edit's built-in entries, named edit-undo and edit-redo, must be absent, so only the
  // window's history is offered.
  for (QAction* a : menu->actions())
    QVERIFY(a->objectName() != QLatin1String("edit-undo") && a->objectName() != QLatin1String("edit-redo"));
  // Closing the popup keeps it from lingering into later tests.
  menu->close();
}

void UndoWiringTest::actionsWaitForTheDragAndTakeBackPolygonCorners() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  Press(QPoint(50, 50));
  Move(QPoint(50, 50), Qt::LeftButton);
  Move(QPoint(90, 90), Qt::LeftButton);
  // While the button is held, Undo stays disabled and Ctrl+Z leaves the store unchanged.
  QVERIFY(!Undo()->isEnabled());
  Key(w_->canvas(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w_->document().store.count(), 1);
  Release(QPoint(90, 90));
  // Releasing the button ends the drag, and only then is it recorded as one Move Region step.
  QVERIFY(Undo()->isEnabled());
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo Move Region"));

  // Tool button 4 starts a polygon. The two clicks lay two corners, each its own undoable step.
  QTest::mouseClick(w_->toolButton(4), Qt::LeftButton);
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(150, 20));
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(250, 20));
  QVERIFY(!w_->mainToolbar()->isEnabled());  // polygon entry
  QVERIFY(Undo()->isEnabled());
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo Polygon Corner"));
  QVERIFY(!Redo()->isEnabled());
  const std::int32_t lines = w_->document().line_count;
  Key(w_->canvas(), Qt::Key_Z, Qt::ControlModifier);
  // Each undone corner lowers the document's line count by one.
  QCOMPARE(w_->document().line_count, lines - 1);
  Key(w_->canvas(), Qt::Key_Z, Qt::ControlModifier);  // the first corner: the polygon goes
  QVERIFY(!w_->canvasModel().GestureActive());
  QVERIFY(w_->mainToolbar()->isEnabled());
  // After the polygon goes, the next step offered is the earlier move, so the corner steps left
  // nothing in the history.
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo Move Region"));
  QVERIFY(prompts_.Exhausted());
}

void UndoWiringTest::keysOnTheCanvas() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  DrawRectangle(QPoint(120, 30), QPoint(180, 70), "b.html");
  CanvasWidget* canvas = w_->canvas();
  // A click on empty canvas gives it the keyboard without selecting anything, so no focus ring is
  // drawn yet.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(250, 150));
  QCOMPARE(QApplication::focusWidget(), canvas);
  QVERIFY(canvas->FocusRingRect().isEmpty());
  Key(canvas, Qt::Key_Tab);
  QCOMPARE(w_->document().current_region, 1);
  // Tab selects region 1. Its ring covers the rectangle drawn from (20,30) to (80,70), 60 wide and
  // 40 high.
  QVERIFY(canvas->FocusRingRect().contains(QRect(20, 30, 60, 40)));
  Key(canvas, Qt::Key_Tab);
  Key(canvas, Qt::Key_Tab);
  // With two regions, Tab goes from 1 to 2 and then wraps back to 1; Backtab then steps back to 2.
  QCOMPARE(w_->document().current_region, 1);  // wrapped
  Key(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(w_->document().current_region, 2);
  Key(canvas, Qt::Key_Right, Qt::ShiftModifier);
  Key(canvas, Qt::Key_Down);
  // Region 2 was drawn at (120,30). Shift+Right moves it 10 pixels to 130 and Down moves it 1
  // pixel to 31. The store holds 15 units per pixel, giving 1950 and 465.
  QCOMPARE(int(w_->document().store.region(2).left), 130 * 15);
  QCOMPARE(int(w_->document().store.region(2).top), 31 * 15);
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo Nudge Region"));
  // The canvas outline follows the nudge in the same store units.
  QCOMPARE(w_->canvas()->outlines()[1].x1, 130.0 * 15);
  // Delete: the delete button's question.
  prompts_.AnswerMessage(zm::MessageAnswer::Yes);
  Key(canvas, Qt::Key_Delete);
  QCOMPARE(w_->document().store.count(), 1);
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo Delete Region"));
  Key(canvas, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(w_->document().store.count(), 2);
  // Undoing the delete puts the region back and selects it again as region 2.
  QCOMPARE(w_->document().current_region, 2);
  // Escape deselects; F6 leaves the canvas.
  Key(canvas, Qt::Key_Escape);
  // Escape clears the selection, which reads as -1.
  QCOMPARE(w_->document().current_region, -1);
  Key(canvas, Qt::Key_F6);
  QVERIFY(QApplication::focusWidget() != canvas);
  QVERIFY(prompts_.Exhausted());
}

void UndoWiringTest::escapeMidDragPutsTheRegionBack() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  // A copy of the region is taken before the drag, to compare against after Escape.
  const zm::RegionRecord before = w_->document().store.region(1);
  Press(QPoint(50, 50));
  Move(QPoint(50, 50), Qt::LeftButton);
  Move(QPoint(120, 100), Qt::LeftButton);
  QVERIFY(w_->document().store.region(1).left != before.left);
  // The button is still down (QTest tracks it from the press).
  Key(w_->canvas(), Qt::Key_Escape);
  // Escape mid-drag restores the region exactly, and its outline with it.
  QCOMPARE(w_->document().store.region(1), before);
  QCOMPARE(w_->canvas()->outlines()[0].x1, double(before.left));
  Move(QPoint(150, 120), Qt::LeftButton);
  Release(QPoint(150, 120));
  // The moves and the release after Escape leave the region where it was, and it stays selected.
  QCOMPARE(w_->document().store.region(1), before);
  QCOMPARE(w_->document().current_region, 1);
  QCOMPARE(Undo()->text(), QStringLiteral("&Undo Draw Rectangle"));  // nothing was pushed
  QVERIFY(Undo()->isEnabled());
}

void UndoWiringTest::tabBringsTheRegionIntoSight() {
  // A 1500 by 1200 picture is larger than the view, so the scroll bars appear.
  LoadWhite(1500, 1200);
  auto* view = qobject_cast<zm::app::ImageView*>(w_->imageView());
  QVERIFY(view);
  view->SetImageSize(QSize(1500, 1200));
  QVERIFY(view->scrollHorz()->isVisible());
  zm::RegionRecord far;
  far.kind = zm::kKindRectangle;
  far.url = "far.html";
  // The region is placed near the lower right corner, at pixels (1300,1000) and 100 by 80, stored
  // at 15 units per pixel.
  far.left = 1300 * 15, far.top = 1000 * 15, far.width = 100 * 15, far.height = 80 * 15;
  w_->document().store.Append(far);
  // The region went straight into the store, so its display is rebuilt before Tab looks for it.
  w_->canvasModel().RebuildRegionDisplay(1);
  w_->canvas()->setFocus();
  Key(w_->canvas(), Qt::Key_Tab);
  QCOMPARE(w_->document().current_region, 1);
  // The region's ring is inside the frame, short of the bars.
  const QRect ring = w_->canvas()->FocusRingRect().translated(w_->canvas()->pos());
  QVERIFY(view->scrollHorz()->value() > 0);
  QVERIFY(view->scrollVert()->value() > 0);
  // The ring's right and bottom edges must stop short of the vertical and horizontal bars, and its
  // top left must not be cut off.
  QVERIFY(ring.right() < view->scrollVert()->x());
  QVERIFY(ring.bottom() < view->scrollHorz()->y());
  QVERIFY(ring.left() >= 0 && ring.top() >= 0);
}

QTEST_MAIN(UndoWiringTest)
#include "undo_wiring_test.moc"
