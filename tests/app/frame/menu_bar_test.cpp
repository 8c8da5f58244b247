// The menu bar with its commands, over the whole editor: items, keys and
// names; items enabled exactly when their toolbar button or command can
// act; Save straight to the project file; Open Recent and the window's
// placement from one run to the next; files dropped on the window.
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include "app/canvas/canvas_widget.h"
#include "app/frame/window_memory.h"
#include "app/guidance/help_window.h"
#include "core/document/project_file.h"
#include "core/frame/settings_store.h"
#include "app/editor_window.h"

using zm::test::EditorWindow;

// Each test gets a new scratch folder, a settings file path inside it, fresh scripted answers and
// a full editor window over them; cleanup drops all of them again.
class MenuBarTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void itemsShowTheirKeys_data();
  void itemsShowTheirKeys();
  void editMenuStartsWithTheUndoHistorysActions();
  void itemsFollowTheToolbars_data();
  void itemsFollowTheToolbars();
  void menuCommandsRunTheToolbarsHandlers();
  void helpItemsOpenTheirPages();
  void saveWritesTheProjectFileWithoutADialog();
  void recentFilesAndPlacementSurviveARestart();
  void aMissingRecentFileIsTakenOffWithAMessage();
  void aDroppedProjectOpens();
  void aDroppedImageRunsCreate();
  void aNewDocumentHasTheKeyboardOnThePicture_data();
  void aNewDocumentHasTheKeyboardOnThePicture();

 private:
  // Looks the action up by object name anywhere under the window. A missing name is logged and
  // returned as null, so the caller's QVERIFY fails with the name in the output.
  QAction* Item(const char* name) const {
    auto* a = ed_->window->findChild<QAction*>(QString::fromLatin1(name));
    if (!a) qWarning("no item %s", name);
    return a;
  }
  // Sends a drag-enter and then a drop of one local file at the window's centre.
  void Drop(const QString& path);

  // Held by pointer so each test gets a new empty folder, deleted in cleanup together with its
  // settings file and copied fixtures.
  std::unique_ptr<QTemporaryDir> folder_;
  QString ini_;
  // Declared before ed_ so it is destroyed after the window, which keeps a reference to it.
  zm::test::ScriptedPrompts prompts_;
  std::unique_ptr<EditorWindow> ed_;
};

void MenuBarTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(folder_->isValid());
  ini_ = folder_->filePath(QStringLiteral("Zonemark.ini"));
  // Fresh answers replace any that the previous test left queued.
  prompts_ = zm::test::ScriptedPrompts();
  ed_ = std::make_unique<EditorWindow>(ini_, prompts_);
  ed_->Show();
}

void MenuBarTest::cleanup() {
  // The window goes first, so it is gone before the folder holding its settings file is removed.
  ed_.reset();
  folder_.reset();
}

