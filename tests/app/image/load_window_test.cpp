// A slow picture loading in the real window: the window keeps painting
// under the busy pointer and takes no clicks, keys or shortcuts; Esc, or
// closing the window, stops the load with the usual message, ends the
// decoder and keeps the previous state.
#include <QtTest>

#include "app/canvas/canvas_widget.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "app/image/magick_kit.h"
#include "slow_metafile.h"
#include "support/scripted_prompts.h"

namespace {

struct Editor {
  zm::test::ScriptedPrompts prompts;
  std::unique_ptr<zm::app::MainWindow> window;
  std::unique_ptr<zm::app::DocumentWiring> documents;
  zm::app::MagickKit* kit = nullptr;
  Editor() {
    window = std::make_unique<zm::app::MainWindow>(zm::Settings{}, &prompts);
    documents = std::make_unique<zm::app::DocumentWiring>(*window, std::string());
    documents->timLoad()->stop();
    kit = documents->findChild<zm::app::MagickKit*>();
    window->show();
    QCoreApplication::processEvents();
  }
  ~Editor() {
    window->confirm_exit = nullptr;
    documents.reset();
    window.reset();
  }
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

bool BusyPointer() { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor; }

const char* const kStopped =
    "This file is not a valid image file or is not supported by Zonemark.\nLoading the image was stopped.";

}  // namespace

class LoadWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QFile f(dir_.filePath("slow.wmf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(zm::test::SlowMetafile());
    slow_ = f.fileName().toStdString();
  }

  // While the decoder draws: the busy pointer, paints, no input; then Esc.
  void escStopsASlowLoad() {
    Editor e;
    QVERIFY(e.kit);
    PaintCounter counter;
    e.window->installEventFilter(&counter);
    e.prompts.AnswerFile(slow_);
    bool decoding = false, busy = false, painted = false;
    int phase = 0, paints_before = 0;
    QTimer step;
    step.setInterval(30);
    connect(&step, &QTimer::timeout, [&] {
      if (phase == 0 && e.kit->decodes_started() > 0 && e.kit->DecoderRunning()) {
        decoding = true;
        busy = BusyPointer();
        paints_before = counter.paints;
        e.window->update();
        // Input does not reach the window: no Open dialog, no drawing.
        QTest::keyClick(e.window.get(), Qt::Key_O, Qt::ControlModifier);
        QTest::mouseClick(e.window->canvas(), Qt::LeftButton, {}, QPoint(20, 20));
        phase = 1;
      } else if (phase == 1 && counter.paints > paints_before) {
        painted = true;
        QTest::keyClick(e.window.get(), Qt::Key_Escape);
        phase = 2;
      }
    });
    step.start();
    e.documents->RunMainButton(1);  // Create: asks for the picture and loads it
    step.stop();
    QVERIFY(decoding);
    QVERIFY(busy);
    QVERIFY(painted);
    QCOMPARE(e.prompts.Trail(),
             (std::vector<std::string>{"open:Load new image", "message:Error opening image file."}));
    QCOMPARE(QString::fromStdString(e.prompts.log().back().text), QString::fromUtf8(kStopped));
    QVERIFY(!e.kit->DecoderRunning());
    QVERIFY(!e.kit->HasPendingPicture());
    QVERIFY(e.window->canvas()->picture().isNull());
    QVERIFY(!e.window->document().image_loaded);
    QVERIFY(!BusyPointer());
  }

  // Closing the window stops the load first; the window closes once the
  // command is over.
  void closingTheWindowStopsTheLoadAndThenCloses() {
    Editor e;
    e.prompts.AnswerFile(slow_);
    bool asked_to_close = false;
    QTimer step;
    step.setInterval(30);
    connect(&step, &QTimer::timeout, [&] {
      if (!asked_to_close && e.kit->decodes_started() > 0 && e.kit->DecoderRunning()) {
        asked_to_close = true;
        e.window->close();
        // Still open while the load winds down.
        QVERIFY(e.window->isVisible());
      }
    });
    step.start();
    e.documents->RunMainButton(1);
    step.stop();
    QVERIFY(asked_to_close);
    QCOMPARE(QString::fromStdString(e.prompts.log().back().text), QString::fromUtf8(kStopped));
    QVERIFY(!e.kit->DecoderRunning());
    QVERIFY(!e.window->isVisible());
  }

 private:
  QTemporaryDir dir_;
  std::string slow_;
};

QTEST_MAIN(LoadWindowTest)
#include "load_window_test.moc"
