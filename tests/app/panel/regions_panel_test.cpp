// The Regions Panel over the whole editor: shown and hidden from View (the
// window grows by it, the layout keeps its size), its selection in step with
// the canvas both ways, a URL edited in place, the keys on a row, and rows
// screen readers can name.
#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QToolButton>

#include "app/canvas/canvas_widget.h"
#include "app/check/html5_wiring.h"
#include "app/editor_window.h"
#include "app/panel/regions_table_model.h"
#include "core/links/region_text_model.h"

using zm::test::EditorWindow;

// Qt Test runs each private slot below as one test, with init before it and cleanup after it, so
// every test starts with its own folder, scripted answers and editor window.
class RegionsPanelTest : public QObject {
  Q_OBJECT
 private slots:
  // Builds the temporary folder, clears the scripted answers and opens an editor whose settings
  // file lies inside that folder. It then shows the window, because the tests click widgets by
  // their on-screen rectangles.
  void init();
  // Resets the editor before the folder, the reverse of the order init made them in, because the
  // editor was given a settings path inside that folder.
  void cleanup();
  void hiddenAtFirstAndToggledFromView();
  void followsTheCanvasSelection();
  void choosingARowSelectsOnTheCanvas();
  void editsAUrlInPlace();
  void editsTextsInPlace();
  void cellsFollowTheRegionTextDialogAtOnce();
  void keysActOnTheSelectedRow();
  void unreachableRegionsAreChosenAndDeletedHere();
  void rowsHaveFullAccessibleNames();

 private:
  // Both accessors read through the panel on every call, so they always reach the current test's
  // editor.
  QTableView* View() const { return ed_->panel->view(); }
  QAbstractItemModel* Model() const { return View()->model(); }
  // Three regions: rectangles 1 and 2, polygon 3 (link map.htm, target main).
  void ThreeRegions();
  // Clicks the centre of a cell's visual rectangle in the viewport. An index beyond the rows, or a
  // hidden column, gives an empty rectangle and fails the test.
  void ClickRow(int row, int column = 0);

  std::unique_ptr<QTemporaryDir> folder_;
  // Holds queued answers for the editor's dialogs and messages (AnswerDialog, AnswerMessage), and
  // a log of what was asked that tests read back.
  zm::test::ScriptedPrompts prompts_;
  std::unique_ptr<EditorWindow> ed_;
};

void RegionsPanelTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  // A fresh value drops any answers and log entries left over from the previous test.
  prompts_ = zm::test::ScriptedPrompts();
  ed_ = std::make_unique<EditorWindow>(folder_->filePath("Zonemark.ini"), prompts_);
  ed_->Show();
}

void RegionsPanelTest::cleanup() {
  ed_.reset();
  folder_.reset();
}

// The store numbers regions from 1 in drawing order, so table rows 0, 1 and 2 are regions 1, 2 and
// 3.
void RegionsPanelTest::ThreeRegions() {
  ed_->Create(zm::test::CopyFixture(*folder_, "images/wide.gif"));
  ed_->DrawRectangle(10, 10, 60, 60, "a.htm");
  ed_->DrawRectangle(100, 10, 160, 60, "b.htm");
  ed_->DrawPolygon({{300, 200}, {360, 200}, {330, 260}}, "map.htm", "main");
  // A failing QCOMPARE returns only from this helper. The calling test then goes on.
  QCOMPARE(ed_->doc().store.count(), 3);
}

void RegionsPanelTest::ClickRow(int row, int column) {
  const QRect cell = View()->visualRect(Model()->index(row, column));
  QVERIFY(!cell.isEmpty());
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, cell.center());
}