void MenuBarTest::itemsShowTheirKeys_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QKeySequence>("keys");
  // The object name doubles as the row tag; an empty QKeySequence means the item must have no
  // shortcut.
  auto row = [](const char* menu, const char* name, const char* text, QKeySequence keys) {
    QTest::newRow(name) << menu << name << text << keys;
  };
  row("menuFile", "actionCreate", "Create...", QKeySequence(Qt::CTRL | Qt::Key_N));
  row("menuFile", "actionOpen", "Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
  row("menuFile", "actionImportImageMap", "Import Image Map...", QKeySequence(Qt::CTRL | Qt::Key_I));
  row("menuFile", "actionSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  row("menuFile", "actionSaveAs", "Save As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  row("menuFile", "actionCompile", "Compile...", QKeySequence());
  row("menuFile", "actionExit", "Exit", QKeySequence(Qt::CTRL | Qt::Key_Q));
  row("menuEdit", "actionDeleteRegion", "Delete Region", QKeySequence(QKeySequence::Delete));
  row("menuEdit", "actionBringToFront", "Bring to Front", QKeySequence(Qt::CTRL | Qt::Key_Up));
  row("menuEdit", "actionSendToBack", "Send to Back", QKeySequence(Qt::CTRL | Qt::Key_Down));
  row("menuEdit", "actionRegionProperties", "Region Properties...", QKeySequence(Qt::ALT | Qt::Key_Return));
  row("menuEdit", "actionSelectNextRegion", "Select Next Region", QKeySequence(Qt::Key_Tab));
  row("menuEdit", "actionSelectPreviousRegion", "Select Previous Region", QKeySequence(Qt::SHIFT | Qt::Key_Tab));
  row("menuView", "actionRegionsPanel", "Regions Panel", QKeySequence(Qt::CTRL | Qt::Key_L));
  row("menuHelp", "actionHelpContents", "Contents", QKeySequence(Qt::Key_F1));
  row("menuHelp", "actionTutorial", "Tutorial", QKeySequence());
  row("menuHelp", "actionAbout", "About Zonemark", QKeySequence());
}

void MenuBarTest::itemsShowTheirKeys() {
  QFETCH(QString, menu);
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(QKeySequence, keys);
  auto* m = ed_->window->findChild<QMenu*>(menu);
  QVERIFY(m);
  QAction* a = Item(name.toLatin1().constData());
  QVERIFY(a);
  QVERIFY(m->actions().contains(a));
  // Ampersands mark mnemonic letters, so they are removed before the caption is compared.
  QCOMPARE(a->text().remove(QLatin1Char('&')), text);
  QCOMPARE(a->shortcut(), keys);
  // The menus in order along the bar.
  const auto menus = ed_->window->menuBar()->actions();
  QCOMPARE(menus.size(), 4);
  QStringList titles;
  for (QAction* m : menus) titles << m->text().remove(QLatin1Char('&'));
  QCOMPARE(titles, (QStringList{"File", "Edit", "View", "Help"}));
}

// Undo and Redo head the Edit menu: stand-ins until the window has the
// undo history's own actions, which then take their place.
void MenuBarTest::editMenuStartsWithTheUndoHistorysActions() {
  QMenu* edit = ed_->window->menu().edit;
  QCOMPARE(edit->actions().at(0)->objectName(), QStringLiteral("actionUndo"));
  QCOMPARE(edit->actions().at(1)->objectName(), QStringLiteral("actionRedo"));
  // When the first action is not flagged as a placeholder, the undo history's real actions are
  // already in place and the rest of the test does not apply.
  if (!edit->actions().at(0)->property(zm::app::kPlaceholderProperty).toBool()) return;  // the real ones
  QVERIFY(!edit->actions().at(0)->isEnabled());

  // Adding an action named actionUndo to the window and emitting aboutToShow, as opening the menu
  // would, must put that action at the head of Edit while Redo stays second.
  auto* undo = new QAction(QStringLiteral("Undo Move Region"), ed_->window.get());
  undo->setObjectName(QStringLiteral("actionUndo"));
  ed_->window->addAction(undo);
  emit edit->aboutToShow();
  QCOMPARE(edit->actions().at(0), undo);
  QCOMPARE(edit->actions().at(1)->objectName(), QStringLiteral("actionRedo"));
  // Only one action with that name may remain, so the placeholder does not linger beside the real
  // one.
  QCOMPARE(ed_->window->findChildren<QAction*>(QStringLiteral("actionUndo")).size(), 1);
}

void MenuBarTest::itemsFollowTheToolbars_data() {
  QTest::addColumn<QString>("state");
  QTest::addColumn<QStringList>("enabled");
  // These items are enabled whether or not an image is loaded; Save, Compile and the region items
  // join as the document allows.
  const QStringList all_file = {"actionCreate", "actionOpen", "actionImportImageMap", "actionExit", "actionHelpContents", "actionTutorial",
                                "actionAbout"};
  QTest::newRow("no image") << "none" << all_file;
  QTest::newRow("image, nothing selected")
      << "image" << all_file + QStringList{"actionSave", "actionSaveAs", "actionCompile", "actionSelectNextRegion",
                                           "actionSelectPreviousRegion"};
  // With three regions, region 2 is the middle one, so it can move both to the front and to the
  // back.
  QTest::newRow("middle region selected")
      << "middle" << all_file + QStringList{"actionSave", "actionSaveAs", "actionCompile", "actionSelectNextRegion",
                                            "actionSelectPreviousRegion", "actionDeleteRegion", "actionBringToFront",
                                            "actionSendToBack", "actionRegionProperties"};
  // Region 1 is already at the front, so Bring to Front stays disabled while Send to Back is
  // enabled.
  QTest::newRow("front region selected")
      << "front" << all_file + QStringList{"actionSave", "actionSaveAs", "actionCompile", "actionSelectNextRegion",
                                           "actionSelectPreviousRegion", "actionDeleteRegion", "actionSendToBack",
                                           "actionRegionProperties"};
  // An unfinished polygon and a drag in progress shut off the menu items; only About stays enabled
  // while the polygon is open.
  QTest::newRow("polygon entry") << "polygon" << QStringList{"actionAbout"};
  QTest::newRow("drag") << "drag" << QStringList{};
}

void MenuBarTest::itemsFollowTheToolbars() {
  QFETCH(QString, state);
  QFETCH(QStringList, enabled);
  if (state != "none") {
    ed_->Create(zm::test::CopyFixture(*folder_, "images/wide.gif"));
    ed_->DrawRectangle(10, 10, 60, 60, "a.htm");
    ed_->DrawRectangle(100, 10, 160, 60, "b.htm");
    ed_->DrawRectangle(200, 10, 260, 60, "c.htm");
  }
  auto& model = ed_->model();
  if (state == "middle") model.SelectRegion(2);
  if (state == "front") model.SelectRegion(1);
  if (state == "polygon") {
    model.SelectTool(zm::kToolPolygon);
    // Positions reach the model in twips, 15 to a pixel, so this click lands at pixel 300, 300.
    // One left click with the polygon tool starts an outline, during which the main toolbar is
    // disabled.
    model.CanvasButtonReleased(zm::kButtonLeft, 0, 300 * 15, 300 * 15);
    QVERIFY(!ed_->window->mainToolbar()->isEnabled());
  }
  if (state == "drag") {
    model.SelectRegion(2);
    // Pixel 120, 30 lies inside the second rectangle, which runs from 100, 10 to 160, 60. Moving
    // there with the left button held starts a drag that is still running at the check.
    model.CanvasPointerMoved(zm::kButtonLeft, 0, 120 * 15, 30 * 15);
    model.CanvasPointerMoved(zm::kButtonLeft, 0, 125 * 15, 35 * 15);
    QVERIFY(model.GestureActive());
  }
  const char* const items[] = {"actionCreate", "actionOpen", "actionImportImageMap", "actionSave", "actionSaveAs", "actionCompile",
                               "actionExit", "actionDeleteRegion", "actionBringToFront", "actionSendToBack",
                               "actionRegionProperties", "actionSelectNextRegion", "actionSelectPreviousRegion",
                               "actionHelpContents", "actionTutorial", "actionAbout"};
  // Each listed item must be enabled exactly when the row names it, so an item enabled too often
  // fails as surely as one enabled too rarely.
  for (const char* name : items) {
    QAction* a = Item(name);
    QVERIFY(a);
    QVERIFY2(a->isEnabled() == enabled.contains(QLatin1String(name)),
             qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), a->isEnabled() ? "enabled" : "disabled")));
  }
  // The Open Recent submenu follows Open.
  QCOMPARE(ed_->window->menu().recent->isEnabled(), enabled.contains("actionOpen"));
  // The Regions Panel item stays enabled in every state, polygon and drag included.
  QVERIFY(Item("actionRegionsPanel")->isEnabled());
  // The key of a disabled item does nothing; an enabled Save asks for a name.
  const bool save = enabled.contains("actionSave");
  // The cancel is queued only when Save can act. The log size taken before the key press then
  // tells whether a dialog came up.
  if (save) prompts_.CancelFile();
  const std::size_t asked = prompts_.log().size();
  QTest::keyClick(ed_->window.get(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(prompts_.log().size(), asked + (save ? 1 : 0));
}

// Delete, Front and Back ask and act as their buttons do; Create and Open
// ask their questions.
void MenuBarTest::menuCommandsRunTheToolbarsHandlers() {
  ed_->Create(zm::test::CopyFixture(*folder_, "images/wide.gif"));
  ed_->DrawRectangle(10, 10, 60, 60, "a.htm");
  ed_->DrawRectangle(100, 10, 160, 60, "b.htm");
  // Bring to Front must leave b.htm at index 1, the front, and keep it selected there, which
  // disables Bring to Front.
  ed_->model().SelectRegion(2);
  Item("actionBringToFront")->trigger();
  QCOMPARE(ed_->doc().store.region(1).url, std::string("b.htm"));
  QCOMPARE(ed_->doc().current_region, 1);
  QVERIFY(!Item("actionBringToFront")->isEnabled());
  // With two regions, Send to Back moves b.htm to index 2.
  QTest::keyClick(ed_->window.get(), Qt::Key_Down, Qt::ControlModifier);  // Send to Back
  QCOMPARE(ed_->doc().store.region(2).url, std::string("b.htm"));

  // The first delete is refused, so both regions stay; the second, by the Delete key, is accepted.
  prompts_.AnswerMessage(zm::MessageAnswer::No);
  Item("actionDeleteRegion")->trigger();
  QCOMPARE(prompts_.log().back().title, std::string("Confirm Hotspot Delete"));
  QCOMPARE(ed_->doc().store.count(), 2);
  prompts_.AnswerMessage(zm::MessageAnswer::Yes);
  QTest::keyClick(ed_->window.get(), Qt::Key_Delete);
  QCOMPARE(ed_->doc().store.count(), 1);
  // Nothing is left selected after the delete, so the item disables itself.
  QVERIFY(!Item("actionDeleteRegion")->isEnabled());

  // Create offers to compile and to save first, as its button does.
  prompts_.AnswerMessage(zm::MessageAnswer::No);
  prompts_.AnswerMessage(zm::MessageAnswer::Cancel);
  // The compile offer is turned down and the save offer cancelled, which stops Create. The last
  // two prompts must be those offers, and both scripted answers must be used up.
  QTest::keyClick(ed_->window.get(), Qt::Key_N, Qt::ControlModifier);
  const auto trail = prompts_.Trail();
  QCOMPARE(std::vector<std::string>(trail.end() - 2, trail.end()),
           (std::vector<std::string>{"message:Compile...", "message:Changes not saved..."}));
  QVERIFY(prompts_.Exhausted());
}

void MenuBarTest::helpItemsOpenTheirPages() {
  // Tutorial opens the shared help window at tutorial.html, and Contents then shows index.html in
  // it.
  Item("actionTutorial")->trigger();
  QVERIFY(zm::app::HelpWindow());
  QCOMPARE(zm::app::HelpWindow()->source().fileName(), QStringLiteral("tutorial.html"));
  Item("actionHelpContents")->trigger();
  QCOMPARE(zm::app::HelpWindow()->source().fileName(), QStringLiteral("index.html"));
  zm::app::HelpWindow()->close();
  // About Zonemark: the credits, as a double click on the maker's logo opens them.
  QSignalSpy credits(ed_->window.get(), &zm::app::MainWindow::logoDoubleClicked);
  Item("actionAbout")->trigger();
  QCOMPARE(credits.count(), 1);
}

// Save writes the current file at once; Save As and the toolbar's Save keep their dialog.
void MenuBarTest::saveWritesTheProjectFileWithoutADialog() {
  ed_->Create(zm::test::CopyFixture(*folder_, "images/wide.gif"));
  ed_->DrawRectangle(10, 10, 60, 60, "a.htm");
  const QString project = folder_->filePath(QStringLiteral("shop.zon"));
  prompts_.AnswerFile(project.toStdString());
  QTest::keyClick(ed_->window.get(), Qt::Key_S, Qt::ControlModifier);  // no file yet: Save As
  // The save dialog's title, the file on disk and the window title naming shop.zon confirm that
  // the first save went through the dialog.
  QCOMPARE(prompts_.log().back().title, std::string("Save Zonemark File"));
  QVERIFY(QFileInfo(project).isFile());
  QCOMPARE(ed_->window->windowTitle(), QStringLiteral("Zonemark - shop.zon"));

  // The region is changed in the store directly and the dirty flag raised by hand, so the second
  // Save has something to write.
  ed_->doc().store.region(1).url = "changed.htm";
  ed_->doc().image_dirty = true;
  const std::size_t asked = prompts_.log().size();
  QTest::keyClick(ed_->window.get(), Qt::Key_S, Qt::ControlModifier);
  // No prompt is logged and the flag is cleared. The file's bytes must equal EncodeProjectFile of
  // the document as it now stands, so the change went straight into shop.zon.
  QCOMPARE(prompts_.log().size(), asked);
  QVERIFY(!ed_->doc().image_dirty);
  QFile f(project);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const auto expected = zm::EncodeProjectFile(ed_->doc());
  QVERIFY(expected);
  QCOMPARE(bytes, QByteArray::fromStdString(*expected));

  // Save As from the menu and the toolbar's Save button, index 3, each still open a save dialog;
  // both dialogs are cancelled.
  prompts_.CancelFile();
  Item("actionSaveAs")->trigger();
  QCOMPARE(prompts_.log().back().kind, std::string("save"));
  prompts_.CancelFile();
  QTest::mouseClick(ed_->window->mainButton(3), Qt::LeftButton);
  QCOMPARE(prompts_.log().back().kind, std::string("save"));
  QVERIFY(prompts_.Exhausted());
}

// Everything is kept in the settings file: a new editor over the same file
// lists the project and opens where the old one was.
void MenuBarTest::recentFilesAndPlacementSurviveARestart() {
  ed_->Create(zm::test::CopyFixture(*folder_, "images/wide.gif"));
  ed_->DrawRectangle(10, 10, 60, 60, "a.htm");
  const QString project = folder_->filePath(QStringLiteral("shop.zon"));
  prompts_.AnswerFile(project.toStdString());
  // With no project file yet, Save uses the queued file answer, and the project becomes the only
  // recent file.
  Item("actionSave")->trigger();
  QCOMPARE(ed_->menus->recent().paths(), (std::vector<std::string>{project.toStdString()}));

  const QRect placed(40, 50, 600, 520);
  // A placement away from the centred opening one, so restoring it proves the settings file was
  // read.
  ed_->window->setGeometry(placed);
  QTRY_COMPARE(ed_->window->geometry(), placed);
  const std::string ini = ini_.toStdString();
  int writes = 0;
  // The window's state goes through the callback into the same settings file the next editor
  // reads; the counter shows it arrives in one batch.
  zm::app::SaveWindowState(*ed_->window, false, 0, [&](const std::vector<zm::SettingWrite>& values) {
    ++writes;
    zm::WriteSettings(ini, values);
  });
  QCOMPARE(writes, 1);
  // The first editor is destroyed before the second is built over the same settings file.
  ed_.reset();

  prompts_ = zm::test::ScriptedPrompts();
  ed_ = std::make_unique<EditorWindow>(ini_, prompts_);
  // Placement is restored before Show, so the window opens where the first one was.
  zm::app::RestoreWindowPlacement(*ed_->window, [&ini](const std::string& s, const std::string& k) {
    return zm::ReadSetting(ini, s, k);
  });
  ed_->Show();
  QTRY_COMPARE(ed_->window->geometry(), placed);
  QAction* first = Item("actionRecentFile1");
  QVERIFY(first);
  // The recent item carries the full path as its data and shows the file name in its text.
  QCOMPARE(first->data().toString(), project);
  QVERIFY(first->text().contains(QStringLiteral("shop.zon")));
  QVERIFY(ed_->window->menu().recent->actions().contains(first));
  // Opening from the list brings back the one region saved earlier, without a single prompt.
  first->trigger();
  QCOMPARE(ed_->window->windowTitle(), QStringLiteral("Zonemark - shop.zon"));
  QCOMPARE(ed_->doc().store.count(), 1);
  QCOMPARE(ed_->doc().store.region(1).url, std::string("a.htm"));
  QVERIFY(prompts_.Trail().empty());
}

void MenuBarTest::aMissingRecentFileIsTakenOffWithAMessage() {
  const std::string gone = folder_->filePath(QStringLiteral("gone.zon")).toStdString();
  // A path that does not exist on disk is put straight into the list.
  ed_->menus->recent().Add(gone);
  QAction* first = Item("actionRecentFile1");
  QVERIFY(first);
  first->trigger();
  // Triggering it shows one message titled Open Recent and removes the path from the list and the
  // item from the menu. The removal also reaches the settings file, where File1 under Recent Files
  // reads empty.
  QCOMPARE(prompts_.Trail(), (std::vector<std::string>{"message:Open Recent"}));
  QVERIFY(ed_->menus->recent().paths().empty());
  QVERIFY(!ed_->window->findChild<QAction*>(QStringLiteral("actionRecentFile1")) ||
          !ed_->window->menu().recent->actions().contains(ed_->window->findChild<QAction*>("actionRecentFile1")));
  QCOMPARE(zm::ReadSetting(ini_.toStdString(), "Recent Files", "File1"), std::string());
}

void MenuBarTest::Drop(const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  // Both events use the window's centre. The enter must be accepted, since in a real drag Qt
  // delivers the drop only to a widget that accepted the enter.
  const QPoint at = ed_->window->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ed_->window.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ed_->window.get(), &drop);
  QVERIFY(drop.isAccepted());
}

