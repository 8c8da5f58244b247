// The guidance windows bind to their core models: controls by object name.
#include <QAbstractButton>
#include <QTabBar>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QPointer>
#include <deque>

#include "app/frame/svg_picture.h"
#include "app/guidance/credits_window.h"
#include "app/guidance/guide_dialogs.h"
#include "app/guidance/help_window.h"
#include "app/guidance/options_dialog.h"
#include "app/guidance/parrot_mascot.h"
#include "app/guidance/sound_player.h"
#include "app/guidance/splash_window.h"
#include "core/guidance/help_placement.h"

using namespace zm;
using namespace zm::app;

namespace {

// Settings access that reports no settings file, reads every key as an empty string and drops
// every write; tests copy it and replace single callbacks, as the first test does with exists and
// read.
SettingsAccess MissingFile() {
  SettingsAccess a;
  a.exists = [] { return false; };
  a.read = [](const std::string&, const std::string&) { return std::string(); };
  a.write = [](const std::string&, const std::string&, const std::string&) {};
  return a;
}

// Finds a descendant control by object name and aborts the whole run with qFatal when it is
// absent, so a renamed control fails loudly instead of being dereferenced as null.
template <typename T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  if (!c) qFatal("missing control %s", name);
  return c;
}

// Every control a user can reach, and every picture or colour sample, must
// have a name a screen reader can speak: its own accessible name, or the
// caption of a button or check box.
void ExpectSpokenNames(QWidget& window) {
  // findChildren searches recursively by default, so controls nested in group boxes or frames are
  // checked too.
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Reachable means it can take focus and is not one of Qt's internal children, whose object
    // names start with "qt_".
    const bool reachable = w->focusPolicy() != Qt::NoFocus && !w->objectName().startsWith(QLatin1String("qt_"));
    const bool picture = qobject_cast<SvgPicture*>(w) || qobject_cast<ColourSample*>(w);
    if (!reachable && !picture) continue;
    if (w->objectName().isEmpty() && w->parentWidget() && w->parentWidget()->inherits("QAbstractScrollArea"))
      continue;  // a scroll area's viewport speaks through its area
    QString name = w->accessibleName();
    // Buttons and check boxes may speak their caption instead of an accessible name; a tab bar
    // falls back to its first tab's text.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && name.isEmpty()) name = b->text();
    if (auto* t = qobject_cast<QTabBar*>(w); t && name.isEmpty()) name = t->tabText(0);
    // Mnemonic ampersands are stripped first, so a caption of just "&" or spaces still fails; the
    // message names window, control and class.
    QVERIFY2(!name.remove(QLatin1Char('&')).trimmed().isEmpty(),
             qPrintable(window.objectName() + QLatin1Char('/') + w->objectName() + QLatin1Char(' ') +
                        QLatin1String(w->metaObject()->className())));
  }
}

}  // namespace

class GuidanceWidgetsTest : public QObject {
  Q_OBJECT
 private slots:
  // Sounds stay off for the whole run; missingSoundIsSilent turns them on only around its one
  // PlaySound call.
  void initTestCase() { SetSoundsEnabled(false); }

