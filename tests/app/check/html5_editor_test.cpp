// The editor's parts of the HTML5 output: the Region Text dialog bound to
// its model, the checker's window (findings, re-checking after a change,
// double-click to select), F2 and the checker through Html5Wiring.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "app/check/checker_window.h"
#include "app/check/html5_wiring.h"
#include "app/frame/dialog_registry.h"
#include "app/frame/main_window.h"
#include "app/guidance/help_window.h"
#include "app/links/region_text_dialog.h"
#include "app/canvas/canvas_widget.h"
#include "core/canvas/canvas_model.h"
#include "core/compile/compile_dialogs.h"
#include "core/document/document_history.h"
#include "core/links/dialog_placement.h"
#include "core/links/region_text_model.h"
#include "support/scripted_prompts.h"
#include "support/named_child.h"
#include "support/white_picture.h"

using namespace zm;
using zm::app::CheckerWindow;
using zm::app::RegionTextDialog;

namespace {

using zm::test::Child;

// Pixel box x1..x2, y1..y2 as a rectangle region.
RegionRecord Box(int x1, int y1, int x2, int y2, const char* url, const char* alt) {
  // Box turns pixel corners into a rectangle record in twips, 15 per pixel, with right and bottom
  // exclusive. For example, Box(10, 10, 60, 60) gives left 150, top 150, width 750 and height 750.
  // Each value is narrowed to std::int16_t, so pixel coordinates must stay at or below 2184 (2184
  // x 15 = 32760).
  RegionRecord r;
  r.kind = kKindRectangle;
  r.left = static_cast<std::int16_t>(x1 * 15), r.top = static_cast<std::int16_t>(y1 * 15);
  r.width = static_cast<std::int16_t>((x2 - x1) * 15), r.height = static_cast<std::int16_t>((y2 - y1) * 15);
  // Both strings are assigned into the record, so callers can pass literals.
  r.url = url;
  r.alt = alt;
  return r;
}

// Gives each test the same small document: an image marked as loaded, map name "m", and two
// 50-pixel squares. The second square overlaps the first from pixel 40 to 60. With this content
// the checker reports a single W3 finding, on region 2.
void FillDocument(Document& doc) {
  doc.image_loaded = true;
  doc.props.map_name = "m";
  doc.props.img_alt_description = "Picture";
  // Append order fixes the region numbers: this box is region 1 and the next is region 2.
  doc.store.Append(Box(10, 10, 60, 60, "one.htm", "One"));
  doc.store.Append(Box(40, 40, 90, 90, "two.htm", "Two"));  // partly under region 1
}

}  // namespace