void MenuBarTest::aDroppedProjectOpens() {
  // Copies the picture next to the project in the scratch folder; the project is then checked to
  // have loaded an image.
  zm::test::CopyFixture(*folder_, "projects/map.gif");
  const QString project = zm::test::CopyFixture(*folder_, "projects/current.zon");
  Drop(project);
  // QTRY_COMPARE keeps running events until the title changes, in case the drop is handled through
  // the event loop.
  QTRY_COMPARE(ed_->window->windowTitle(), QStringLiteral("Zonemark - current.zon"));
  QVERIFY(ed_->doc().image_loaded);
  QVERIFY(ed_->doc().store.count() > 0);
  // The dropped project goes to the front of the recent list without any prompt.
  QCOMPARE(ed_->menus->recent().paths().front(), project.toStdString());
  QVERIFY(prompts_.Trail().empty());

  // A JSON project opens as one too, unchanged on disk.
  // (over the picture at hand)
  const QString json = zm::test::CopyFixture(*folder_, "projects/shop.zon.json");
  // The JSON copy is rewritten in place to name map.gif instead of shop.gif. resize(0) truncates
  // the file before the new bytes go in, and the write must take all of them.
  QFile before(json);
  QVERIFY(before.open(QIODevice::ReadWrite));
  const QByteArray bytes = before.readAll().replace("\"shop.gif\"", "\"map.gif\"");
  QVERIFY(before.resize(0));
  QCOMPARE(before.write(bytes), bytes.size());
  before.close();
  Drop(json);
  QTRY_COMPARE(ed_->window->windowTitle(), QStringLiteral("Zonemark - shop.zon.json"));
  // Opening sets the map name from the file, and the bytes on disk must stay exactly as written
  // above.
  QCOMPARE(ed_->doc().props.map_name, std::string("shop"));
  QFile after(json);
  QVERIFY(after.open(QIODevice::ReadOnly));
  QCOMPARE(after.readAll(), bytes);
}

