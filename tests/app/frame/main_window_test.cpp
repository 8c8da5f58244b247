// frmMain: every control of the layout by object name, at its place at the
// opening size, with its captions and names; growth beyond the opening size.
#include <QAccessible>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QSvgRenderer>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/canvas/canvas_widget.h"
#include "app/frame/main_window.h"

using zm::app::MainWindow;

// Qt Test runs each private slot in turn with init before it and cleanup after it, so every test
// below works on its own freshly built and shown window. Each slot ending in _data supplies the
// rows that the slot of the same name reads with QFETCH.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void controlSitsAtItsPlace_data();
  void controlSitsAtItsPlace();
  void mainToolbarButtons_data();
  void mainToolbarButtons();
  void regionToolTips_data();
  void regionToolTips();
  void everyVisibleControlHasAnAccessibleName();
  void openingState();
  void opensAtItsSizeCentred();
  void growingMovesBarAndBanner();
  void buttonsReportTheirPosition();
  void logoDoubleClickIsReported();
  void closeAsksConfirmExit();
  void installedImageViewTakesTheCanvas();
  void everyPictureDrawingIsValid();
  void readoutsShowTheWidestReadingAtTheWindowsFontSize();
  void readoutsTellScreenReadersTheirReading();
  void accessibleNameFollowsTheCaption();

 private:
  // Owned by the test: created in init, then deleted in cleanup and set back to null so no later
  // slot can reach a destroyed window.
  MainWindow* w_ = nullptr;
};

void MainWindowTest::init() {
  w_ = new MainWindow;
  w_->show();
  // Waiting for exposure lets the layout settle, so the geometry and visibility checks read the
  // window as shown rather than as built.
  QVERIFY(QTest::qWaitForWindowExposed(w_));
}

void MainWindowTest::cleanup() {
  delete w_;
  w_ = nullptr;
}

// Positions in twips relative to the container, as laid out at the opening size.
void MainWindowTest::controlSitsAtItsPlace_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("container");
  QTest::addColumn<QRect>("twips");
  // Each row gives the object name, the object name its direct parent must have, and its rectangle
  // in twips. The test divides every number by 15, so Toolbar1 at 720, 180, 4635, 840 must sit at
  // 48, 12, 309, 56 pixels.
  QTest::newRow("Toolbar1") << "Toolbar1" << "frmMainClient" << QRect(720, 180, 4635, 840);
  QTest::newRow("picParrot") << "picParrot" << "frmMainClient" << QRect(5760, 0, 1095, 1575);
  QTest::newRow("SSPanel4") << "SSPanel4" << "frmMainClient" << QRect(120, 1200, 7215, 855);
  QTest::newRow("tlbRegionShape") << "tlbRegionShape" << "SSPanel4" << QRect(180, 120, 2355, 630);
  QTest::newRow("tlbFront") << "tlbFront" << "SSPanel4" << QRect(2700, 120, 615, 630);
  QTest::newRow("tlbBack") << "tlbBack" << "SSPanel4" << QRect(3270, 120, 615, 630);
  QTest::newRow("tlbDelete") << "tlbDelete" << "SSPanel4" << QRect(4020, 120, 615, 630);
  QTest::newRow("SSPanel5") << "SSPanel5" << "SSPanel4" << QRect(4755, 150, 2295, 570);
  QTest::newRow("Picture4") << "Picture4" << "SSPanel5" << QRect(30, 45, 1110, 480);
  QTest::newRow("Picture5") << "Picture5" << "SSPanel5" << QRect(1170, 45, 1080, 480);
  QTest::newRow("SSPanel1") << "SSPanel1" << "frmMainClient" << QRect(120, 2100, 7215, 4530);
  QTest::newRow("picContainer") << "picContainer" << "SSPanel1" << QRect(0, 0, 7215, 4095);
  QTest::newRow("SSPanel2") << "SSPanel2" << "SSPanel1" << QRect(0, 4080, 7215, 375);
  QTest::newRow("Label1") << "Label1" << "SSPanel2" << QRect(60, 60, 435, 195);
  QTest::newRow("txtURL") << "txtURL" << "SSPanel2" << QRect(540, 0, 6255, 375);
  QTest::newRow("imgFileSelect") << "imgFileSelect" << "SSPanel2" << QRect(6825, 45, 330, 285);
  // The row tag differs from the object name here; only the second column is looked up.
  QTest::newRow("banner") << "picBanner" << "frmMainClient" << QRect(825, 6615, 5655, 600);
  // The map picture fills picContainer exactly: 7215 by 4095 twips is 481 by 273 pixels, the same
  // size installedImageViewTakesTheCanvas expects of an installed view.
  QTest::newRow("picMapImg") << "picMapImg" << "picContainer" << QRect(0, 0, 7215, 4095);
}