void RegionsPanelTest::hiddenAtFirstAndToggledFromView() {
  QVERIFY(ed_->panel->isHidden());
  QAction* toggle = ed_->window->menu().regions_panel;
  QVERIFY(!toggle->isChecked());
  // Taken while the panel is hidden, so the checks below can show that the window grows while the
  // client area keeps its size.
  const QSize client = ed_->window->client()->size();
  const int width = ed_->window->width();

  QTest::keyClick(ed_->window.get(), Qt::Key_L, Qt::ControlModifier);
  QTRY_VERIFY(ed_->panel->isVisible());
  QVERIFY(toggle->isChecked());
  QTRY_COMPARE(ed_->window->client()->size(), client);
  QVERIFY(ed_->window->width() > width + 200);
  // The panel must start at or right of the client's right edge, beside the layout rather than
  // over it.
  QVERIFY(ed_->panel->x() >= ed_->window->client()->geometry().right());

  QTest::keyClick(ed_->window.get(), Qt::Key_L, Qt::ControlModifier);
  QTRY_VERIFY(ed_->panel->isHidden());
  QVERIFY(!toggle->isChecked());
  QTRY_COMPARE(ed_->window->width(), width);
  QCOMPARE(ed_->window->client()->size(), client);
  QVERIFY(!ed_->panel->Shown());

  // Closing the window hides the panel with it; the user's choice stands.
  ed_->panel->SetShown(true);
  // The user's choice, which closing the window must not clear.
  QVERIFY(ed_->panel->Shown());
  ed_->window->close();
  QVERIFY(ed_->panel->Shown());
  QVERIFY(toggle->isChecked());
}

void RegionsPanelTest::followsTheCanvasSelection() {
  ed_->panel->SetShown(true);
  ThreeRegions();
  QCOMPARE(Model()->rowCount(), 3);
  QCOMPARE(Model()->index(0, 2).data().toString(), QStringLiteral("a.htm"));
  QVERIFY(!View()->selectionModel()->hasSelection());

  // (130, 30) lies only inside rectangle 2, which spans x 100 to 160 and y 10 to 60.
  QTest::mouseClick(ed_->window->canvas(), Qt::LeftButton, {}, QPoint(130, 30));  // region 2
  QCOMPARE(ed_->doc().current_region, 2);
  // Rows count from 0 and regions from 1, so region 2 is row 1.
  QVERIFY(View()->selectionModel()->isRowSelected(1, {}));
  QCOMPARE(View()->selectionModel()->selectedRows().size(), 1);

  // (250, 150) is right of both rectangles, which end at x 160, and above the polygon, which
  // starts at y 200.
  QTest::mouseClick(ed_->window->canvas(), Qt::LeftButton, {}, QPoint(250, 150));  // nothing there
  QCOMPARE(ed_->doc().current_region, -1);
  QVERIFY(!View()->selectionModel()->hasSelection());

  // Front and back renumber: the rows follow the store.
  ed_->model().SelectRegion(3);
  // Region 3 becomes region 1, so the polygon is now row 0 and the selection moves there with it.
  ed_->model().BringToFront();
  QCOMPARE(Model()->index(0, 1).data().toString(), QStringLiteral("polygon"));
  QVERIFY(View()->selectionModel()->isRowSelected(0, {}));
}

