// The three compile dialogs bound to their models, found by object name.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/compile/compile_dialogs_qt.h"
#include "app/compile/qt_clipboard.h"
#include "app/frame/dialog_registry.h"

using namespace zm;
using namespace zm::app;

class CompileDialogsTest : public QObject {
  Q_OBJECT
  std::vector<Refusal> refusals_;

 private slots:
  // Qt Test calls init before every test function, so the list starts empty each time and one
  // test's refusals never count in another.
  void init() {
    refusals_.clear();
    // Refusals go to this lambda instead of being shown, so a rejected OK records its title and
    // text for the checks and no modal box stops the run.
    SetRefusalShower([this](QWidget*, const Refusal& r) { refusals_.push_back(r); });
  }

  // Loading settings whose default_imgmap_format is 1 must leave the second radio button checked.
  // Choosing the first one and clicking the single button stores Ok with format 0.
  void formatChoicePreselectsDefaultAndStoresChoice() {
    FormatChoiceModel model;
    Settings s;
    s.default_imgmap_format = 1;
    model.Load(s);
    FormatChoiceDialog d(model);
    QCOMPARE(d.windowTitle(), QStringLiteral("Select Format"));
    QCOMPARE(d.findChild<QLabel*>("Label1")->text(), QStringLiteral("Please choose an imagemap format to compile to."));
    QVERIFY(d.findChild<QRadioButton*>("optFormat(1)")->isChecked());
    QCOMPARE(d.findChild<QRadioButton*>("optFormat(0)")->text(), QStringLiteral("&Client Side"));
    // The dialog has only one button, named Command1 without an index, and that is the one clicked
    // below.
    QVERIFY(!d.findChild<QPushButton*>("Command1(1)"));  // no Cancel button
    d.findChild<QRadioButton*>("optFormat(0)")->setChecked(true);
    d.findChild<QPushButton*>("Command1")->click();
    QCOMPARE(model.outcome, DialogOutcome::Ok);
    QCOMPARE(model.format, 0);
  }

  // With no Load the model is default-built. Escape closes the shown dialog, and that close must
  // read as Cancel because there is no Cancel button to press.
  void formatChoiceClosedIsCancel() {
    FormatChoiceModel model;
    FormatChoiceDialog d(model);
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(model.outcome, DialogOutcome::Cancel);
  }