void MainWindowTest::controlSitsAtItsPlace() {
  QFETCH(QString, name);
  QFETCH(QString, container);
  QFETCH(QRect, twips);
  // findChild searches all descendants, so the parent check that follows is what pins the control
  // to the right container.
  auto* control = w_->findChild<QWidget*>(name);
  QVERIFY2(control, qPrintable(name));
  QVERIFY(control->parentWidget());
  QCOMPARE(control->parentWidget()->objectName(), container);
  // Every number in the table is a multiple of 15, so integer division loses nothing. txtURL's
  // 6255 twips give the 417 pixels that growingMovesBarAndBanner starts from.
  const QRect pixels(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
  QCOMPARE(control->geometry(), pixels);
}

void MainWindowTest::mainToolbarButtons_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("tip");
  // Indexes are 1-based and run left to right along the toolbar, which mainToolbarButtons checks
  // through each button's x position.
  QTest::newRow("1") << 1 << "Create" << "Create a new imagemap";
  QTest::newRow("2") << 2 << "Open" << "Open an existing Zonemark file";
  QTest::newRow("3") << 3 << "Save" << "Save as a Zonemark file";
  QTest::newRow("4") << 4 << "Compile" << "Compile to HTML code";
  QTest::newRow("5") << 5 << "Options" << "Set Zonemark options";
  QTest::newRow("6") << 6 << "Exit" << "Leave Zonemark";
  QTest::newRow("7") << 7 << "Help" << "Zonemark help";
}

void MainWindowTest::mainToolbarButtons() {
  QFETCH(int, index);
  QFETCH(QString, caption);
  QFETCH(QString, tip);
  QToolButton* b = w_->mainButton(index);
  QVERIFY(b);
  QCOMPARE(b->parentWidget(), w_->findChild<QWidget*>("Toolbar1"));
  QCOMPARE(b->text(), caption);
  QCOMPARE(b->toolTip(), tip);
  // The accessible name repeats the caption, so a screen reader announces the same word the button
  // shows.
  QCOMPARE(b->accessibleName(), caption);
  QVERIFY(!b->icon().isNull());
  QVERIFY(b->isEnabled());
  // Seven equal buttons side by side, left to right in index order.
  QCOMPARE(b->x(), (index - 1) * b->width());
}

void MainWindowTest::regionToolTips_data() {
  QTest::addColumn<QString>("bar");
  QTest::addColumn<int>("tool");
  QTest::addColumn<QString>("tip");
  // Rows with a tool number from 1 to 4 are the shape buttons reached through toolButton. Rows
  // with 0 are bars holding a single button, found by scanning the bar.
  QTest::newRow("Pointer") << "tlbRegionShape" << 1 << "Pointer";
  QTest::newRow("Rectangle") << "tlbRegionShape" << 2 << "Draw Rectangle";
  QTest::newRow("Circle") << "tlbRegionShape" << 3 << "Draw Circle";
  QTest::newRow("Polygon") << "tlbRegionShape" << 4 << "Draw Polygon";
  QTest::newRow("front") << "tlbFront" << 0 << "Move region in front of all others";
  QTest::newRow("back") << "tlbBack" << 0 << "Move region behind all others";
  QTest::newRow("delete") << "tlbDelete" << 0 << "Delete the selected region";
}

