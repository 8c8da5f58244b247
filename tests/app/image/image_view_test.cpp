// picContainer: centring, the bars and their lengths, continuous scrolling
// and following the frame's size.
#include <QScrollBar>
#include <QTest>

#include "app/image/image_view.h"

using zm::app::ImageView;

class ImageViewTest : public QObject {
  Q_OBJECT
 private slots:
  void opensAtTheDesignSizeWithoutBars() {
    ImageView view;  // declared first: the canvas leaves it before it goes
    QWidget canvas;
    view.SetCanvas(&canvas);
    QCOMPARE(view.objectName(), QStringLiteral("picContainer"));
    QCOMPARE(view.size(), QSize(481, 273));
    QCOMPARE(canvas.parentWidget(), &view);
    QCOMPARE(canvas.geometry(), QRect(0, 0, 481, 273));
    QVERIFY(view.scrollHorz()->isHidden());
    QVERIFY(view.scrollVert()->isHidden());
    QVERIFY(view.scrollCorner()->isHidden());
    QVERIFY(!view.accessibleName().isEmpty());
  }

  void layout_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QPoint>("canvas_pos");
    QTest::addColumn<bool>("horz");
    QTest::addColumn<bool>("vert");
    QTest::addColumn<bool>("corner");
    QTest::addColumn<int>("horz_length");
    QTest::addColumn<int>("vert_length");
    // (7215 - 40 - 600) / 2 = 3287.5 -> 3288 twips = 219 px; (4095 - 40 - 450) / 2 -> 1802 = 120 px.
    QTest::newRow("smaller: centred") << QSize(40, 30) << QPoint(219, 120) << false << false << false << 0 << 0;
    // Exactly as wide as the frame gets a bar; 7175 twips = 478 px long.
    QTest::newRow("as wide as the frame") << QSize(481, 30) << QPoint(0, 120) << true << false << false << 478 << 0;
    QTest::newRow("taller") << QSize(40, 600) << QPoint(219, 0) << false << true << false << 0 << 270;
    // Both bars: 6935 and 3815 twips = 462 and 254 px, with the corner panel.
    QTest::newRow("larger both ways") << QSize(2000, 2000) << QPoint(0, 0) << true << true << true << 462 << 254;
  }
  void layout() {
    QFETCH(QSize, image);
    QFETCH(QPoint, canvas_pos);
    QFETCH(bool, horz);
    QFETCH(bool, vert);
    QFETCH(bool, corner);
    QFETCH(int, horz_length);
    QFETCH(int, vert_length);
    ImageView view;  // declared first: the canvas leaves it before it goes
    QWidget canvas;
    view.SetCanvas(&canvas);
    view.show();
    view.SetImageSize(image);
    QCOMPARE(canvas.size(), image);
    QCOMPARE(canvas.pos(), canvas_pos);
    QCOMPARE(view.scrollHorz()->isVisible(), horz);
    QCOMPARE(view.scrollVert()->isVisible(), vert);
    QCOMPARE(view.scrollCorner()->isVisible(), corner);
    if (horz) {
      QCOMPARE(view.scrollHorz()->width(), horz_length);
      QCOMPARE(view.scrollHorz()->value(), 0);
    }
    if (vert) QCOMPARE(view.scrollVert()->height(), vert_length);
  }

  void thumbDragScrollsContinuously() {
    ImageView view;  // declared first: the canvas leaves it before it goes
    QWidget canvas;
    view.SetCanvas(&canvas);
    view.show();
    view.SetImageSize(QSize(2000, 2000));
    QScrollBar* h = view.scrollHorz();
    QCOMPARE(h->maximum(), 30000 - 7215 + 240 + 55);
    // While the thumb is held down the canvas already follows it.
    h->setSliderDown(true);
    h->setSliderPosition(1500);
    QCOMPARE(canvas.x(), -100);
    h->setSliderPosition(3000);
    QCOMPARE(canvas.x(), -200);
    h->setSliderDown(false);
    view.scrollVert()->setValue(750);
    QCOMPARE(canvas.y(), -50);
    // A new image starts at the top left again.
    view.SetImageSize(QSize(1500, 1500));
    QCOMPARE(h->value(), 0);
    QCOMPARE(canvas.pos(), QPoint(0, 0));
  }

  void followsTheFrameWhenResized() {
    ImageView view;  // declared first: the canvas leaves it before it goes
    QWidget canvas;
    view.SetCanvas(&canvas);
    view.show();
    view.SetImageSize(QSize(600, 400));
    QVERIFY(view.scrollHorz()->isVisible());
    view.scrollHorz()->setValue(900);
    // A maximised window: the image now fits and is centred.
    view.resize(1200, 800);
    QVERIFY(view.scrollHorz()->isHidden());
    QVERIFY(view.scrollVert()->isHidden());
    // (18000 - 40 - 9000) / 2 = 4480 twips = 298.7 px -> 299; (12000 - 40 - 6000) / 2 = 2980 -> 199.
    QCOMPARE(canvas.pos(), QPoint(299, 199));
    // Back to a small frame: the bars return.
    view.resize(300, 200);
    QVERIFY(view.scrollHorz()->isVisible());
    QVERIFY(view.scrollVert()->isVisible());
    QCOMPARE(view.scrollHorz()->width(), (300 * 15 - 280) / 15);
  }
};

QTEST_MAIN(ImageViewTest)
#include "image_view_test.moc"