void MenuBarTest::aDroppedImageRunsCreate() {
  ed_->Create(zm::test::CopyFixture(*folder_, "images/wide.gif"));
  ed_->DrawRectangle(10, 10, 60, 60, "a.htm");
  const QString image = zm::test::CopyFixture(*folder_, "images/small.gif");
  prompts_.AnswerMessage(zm::MessageAnswer::No);  // the compile offer
  prompts_.AnswerMessage(zm::MessageAnswer::No);  // "Do you want to save changes?"
  Drop(image);
  // The drop goes through Create: once both offers are declined, the dropped picture becomes the
  // document's image, the regions are gone and the canvas takes a 40 by 30 size.
  QTRY_COMPARE(ed_->doc().image_path, image.toStdString());
  const auto trail = prompts_.Trail();
  QCOMPARE(std::vector<std::string>(trail.end() - 2, trail.end()),
           (std::vector<std::string>{"message:Compile...", "message:Changes not saved..."}));
  QCOMPARE(ed_->doc().store.count(), 0);
  QCOMPARE(ed_->window->canvas()->size(), QSize(40, 30));
}

void MenuBarTest::aNewDocumentHasTheKeyboardOnThePicture_data() {
  QTest::addColumn<int>("key");
  // Ctrl with each key runs Create, Open or Import Image Map.
  QTest::newRow("Create") << int(Qt::Key_N);
  QTest::newRow("Open") << int(Qt::Key_O);
  QTest::newRow("Import Image Map") << int(Qt::Key_I);
}