void RegionsPanelTest::choosingARowSelectsOnTheCanvas() {
  ed_->panel->SetShown(true);
  ThreeRegions();
  ClickRow(1);
  QCOMPARE(ed_->doc().current_region, 2);
  QCOMPARE(ed_->model().selected_region(), 2);
  // Choosing the row also loads the region's link into the URL box.
  QCOMPARE(ed_->window->urlBox()->text(), QStringLiteral("b.htm"));

  // With a drawing tool chosen, a row brings the select tool back (no guide).
  QTest::mouseClick(ed_->window->toolButton(2), Qt::LeftButton);
  // Tool button 2 is the rectangle tool and button 1 is select, as the checks here show.
  QCOMPARE(ed_->model().tool_value, int(zm::kToolRectangle));
  ClickRow(2);
  QCOMPARE(ed_->model().tool_value, int(zm::kToolSelect));
  QVERIFY(ed_->window->toolButton(1)->isChecked());
  QCOMPARE(ed_->doc().current_region, 3);

  // Mid-gesture the choice is refused and the row goes back.
  ed_->model().CanvasPointerMoved(zm::kButtonLeft, 0, 330 * 15, 220 * 15);
  ed_->model().CanvasPointerMoved(zm::kButtonLeft, 0, 332 * 15, 222 * 15);
  QVERIFY(ed_->model().GestureActive());
  // Sets the current row straight on the selection model, without a mouse click.
  View()->selectionModel()->setCurrentIndex(Model()->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                       QItemSelectionModel::Rows);
  // The choice was refused: region 3 stays current and row 2 is selected again.
  QCOMPARE(ed_->doc().current_region, 3);
  QVERIFY(View()->selectionModel()->isRowSelected(2, {}));
  // Closes the gesture the two moves opened.
  ed_->model().CanvasButtonReleased(zm::kButtonLeft, 0, 332 * 15, 222 * 15);
}

void RegionsPanelTest::editsAUrlInPlace() {
  ed_->panel->SetShown(true);
  ThreeRegions();
  std::vector<std::string> commits;
  // Records "label region" for each commit. The lambda captures the local vector by reference.
  ed_->panel->table().on_committed = [&](const std::string& label, int region) {
    commits.push_back(label + " " + std::to_string(region));
  };
  ClickRow(1, zm::app::RegionsTableModel::kUrl);
  QCOMPARE(ed_->doc().current_region, 2);
  // Cleared so that the later check proves the edit itself marks the document changed.
  ed_->doc().image_dirty = false;
  QTest::keyClick(View(), Qt::Key_F2);
  // The cell editor is a QLineEdit child of the view.
  auto* editor = View()->findChild<QLineEdit*>();
  QVERIFY(editor && editor->isVisible());
  QCOMPARE(editor->text(), QStringLiteral("b.htm"));
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("shop.htm"));
  QTest::keyClick(editor, Qt::Key_Return);  // the view commits when the key has been handled
  // QTRY_COMPARE polls, because the commit lands only after the Return key has been handled.
  QTRY_COMPARE(ed_->doc().store.region(2).url, std::string("shop.htm"));
  QCOMPARE(ed_->window->urlBox()->text(), QStringLiteral("shop.htm"));
  QVERIFY(ed_->doc().image_dirty);
  // One edit gives exactly one commit, labelled with its column and region number.
  QCOMPARE(commits, (std::vector<std::string>{"Edit URL 2"}));
  QCOMPARE(Model()->index(1, zm::app::RegionsTableModel::kUrl).data().toString(), QStringLiteral("shop.htm"));

  // The target of another row; an unchanged value is no edit.
  QVERIFY(Model()->setData(Model()->index(0, zm::app::RegionsTableModel::kTarget), QStringLiteral("_top")));
  QCOMPARE(ed_->doc().store.region(1).target, std::string("_top"));
  // Writing the same value again makes setData return false and adds no commit; the list stays at
  // two.
  QVERIFY(!Model()->setData(Model()->index(0, zm::app::RegionsTableModel::kTarget), QStringLiteral("_top")));
  QCOMPARE(commits, (std::vector<std::string>{"Edit URL 2", "Edit Target 1"}));
  // Only the URL and target are editable.
  QVERIFY(!(Model()->flags(Model()->index(0, zm::app::RegionsTableModel::kKind)) & Qt::ItemIsEditable));
  QVERIFY(Model()->flags(Model()->index(0, zm::app::RegionsTableModel::kUrl)) & Qt::ItemIsEditable);
}

