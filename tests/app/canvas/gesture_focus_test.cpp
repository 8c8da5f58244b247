// The window with its document commands, driven by real key and mouse
// events: keyboard focus follows a click on the canvas (never silently into
// the URL box), and a key press on a tool button or a window close while a
// shape is dragged out neither strands the gesture nor stores half a region.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/canvas/canvas_widget.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "app/image/image_view.h"
#include "core/links/add_url_model.h"
#include "support/scripted_prompts.h"
#include "support/white_picture.h"
#include "support/wired_window_test.h"

using zm::app::CanvasWidget;
using zm::app::DocumentWiring;
using zm::app::MainWindow;

class GestureFocusTest : public zm::test::WiredWindowTest {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void clickInTheFrameTakesFocus_data();
  void clickInTheFrameTakesFocus();
  void clickingARegionLeavesTheUrlBoxAlone();
  void urlBoxTakesFocusOnlyWhenAskedFor();
  void toolKeyMidDragIsIgnored();
  void commandsWaitForTheDragToEnd();
  void closingMidDragDiscardsTheHalfDrawnShape();
  void theHundredAndFirstIsKept_data();
  void theHundredAndFirstIsKept();
  void saveOfWhatAZonCannotHoldOffersTheJsonProject();

 private:
  void LoadWhite(int w, int h);
  // The polygon tool, a left click at each of `corners` points in a zigzag,
  // then the right button and `url` for it.
  void DrawPolygon(int corners, const std::string& url);
};

void GestureFocusTest::init() { OpenWindow(); }

void GestureFocusTest::cleanup() { CloseWindow(); }

// What a successful image load leaves behind, with a white picture.
void GestureFocusTest::LoadWhite(int w, int h) {
  zm::test::LoadWhitePicture(*w_, w, h);
}

void GestureFocusTest::DrawPolygon(int corners, const std::string& url) {
  QTest::mouseClick(w_->toolButton(4), Qt::LeftButton);
  for (int i = 0; i < corners; ++i)
    QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(10 + i * 2, i % 2 ? 20 : 60));
  AnswerUrl(url);
  QTest::mouseClick(w_->canvas(), Qt::RightButton, {}, QPoint(10, 100));
}

// On the picture, on the grey around a small picture, on a scroll bar of a
// large one: the keys then act on the picture, not on a toolbar.
void GestureFocusTest::clickInTheFrameTakesFocus_data() {
  QTest::addColumn<QString>("where");
  QTest::newRow("picture") << "picture";
  QTest::newRow("grey frame") << "frame";
  QTest::newRow("scroll bar") << "bar";
}

void GestureFocusTest::clickInTheFrameTakesFocus() {
  QFETCH(QString, where);
  auto* view = qobject_cast<zm::app::ImageView*>(w_->imageView());
  QVERIFY(view);
  const bool large = where == QLatin1String("bar");
  LoadWhite(large ? 2000 : 300, large ? 2000 : 200);
  view->SetImageSize(w_->canvas()->picture().size());
  w_->mainButton(1)->setFocus();
  QVERIFY(!w_->canvas()->hasFocus());
  if (where == QLatin1String("picture")) {
    QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(150, 100));
  } else if (where == QLatin1String("frame")) {
    const QPoint corner = view->rect().bottomRight() - QPoint(2, 2);
    QVERIFY(!w_->canvas()->geometry().contains(corner));
    QTest::mouseClick(view, Qt::LeftButton, {}, corner);
  } else {
    QVERIFY(view->scrollVert()->isVisible());
    QTest::mouseClick(view->scrollVert(), Qt::LeftButton, {}, view->scrollVert()->rect().center());
  }
  QCOMPARE(QApplication::focusWidget(), w_->canvas());
}

// After selecting a region the keys must not edit its link unseen.
void GestureFocusTest::clickingARegionLeavesTheUrlBoxAlone() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  QCOMPARE(w_->document().current_region, 1);
  QVERIFY(w_->urlBox()->isEnabled());
  QCOMPARE(QApplication::focusWidget(), w_->canvas());
  QVERIFY(!w_->urlBox()->hasFocus());
  // Delete asks to delete the region (answered No); the arrow nudges it.
  prompts_.AnswerMessage(zm::MessageAnswer::No);
  for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_X})
    QTest::keyClick(QApplication::focusWidget(), key);
  QVERIFY(prompts_.Exhausted());
  QCOMPARE(w_->document().store.count(), 1);
  QCOMPARE(w_->document().store.region(1).url, std::string("a.html"));
  QCOMPARE(w_->urlBox()->text(), QStringLiteral("a.html"));
  // Selecting another way round (empty canvas, then the region again) keeps it so.
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(250, 150));
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  QCOMPARE(QApplication::focusWidget(), w_->canvas());
}

