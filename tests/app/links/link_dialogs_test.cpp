// frmAddURL and frmRightClickInfo bound to their core models: captions and
// names, the empty-URL refusal, Esc and the frame as Cancel, region_edited.
#include <QAbstractButton>
#include <memory>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/frame/qt_prompts.h"
#include "app/guidance/help_window.h"
#include "app/links/link_dialogs.h"
#include "support/scripted_prompts.h"
#include "support/named_child.h"

using namespace zm;
using zm::app::AddUrlDialog;
using zm::app::RightClickInfoDialog;

namespace {

using zm::test::Child;

// Every line edit, button (radio buttons included) and label under the dialog needs a non-empty
// accessible name. The first nameless one fails the test, and the message gives its object name
// and class. The check returns from this helper only, so the caller carries on.
void ExpectAccessibleNames(QWidget* dialog) {
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w))
      QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName() + " " + w->metaObject()->className()));
  }
}

}  // namespace

class LinkDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  // The dialog is only built, never shown: this checks names, captions, empty fields and that
  // Picture1 is a button.
  void addUrlShowsItsControls() {
    Document doc;
    test::ScriptedPrompts prompts;
    AddUrlModel model(doc, prompts);
    AddUrlDialog dialog(model);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmAddURL"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add hotspot URL"));
    QVERIFY(Child<QLabel>(&dialog, "lblAddURL")->text().startsWith(
        "Enter the name of the URL (hypertext link) for this area."));
    QVERIFY(Child<QLabel>(&dialog, "lblAddURL")->text().endsWith(
        "The optional target field specifies the target frame for this particular URL link."));
    QCOMPARE(Child<QPushButton>(&dialog, "cmdOkay")->text(), QStringLiteral("&OK"));
    QCOMPARE(Child<QPushButton>(&dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    QVERIFY(Child<QLineEdit>(&dialog, "txtURL")->text().isEmpty());
    QVERIFY(Child<QLineEdit>(&dialog, "txtTarget")->text().isEmpty());
    QVERIFY(Child<QAbstractButton>(&dialog, "Picture1"));
    ExpectAccessibleNames(&dialog);
  }

  void addUrlRefusesAnEmptyUrlAndKeepsTheDialogOpen() {
    Document doc;
    test::ScriptedPrompts prompts;
    AddUrlModel model(doc, prompts);
    AddUrlDialog dialog(model);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* url = Child<QLineEdit>(&dialog, "txtURL");
    // Focus starts in txtTarget, so the later check proves that the refusal moves focus to txtURL.
    Child<QLineEdit>(&dialog, "txtTarget")->setFocus();
    QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOkay"), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(QString::fromStdString(prompts.Trail().back()), QStringLiteral("message:URL not entered"));
    QCOMPARE(QString::fromStdString(prompts.log().back().text), QStringLiteral("Please enter a URL"));
    QCOMPARE(QApplication::focusWidget(), url);
    // Only spaces are accepted: only the empty text is refused.
    QTest::keyClicks(url, "  ");
    QTest::keyClicks(Child<QLineEdit>(&dialog, "txtTarget"), "_blank");
    QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOkay"), Qt::LeftButton);
    // OK closes the dialog, stores both fields in the document, marks it dirty and not compiled,
    // and clears cancel_flag.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(doc.region_URL, std::string("  "));
    QCOMPARE(doc.region_target, std::string("_blank"));
    QVERIFY(doc.image_dirty && doc.not_compiled && !doc.cancel_flag);
  }

  // 0 clicks Cancel, 1 presses Esc, 2 closes the window through its frame.
  void escapeAndTheFrameMeanCancel_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("cancel button") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("window frame") << 2;
  }
  // Each row closes both dialogs the same way. The inner block destroys the add-URL model and
  // dialog before the same document is reused.
  void escapeAndTheFrameMeanCancel() {
    QFETCH(int, how);
    Document doc;
    test::ScriptedPrompts prompts;
    {
      AddUrlModel model(doc, prompts);
      AddUrlDialog dialog(model);
      dialog.show();
      // Text is typed first, so the test shows that cancelling throws it away.
      QTest::keyClicks(Child<QLineEdit>(&dialog, "txtURL"), "http://x/");
      if (how == 0) QTest::mouseClick(Child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
      if (how == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
      if (how == 2) dialog.close();
      QVERIFY(!dialog.isVisible());
      QVERIFY(doc.cancel_flag);
      QVERIFY(model.outcome() == AddUrlModel::Outcome::Cancel);
      QVERIFY(doc.region_URL.empty());
    }
    Settings settings;
    // Cleared so that the check below proves the right-click dialog sets the flag itself.
    doc.cancel_flag = false;
    // Region -1, as in the empty-canvas test below.
    RightClickInfoModel model(doc, settings, -1);
    RightClickInfoDialog dialog(model);
    dialog.show();
    QTest::keyClicks(Child<QLineEdit>(&dialog, "txtMapName"), "m");
    if (how == 0) QTest::mouseClick(Child<QPushButton>(&dialog, "Command1_1"), Qt::LeftButton);
    if (how == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
    if (how == 2) dialog.close();
    QVERIFY(doc.cancel_flag);
    // The map name typed as "m" is not kept, and nothing is marked dirty.
    QVERIFY(doc.props.map_name.empty());
    QVERIFY(!doc.image_dirty);
  }

  void addUrlBrowseFillsAFileUrl() {
    Document doc;
    test::ScriptedPrompts prompts;
    prompts.AnswerFile("/home/ann/site/index.html");
    AddUrlModel model(doc, prompts);
    AddUrlDialog dialog(model);
    dialog.show();
    QTest::mouseClick(Child<QAbstractButton>(&dialog, "Picture1"), Qt::LeftButton);
    QCOMPARE(Child<QLineEdit>(&dialog, "txtURL")->text(), QStringLiteral("File:///home/ann/site/index.html"));
    QCOMPARE(QString::fromStdString(prompts.Trail().back()), QStringLiteral("open:Find HTML file"));
  }

  // Region 3: every field is filled from the document and the settings, and server_format 1 checks
  // the second format button.
  void rightClickOnARegion() {
    Document doc;
    Settings settings;
    settings.default_script_path = "/cgi-bin/imagemap";
    doc.region_URL = "http://a/";
    doc.region_target = "main";
    doc.props.map_name = "map1";
    doc.props.default_URL = "http://d/";
    doc.server_format = 1;
    RightClickInfoModel model(doc, settings, 3);
    RightClickInfoDialog dialog(model);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmRightClickInfo"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Zonemark Information"));
    QStringList groups;
    for (auto* g : dialog.findChildren<QGroupBox*>()) groups << g->title();
    // Sorted, so the order that findChildren returns does not matter.
    groups.sort();
    QCOMPARE(groups, QStringList({"Hotspot Region Properties", "Imagemap Properties", "Server Format"}));
    QCOMPARE(Child<QRadioButton>(&dialog, "optFormat_0")->text(), QStringLiteral("NCSA"));
    QVERIFY(Child<QRadioButton>(&dialog, "optFormat_1")->isChecked());
    QCOMPARE(Child<QPushButton>(&dialog, "Command1_0")->text(), QStringLiteral("&OK"));
    QCOMPARE(Child<QPushButton>(&dialog, "Command1_1")->text(), QStringLiteral("&Cancel"));
    auto* url = Child<QLineEdit>(&dialog, "txtURL");
    QVERIFY(url->isEnabled());
    QCOMPARE(url->text(), QStringLiteral("http://a/"));
    QCOMPARE(Child<QLineEdit>(&dialog, "txtTarget")->text(), QStringLiteral("main"));
    QCOMPARE(Child<QLineEdit>(&dialog, "txtScriptPath")->text(), QStringLiteral("/cgi-bin/imagemap"));
    QCOMPARE(Child<QLineEdit>(&dialog, "txtMapName")->text(), QStringLiteral("map1"));
    QCOMPARE(Child<QLineEdit>(&dialog, "txtDefault")->text(), QStringLiteral("http://d/"));
    ExpectAccessibleNames(&dialog);
    dialog.show();
    QVERIFY(!model.region_edited());  // filling the fields is no edit
    // Selecting everything first makes the typed URL replace the old one instead of extending it.
    url->selectAll();
    QTest::keyClicks(url, "http://b/");
    QTest::mouseClick(Child<QPushButton>(&dialog, "Command1_0"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(doc.region_URL, std::string("http://b/"));
    QVERIFY(doc.image_dirty);
    QVERIFY(!doc.cancel_flag);
  }

  // Region -1: the URL box is disabled and empty even though the document holds "stale". After OK,
  // the document's URL is empty. The format is written to the document and the script path to the
  // settings.
  void rightClickOnEmptyCanvasOnlyFormatAndScriptPath() {
    Document doc;
    Settings settings;
    settings.default_server_format = 0;
    doc.region_URL = "stale";
    RightClickInfoModel model(doc, settings, -1);
    RightClickInfoDialog dialog(model);
    dialog.show();
    auto* url = Child<QLineEdit>(&dialog, "txtURL");
    QVERIFY(!url->isEnabled());
    QVERIFY(url->text().isEmpty());
    // The grey 0xC0C0C0 base marks the disabled box.
    QCOMPARE(url->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(Child<QRadioButton>(&dialog, "optFormat_0")->isChecked());
    QTest::mouseClick(Child<QRadioButton>(&dialog, "optFormat_1"), Qt::LeftButton);
    QTest::keyClicks(Child<QLineEdit>(&dialog, "txtScriptPath"), "/cgi-bin/map");
    QTest::mouseClick(Child<QPushButton>(&dialog, "Command1_0"), Qt::LeftButton);
    QCOMPARE(doc.server_format, 1);
    QCOMPARE(settings.default_script_path, std::string("/cgi-bin/map"));
    QVERIFY(doc.region_URL.empty());
    QVERIFY(!doc.image_dirty);  // neither the format nor the script path is an edit
  }

  // F1 opens the page of the dialog the focus is in, whichever field has it:
  // a txtURL in the properties dialog is not the main window's URL box.
  void f1OpensTheDialogsOwnPage_data() {
    QTest::addColumn<bool>("properties");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("page");
    for (const char* f : {"txtURL", "txtTarget", "txtScriptPath", "txtMapName", "txtDefault", "optFormat_1",
                          "Command1_0"})
      QTest::addRow("properties %s", f) << true << QString::fromLatin1(f) << "properties-dialog.html";
    for (const char* f : {"txtURL", "txtTarget", "cmdCancel"})
      QTest::addRow("add URL %s", f) << false << QString::fromLatin1(f) << "url-dialog.html";
  }
  void f1OpensTheDialogsOwnPage() {
    QFETCH(bool, properties);
    QFETCH(QString, field);
    QFETCH(QString, page);
    // The data-driven function runs once per row, so the static flag installs the help key on the
    // application only once.
    static bool key_installed = false;
    if (!key_installed) app::InstallHelpKey(*qApp);
    key_installed = true;
    Document doc;
    Settings settings;
    test::ScriptedPrompts inner;
    AddUrlModel add_model(doc, inner);
    RightClickInfoModel info_model(doc, settings, 2);
    // One pointer to QDialog serves both dialog types. Both models are built whichever row runs.
    std::unique_ptr<QDialog> dialog;
    if (properties) dialog = std::make_unique<RightClickInfoDialog>(info_model);
    else dialog = std::make_unique<AddUrlDialog>(add_model);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The widget is looked up by object name, so the same txtURL name finds the field of whichever
    // dialog is open.
    auto* w = dialog->findChild<QWidget*>(field);
    QVERIFY(w);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_F1);
    // Only the file name of the page shown is compared, not its folder.
    QTextBrowser* help = app::HelpWindow();
    QVERIFY(help);
    QCOMPARE(help->source().fileName(), page);
    QVERIFY(help->isVisible());
    // Both windows are closed, so the next row starts with neither showing.
    dialog->close();
    help->close();
  }

  // RunDialog blocks on the modal dialog. The 50 ms timer therefore fires inside its event loop to
  // fill in and confirm the dialog. Checks inside the lambda return only from the lambda.
  void registeredDialogsRunThroughQtPrompts() {
    app::RegisterLinkDialogs();
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    app::QtPrompts prompts(&main);
    Document doc;
    test::ScriptedPrompts inner;
    AddUrlModel model(doc, inner);
    QPoint centre;
    QTimer::singleShot(50, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(d);
      QCOMPARE(d->objectName(), QStringLiteral("frmAddURL"));
      // The centre is read before OK is clicked, while the dialog still stands where it was
      // opened.
      centre = d->frameGeometry().center();
      QTest::keyClicks(d->findChild<QLineEdit*>("txtURL"), "http://z/");
      d->findChild<QPushButton*>("cmdOkay")->click();
    });
    prompts.RunDialog(model);
    QVERIFY(model.outcome() == AddUrlModel::Outcome::Ok);
    QCOMPARE(doc.region_URL, std::string("http://z/"));
    // Centred over the main window (within a pixel of rounding).
    QVERIFY2((centre - main.frameGeometry().center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
  }
};

// Runs each private slot in turn, running any _data function first to supply its rows.
QTEST_MAIN(LinkDialogsTest)
#include "link_dialogs_test.moc"
