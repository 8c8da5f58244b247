/*
 * Builds the document side of the main window and connects it: the image loader, compile flow,
 * document commands and undo wiring all share the window's document, settings and prompts.
 * Construction order matters, because each piece is passed by reference to the next. The nested
 * View adapts the window's canvas model and widgets to the port the commands call, and Files is
 * the disk project store. Toolbar clicks, F1 and imports are all checked by CommandsMayRun, while
 * closing the window first drops any half-done gesture. A single-shot timer, started on the
 * window's first showing, runs the introduction hook and opens a command-line project. After each
 * command, a close that was requested while a picture was loading is carried out.
 */
#include "app/document/document_wiring.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QToolBar>

#include "app/canvas/canvas_widget.h"
#include "app/compile/compile_dialogs_qt.h"
#include "app/compile/qt_clipboard.h"
#include "app/document/undo_wiring.h"
#include "app/frame/main_window.h"
#include "app/image/image_view.h"
#include "app/image/magick_kit.h"
#include "app/image/window_load_wait.h"
#include "core/compile/anchor_snippet.h"
#include "core/compile/client_writer.h"
#include "core/compile/map_writer.h"
#include "core/document/project_file.h"
#include "core/frame/paths.h"
#include "core/frame/units.h"
#include "core/import/import_command.h"

namespace zm::app {

// Either kind of project: JSON by content on Open, by a ".json" name on Save.
class DocumentWiring::Files : public zm::DiskProjectFiles {};

// Adapts the window to the commands' view port. The three new-image loads clear new_image_ready_,
// let the loader run, and return the flag. The result is true only when the loader's
// new_image_ready hook fired during that same call.
class DocumentWiring::View : public zm::DocumentViewPort {
 public:
  explicit View(DocumentWiring& w) : w_(w) {}
  bool LoadNewImage() override {
    w_.new_image_ready_ = false;
    w_.loader_->LoadNewImage();
    return w_.new_image_ready_;
  }
  bool LoadNewImageFrom(const std::string& folder, const std::string& file_name) override {
    w_.new_image_ready_ = false;
    w_.loader_->LoadNewImageFrom(folder, file_name);
    return w_.new_image_ready_;
  }
  // The model keeps its size in the same units as kTwipsPerPixel, and dividing gives pixels. A
  // canvas with either side zero or less counts as no image.
  std::optional<std::pair<int, int>> LoadedImagePixels() override {
    const CanvasModel& model = w_.window_.canvasModel();
    if (model.canvas_width() <= 0 || model.canvas_height() <= 0) return std::nullopt;
    return std::make_pair(model.canvas_width() / kTwipsPerPixel, model.canvas_height() / kTwipsPerPixel);
  }
  bool LoadChosenImage(const std::string& path) override {
    w_.new_image_ready_ = false;
    w_.loader_->LoadChosenImage(path);
    return w_.new_image_ready_;
  }
  // Unlike the loads above, this stores the path in the document first and returns the loader's
  // own result rather than the hook flag.
  bool LoadImageFile(const std::string& path) override {
    w_.window_.document().image_path = path;
    return w_.loader_->LoadImageFile();
  }
  std::string ImageFailureReason() override { return w_.loader_->failure_reason(); }
  bool ImageReaderMissing() override { return w_.loader_->reader_missing(); }
  // By the name's bytes: a name that is not UTF-8 still names its file.
  bool FileExists(const std::string& path) override { return zm::FileExists(path); }
  void ClearRegionDisplays() override { w_.window_.canvasModel().ResetForClearedDocument(); }
  void RebuildRegionDisplay(int i) override { w_.window_.canvasModel().RebuildRegionDisplay(i); }
  void ReplayPolygonPoint(std::int32_t x, std::int32_t y, bool closing) override {
    w_.window_.canvasModel().ReplayPolygonPoint(x, y, closing);
  }
  void BeginDisplayBatch() override { w_.window_.canvasModel().BeginChangeBatch(); }
  void EndDisplayBatch() override { w_.window_.canvasModel().EndChangeBatch(); }
  // The flag is set before ResetTool so that it is already in place while the reset runs.
  void ResetTool(int tool, bool suppress_guide) override {
    auto& model = w_.window_.canvasModel();
    model.suppress_tool_guide = suppress_guide;
    model.ResetTool(tool);
  }
  void SelectRegion(int i) override { w_.window_.canvasModel().SelectRegion(i); }
  void ShowDocument(bool enable_delete) override {
    auto& win = w_.window_;
    win.canvas()->show();
    // The new document's work is on the picture: Tab, F2 and the keys act there.
    win.canvas()->setFocus(Qt::OtherFocusReason);
    win.regionShapeToolbar()->setEnabled(true);
    win.backToolbar()->setEnabled(true);
    win.frontToolbar()->setEnabled(true);
    // The delete strip is left as it was unless the caller asks for it.
    if (enable_delete) win.deleteToolbar()->setEnabled(true);
  }
  void SetCaption(const std::string& caption) override {
    w_.window_.setWindowTitle(QString::fromStdString(caption));
  }
  // Only ends the Qt event loop with status 0; it does not close the window, so closeEvent and
  // confirm_exit are not run by it.
  void ShutDown() override { QCoreApplication::exit(0); }

