// File > Import Image Map in the editor: the list to pick a map from, the
// report window, and the whole flow through the menu item (and a dropped
// page) over the real window, with the file dialogs scripted and the list
// and report real.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "app/editor_window.h"
#include "app/frame/qt_prompts.h"
#include "app/import/choice_dialog.h"
#include "app/import/report_window.h"
#include "support/named_child.h"

using namespace zm;
using zm::test::EditorWindow;

namespace {

using zm::test::Child;

// Runs `act` on the modal dialog once it shows.
void WhenChooserShown(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, [act] {
    for (int i = 0; i < 300; ++i) {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (d && d->objectName() == QLatin1String("frmChoose")) {
        act(d);
        return;
      }
      QTest::qWait(10);
    }
  });
}

// The file dialogs and message boxes answer from the script; the list to
// choose from and the report are the real ones.
class RealListPrompts : public test::ScriptedPrompts {
 public:
  app::QtPrompts real;
  int chooser_shown = 0;
  std::optional<int> Choose(const ChoiceRequest& request) override {
    ++chooser_shown;
    return real.Choose(request);
  }
  void ShowReport(const ReportRequest& request) override { real.ShowReport(request); }
};

ChoiceRequest Maps() {
  ChoiceRequest r;
  r.title = "Import Image Map";
  r.text = "'page.html' holds several image maps. Choose the one to import:";
  r.items = {"nav (1 area)", "shop (3 areas)", "footer (2 areas)"};
  r.default_index = 1;
  return r;
}

// Two maps; the first <img> shows the second map, the other the first map
// at another size than the picture's 600 x 400.
const char kPage[] =
    "<html><body>\n"
    "<img src=\"shop.gif\" usemap=\"#shop\" alt=\"Our shop\">\n"
    "<img src=\"wide.gif\" usemap=\"#nav\" alt=\"Go to\" width=300 height=200>\n"
    "<map name=\"nav\">\n"
    "  <area shape=\"rect\" coords=\"0,0,40,20\" href=\"home.htm\">\n"
    "</map>\n"
    "<map name=\"shop\">\n"
    "  <area shape=\"rect\" coords=\"10,20,110,70\" href=\"products.htm\" alt=\"Products\">\n"
    "  <area shape=\"circle\" coords=\"200,100,30\" href=\"about.htm\" title=\"About us\">\n"
    "  <area shape=\"point\" coords=\"1,2\" href=\"odd.htm\">\n"
    "</map>\n"
    "</body></html>\n";

}  // namespace

class ImportEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void chooserStartsOnTheDefaultAndAnswersTheHighlightedEntry() {
    {
      app::ChoiceDialog dialog(Maps());
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Import Image Map"));
      QVERIFY(dialog.isModal());
      QCOMPARE(Child<QLabel>(&dialog, "lblPrompt")->text(),
               QStringLiteral("'page.html' holds several image maps. Choose the one to import:"));
      QListWidget* list = Child<QListWidget>(&dialog, "lstChoices");
      QCOMPARE(list->count(), 3);
      QCOMPARE(list->item(2)->text(), QStringLiteral("footer (2 areas)"));
      QCOMPARE(list->currentRow(), 1);
      QCOMPARE(dialog.chosen(), std::optional<int>(1));
      QVERIFY(Child<QPushButton>(&dialog, "cmdOK")->isDefault());
      QCOMPARE(Child<QPushButton>(&dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    }
    app::QtPrompts prompts;
    // OK takes the highlighted entry; Enter the default one; Cancel and Esc none.
    WhenChooserShown([](QDialog* d) {
      Child<QListWidget>(d, "lstChoices")->setCurrentRow(2);
      QTest::mouseClick(Child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    QCOMPARE(prompts.Choose(Maps()), std::optional<int>(2));
    WhenChooserShown([](QDialog* d) { QTest::keyClick(Child<QListWidget>(d, "lstChoices"), Qt::Key_Return); });
    QCOMPARE(prompts.Choose(Maps()), std::optional<int>(1));
    WhenChooserShown([](QDialog* d) { QTest::mouseClick(Child<QPushButton>(d, "cmdCancel"), Qt::LeftButton); });
    QCOMPARE(prompts.Choose(Maps()), std::nullopt);
    WhenChooserShown([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    QCOMPARE(prompts.Choose(Maps()), std::nullopt);
  }

  void reportWindowListsTheLinesAndIsReused() {
    app::QtPrompts prompts;
    ReportRequest report{"Import Image Map", "Imported 2 region(s) from 'x.map':",
                         {"line 3: skipped: point", "line 4: imported: rectangle as region 1"}};
    prompts.ShowReport(report);
    app::ReportWindow* window = prompts.reportWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->objectName(), QStringLiteral("frmImportReport"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Import Image Map"));
    QCOMPARE(Child<QLabel>(window, "lblHeading")->text(), QStringLiteral("Imported 2 region(s) from 'x.map':"));
    QPlainTextEdit* text = Child<QPlainTextEdit>(window, "txtReport");
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->toPlainText(), QStringLiteral("line 3: skipped: point\nline 4: imported: rectangle as region 1"));
    QTest::mouseClick(Child<QPushButton>(window, "cmdClose"), Qt::LeftButton);
    QVERIFY(!window->isVisible());

    report.lines = {"line 1: imported: rectangle as region 1"};
    prompts.ShowReport(report);
    QCOMPARE(prompts.reportWindow(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(text->toPlainText(), QStringLiteral("line 1: imported: rectangle as region 1"));
  }

  // Through the menu item: the offers, the import dialog, the real list
  // (the other map picked), the image dialog in the page's folder with the
  // <img>'s picture proposed, the size question, then a new untitled
  // document and the report window.
  void importThroughTheMenuMakesANewUntitledDocument() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString ini = folder.filePath(QStringLiteral("Zonemark.ini"));
    RealListPrompts prompts;
    EditorWindow ed(ini, prompts);
    prompts.real.SetParent(ed.window.get());
    ed.Show();
    const QString image = test::CopyFixture(folder, QStringLiteral("images/wide.gif"));
    QVERIFY(!image.isEmpty());
    const QString page = folder.filePath(QStringLiteral("page.html"));
    {
      QFile f(page);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(kPage);
    }
    // A document in hand, with a change: the save offer comes first.
    ed.Create(image);
    ed.DrawRectangle(5, 5, 50, 50, "old.htm");
    QVERIFY(ed.doc().image_dirty);
    const std::size_t before = prompts.log().size();

    QAction* item = ed.window->findChild<QAction*>(QStringLiteral("actionImportImageMap"));
    QVERIFY(item && item->isEnabled());
    QVERIFY(ed.window->menu().file->actions().contains(item));
    prompts.AnswerMessage(MessageAnswer::No);  // compile the changes?
    prompts.AnswerMessage(MessageAnswer::No);  // save them?
    prompts.AnswerFile(page.toStdString());
    prompts.AnswerFile(image.toStdString());
    prompts.AnswerMessage(MessageAnswer::No);  // scale the regions?
    std::vector<QString> offered;
    WhenChooserShown([&offered](QDialog* d) {
      QListWidget* list = Child<QListWidget>(d, "lstChoices");
      for (int i = 0; i < list->count(); ++i) offered.push_back(list->item(i)->text());
      offered.push_back(QString::number(list->currentRow()));
      list->setCurrentRow(0);
      QTest::mouseClick(Child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    item->trigger();

    QCOMPARE(prompts.chooser_shown, 1);
    QCOMPARE(offered, (std::vector<QString>{"nav (1 area)", "shop (3 areas)", "1"}));
    const std::vector<std::string> trail = prompts.Trail();
    QCOMPARE(std::vector<std::string>(trail.begin() + static_cast<std::ptrdiff_t>(before), trail.end()),
             (std::vector<std::string>{"message:Compile...", "message:Changes not saved...", "open:Import Image Map",
                                       "open:Load new image",
                                       "message:Import Image Map"}));
    const FileDialogRequest& image_dialog = prompts.log()[before + 3].file;
    QCOMPARE(QDir(QString::fromStdString(image_dialog.init_dir)), QDir(folder.path()));
    QCOMPARE(image_dialog.file_name, std::string("wide.gif"));
    QVERIFY2(prompts.log()[before + 4].message.text.find("this image is 600 x 400 pixels") != std::string::npos,
             prompts.log()[before + 4].message.text.c_str());

    // The chosen map, over the picture, in a new untitled document.
    Document& doc = ed.doc();
    QCOMPARE(doc.store.count(), 1);
    QCOMPARE(doc.store.region(1).url, std::string("home.htm"));
    QCOMPARE(doc.store.region(1).width, std::int16_t(40 * 15));
    QCOMPARE(doc.props.map_name, std::string("nav"));
    QCOMPARE(doc.props.img_alt_description, std::string("Go to"));
    QCOMPARE(QString::fromStdString(doc.image_path), image);
    QCOMPARE(ed.window->windowTitle(), QStringLiteral("Zonemark"));
    QVERIFY(doc.image_loaded);
    QVERIFY(doc.image_dirty);
    QVERIFY(!doc.not_compiled);
    QCOMPARE(ed.model().tool_value, kToolSelect);
    QCOMPARE(ed.documents->commands().project_path(), std::string());
    QVERIFY(!ed.window->history().CanUndo());

    app::ReportWindow* report = prompts.real.reportWindow();
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->parentWidget(), static_cast<QWidget*>(ed.window.get()));
    QCOMPARE(Child<QLabel>(report, "lblHeading")->text(),
             QStringLiteral("Imported 1 region(s) from 'page.html' (map nav (1 area)):"));
    const QString lines = Child<QPlainTextEdit>(report, "txtReport")->toPlainText();
    QVERIFY2(lines.contains(QStringLiteral("line 5: imported: rectangle as region 1")), qPrintable(lines));
    QVERIFY(prompts.Exhausted());

    // Ctrl+I is the item's key; the imported document is offered for saving
    // first, and a cancelled import dialog changes nothing.
    prompts.AnswerMessage(MessageAnswer::No);
    prompts.CancelFile();
    QApplication::setActiveWindow(ed.window.get());
    QTest::keyClick(ed.window.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(prompts.Trail().back(), std::string("open:Import Image Map"));
    QCOMPARE(doc.store.count(), 1);
    QVERIFY(prompts.Exhausted());
  }

  // A page dropped on the window is imported: the list of maps comes up
  // at once (a new window, so no offers), and Cancel keeps the window empty.
  void aDroppedPageIsImported() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    RealListPrompts prompts;
    EditorWindow ed(folder.filePath(QStringLiteral("Zonemark.ini")), prompts);
    prompts.real.SetParent(ed.window.get());
    ed.Show();
    const QString page = folder.filePath(QStringLiteral("page.htm"));
    {
      QFile f(page);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(kPage);
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(page)});
    const QPoint at = ed.window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed.window.get(), &drop);
    // Watched for once the import is under way (it starts after the drop).
    bool cancelled = false;
    WhenChooserShown([&cancelled](QDialog* d) {
      cancelled = true;
      QTest::mouseClick(Child<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
    });
    QTRY_VERIFY(cancelled);
    QCOMPARE(prompts.chooser_shown, 1);
    QVERIFY(prompts.Trail().empty());
    QVERIFY(!ed.doc().image_loaded);
    QVERIFY(prompts.real.reportWindow() == nullptr);
  }
};

QTEST_MAIN(ImportEditorTest)
#include "import_editor_test.moc"
