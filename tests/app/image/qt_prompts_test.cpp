// QtPrompts: filter strings, filter index in and out, message box buttons
// and Esc, and the dialog registry.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/frame/dialog_registry.h"
#include "app/frame/qt_prompts.h"

using namespace zm;
using zm::app::QtPrompts;

namespace {

// Runs `act` on the next modal widget of type T once it shows.
template <typename T>
void WhenShown(std::function<void(T*)> act) {
  // singleShot(0) runs the lambda from the event loop, which the dialog's own modal loop keeps
  // turning once it opens. It then polls for the dialog every 10 ms for about 2 seconds, runs
  // `act` once, and does nothing if no widget of type T ever shows.
  QTimer::singleShot(0, [act] {
    for (int i = 0; i < 200; ++i) {
      if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
        act(w);
        return;
      }
      // qWait keeps events flowing while the dialog is waited for.
      QTest::qWait(10);
    }
  });
}

class NamedModel : public DialogModel {
 public:
  // The name RunDialog looks up in the registry.
  std::string_view Name() const override { return "frmTestOnly"; }
  // Counts how often a registered runner was called for this model.
  int runs = 0;
};

}  // namespace

class QtPromptsTest : public QObject {
  Q_OBJECT
 private slots:
  // The caption shows the pattern once, also where the description names
  // it already, and ends in the group Qt reads the masks from.
  void filtersBecomeQtNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("project") << "Zonemark Files (*.zon)|*.zon" << QStringList{"Zonemark Files (*.zon)"};
    QTest::newRow("map") << "Map Files (*.map)|*.map" << QStringList{"Map Files (*.map)"};
    QTest::newRow("no space before the group")
        << "GIF Images(*.gif)|*.gif|JPEG Images(*.jpg)|*.jpg" << QStringList{"GIF Images (*.gif)", "JPEG Images (*.jpg)"};
    QTest::newRow("commas shown, semicolons given")
        << "HTML Files (*.htm,*.html)|*.htm;*.html" << QStringList{"HTML Files (*.htm *.html)"};
    QTest::newRow("no pattern in the description")
        << "All Picture Files|*.gif;*.jpg" << QStringList{"All Picture Files (*.gif *.jpg)"};
    QTest::newRow("a different group stays text")
        << "Old maps (v1)|*.map" << QStringList{"Old maps (v1) (*.map)"};
    QTest::newRow("trailing description dropped") << "Maps|*.map|Orphan" << QStringList{"Maps (*.map)"};
    QTest::newRow("empty") << "" << QStringList{};
  }
  void filtersBecomeQtNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    const QStringList got = app::QtNameFilters(filter.toStdString());
    QCOMPARE(got, expected);
    // Each caption holds exactly one parenthesised group, the pattern, except the "(v1)" row,
    // whose own text keeps a second group.
    for (const QString& f : got) QCOMPARE(f.count(QLatin1Char('(')), filter.contains(QStringLiteral("(v1)")) ? 2 : 1);
  }

  // The real file dialog is given the captions as built above.
  void fileDialogShowsTheCaptions() {
    QtPrompts prompts;
    FileDialogRequest r;
    r.title = "Open Zonemark file";
    r.filter = "Zonemark Files (*.zon)|*.zon";
    QStringList seen;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
      seen = d->nameFilters();
      // Rejecting closes the dialog, so FileDialog returns and the captions seen can be compared.
      static_cast<QDialog*>(d)->reject();
    });
    prompts.FileDialog(r);
    QCOMPARE(seen, QStringList{QStringLiteral("Zonemark Files (*.zon)")});
  }

  void messageButtonsAndEscape_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");  // -1 = Esc
    QTest::addColumn<int>("answer");
    // MessageButtons, QMessageBox buttons and MessageAnswer are stored as int so they fit in one
    // test column type; -1 stands for pressing Esc.
    QTest::newRow("yes") << int(MessageButtons::YesNoCancel) << int(QMessageBox::Yes) << int(MessageAnswer::Yes);
    QTest::newRow("no") << int(MessageButtons::YesNoCancel) << int(QMessageBox::No) << int(MessageAnswer::No);
    QTest::newRow("esc cancels") << int(MessageButtons::YesNoCancel) << -1 << int(MessageAnswer::Cancel);
    // A box with Ok alone still answers Ok when Esc is pressed.
    QTest::newRow("ok box esc") << int(MessageButtons::Ok) << -1 << int(MessageAnswer::Ok);
    QTest::newRow("ok cancel") << int(MessageButtons::OkCancel) << int(QMessageBox::Ok) << int(MessageAnswer::Ok);
  }
  void messageButtonsAndEscape() {
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);
    QtPrompts prompts;
    QString title, text;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      if (press == -1) QTest::keyClick(box, Qt::Key_Escape);
      else box->button(QMessageBox::StandardButton(press))->click();
    });
    MessageAnswer got = prompts.Message(
        {"Convert Image Format", "Do it?", MessageIcon::Exclamation, MessageButtons(buttons), 0});
    QCOMPARE(int(got), answer);
    QCOMPARE(title, QStringLiteral("Convert Image Format"));
    QCOMPARE(text, QStringLiteral("Do it?"));
  }

  void saveDialogReportsPathTitleAndFilterIndex() {
    QTemporaryDir dir;
    QtPrompts prompts;
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.title = "Save image as...";
    r.filter = "GIF Images(*.gif)|*.gif|JPEG Images(*.jpg)|*.jpg";
    // filter_index counts from 1: 2 selects the second caption, and 2 comes back when that caption
    // is still selected on accept.
    r.filter_index = 2;
    r.init_dir = dir.path().toStdString();
    r.file_name = "photo.gif";
    QStringList seen_filters;
    QString seen_selected;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
      seen_filters = d->nameFilters();
      seen_selected = d->selectedNameFilter();
      static_cast<QDialog*>(d)->accept();
    });
    auto result = prompts.FileDialog(r);
    QVERIFY(result.has_value());
    QCOMPARE(seen_filters.size(), 2);
    QCOMPARE(seen_selected, seen_filters[1]);
    QCOMPARE(result->filter_index, 2);
    // file_title is the bare name and file_name the full path in init_dir.
    QCOMPARE(QString::fromStdString(result->file_title), QStringLiteral("photo.gif"));
    QCOMPARE(QString::fromStdString(result->file_name), dir.filePath("photo.gif"));
  }

  // Save As of a project: the filter chosen gives a bare name its
  // extension and swaps the whole extension of the name shown; a name with
  // an extension of its own keeps it.
  void saveDialogFollowsTheFilterExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("moves");  // D: the next filter, U: the one before
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("zon to json") << "shop.zon" << "D" << "shop.zon.json" << "shop.zon.json";
    QTest::newRow("and back") << "shop.zon" << "DU" << "shop.zon" << "shop.zon";
    QTest::newRow("bare name, json") << "plain" << "D" << "plain" << "plain.zon.json";
    QTest::newRow("bare name, zon") << "plain" << "" << "plain" << "plain.zon";
    QTest::newRow("json name, zon filter") << "x.zon.json" << "" << "x.zon.json" << "x.zon.json";
    QTest::newRow("short json name") << "x.json" << "" << "x.json" << "x.json";
    QTest::newRow("other extension") << "notes.txt" << "D" << "notes.zon.json" << "notes.zon.json";
  }
  void saveDialogFollowsTheFilterExtension() {
    QFETCH(QString, typed);
    QFETCH(QString, moves);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QtPrompts prompts;
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.title = "Save Zonemark File";
    r.filter = "Zonemark Files (*.zon)|*.zon|Zonemark JSON Project (*.zon.json)|*.zon.json";
    r.default_ext = "zon";
    r.filter_exts = {"zon", "zon.json"};
    r.init_dir = dir.path().toStdString();
    QString seen;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
      // The child widgets are found by their object names in Qt's own file dialog. When they are
      // missing the dialog is rejected, so the result is empty and the QVERIFY below fails.
      auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      if (!edit || !combo) return static_cast<QDialog*>(d)->reject();
      edit->setText(typed);
      // Each key press moves the file type combo one filter, and the dialog's handling of that
      // change rewrites the name in the edit.
      for (QChar m : moves) QTest::keyClick(combo, m == QLatin1Char('D') ? Qt::Key_Down : Qt::Key_Up);
      seen = edit->text();
      static_cast<QDialog*>(d)->accept();
    });
    auto result = prompts.FileDialog(r);
    QVERIFY(result.has_value());
    QCOMPARE(seen, shown);
    QCOMPARE(QString::fromStdString(result->file_name), dir.filePath(chosen));
    // The index follows the last move: "DU" ends on the first filter, so only a trailing D gives
    // 2.
    QCOMPARE(result->filter_index, moves.endsWith(QLatin1Char('D')) ? 2 : 1);
  }

  void cancelledFileDialogIsNullopt() {
    QtPrompts prompts;
    // Rejecting at once checks that a cancelled dialog gives nullopt and not an empty path.
    WhenShown<QFileDialog>([](QFileDialog* d) { static_cast<QDialog*>(d)->reject(); });
    FileDialogRequest r;
    r.title = "Load new image";
    r.filter = "GIF Images(*.gif)|*.gif";
    r.flags = kFlagFileMustExist;
    QVERIFY(!prompts.FileDialog(r).has_value());
  }

  void runDialogUsesTheRegistry() {
    QtPrompts prompts;
    // Real prompts always know the URL and properties dialogs.
    QVERIFY(app::HasDialog("frmAddURL"));
    QVERIFY(app::HasDialog("frmRightClickInfo"));
    NamedModel model;
    prompts.RunDialog(model);  // none registered: nothing happens
    QCOMPARE(model.runs, 0);
    // The registry is shared by everything in the process, so the test entry is removed again at
    // the end.
    app::RegisterDialog("frmTestOnly", [](DialogModel& m, QWidget*) { static_cast<NamedModel&>(m).runs++; });
    QVERIFY(app::HasDialog("frmTestOnly"));
    prompts.RunDialog(model);
    QCOMPARE(model.runs, 1);
    app::UnregisterDialog("frmTestOnly");
    QVERIFY(!app::HasDialog("frmTestOnly"));
  }
};

QTEST_MAIN(QtPromptsTest)
#include "qt_prompts_test.moc"