// The Alt and Title columns: typed over in place like the URL, one commit
// per change, the texts shown in the row and kept with their region.
void RegionsPanelTest::editsTextsInPlace() {
  ed_->panel->SetShown(true);
  ThreeRegions();
  std::vector<std::string> commits;
  ed_->panel->table().on_committed = [&](const std::string& label, int region) {
    commits.push_back(label + " " + std::to_string(region));
  };
  using M = zm::app::RegionsTableModel;
  QCOMPARE(Model()->headerData(M::kAlt, Qt::Horizontal).toString(), QStringLiteral("Alt"));
  QCOMPARE(Model()->headerData(M::kTitle, Qt::Horizontal).toString(), QStringLiteral("Title"));
  // The Alt column has a width and is not hidden, so ClickRow finds a non-empty cell.
  QVERIFY(View()->columnWidth(M::kAlt) > 0 && !View()->isColumnHidden(M::kAlt));
  ClickRow(1, M::kAlt);
  ed_->doc().image_dirty = false;
  // The typed K opens the editor and becomes its first character, so the keys that follow spell
  // "Kontakt".
  QTest::keyClicks(View(), QStringLiteral("K"));  // any key starts the edit
  auto* editor = View()->findChild<QLineEdit*>();
  QVERIFY(editor && editor->isVisible());
  QTest::keyClicks(editor, QStringLiteral("ontakt"));
  // insert bypasses key events, the way committed input-method text arrives.
  editor->insert(QStringLiteral(" \u00E4"));  // as an input method would
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_COMPARE(QString::fromStdString(ed_->doc().store.region(2).alt), QStringLiteral("Kontakt \u00E4"));
  QVERIFY(ed_->doc().image_dirty);
  QCOMPARE(commits, (std::vector<std::string>{"Region Text 2"}));
  QVERIFY(Model()->setData(Model()->index(1, M::kTitle), QStringLiteral("Opening hours")));
  QVERIFY(!Model()->setData(Model()->index(1, M::kTitle), QStringLiteral("Opening hours")));
  QCOMPARE(ed_->doc().store.region(2).title, std::string("Opening hours"));
  // Alt and Title edits share the label "Region Text".
  QCOMPARE(commits, (std::vector<std::string>{"Region Text 2", "Region Text 2"}));
  QCOMPARE(Model()->index(1, M::kAlt).data().toString(), QStringLiteral("Kontakt \u00E4"));
  // The Title cell also carries its text as the tooltip.
  QCOMPARE(Model()->index(1, M::kTitle).data(Qt::ToolTipRole).toString(), QStringLiteral("Opening hours"));
}

// Delete and Ctrl+Up / Ctrl+Down on a chosen row: the delete, front and back
// buttons' handlers.
// F2's Region Text dialog changes what the row shows before anything else
// happens (the selection stays where it is).
void RegionsPanelTest::cellsFollowTheRegionTextDialogAtOnce() {
  // Parented to the window, so Qt deletes it with the window. EditRegionText is what F2 runs.
  auto* html5 = new zm::app::Html5Wiring(*ed_->window, {}, ed_->window.get());
  ed_->panel->SetShown(true);
  ThreeRegions();
  using M = zm::app::RegionsTableModel;
  ClickRow(1, M::kAlt);
  QCOMPARE(ed_->doc().current_region, 2);
  // Queues a handler that fills the Region Text model and presses OK. The reference dynamic_cast
  // throws std::bad_cast if a different dialog comes first.
  prompts_.AnswerDialog([](zm::DialogModel& d) {
    auto& m = dynamic_cast<zm::RegionTextModel&>(d);
    m.txtAlt = "Contact us";
    m.txtTitle = "Opening hours";
    m.Ok();
  });
  html5->EditRegionText();  // F2
  // Proves the dialog was really shown and used up its answer.
  QVERIFY(prompts_.Exhausted());
  QCOMPARE(ed_->doc().store.region(2).alt, std::string("Contact us"));
  // No Refresh call is made; the cells must already show the new texts.
  QCOMPARE(Model()->index(1, M::kAlt).data().toString(), QStringLiteral("Contact us"));
  QCOMPARE(Model()->index(1, M::kTitle).data().toString(), QStringLiteral("Opening hours"));
}