  void mapNameFillsFieldsAndAlignmentList() {
    Document doc;
    doc.props.map_name = "shop";
    doc.props.img_alt_description = "Our shop";
    // "sideways" is not one of the nine list entries, so the editable combo must still show it as
    // typed text rather than pick an entry.
    doc.props.img_alignment = "sideways";
    MapNameModel model;
    model.Load(doc);
    MapNameDialog d(model);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("ImageMap Options"));
    // Focus starts in the name field once the window is exposed.
    QCOMPARE(d.focusWidget(), d.findChild<QWidget*>("txtMapName"));
    QCOMPARE(d.findChild<QLineEdit*>("txtMapName")->text(), QStringLiteral("shop"));
    QCOMPARE(d.findChild<QLineEdit*>("txtAltDescription")->text(), QStringLiteral("Our shop"));
    auto* align = d.findChild<QComboBox*>("cmbAlignment");
    QVERIFY(align->isEditable());
    QStringList entries;
    for (int i = 0; i < align->count(); ++i) entries << align->itemText(i);
    QCOMPARE(entries, (QStringList{"top", "left", "right", "texttop", "middle", "absmiddle", "baseline", "bottom",
                                   "absbottom"}));
    QCOMPARE(align->currentText(), QStringLiteral("sideways"));
    QVERIFY(d.findChild<QLabel*>("Label9")->text().contains("unique name.  Please"));
    // Tab order: name, alt, border, hspace, vspace, alignment, OK, Cancel.
    const char* order[] = {"txtMapName", "txtAltDescription", "txtBorderWidth", "txtHorzSpace", "txtVertSpace",
                           "cmbAlignment", "Command1(0)", "Command1(1)"};
    // The walk follows nextInFocusChain from the name field. It passes over widgets that take no
    // focus, are hidden or hand focus to a proxy, so each stop compared is one the Tab key
    // actually lands on: eight names, seven steps.
    QWidget* w = d.findChild<QWidget*>(order[0]);
    for (int i = 1; i < 8; ++i) {
      w = w->nextInFocusChain();
      while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->focusProxy()) w = w->nextInFocusChain();
      QCOMPARE(w->objectName(), QString(order[i]));
    }
  }

  // The empty model leaves the name blank, so OK is refused with exactly one message and the
  // dialog stays open with outcome Open.
  void mapNameRefusesEmptyNameAndKeepsDialogOpen() {
    MapNameModel model;
    MapNameDialog d(model);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Focus is put elsewhere first, so finding it back in the name field proves the refusal moved
    // it there.
    d.findChild<QLineEdit*>("txtBorderWidth")->setFocus();
    d.findChild<QPushButton*>("Command1(0)")->click();
    QCOMPARE(refusals_.size(), size_t(1));
    QCOMPARE(refusals_[0].message.title, std::string("Map Name"));
    QCOMPARE(refusals_[0].message.text, std::string("Please enter a Map Name"));
    QVERIFY(d.isVisible());
    QCOMPARE(model.outcome, DialogOutcome::Open);
    QCOMPARE(d.focusWidget(), d.findChild<QWidget*>("txtMapName"));
    d.findChild<QLineEdit*>("txtMapName")->setText("m");
    d.findChild<QComboBox*>("cmbAlignment")->setEditText("left");
    d.findChild<QLineEdit*>("txtVertSpace")->setText("4");
    QTest::keyClick(d.findChild<QLineEdit*>("txtMapName"), Qt::Key_Return);  // OK is the default button
    // Once the name is filled, OK copies the name, the alignment text and the vertical space into
    // the model and hides the dialog.
    QCOMPARE(model.outcome, DialogOutcome::Ok);
    QCOMPARE(model.map_name, std::string("m"));
    QCOMPARE(model.tag.alignment, std::string("left"));
    QCOMPARE(model.tag.vert_space, std::string("4"));
    QVERIFY(!d.isVisible());
  }

  // The model's name is set directly and the field edited afterwards; Cancel must leave "keep" in
  // the model.
  void mapNameCancelStoresNothing() {
    MapNameModel model;
    model.map_name = "keep";
    MapNameDialog d(model);
    d.findChild<QLineEdit*>("txtMapName")->setText("changed");
    d.findChild<QPushButton*>("Command1(1)")->click();
    QCOMPARE(model.outcome, DialogOutcome::Cancel);
    QCOMPARE(model.map_name, std::string("keep"));
  }

  // A document server_format of -1 lets the settings' default of 1 pick the radio button, and the
  // settings' script path fills its field. The default URL starts empty, so the first OK is
  // refused.
  void serverSideFillsAndRefusesEmptyDefaultUrl() {
    Document doc;
    doc.server_format = -1;
    Settings s;
    s.default_server_format = 1;
    s.default_script_path = "/cgi-bin/imagemap";
    ServerSideModel model;
    model.Load(doc, s);
    ServerSideDialog d(model);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.focusWidget(), d.findChild<QWidget*>("txtDefault"));
    QVERIFY(d.findChild<QRadioButton*>("optFormat(1)")->isChecked());
    QCOMPARE(d.findChild<QLineEdit*>("txtScriptPath")->text(), QStringLiteral("/cgi-bin/imagemap"));
    d.findChild<QLineEdit*>("txtScriptPath")->setFocus();
    d.findChild<QPushButton*>("Command1(0)")->click();
    QCOMPARE(refusals_.size(), size_t(1));
    QCOMPARE(refusals_[0].message.title, std::string("Default URL"));
    QCOMPARE(refusals_[0].message.text, std::string("Please enter a Default URL"));
    // The refusal puts focus back in the default URL field even though the script path had it.
    QCOMPARE(d.focusWidget(), d.findChild<QWidget*>("txtDefault"));
    d.findChild<QLineEdit*>("txtDefault")->setText("index.htm");
    d.findChild<QRadioButton*>("optFormat(0)")->setChecked(true);
    d.findChild<QPushButton*>("Command1(0)")->click();
    QCOMPARE(model.outcome, DialogOutcome::Ok);
    QCOMPARE(model.default_url, std::string("index.htm"));
    // The radio button chosen after the refusal, not the loaded default, is what OK stores.
    QCOMPARE(model.server_format, 0);
    QCOMPARE(model.script_path, std::string("/cgi-bin/imagemap"));
  }

  // This repeats the map name dialog's focus-chain walk over eleven stops, with each radio button
  // a stop of its own.
  void serverSideTabOrder() {
    ServerSideModel model;
    ServerSideDialog d(model);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const char* order[] = {"txtDefault", "txtScriptPath", "optFormat(0)", "optFormat(1)", "txtAltDescription",
                           "txtBorderWidth", "txtHorzSpace", "txtVertSpace", "cmbAlignment", "Command1(0)",
                           "Command1(1)"};
    QWidget* w = d.findChild<QWidget*>(order[0]);
    for (int i = 1; i < 11; ++i) {
      w = w->nextInFocusChain();
      while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->focusProxy()) w = w->nextInFocusChain();
      QCOMPARE(w->objectName(), QString(order[i]));
    }
  }

  void registryRunsTheDialogs() {
    // Registration makes each of the three dialogs known to the registry by its form name.
    RegisterCompileDialogs();
    QVERIFY(HasDialog("frmFormatChoice"));
    QVERIFY(HasDialog("frmMapName"));
    QVERIFY(HasDialog("frmServerSide"));
  }

  void clipboardHoldsUnicodeText() {
    QtClipboard clip;
    // The bytes hold non-ASCII UTF-8 and CR LF pairs. Reading the system clipboard back through
    // fromUtf8 must give the same string, so nothing is dropped or converted on the way.
    clip.SetText("caf\xC3\xA9\r\nx\r\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xC3\xA9\r\nx\r\n"));
  }
};

QTEST_MAIN(CompileDialogsTest)
#include "compile_dialogs_test.moc"