void GestureFocusTest::urlBoxTakesFocusOnlyWhenAskedFor() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "a.html");
  QTest::mouseClick(w_->toolButton(1), Qt::LeftButton);
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  // Tab selects the next region on the canvas; Ctrl+Tab leaves it, and Tab
  // from there reaches the URL box.
  QTest::keyClick(w_->canvas(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w_->canvas());
  QTest::keyClick(w_->canvas(), Qt::Key_Tab, Qt::ControlModifier);
  QVERIFY(QApplication::focusWidget() != w_->canvas());
  bool reached = w_->urlBox()->hasFocus();
  for (int i = 0; i < 40 && !reached; ++i) {
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at, Qt::Key_Tab, at == w_->canvas() ? Qt::ControlModifier : Qt::NoModifier);
    reached = w_->urlBox()->hasFocus();
  }
  QVERIFY(reached);
  QTest::keyClick(w_->urlBox(), Qt::Key_End);
  QTest::keyClicks(w_->urlBox(), "#x");
  QCOMPARE(w_->document().store.region(1).url, std::string("a.html#x"));
  // A click on the canvas takes the focus back; a click in the box gives it again.
  QTest::mouseClick(w_->canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  QCOMPARE(QApplication::focusWidget(), w_->canvas());
  QTest::mouseClick(w_->urlBox(), Qt::LeftButton);
  QVERIFY(w_->urlBox()->hasFocus());
}

// Tab to a tool button and Space while a rectangle is dragged out: the tool
// stays, the rectangle is finished by the release, and the commands work.
void GestureFocusTest::toolKeyMidDragIsIgnored() {
  LoadWhite(300, 200);
  QTest::mouseClick(w_->toolButton(2), Qt::LeftButton);
  Press(QPoint(100, 50));
  Move(QPoint(100, 50), Qt::LeftButton);
  Move(QPoint(140, 90), Qt::LeftButton);
  w_->toolButton(1)->setFocus(Qt::TabFocusReason);  // where Tab can take it
  QTest::keyClick(w_->toolButton(1), Qt::Key_Space);
  QCOMPARE(w_->canvasModel().tool_value, 2);
  QVERIFY(w_->toolButton(2)->isChecked());
  QVERIFY(!w_->toolButton(1)->isChecked());
  Move(QPoint(160, 110), Qt::LeftButton);
  AnswerUrl("r.html");
  Release(QPoint(160, 110));
  QVERIFY(!w_->canvasModel().GestureActive());
  QCOMPARE(w_->document().store.count(), 1);
  QCOMPARE(int(w_->document().store.region(1).kind), 2);
  QCOMPARE(int(w_->document().store.region(1).width), 60 * 15);
  // The document commands answer again: Save shows its dialog.
  prompts_.CancelFile();
  QTest::mouseClick(w_->mainButton(3), Qt::LeftButton);
  QVERIFY(prompts_.Exhausted());
  QCOMPARE(prompts_.log().back().kind, std::string("save"));
}