void RegionsPanelTest::keysActOnTheSelectedRow() {
  ed_->panel->SetShown(true);
  ThreeRegions();
  ClickRow(2);
  // Ctrl+Up brings the chosen polygon to the front: it becomes region 1 and row 0.
  QTest::keyClick(View(), Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(ed_->doc().store.region(1).url, std::string("map.htm"));
  QVERIFY(View()->selectionModel()->isRowSelected(0, {}));
  // Ctrl+Down sends it back to position 3.
  QTest::keyClick(View(), Qt::Key_Down, Qt::ControlModifier);
  QCOMPARE(ed_->doc().store.region(3).url, std::string("map.htm"));
  QVERIFY(View()->selectionModel()->isRowSelected(2, {}));

  // Queued before Delete, because deleting first asks for confirmation.
  prompts_.AnswerMessage(zm::MessageAnswer::Yes);
  QTest::keyClick(View(), Qt::Key_Delete);
  QCOMPARE(prompts_.log().back().title, std::string("Confirm Hotspot Delete"));
  QCOMPARE(ed_->doc().store.count(), 2);
  QCOMPARE(Model()->rowCount(), 2);
  // After the delete, no row stays selected.
  QVERIFY(!View()->selectionModel()->hasSelection());
}

void RegionsPanelTest::unreachableRegionsAreChosenAndDeletedHere() {
  ed_->panel->SetShown(true);
  ThreeRegions();
  // A rectangle of no size, as an old project may hold one.
  zm::RegionRecord flat;
  // Coordinates are pixels times 15. Width and height of 0 give a rectangle of no size.
  flat.kind = zm::kKindRectangle;
  flat.left = 150 * 15;
  flat.top = 150 * 15;
  flat.width = 0;
  flat.height = 0;
  flat.url = "flat.htm";
  QVERIFY(ed_->doc().store.Append(flat));
  // Appending straight to the store goes around the editor, so the region's display is rebuilt and
  // the panel refreshed by hand.
  ed_->model().RebuildRegionDisplay(4);
  ed_->panel->Refresh();
  QCOMPARE(Model()->rowCount(), 4);
  // The canvas cannot pick this region at its own corner; only its row in the panel reaches it.
  QCOMPARE(ed_->model().RegionAtPoint(150 * 15, 150 * 15), -1);
  ClickRow(3);
  QCOMPARE(ed_->doc().current_region, 4);
  QCOMPARE(ed_->window->urlBox()->text(), QStringLiteral("flat.htm"));
  prompts_.AnswerMessage(zm::MessageAnswer::Yes);
  QTest::keyClick(View(), Qt::Key_Delete);
  QCOMPARE(ed_->doc().store.count(), 3);
}

void RegionsPanelTest::rowsHaveFullAccessibleNames() {
  ed_->panel->SetShown(true);
  ThreeRegions();
  // The accessible text is the position out of the total, the kind, the link, and the target or
  // "no target".
  QCOMPARE(Model()->index(2, 0).data(Qt::AccessibleTextRole).toString(),
           QStringLiteral("Region 3 of 3, polygon, link map.htm, target main"));
  QCOMPARE(Model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
           QStringLiteral("Region 1 of 3, rectangle, link a.htm, no target"));
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(View());
  // A non-null tableInterface means the view is exposed to assistive tools as a table.
  QVERIFY(table && table->tableInterface());
  QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 0);
  QVERIFY(cell);
  QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Region 3 of 3, polygon, link map.htm, target main"));
  QCOMPARE(ed_->panel->accessibleName(), QStringLiteral("Regions"));
  // Column 2 is the URL, matching index(0, 2) holding a.htm in followsTheCanvasSelection.
  QCOMPARE(Model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("URL"));
}

QTEST_MAIN(RegionsPanelTest)
#include "regions_panel_test.moc"