  void optionsDialogShowsAndStoresTheModel() {
    OptionsModel m;
    // Every folder is reported usable, so the folder passed to Open is kept.
    m.folder_usable = [](const std::string&) { return true; };
    SettingsAccess file = MissingFile();
    file.exists = [] { return true; };
    // Every key in the "Parrot Options" section reads " 1" with a leading space; the dialog shows
    // this as parrot "Off" and guide "On".
    file.read = [](const std::string& s, const std::string& k) -> std::string {
      if (s == "Parrot Options") return " 1";
      if (k == "Style") return "5";  // no cursor option selected
      if (k == "Default Script Path") return "/cgi-bin/imagemap";
      if (k == "Format Prompt") return " 1";
      return "";
    };
    m.Open(file, "/tmp");
    OptionsDialog d(m, nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Zonemark Options"));
    QCOMPARE(Child<QComboBox>(d, "cmbParrot")->currentText(), QStringLiteral("Off"));
    QCOMPARE(Child<QComboBox>(d, "cmbGuide")->currentText(), QStringLiteral("On"));
    QVERIFY(!Child<QRadioButton>(d, "optCursor_0")->isChecked());
    QVERIFY(!Child<QRadioButton>(d, "optCursor_1")->isChecked());
    QVERIFY(Child<QCheckBox>(d, "chkImgmapFormat")->isChecked());
    QCOMPARE(Child<QLineEdit>(d, "txtScriptPath")->text(), QStringLiteral("/cgi-bin/imagemap"));
    QVERIFY(Child<QPushButton>(d, "butCancel")->isEnabled());

    // Clicking Picture7 must select optCursor_1, so the picture works as a click target for that
    // option, not only as an image.
    Child<QComboBox>(d, "cmbGuide")->setCurrentIndex(1);
    QTest::mouseClick(Child<QWidget>(d, "Picture7"), Qt::LeftButton);
    QVERIFY(Child<QRadioButton>(d, "optCursor_1")->isChecked());
    Child<QRadioButton>(d, "optServerFormat_1")->setChecked(true);
    Child<QLineEdit>(d, "txtScriptPath")->setText(QStringLiteral("/maps"));
    // OK writes the edited controls back into the model; each change made above is checked on the
    // fields below.
    Child<QPushButton>(d, "butOk")->click();
    QVERIFY(m.accepted);
    QCOMPARE(m.guide_index, 1);
    QCOMPARE(m.cursor_option, 1);
    QCOMPARE(m.server_format_option, 1);
    QCOMPARE(m.script_path, std::string("/maps"));
  }

  // With no settings file the dialog cannot be cancelled: Cancel is disabled, Esc leaves it shown
  // and the model is never marked closed.
  void optionsWithoutFileCannotBeCancelled() {
    OptionsModel m;
    m.Open(MissingFile(), "/tmp");
    OptionsDialog d(m, nullptr);
    QVERIFY(!Child<QPushButton>(d, "butCancel")->isEnabled());
    QCOMPARE(Child<QLineEdit>(d, "dirHTMLPath")->text(), QStringLiteral("/tmp"));
    d.show();
    // Esc would normally reject a QDialog; here the dialog must stay visible.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    QVERIFY(!m.closed);
  }

  void toolGuideShowsTopicAndStoresTheBox() {
    ToolGuideModel m;
    m.tool_index = kGuideTopicCircle;
    ToolGuideDialog d(m, nullptr);
    QCOMPARE(Child<QLabel>(d, "lblTitle")->text(), QStringLiteral("Circle Button"));
    QVERIFY(Child<QLabel>(d, "lblInfo")->text().startsWith(QStringLiteral("Use this button to create circle")));
    QVERIFY(Child<QLabel>(d, "lblTitle")->font().bold());
    QCOMPARE(Child<QCheckBox>(d, "chkNoShow")->text(), QStringLiteral("Don't show these guides anymore."));
    Child<QCheckBox>(d, "chkNoShow")->setChecked(true);
    Child<QPushButton>(d, "cmdOK")->click();
    QVERIFY(m.accepted);
    QVERIFY(m.no_show);
  }

  void introShowsItsTextsAndOpensTheTutorial() {
    IntroGuideModel m;
    IntroDialog d(m, nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Welcome to Zonemark"));
    QCOMPARE(Child<QLabel>(d, "Label2")->text(), QStringLiteral("Aarrrrrgggggh.\nWelcome to Zonemark."));
    auto* tutorial = Child<QTextEdit>(d, "lblTutorial");
    QVERIFY(tutorial->isReadOnly());
    // The tutorial text box resolves to its own help page, which is the page
    // tutorialOutlivesTheIntroduction expects to open.
    QCOMPARE(HelpPageForWidget(tutorial), QStringLiteral("tutorial.html"));
    Child<QPushButton>(d, "Command1")->click();
    QVERIFY(m.accepted);
    QVERIFY(!m.no_show);
  }

  // A control inside a window named frmOptions maps to options.html; a parentless, unnamed widget
  // falls back to index.html.
  void helpPagesAreShippedAndFoundForControls() {
    QWidget window;
    window.setObjectName(QStringLiteral("frmOptions"));
    QLineEdit edit(&window);
    QCOMPARE(HelpPageForWidget(&edit), QStringLiteral("options.html"));
    QWidget stray;
    QCOMPARE(HelpPageForWidget(&stray), QStringLiteral("index.html"));
    for (const char* page : {"index.html", "tutorial.html", "tools.html", "tool-select.html", "tool-rectangle.html",
                             "tool-circle.html", "tool-polygon.html", "tool-order.html", "tool-delete.html",
                             "url-dialog.html", "properties-dialog.html", "compile.html", "options.html",
                             "guides.html", "project-file.html", "commands.html"}) {
      // Each listed page must load with more than 200 characters of text, which catches a page
      // left out of the build or shipped empty.
      QTextBrowser* b = ShowHelpPage(QString::fromLatin1(page));
      QVERIFY2(b->toPlainText().size() > 200, page);
    }
    QTextBrowser* b = ShowHelpPage(QStringLiteral("tutorial.html"));
    QVERIFY(b->toPlainText().contains(QStringLiteral("first imagemap")));
    // Closing destroys the help window (tutorialOutlivesTheIntroduction polls for this), so it
    // does not carry into later tests.
    b->close();
  }

  // The tutorial opened from the introduction stays open, at its page and
  // usable, when the introduction closes; it opens beside the main window.
  void tutorialOutlivesTheIntroduction() {
    // The main window is named, placed and exposed first so that its frame geometry is real when
    // the help window's placement is compared.
    QWidget main;
    main.setObjectName(QStringLiteral("frmMain"));
    main.setGeometry(30, 40, 300, 220);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The QPointer clears itself when the browser is deleted, which the final QTRY_VERIFY waits
    // for.
    QPointer<QTextBrowser> help;
    bool shown_while_open = false;
    {
      IntroGuideModel m;
      IntroDialog d(m, &main);
      // exec() blocks, so a zero-delay timer runs this lambda inside the dialog's own event loop;
      // it opens the tutorial and then clicks Command1 to end the loop.
      QTimer::singleShot(0, &d, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* tutorial = Child<QTextEdit>(d, "lblTutorial");
        QTest::mouseClick(tutorial->viewport(), Qt::LeftButton);
        help = HelpWindow();
        // Usable while the introduction is open: a modal dialog lets only
        // its own windows (those it parents) take input.
        shown_while_open = help && help->isVisible() && help->isWindow() && help->parentWidget() == &d;
        Child<QPushButton>(d, "Command1")->click();
      });
      // Returns only after the lambda clicks Command1; the dialog is then destroyed at the end of
      // this scope.
      d.exec();
      QVERIFY(m.accepted);
    }
    // Lets events queued while the introduction closed be delivered before the help window is
    // inspected.
    QCoreApplication::processEvents();
    QVERIFY(shown_while_open);
    QVERIFY(help);
    QCOMPARE(HelpWindow(), help.data());
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    // The browser was parented to the introduction while it was open; having no parent now shows
    // it was detached rather than destroyed with it.
    QVERIFY(!help->parentWidget());
    QCOMPARE(help->source().fileName(), QStringLiteral("tutorial.html"));
    const QRect frame = help->frameGeometry();
    QVERIFY2(!frame.intersects(main.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                   .arg(frame.x()).arg(frame.y())
                                                                   .arg(frame.width()).arg(frame.height())));
    // QRect::right() is the last pixel column, so the +1 gives the first column past it: if main's
    // frame spans x 30 to 329, the help window's left edge is 330 plus kHelpWindowGap.
    QCOMPARE(frame.left(), main.frameGeometry().right() + 1 + kHelpWindowGap);
    QCOMPARE(frame.top(), main.frameGeometry().top());
    // A later help request shows the same window, where it is.
    help->move(help->x() + 5, help->y() + 5);
    // The moved position must survive the next help request, which has to return the same browser
    // object and leave it where the user put it.
    const QPoint moved = help->pos();
    QCOMPARE(ShowHelpPage(QStringLiteral("tools.html")), help.data());
    QCOMPARE(help->pos(), moved);
    help->close();
    // Polls the event loop until the QPointer clears, so a deletion deferred by close still
    // counts.
    QTRY_VERIFY(!help);
  }

  void splashStepsAndHandsOver() {
    int handed_over = 0;
    // The hand-over callback only counts its calls, so the test can see that it fires exactly once
    // and at which tick.
    SplashWindow s([&] { ++handed_over; });
    QCOMPARE(s.timer()->interval(), 50);
    QCOMPARE(Child<QLabel>(s, "lblVersion")->text(), QStringLiteral("Zonemark V1.22"));
    // The 50 ms timer is stopped so only the manual Tick calls below drive the animation.
    s.timer()->stop();
    auto* sprite1 = Child<QWidget>(s, "picSprite1");
    auto* sprite2 = Child<QWidget>(s, "picSprite2");
    // After 25 ticks the first sprite still shows; ticks 26 and 27 switch to the second.
    for (int i = 0; i < 25; ++i) s.Tick();
    QVERIFY(!sprite1->isHidden());
    s.Tick();
    s.Tick();
    QVERIFY(sprite1->isHidden());
    QVERIFY(!sprite2->isHidden());
    // Runs i from 27 to 58, 32 more ticks for 59 in all; the 60th tick hands over once and stops
    // the timer.
    for (int i = 27; i < 59; ++i) s.Tick();
    QCOMPARE(handed_over, 0);
    s.Tick();
    QCOMPARE(handed_over, 1);
    QVERIFY(!s.timer()->isActive());
  }

  void parrotFollowsItsTimerAndStopsWhenMinimised() {
    QWidget area;
    area.resize(73, 105);
    // Scripted draws for the random callback: 3, 1 and 4 in turn, then always the low bound once
    // they run out.
    std::deque<int> draws{3, 1, 4};
    int squawk = 0;
    ParrotMascot parrot(&area, [&] { return squawk; }, [&](int lo, int) {
      if (draws.empty()) return lo;
      int v = draws.front();
      draws.pop_front();
      return v;
    });
    // The parrot starts ticking every 1000 ms; the first tick swaps pictures and sets 150 ms, the
    // second sets 100 ms.
    QCOMPARE(parrot.timer()->interval(), 1000);
    QVERIFY(parrot.timer()->isActive());
    auto* p1 = Child<QWidget>(area, "picParrot1");
    auto* p2 = Child<QWidget>(area, "picParrot2");
    QVERIFY(!p1->isHidden());
    parrot.Tick();
    QVERIFY(p1->isHidden());
    QVERIFY(!p2->isHidden());
    QCOMPARE(parrot.timer()->interval(), 150);
    parrot.Tick();
    QCOMPARE(parrot.timer()->interval(), 100);
    // Minimising stops the timer and restoring restarts it.
    parrot.SetMinimised(true);
    QVERIFY(!parrot.timer()->isActive());
    parrot.SetMinimised(false);
    QVERIFY(parrot.timer()->isActive());
  }

  void creditsPhraseStartsTheWack() {
    // The random callback always returns its low bound, so the animation is repeatable; typing the
    // configured phrase starts the wack, and one tick shows lblWack.
    CreditsWindow w("kestrol banquor", nullptr, [](int lo, int) { return lo; });
    QCOMPARE(w.objectName(), QStringLiteral("frmRevorir"));
    auto* text = Child<QLineEdit>(w, "txtPhrase");
    QTest::keyClicks(text, QStringLiteral("kestrol banquor"));
    QVERIFY(w.animation().wacking());
    w.Tick();
    QVERIFY(!Child<QLabel>(w, "lblWack")->isHidden());
  }

  // Each window is built from a default or file-less model and must pass the spoken-name check.
  void everyControlHasASpokenName() {
    OptionsModel options;
    options.Open(MissingFile(), "/tmp");
    OptionsDialog o(options, nullptr);
    ExpectSpokenNames(o);
    ToolGuideModel guide;
    ToolGuideDialog g(guide, nullptr);
    ExpectSpokenNames(g);
    IntroGuideModel intro;
    IntroDialog i(intro, nullptr);
    ExpectSpokenNames(i);
    CreditsWindow c("kestrol banquor", nullptr, [](int lo, int) { return lo; });
    ExpectSpokenNames(c);
  }

  void missingSoundIsSilent() {
    // An unknown name and a name that climbs with "../" both resolve to no file.
    QVERIFY(FindSoundFile(QStringLiteral("no-such-sound.wav")).isEmpty());
    QVERIFY(FindSoundFile(QStringLiteral("../etc/passwd")).isEmpty());
    SetSoundsEnabled(true);
    // Playing a missing sound while sounds are on must return quietly; reaching the next line is
    // the check.
    PlaySound(QStringLiteral("no-such-sound.wav"));
    SetSoundsEnabled(false);
    // A shipped sound is found, so the empty results above are not just a missing sounds folder.
    QVERIFY(!FindSoundFile(QStringLiteral("polly1.wav")).isEmpty());
  }
};

// QTEST_MAIN supplies main() and runs every private slot above in declaration order.
QTEST_MAIN(GuidanceWidgetsTest)
#include "guidance_widgets_test.moc"