void GestureFocusTest::commandsWaitForTheDragToEnd() {
  LoadWhite(300, 200);
  QTest::mouseClick(w_->toolButton(3), Qt::LeftButton);
  Press(QPoint(100, 100));
  Move(QPoint(100, 100), Qt::LeftButton);
  Move(QPoint(130, 120), Qt::LeftButton);
  const std::size_t asked = prompts_.log().size();
  QTest::keyClick(w_, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(w_, Qt::Key_N, Qt::ControlModifier);
  QTest::mouseClick(w_->mainButton(4), Qt::LeftButton);  // Compile
  QTest::mouseClick(w_->mainButton(6), Qt::LeftButton);  // Exit
  QTest::mouseClick(w_->deleteButton(), Qt::LeftButton);
  QCOMPARE(prompts_.log().size(), asked);
  QVERIFY(w_->isVisible());
  AnswerUrl("c.html");
  Release(QPoint(130, 120));
  QCOMPARE(w_->document().store.count(), 1);
  QCOMPARE(int(w_->document().store.region(1).width), 60 * 15);  // the square of the larger offset
}

void GestureFocusTest::closingMidDragDiscardsTheHalfDrawnShape() {
  LoadWhite(300, 200);
  DrawRectangle(QPoint(20, 30), QPoint(80, 70), "kept.html");
  w_->document().image_dirty = true;
  QTest::mouseClick(w_->toolButton(2), Qt::LeftButton);
  Press(QPoint(100, 50));
  Move(QPoint(100, 50), Qt::LeftButton);
  Move(QPoint(180, 120), Qt::LeftButton);
  QCOMPARE(w_->document().store.count(), 2);  // the new outline counts while drawn
  prompts_.AnswerMessage(zm::MessageAnswer::Cancel);  // "Do you want to save changes?"
  w_->close();
  QVERIFY(w_->isVisible());
  QCOMPARE(prompts_.log().back().text, std::string("Do you want to save changes?"));
  QVERIFY(!w_->canvasModel().GestureActive());
  QCOMPARE(w_->document().store.count(), 1);
  QVERIFY(!w_->canvasModel().outline(2).loaded);
  Release(QPoint(180, 120));  // the release after the question ends nothing
  QCOMPARE(w_->document().store.count(), 1);
  // Drawing goes on as usual afterwards, into the freed slot.
  AnswerUrl("next.html");
  Press(QPoint(100, 50));
  Move(QPoint(100, 50), Qt::LeftButton);
  Move(QPoint(150, 90), Qt::LeftButton);
  Release(QPoint(150, 90));
  QCOMPARE(w_->document().store.count(), 2);
  QCOMPARE(w_->document().store.region(2).url, std::string("next.html"));
  QVERIFY(prompts_.Exhausted());
}

// Past the hundred regions and the hundred corners the .zon holds: the
// 101st rectangle of a document and a polygon's 101st corner are drawn and
// kept, with no message about a limit.
void GestureFocusTest::theHundredAndFirstIsKept_data() {
  QTest::addColumn<QString>("what");
  QTest::newRow("101st region") << "region";
  QTest::newRow("101st corner") << "corner";
}

void GestureFocusTest::theHundredAndFirstIsKept() {
  QFETCH(QString, what);
  LoadWhite(300, 200);
  if (what == "region") {
    for (int i = 0; i < 101; ++i) {
      const QPoint from(5 + i % 10 * 25, 5 + i / 10 * 18);
      DrawRectangle(from, from + QPoint(12, 10), "r" + std::to_string(i + 1) + ".html");
      if (i == 99) QCOMPARE(w_->document().store.count(), 100);
    }
    QCOMPARE(w_->document().store.count(), 101);
    QCOMPARE(w_->document().store.region(101).url, std::string("r101.html"));
    QCOMPARE(int(w_->document().store.region(101).kind), 2);
    QVERIFY(w_->canvasModel().outline(101).loaded);
  } else {
    DrawPolygon(101, "p.html");
    QCOMPARE(w_->document().store.count(), 1);
    QCOMPARE(int(w_->document().store.region(1).kind), 4);
    const auto& r = w_->document().store.region(1);
    QCOMPARE(r.last_vertex, 101);  // 101 clicked corners, then the finishing point
    QCOMPARE(r.vertices[100].x, (10 + 100 * 2) * 15);
  }
  for (const auto& asked : prompts_.log()) QVERIFY2(asked.kind == "dialog", asked.text.c_str());
  QVERIFY(prompts_.Exhausted());
}

// Save, a .zon name chosen for a polygon of 101 corners: nothing is written,
// the message says so and offers the JSON project, and its Yes opens Save As
// again with the JSON project type, which then saves.
void GestureFocusTest::saveOfWhatAZonCannotHoldOffersTheJsonProject() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const std::string zon = folder.filePath(QStringLiteral("map.zon")).toStdString();
  const std::string json = folder.filePath(QStringLiteral("map.zon.json")).toStdString();
  LoadWhite(300, 200);
  DrawPolygon(101, "p.html");
  QCOMPARE(w_->document().store.count(), 1);
  prompts_.AnswerFile(zon, 1);
  prompts_.AnswerMessage(zm::MessageAnswer::Yes);
  prompts_.AnswerFile(json, 2);
  QTest::mouseClick(w_->mainButton(3), Qt::LeftButton);  // Save
  QVERIFY(prompts_.Exhausted());
  std::vector<const zm::test::ScriptedPrompts::Asked*> asked;
  for (const auto& a : prompts_.log())
    if (a.kind != "dialog") asked.push_back(&a);
  QCOMPARE(asked.size(), std::size_t(3));
  QCOMPARE(asked[0]->kind, std::string("save"));
  QCOMPARE(asked[0]->file.filter_index, 2);  // offered first too; the .zon type chosen over it
  QCOMPARE(asked[1]->kind, std::string("message"));
  QVERIFY2(asked[1]->text.find("Nothing was written") != std::string::npos, asked[1]->text.c_str());
  QVERIFY(asked[1]->message.buttons == zm::MessageButtons::YesNo);
  QCOMPARE(asked[2]->kind, std::string("save"));
  QCOMPARE(asked[2]->file.filter_index, 2);  // the JSON project type
  QVERIFY(!QFile::exists(QString::fromStdString(zon)));
  QVERIFY(QFile::exists(QString::fromStdString(json)));
  QVERIFY(!w_->document().image_dirty);
}

QTEST_MAIN(GestureFocusTest)
#include "gesture_focus_test.moc"