 private:
  DocumentWiring& w_;
};

namespace {

// The four compile outputs, each a lambda over the document's store and properties that keeps just
// the text of the writer's result. The client-side and anchor outputs also take the image's file
// title.
CompileWriters RealWriters() {
  CompileWriters w;
  w.client_side = [](const Document& d) {
    return WriteClientSide(d.store, d.props, FileTitleOf(d.image_path)).text;
  };
  w.ncsa_map = [](const Document& d) { return WriteMapFile(d.store, d.props, MapFormat::Ncsa).text; };
  w.cern_map = [](const Document& d) { return WriteMapFile(d.store, d.props, MapFormat::Cern).text; };
  w.anchor = [](const Document& d, const std::string& title) {
    return WriteAnchorSnippet(d.props, FileTitleOf(d.image_path), title).text;
  };
  return w;
}

}  // namespace

DocumentWiring::DocumentWiring(MainWindow& window, std::string command_line_path, QObject* parent)
    : QObject(parent), window_(window), command_line_path_(std::move(command_line_path)) {
  // Dialogs are registered first, before any flow that might show them exists. The kit and load
  // wait are Qt children of this object and go with it.
  RegisterCompileDialogs();
  clipboard_ = std::make_unique<QtClipboard>();
  kit_ = new MagickKit(this);
  load_wait_ = new WindowLoadWait(&window_, this);

  // The picture view: the scrolling frame around the canvas.
  auto* image_view = qobject_cast<ImageView*>(window_.imageView());
  // If the window's frame is not an ImageView yet, a new one replaces it and takes the canvas, so
  // the scrolling view is made only once.
  if (!image_view) {
    image_view = new ImageView;
    window_.InstallImageView(image_view);
    image_view->SetCanvas(window_.canvas());
  }
  // Keys that select or nudge a region bring it into sight.
  connect(window_.canvas(), &CanvasWidget::showArea, image_view, &ImageView::EnsureVisible);
  connect(kit_, &MagickKit::pictureChanged, window_.canvas(),
          [this](const QImage& picture) { window_.canvas()->SetPicture(picture); });

  ImageLoadHooks hooks;
  hooks.set_busy = [this](bool busy) { window_.canvasModel().SetBusy(busy); };
  // The loader reports the size in model units. The model keeps it as given, and the scrolling
  // view receives it divided into pixels.
  hooks.set_canvas_size = [this, image_view](int w, int h) {
    window_.canvasModel().SetCanvasSize(w, h);
    image_view->SetImageSize(QSize(w / kTwipsPerPixel, h / kTwipsPerPixel));
  };
  // Create finishes a new image itself (ClearDocument, caption, toolbars, tool).
  hooks.new_image_ready = [this] { new_image_ready_ = true; };
  loader_ = std::make_unique<ImageLoader>(window_.document(), window_.settings(), window_.prompts(), *kit_,
                                          *load_wait_, std::move(hooks));
  view_ = std::make_unique<View>(*this);
  files_ = std::make_unique<Files>();
  CompileWriters writers = RealWriters();
  // The HTML5 output ([General] Client Output=html5) states the loaded image's size.
  writers.image_size = [this]() -> std::optional<PixelSize> {
    const CanvasModel& model = window_.canvasModel();
    // There is no size before an image is loaded or while the canvas is empty, so the HTML5 output
    // is then written without one.
    if (!window_.document().image_loaded || model.canvas_width() <= 0 || model.canvas_height() <= 0) return std::nullopt;
    return PixelSize{model.canvas_width() / kTwipsPerPixel, model.canvas_height() / kTwipsPerPixel};
  };
  compile_ = std::make_unique<CompileFlow>(window_.document(), window_.settings(), window_.prompts(), *clipboard_,
                                           std::move(writers));
  commands_ = std::make_unique<DocumentCommands>(window_.document(), window_.settings(), window_.prompts(),
                                                 *compile_, *files_, *view_);

  // The undo wiring is a Qt child of this object. Its constructor also hands the window's history
  // to the commands and the compile flow, so it must come after both.
  undo_ = new UndoWiring(window_, *commands_, *compile_, this);

  connect(&window_, &MainWindow::mainToolbarClicked, this, &DocumentWiring::RunMainButton);
  // F1 is the Help button's key; Ctrl+N, Ctrl+O and Ctrl+S belong to the menu bar.
  auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), &window_);
  help_key->setContext(Qt::WindowShortcut);
  // F1 takes the same path as the Help button, index 7, so it is refused too whenever commands may
  // not run.
  connect(help_key, &QShortcut::activated, this, [this] { RunMainButton(7); });

  // The hook's true answer makes MainWindow::closeEvent ignore the close, so it returns
  // ConfirmExit's answer unchanged.
  window_.confirm_exit = [this] {
    // Whatever is half drawn or half dragged is dropped first: the save
    // offer must never store a half-built region.
    window_.canvasModel().AbandonGesture();
    return commands_->ConfirmExit();
  };

  // A one-shot timer 100 ms after the first showing. It is started here only if the window is
  // already visible; otherwise the event filter starts it.
  tim_load_.setObjectName(QStringLiteral("timLoad"));
  tim_load_.setSingleShot(true);
  tim_load_.setInterval(100);
  connect(&tim_load_, &QTimer::timeout, this, &DocumentWiring::LoadTick);
  window_.installEventFilter(this);
  if (window_.isVisible()) {
    load_started_ = true;
    tim_load_.start();
  }
}

