// Joins the document commands and the compile flow to frmMain: Toolbar1's
// buttons, closing the window, and timLoad, which opens a project named on
// the command line once the window is up. (The menu bar carries the keys.)
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "core/compile/compile_flow.h"
#include "core/document/commands.h"
#include "core/image/image_loader.h"

namespace zm::app {

class MainWindow;
class MagickKit;
class QtClipboard;
class WindowLoadWait;
class UndoWiring;

class DocumentWiring : public QObject {
  Q_OBJECT
 public:
  // `command_line_path`: the project to open when timLoad fires (may be empty).
  DocumentWiring(MainWindow& window, std::string command_line_path, QObject* parent = nullptr);
  ~DocumentWiring() override;

  zm::DocumentCommands& commands() { return *commands_; }
  zm::CompileFlow& compile() { return *compile_; }
  // Undo and Redo (the window's actionUndo and actionRedo) and the history.
  UndoWiring& undo() { return *undo_; }
  QTimer* timLoad() { return &tim_load_; }

  // Seams for the guidance part: Options (button 5), Help (button 7 and F1)
  // and the introduction shown by timLoad before the project opens.
  std::function<void()> show_options;
  std::function<void()> show_help;
  std::function<void()> show_intro;

  // Runs a Toolbar1 button (1..7) unless the toolbar is disabled (a polygon
  // is being entered) or a drag is under way.
  void RunMainButton(int index);
  // File > Import Image Map: an existing imagemap becomes a new document,
  // under the same conditions as the buttons.
  void ImportImageMap();
  // The same with `path` in place of the open dialog (a dropped page or map file).
  void ImportImageMapFrom(const std::string& path);
  // True while the document commands may run: Toolbar1 enabled (no polygon
  // being entered) and no drag under way.
  bool CommandsMayRun() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class View;
  class Files;
  bool GestureActive() const;
  void RunImport(const std::string* path);
  void LoadTick();
  // Closing the window while a picture loaded stopped the load instead;
  // the window closes once the command is over.
  void CloseWhatWasClosedDuringALoad();

  MainWindow& window_;
  std::string command_line_path_;
  std::unique_ptr<QtClipboard> clipboard_;
  MagickKit* kit_ = nullptr;
  WindowLoadWait* load_wait_ = nullptr;
  std::unique_ptr<zm::ImageLoader> loader_;
  std::unique_ptr<View> view_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<zm::CompileFlow> compile_;
  std::unique_ptr<zm::DocumentCommands> commands_;
  UndoWiring* undo_ = nullptr;
  QTimer tim_load_;
  bool load_started_ = false;
  bool new_image_ready_ = false;
};

}  // namespace zm::app