void MainWindowTest::regionToolTips() {
  QFETCH(QString, bar);
  QFETCH(int, tool);
  QFETCH(QString, tip);
  QToolButton* b = nullptr;
  if (tool > 0) {
    b = w_->toolButton(tool);
  } else {
    // Only direct children are taken, and Qt's own helper widgets, named with a qt_ prefix, are
    // skipped. The last remaining button wins, so each such bar is expected to hold exactly one
    // button of its own.
    const auto buttons = w_->findChild<QWidget*>(bar)->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    for (QToolButton* candidate : buttons)
      if (!candidate->objectName().startsWith("qt_")) b = candidate;
  }
  QVERIFY(b);
  QCOMPARE(b->parentWidget()->objectName(), bar);
  QCOMPARE(b->toolTip(), tip);
  QCOMPARE(b->accessibleName(), tip);
  QVERIFY(!b->icon().isNull());
  // Region toolbars wait for a document.
  QVERIFY(!b->isEnabled());
}

// Every descendant with an object name is checked, shown or not. Unnamed widgets, Qt's own qt_
// helpers, the client area and the two boxes inside SSPanel5 are left out.
void MainWindowTest::everyVisibleControlHasAnAccessibleName() {
  const auto named = w_->findChildren<QWidget*>();
  int checked = 0;
  for (QWidget* c : named) {
    const QString name = c->objectName();
    if (name.isEmpty() || name.startsWith("qt_") || name == "frmMainClient" || name == "Picture4" ||
        name == "Picture5")
      continue;
    QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(name));
    ++checked;
  }
  // Guards against a search that finds nothing, which would let the loop pass without checking a
  // single control.
  QVERIFY(checked > 0);
}

// Before any document exists, the URL box is disabled, holds the hint text and paints its disabled
// background gray (192, 192, 192). The file-select icon and the canvas are hidden, and both
// read-outs are empty.
void MainWindowTest::openingState() {
  QCOMPARE(w_->windowTitle(), QString("Zonemark"));
  QLineEdit* url = w_->urlBox();
  QCOMPARE(url->text(), QString("Aye matey, try the 'Create' button to be starting a new imagemap..."));
  QVERIFY(!url->isEnabled());
  QCOMPARE(url->palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));
  QVERIFY(!w_->fileSelect()->isVisible());
  QCOMPARE(w_->findChild<QLabel*>("Label1")->text(), QString("URL:"));
  QVERIFY(w_->sizeReadout()->text().isEmpty());
  QVERIFY(w_->pointReadout()->text().isEmpty());
  QVERIFY(!w_->canvas()->isVisible());
  // Each picture must have loaded a valid drawing and be shown; the failure message names it by
  // object name.
  for (const char* icon : {"Image3", "Image4", "imgQuorvex", "picBanner"}) {
    auto* picture = w_->findChild<zm::app::SvgPicture*>(icon);
    QVERIFY2(picture && picture->isValid() && picture->isVisible(), icon);
  }
}

// The layout keeps its opening size below the menu bar; the window is
// taller by the bar.
void MainWindowTest::opensAtItsSizeCentred() {
  // The layout below the bar is 497 by 487 pixels. On a 1920 by 1080 screen with a 22-pixel bar,
  // the window sits at x 711 and y 285, halving the room left on each axis.
  const int bar = w_->menuBar()->height();
  QVERIFY(bar > 0);
  QCOMPARE(w_->menuBar()->geometry(), QRect(0, 0, 497, bar));
  QCOMPARE(w_->centralWidget()->geometry(), QRect(0, bar, 497, 487));
  QCOMPARE(w_->size(), QSize(497, 487 + bar));
  QCOMPARE(w_->minimumSize(), QSize(497, 487 + bar));
  const QRect screen = w_->screen()->geometry();
  QCOMPARE(w_->x(), screen.left() + (screen.width() - 497) / 2);
  QCOMPARE(w_->y(), screen.top() + (screen.height() - 487 - bar) / 2);
}