// The exit hook captures this object, so it is cleared before the window could call it after this
// object is gone.
DocumentWiring::~DocumentWiring() {
  window_.confirm_exit = nullptr;
  window_.removeEventFilter(this);
}

bool DocumentWiring::eventFilter(QObject* watched, QEvent* event) {
  // timLoad counts from the first showing of the window.
  if (watched == &window_ && event->type() == QEvent::Show && !load_started_) {
    // load_started_ keeps any later Show event of the window from starting the timer again.
    load_started_ = true;
    tim_load_.start();
  }
  return QObject::eventFilter(watched, event);
}

// The introduction runs first, only when its hook is set and the show_intro setting is 0. The
// command-line project opens after it, if one was named.
void DocumentWiring::LoadTick() {
  if (show_intro && window_.settings().show_intro == 0) show_intro();
  if (!command_line_path_.empty()) commands_->OpenProjectFile(command_line_path_);
  CloseWhatWasClosedDuringALoad();
}

// TakeCloseRequest reports a close that was asked for during a load. Closing now goes through
// closeEvent and its exit question.
void DocumentWiring::CloseWhatWasClosedDuringALoad() {
  if (load_wait_->TakeCloseRequest()) window_.close();
}

bool DocumentWiring::GestureActive() const {
  return window_.canvasModel().GestureActive();
}

bool DocumentWiring::CommandsMayRun() const {
  // Nothing half built is ever saved or replaced.
  return window_.mainToolbar()->isEnabled() && !GestureActive();
}

void DocumentWiring::ImportImageMap() { RunImport(nullptr); }

void DocumentWiring::ImportImageMapFrom(const std::string& path) { RunImport(&path); }

// A null path lets the import ask for its file, while a given path skips that dialog.
void DocumentWiring::RunImport(const std::string* path) {
  if (!CommandsMayRun()) return;
  // The imported map replaces the document, as Create does.
  window_.canvasModel().LeavePointMode();
  // The command is built anew for each import and only borrows the shared document, settings,
  // prompts, compile flow, commands and view.
  zm::ImportCommand command(window_.document(), window_.settings(), window_.prompts(), *compile_, *commands_, *view_);
  if (path) command.RunWith(*path);
  else command.Run();
  CloseWhatWasClosedDuringALoad();
}

// Index 6 calls ConfirmExit directly instead of closing the window, so closeEvent plays no part in
// it. Indices 5 and 7 do nothing while their hooks are unset, and any value outside 1 to 7 is
// ignored.
void DocumentWiring::RunMainButton(int index) {
  if (!CommandsMayRun()) return;
  // A new or another document ends point mode, whatever the answer to its questions.
  if (index == 1 || index == 2) window_.canvasModel().LeavePointMode();
  switch (index) {
    case 1: commands_->CreateCommand(); break;
    case 2: commands_->OpenCommand(); break;
    case 3: commands_->SaveCommand(); break;
    case 4: compile_->CompileImagemap(); break;
    case 5: if (show_options) show_options(); break;
    case 6: commands_->ConfirmExit(); break;
    case 7: if (show_help) show_help(); break;
    default: break;
  }
  // This runs after every button that got past CommandsMayRun, so a close asked for during a load
  // inside the command takes effect once it returns.
  CloseWhatWasClosedDuringALoad();
}

}  // namespace zm::app