// Tab, F2 and the arrows then act on the picture's regions, not on the toolbar.
void MenuBarTest::aNewDocumentHasTheKeyboardOnThePicture() {
  QFETCH(int, key);
  const QString image = zm::test::CopyFixture(*folder_, "images/wide.gif");
  ed_->Create(image);
  ed_->DrawRectangle(10, 10, 60, 60, "a.htm");
  // A saved project with one region is written first, so Open has a file to load.
  const QString project = folder_->filePath(QStringLiteral("shop.zon"));
  prompts_.AnswerFile(project.toStdString());
  Item("actionSaveAs")->trigger();
  ed_->doc().not_compiled = false;  // no offers before the command
  // The page holds one rectangle area, so importing it yields one region.
  const QString page = folder_->filePath(QStringLiteral("page.html"));
  {
    QFile f(page);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<img src=\"wide.gif\" usemap=\"#m\"><map name=\"m\">"
            "<area shape=\"rect\" coords=\"1,2,30,40\" href=\"b.htm\"></map>\n");
  }
  // Each command is answered through file dialogs: Create gets the picture, Open the project, and
  // Import first the page and then the picture.
  if (key == Qt::Key_N) prompts_.AnswerFile(image.toStdString());
  if (key == Qt::Key_O) prompts_.AnswerFile(project.toStdString());
  if (key == Qt::Key_I) {
    prompts_.AnswerFile(page.toStdString());
    prompts_.AnswerFile(image.toStdString());
  }
  // Focus starts on the Create button, so the last check proves the command moved it to the
  // canvas.
  ed_->window->mainButton(1)->setFocus();
  QVERIFY(!ed_->window->canvas()->hasFocus());
  QTest::keyClick(ed_->window.get(), Qt::Key(key), Qt::ControlModifier);
  QVERIFY(prompts_.Exhausted());
  // Create starts empty, while Open and Import each bring one region.
  QCOMPARE(ed_->doc().store.count(), key == Qt::Key_N ? 0 : 1);
  QCOMPARE(QApplication::focusWidget(), ed_->window->canvas());
}

// QTEST_MAIN runs all the slots. The moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(MenuBarTest)
#include "menu_bar_test.moc"