void MainWindowTest::growingMovesBarAndBanner() {
  const int bar = w_->menuBar()->height();
  // Grows the window by 300 pixels across and 200 down, leaving the bar's height as it was.
  w_->resize(497 + 300, 487 + bar + 200);
  // QTRY_COMPARE polls while events run, because the layout answers the resize only once the
  // resize event has been handled.
  QTRY_COMPARE(w_->centralWidget()->size(), QSize(797, 687));
  // Each expected value is the opening pixel geometry from the twips table plus the growth.
  // SSPanel1 at 120, 2100, 7215, 4530 twips is 8, 140, 481, 302 pixels, now 300 wider and 200
  // taller.
  QCOMPARE(w_->canvasFrame()->geometry(), QRect(8, 140, 481 + 300, 302 + 200));
  QCOMPARE(w_->imageView()->geometry(), QRect(0, 0, 481 + 300, 273 + 200));
  // The URL strip keeps its 25-pixel height and rides down with the bottom of the frame, from 272
  // to 472.
  QCOMPARE(w_->findChild<QWidget*>("SSPanel2")->geometry(), QRect(0, 272 + 200, 481 + 300, 25));
  QCOMPARE(w_->urlBox()->width(), 417 + 300);
  QCOMPARE(w_->fileSelect()->x(), 455 + 300);
  const QRect banner = w_->findChild<QWidget*>("picBanner")->geometry();
  QCOMPARE(banner.top(), 441 + 200);
  // The banner moves right by 150, half of the 300 added, so it stays centred while keeping its
  // 377 by 40 size.
  QCOMPARE(banner.left(), 55 + 150);
  QCOMPARE(banner.size(), QSize(377, 40));
  // Back to the opening size: the layout numbers hold again.
  w_->resize(497, 487 + bar);
  QTRY_COMPARE(w_->canvasFrame()->geometry(), QRect(8, 140, 481, 302));
}

void MainWindowTest::buttonsReportTheirPosition() {
  // mainToolbarClicked carries the 1-based index of the button clicked, so seven clicks in order
  // must report 1 to 7.
  QSignalSpy spy(w_, &MainWindow::mainToolbarClicked);
  for (int i = 1; i <= 7; ++i) QTest::mouseClick(w_->mainButton(i), Qt::LeftButton);
  QCOMPARE(spy.count(), 7);
  for (int i = 0; i < 7; ++i) QCOMPARE(spy.at(i).at(0).toInt(), i + 1);

  // The shape bar is disabled until a document exists, as regionToolTips checks, and a click on a
  // disabled button emits nothing, so the bar is switched on by hand first.
  w_->regionShapeToolbar()->setEnabled(true);
  QSignalSpy tools(w_, &MainWindow::toolClicked);
  QTest::mouseClick(w_->toolButton(3), Qt::LeftButton);
  QCOMPARE(tools.count(), 1);
  QCOMPARE(tools.at(0).at(0).toInt(), 3);
}

void MainWindowTest::logoDoubleClickIsReported() {
  QSignalSpy spy(w_, &MainWindow::logoDoubleClicked);
  QTest::mouseDClick(w_->logo(), Qt::LeftButton);
  QCOMPARE(spy.count(), 1);
}

void MainWindowTest::closeAsksConfirmExit() {
  int asked = 0;
  // confirm_exit returning true cancels the close, so the window must stay visible; the counter
  // shows the callback runs once per close.
  w_->confirm_exit = [&] {
    ++asked;
    return true;  // cancelled
  };
  w_->close();
  QCOMPARE(asked, 1);
  QVERIFY(w_->isVisible());
  // Returning false lets the close go ahead and hide the window.
  w_->confirm_exit = [&] {
    ++asked;
    return false;
  };
  w_->close();
  QCOMPARE(asked, 2);
  QVERIFY(!w_->isVisible());
}