// Each slot builds its own Document or MainWindow, so no state carries from one test to the next
// except the dialog registry, which cleanup restores.
class Html5EditorTest : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls cleanup after every test function. The wiring test registers a scripted lambda
  // under "frmRegionText", so the real dialog is put back here; otherwise later tests would get
  // the lambda.
  void cleanup() {
    app::UnregisterDialog("frmRegionText");
    app::RegisterRegionTextDialog();
  }

  void regionTextDialogShowsItsControls() {
    Document doc;
    FillDocument(doc);
    // The model is bound to region 2 of the two, which the label below reads back as "Region 2 of
    // 2".
    RegionTextModel model(doc, 2);
    RegionTextDialog dialog(model);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmRegionText"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Region Text"));
    QCOMPARE(Child<QLabel>(&dialog, "lblRegion")->text(), QStringLiteral("Region 2 of 2: rectangle, two.htm"));
    QCOMPARE(Child<QLabel>(&dialog, "lblAlt")->text(), QStringLiteral("Alternative text:"));
    QCOMPARE(Child<QLabel>(&dialog, "lblTitle")->text(), QStringLiteral("Title (tool tip):"));
    QCOMPARE(Child<QLineEdit>(&dialog, "txtAlt")->text(), QStringLiteral("Two"));
    QCOMPARE(Child<QLineEdit>(&dialog, "txtAlt")->maxLength(), 1000);
    QCOMPARE(Child<QLineEdit>(&dialog, "txtTitle")->maxLength(), 1000);
    QCOMPARE(Child<QPushButton>(&dialog, "cmdOK")->text(), QStringLiteral("&OK"));
    QCOMPARE(Child<QPushButton>(&dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    QVERIFY(Child<QPushButton>(&dialog, "cmdOK")->isDefault());
    // Every line edit, button and label in the dialog needs an accessible name. A failure message
    // names the widget by its object name.
    for (QWidget* w : dialog.findChildren<QWidget*>())
      if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w))
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
  }

  // The region stays in sight: a region where the dialog would be centred
  // has the dialog beside it instead.
  void regionTextOpensBesideItsRegion() {
    test::ScriptedPrompts prompts;
    Settings settings;
    settings.show_tips = 1;
    app::MainWindow window(settings, &prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A 2000 x 2000 picture makes the canvas larger than the window, so the window's centre is
    // sure to fall on the canvas.
    test::LoadWhitePicture(window, 2000, 2000);
    app::CanvasWidget* canvas = window.canvas();
    // The window's centre is mapped into canvas coordinates, and the 40 x 40 box is built around
    // it. That is exactly where a centred dialog would cover the region.
    const QPoint centre = canvas->mapFromGlobal(window.frameGeometry().center());
    QVERIFY(canvas->visibleRegion().contains(centre));
    const QRect box(centre - QPoint(20, 20), QSize(40, 40));
    // QRect's right() and bottom() are inclusive while Box expects exclusive ends, hence the + 1
    // on each.
    window.document().store.Append(Box(box.left(), box.top(), box.right() + 1, box.bottom() + 1, "a.htm", ""));
    RegionTextModel model(window.document(), 1);
    RegionTextDialog dialog(model, &window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The region is converted to global coordinates so it can be compared with the dialog's
    // frameGeometry.
    const QRect region(canvas->mapToGlobal(box.topLeft()), box.size());
    const QRect own = dialog.frameGeometry();
    QVERIFY2(!own.intersects(region), qPrintable(QStringLiteral("dialog %1,%2 %3x%4 over region %5,%6")
                                                    .arg(own.x()).arg(own.y()).arg(own.width()).arg(own.height())
                                                    .arg(region.x()).arg(region.y())));
    // The region is grown by kBesideGap + 1 on every side. The dialog must reach into this band,
    // so it sits next to the region and not merely somewhere clear of it.
    const QRect near = region.adjusted(-kBesideGap - 1, -kBesideGap - 1, kBesideGap + 1, kBesideGap + 1);
    QVERIFY(own.intersects(near));
  }

  void regionTextOkStoresAndEscCancels() {
    Document doc;
    FillDocument(doc);
    {
      // This inner scope destroys the first model and dialog before the document is read, so the
      // checks below see only what OK wrote into the store.
      RegionTextModel model(doc, 1);
      RegionTextDialog dialog(model);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      // The dialog opens with the keyboard focus in the alternative-text field.
      QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(&dialog, "txtAlt"));
      // Typed text and text put in (QTest types Latin-1 keys only).
      Child<QLineEdit>(&dialog, "txtAlt")->setText(QStringLiteral("Caf\u00e9 & more"));
      QTest::keyClicks(Child<QLineEdit>(&dialog, "txtTitle"), QStringLiteral("Open daily"));
      QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
      // Clicking OK hides the dialog.
      QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(QString::fromStdString(doc.store.region(1).alt), QStringLiteral("Caf\u00e9 & more"));
    QCOMPARE(doc.store.region(1).title, std::string("Open daily"));
    // Storing text through OK marks the image as changed.
    QVERIFY(doc.image_dirty);

    // The dirty flag is cleared so the Escape half can show that cancelling leaves it false.
    doc.image_dirty = false;
    RegionTextModel model(doc, 1);
    RegionTextDialog dialog(model);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(Child<QLineEdit>(&dialog, "txtAlt"), QStringLiteral("lost"));
    // Escape must report Cancel and drop the typed "lost": both the alt text and the dirty flag
    // stay as they were.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(model.outcome(), RegionTextModel::Outcome::Cancel);
    QCOMPARE(QString::fromStdString(doc.store.region(1).alt), QStringLiteral("Caf\u00e9 & more"));
    QVERIFY(!doc.image_dirty);
  }

  void checkerWindowFollowsChangesAndSelectsOnDoubleClick() {
    Document doc;
    FillDocument(doc);
    int selected = 0;
    // The window is given the document, a callback that reports the image size (fixed at 200 x 200
    // here), and a callback that receives the region number picked by a double-click.
    CheckerWindow window(doc, [] { return std::optional<PixelSize>(PixelSize{200, 200}); },
                         [&selected](int n) { selected = n; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.isModal());
    QTreeWidget* list = Child<QTreeWidget>(&window, "lstFindings");
    // FillDocument yields one row. Its columns are region number, kind, severity and code.
    QCOMPARE(list->topLevelItemCount(), 1);
    QTreeWidgetItem* row = list->topLevelItem(0);
    QCOMPARE(row->text(0), QStringLiteral("2"));
    QCOMPARE(row->text(1), QStringLiteral("rectangle"));
    QCOMPARE(row->text(2), QStringLiteral("warning"));
    QCOMPARE(row->text(3), QStringLiteral("W3"));
    QCOMPARE(Child<QLabel>(&window, "lblSummary")->text(), QStringLiteral("0 errors, 1 warning, 0 notes."));

    // A change shows without being asked for.
    doc.store.region(1).alt.clear();
    // The document is changed directly with no call to the window, so the list must refresh by
    // itself. QTRY polls for up to 3 s. Clearing region 1's alt adds W1, and that row comes first.
    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 2, 3000);
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("W1"));

    // Row 1 is now region 2's W3. The single click before the double-click makes the gesture match
    // a real one, and the select callback must receive 2.
    const QRect rect = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(selected, 2);
  }

  // F1 on a finding, or a double-click on its code, opens that finding's
  // help page (built into the program); a double-click there still selects.
  void checkerOpensAFindingsHelpPageOnF1AndOnItsCode() {
    Document doc;
    FillDocument(doc);
    doc.store.region(1).alt.clear();  // W1 on region 1, W3 on region 2
    int selected = 0;
    CheckerWindow window(doc, [] { return std::optional<PixelSize>(PixelSize{200, 200}); },
                         [&selected](int n) { selected = n; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A static local runs its initialiser only once per process, so the help key is installed a
    // single time even if this function is run again. The comma expression only supplies the true
    // used to initialise the static.
    static bool help_key = (app::InstallHelpKey(*qobject_cast<QApplication*>(QCoreApplication::instance())), true);
    Q_UNUSED(help_key);
    QTreeWidget* list = Child<QTreeWidget>(&window, "lstFindings");
    QCOMPARE(list->topLevelItemCount(), 2);
    // The lambda returns the file name of the page shown in the help window, or an empty string
    // when no help window exists.
    const auto shown = [] { return app::HelpWindow() ? app::HelpWindow()->source().fileName() : QString(); };

    // The list needs the focus so that the F1 key clicks reach it.
    list->setFocus();
    const char* const pages[] = {"check-w1.html", "check-w3.html"};
    // Row 0 is W1 and row 1 is W3. Each row's page must be shown, and its text must contain that
    // row's code followed by ": ".
    for (int row = 0; row < 2; ++row) {
      list->setCurrentItem(list->topLevelItem(row));
      QTest::keyClick(list, Qt::Key_F1);
      QCOMPARE(shown(), QLatin1String(pages[row]));
      QVERIFY(app::HelpWindow()->toPlainText().contains(list->topLevelItem(row)->text(3) + QStringLiteral(": ")));
    }

    // Without a row, F1 gives the checker's own page.
    list->setCurrentItem(nullptr);
    // With no current row, F1 falls back to the checker's general page.
    QTest::keyClick(list, Qt::Key_F1);
    QCOMPARE(shown(), QStringLiteral("checker.html"));
    // This targets the code column (3) of row 1. A double-click there must open check-w3.html and
    // also select region 2.
    const QRect code = list->visualRect(list->indexFromItem(list->topLevelItem(1), 3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, code.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, code.center());
    QCOMPARE(shown(), QStringLiteral("check-w3.html"));
    QCOMPARE(selected, 2);
    // The help window is closed so it does not stay open into later tests.
    app::HelpWindow()->close();
  }

  // Every code the checker gives has its page built into the program.
  void everyCheckerCodeHasAPageInTheProgram_data() {
    QTest::addColumn<QString>("code");
    for (const char* code : {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9",
                             "W10", "N1", "N2"})
      QTest::newRow(code) << QString::fromLatin1(code);
  }
  void everyCheckerCodeHasAPageInTheProgram() {
    QFETCH(QString, code);
    // The resource name uses the lower-cased code; for example, "W10" must exist as
    // ":/help/check-w10.html".
    QVERIFY(QFile::exists(QStringLiteral(":/help/check-") + code.toLower() + QStringLiteral(".html")));
  }

  // Region Text is offered only for a selected region of a loaded image,
  // Compile HTML5 whenever Compile is; both are set as their menu opens.
  void menuItemsAreEnabledAsTheirMenuOpens() {
    app::MainWindow main;
    app::Html5Wiring wiring(main);
    app::AddHtml5MenuItems(main, wiring);
    auto* edit = main.findChild<QMenu*>(QStringLiteral("menuEdit"));
    auto* file = main.findChild<QMenu*>(QStringLiteral("menuFile"));
    QVERIFY(edit && file);
    QAction* text = main.findChild<QAction*>(QStringLiteral("actionRegionText"));
    QAction* html5 = main.findChild<QAction*>(QStringLiteral("actionCompileHtml5"));
    QVERIFY(text && html5);
    QAction* responsive = main.findChild<QAction*>(QStringLiteral("actionCompileResponsive"));
    QVERIFY(responsive);
    QVERIFY(edit->actions().contains(text) && file->actions().contains(html5));
    // Compile Responsive must come directly after Compile HTML5 in the File menu.
    QCOMPARE(file->actions().indexOf(responsive), file->actions().indexOf(html5) + 1);

    // aboutToShow is emitted by hand to run the enabling logic without opening the menu. At this
    // point no image is loaded, so Region Text is off.
    emit edit->aboutToShow();
    QVERIFY(!text->isEnabled());
    Document& doc = main.document();
    FillDocument(doc);
    // The image is now loaded but no region is current, which still leaves Region Text disabled.
    emit edit->aboutToShow();
    QVERIFY2(!text->isEnabled(), "no region selected");
    doc.current_region = 2;
    emit edit->aboutToShow();
    QVERIFY(text->isEnabled());

    // Both compile items follow the Compile item's state every time the File menu opens, and the
    // off, on, off sequence checks both directions.
    for (bool on : {false, true, false}) {
      main.menu().compile->setEnabled(on);
      emit file->aboutToShow();
      QCOMPARE(html5->isEnabled(), on);
      QCOMPARE(responsive->isEnabled(), on);
    }
  }

  // File > Compile Responsive...: the form asked (and remembered in the
  // settings file), the map name, the text on the clipboard, and a changed
  // map name as one undo step.
  void compileResponsiveFromTheMenu() {
    // The settings file lives in a temporary folder and is read back at the end to confirm the
    // chosen form was written.
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("Zonemark.ini"));
    test::ScriptedPrompts prompts;
    app::MainWindow main({}, &prompts);
    app::Html5Wiring wiring(main, ini.toStdString());
    app::AddHtml5MenuItems(main, wiring);
    Document& doc = main.document();
    FillDocument(doc);
    doc.image_path = "/pics/shop.gif";
    // 3000 twips gives a 200-pixel canvas. The history is reset so that the compile's map-name
    // change is the only undo step counted below.
    main.canvasModel().SetCanvasSize(3000, 3000);
    main.history().Reset();
    // Scripted answers cover a choice (index 1), the map-name form and a closing message.
    // Exhausted below confirms that each was used. Choice 1 ends up stored as
    // WebForm::Html5Responsive.
    prompts.AnswerChoice(1);
    prompts.AnswerDialog([&prompts](DialogModel& m) {
      auto& d = dynamic_cast<MapNameModel&>(m);
      d.map_name = "shop";
      QVERIFY(d.PressOk(prompts));
    });
    prompts.AnswerMessage(MessageAnswer::Ok);
    main.findChild<QAction*>(QStringLiteral("actionCompileResponsive"))->trigger();
    QVERIFY(prompts.Exhausted());
    const QString text = QGuiApplication::clipboard()->text();
    // The clipboard text must use the new map name in usemap and must contain "ResizeObserver".
    QVERIFY2(text.contains(QStringLiteral("usemap=\"#shop\"")) && text.contains(QStringLiteral("ResizeObserver")),
             qPrintable(text));
    QCOMPARE(main.settings().responsive_form, WebForm::Html5Responsive);
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Responsive Form=html5-responsive"));
    // Renaming the map counts as exactly one undo step, labelled "Compile Options".
    QCOMPARE(main.history().step_count(), std::size_t(1));
    QCOMPARE(main.history().UndoLabel(), std::string("Compile Options"));
  }

  // The checker opens beside the main window, every column's text whole.
  void checkerOpensBesideTheWindowWideEnoughForItsMessages() {
    app::MainWindow main;
    app::Html5Wiring wiring(main);
    Document& doc = main.document();
    FillDocument(doc);
    // The main window is placed at the screen's top-left corner before the checker is positioned
    // against it.
    main.move(0, 0);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    wiring.ShowChecker();
    CheckerWindow* checker = wiring.checker();
    QVERIFY(checker && checker->isVisible());
    QTreeWidget* list = checker->findings();
    QVERIFY(list->topLevelItemCount() > 0);
    QHeaderView* header = list->header();
    const QAbstractItemView* view = list;  // where sizeHintForColumn is public
    for (int c = 0; c < list->columnCount(); ++c) {
      // Each column's preferred content width, measured from the column's start, must fit inside
      // both its header section and the viewport, so no text is cut.
      const int end = header->sectionViewportPosition(c) + view->sizeHintForColumn(c);
      QVERIFY2(end <= header->sectionViewportPosition(c) + header->sectionSize(c) && end <= list->viewport()->width(),
               qPrintable(QStringLiteral("column %1 is cut").arg(c)));
    }
    // The checker must lie within the screen's available area and share the main window's top
    // edge.
    const QRect room = main.screen()->availableGeometry();
    const QRect m = main.frameGeometry();
    const QRect placed = checker->frameGeometry();
    QVERIFY(room.contains(placed));
    QCOMPARE(placed.top(), m.top());
    // On the main window's right, else its left, else at the screen's edge.
    if (m.right() + placed.width() <= room.right())
      QCOMPARE(placed.left(), m.right() + 1);
    else if (m.left() - placed.width() >= room.left())
      QCOMPARE(placed.right(), m.left() - 1);
    else
      QCOMPARE(placed.right(), room.right());
  }

  void wiringEditsTheSelectedRegionOnF2AndSelectsFromTheChecker() {
    app::MainWindow main;
    app::Html5Wiring wiring(main);
    Document& doc = main.document();
    FillDocument(doc);
    CanvasModel& model = main.canvasModel();
    model.SetCanvasSize(3000, 3000);
    // A display is built for each region, numbered from 1 up to the store's count.
    for (int i = 1; i <= doc.store.count(); ++i) model.RebuildRegionDisplay(i);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The 3000-twip canvas is reported as 3000 / 15 = 200 pixels each way.
    QCOMPARE(wiring.ImageSize(), std::optional<PixelSize>(PixelSize{200, 200}));

    int asked = 0;
    // The real Region Text dialog is replaced with a lambda that counts its calls, sets the alt
    // text and presses OK. cleanup re-registers the real dialog afterwards.
    app::RegisterDialog("frmRegionText", [&asked](DialogModel& m, QWidget*) {
      auto& text = dynamic_cast<RegionTextModel&>(m);
      ++asked;
      text.txtAlt = "Second";
      text.Ok();
    });
    // Without a selection F2 does nothing.
    QTest::keyClick(&main, Qt::Key_F2);
    // F2 was pressed with no current region, so the dialog must not be asked for.
    QCOMPARE(asked, 0);
    doc.current_region = 2;
    QTest::keyClick(&main, Qt::Key_F2);
    QCOMPARE(asked, 1);
    QCOMPARE(doc.store.region(2).alt, std::string("Second"));

    wiring.ShowChecker();
    CheckerWindow* checker = wiring.checker();
    QVERIFY(checker && checker->isVisible());
    QTreeWidget* list = checker->findings();
    // The checker still reports a single finding, which belongs to region 2.
    QCOMPARE(list->topLevelItemCount(), 1);
    // Clearing the selection and the highlight means that only the double-click below can set
    // current_region back to 2.
    doc.current_region = -1;
    model.Unhighlight();
    const QRect rect = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(doc.current_region, 2);
  }
};

QTEST_MAIN(Html5EditorTest)
#include "html5_editor_test.moc"