void MainWindowTest::installedImageViewTakesTheCanvas() {
  // The view is created without a parent; once installed it is a child of the canvas frame, so the
  // window deletes it in cleanup.
  auto* view = new QWidget;
  view->setObjectName("picContainer");
  w_->InstallImageView(view);
  QCOMPARE(w_->imageView(), view);
  QCOMPARE(w_->canvas()->parentWidget(), view);
  QCOMPARE(view->parentWidget(), w_->canvasFrame());
  QCOMPARE(view->geometry(), QRect(0, 0, 481, 273));
  // Exactly one widget named picContainer may be left after the new view takes that place.
  QCOMPARE(w_->findChildren<QWidget*>("picContainer").size(), 1);
}

void MainWindowTest::everyPictureDrawingIsValid() {
  int count = 0;
  // Walks the three resource folders and parses every SVG drawing. The count of at least 20 stops
  // an empty or missing resource folder from passing unnoticed.
  for (const char* folder : {":/icons", ":/pointers", ":/pictures"}) {
    for (const QString& file : QDir(folder).entryList({"*.svg"})) {
      QSvgRenderer renderer(QString(folder) + "/" + file);
      QVERIFY2(renderer.isValid(), qPrintable(file));
      ++count;
    }
  }
  QVERIFY(count >= 20);
}

// The read-outs keep the window's font size (a narrower digit face is
// allowed) and show the widest value an image can give in full.
void MainWindowTest::readoutsShowTheWidestReadingAtTheWindowsFontSize() {
  for (QLabel* readout : {w_->sizeReadout(), w_->pointReadout()}) {
    // QFontInfo gives the pixel size the font actually resolves to, so a read-out may use another
    // face as long as its size matches the window's.
    QCOMPARE(QFontInfo(readout->font()).pixelSize(), QFontInfo(w_->font()).pixelSize());
    readout->setText(QStringLiteral(" 2184 ,  2184"));
    // The sample reading, measured in the label's own font, must fit inside the contents
    // rectangle. The failure message names the read-out with the width needed and the width
    // available.
    const int needed = readout->fontMetrics().horizontalAdvance(readout->text());
    QVERIFY2(needed <= readout->contentsRect().width(),
             qPrintable(QStringLiteral("%1: %2 > %3").arg(readout->objectName()).arg(needed)
                            .arg(readout->contentsRect().width())));
    // The label stays inside its picture box.
    QVERIFY(readout->parentWidget()->rect().contains(readout->geometry()));
  }
}

// A screen reader hears what each read-out is and its reading, at once
// after every change.
void MainWindowTest::readoutsTellScreenReadersTheirReading() {
  // Pairs each read-out with the accessible name a screen reader must announce for it.
  struct Readout {
    QLabel* label;
    const char* name;
  } readouts[] = {{w_->sizeReadout(), "Region size"}, {w_->pointReadout(), "Pointer position"}};
  for (const Readout& r : readouts) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(r.label);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(r.name));
    r.label->setText(QStringLiteral(" 123 ,  7"));
    // The value drops the leading space and the doubled space of the shown text, so " 123 ,  7" is
    // read as "123 , 7"; the description carries the same reading.
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("123 , 7"));
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("123 , 7"));
    r.label->setText(QStringLiteral(" 2184 ,  15"));
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("2184 , 15"));
    r.label->clear();
    // Clearing the label must clear the reading too, not leave the last value behind.
    QVERIFY(a->text(QAccessible::Value).isEmpty());
  }
}

void MainWindowTest::accessibleNameFollowsTheCaption() {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w_);
  QVERIFY(a);
  QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Zonemark"));
  // The new title must reach both the widget's accessible name and the interface fetched before
  // the change, without querying it again.
  w_->setWindowTitle(QStringLiteral("Zonemark - shop.zon"));
  QCOMPARE(w_->accessibleName(), QStringLiteral("Zonemark - shop.zon"));
  QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Zonemark - shop.zon"));
  w_->setWindowTitle(QStringLiteral("Zonemark"));
  QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Zonemark"));
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared inside this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
