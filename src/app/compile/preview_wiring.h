// File > Preview in Browser (Ctrl+Shift+P) on frmMain: the core's preview
// with the desktop's browser behind its port, and the private folder the
// pages go into, removed when this object goes at the program's end.
#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "core/image/image_size.h"
#include "core/preview/browser_preview.h"
#include "core/preview/preview_folder.h"

namespace zm::app {

class MainWindow;

// Opens a page with the desktop's browser (QDesktopServices).
class DesktopBrowser : public zm::BrowserPort {
 public:
  bool OpenPage(const std::string& path) override;
};

class PreviewWiring : public QObject {
  Q_OBJECT
 public:
  // `image_size` gives the loaded image's size; `browser` opens the page
  // (the desktop's when null; tests give their own).
  PreviewWiring(MainWindow& window, std::function<std::optional<zm::PixelSize>()> image_size,
                std::unique_ptr<zm::BrowserPort> browser = nullptr, QObject* parent = nullptr);
  ~PreviewWiring() override;

  const zm::PreviewFolder& folder() const { return folder_; }

 public slots:
  // File > Preview in Browser: nothing while a shape is drawn or dragged.
  void Preview();

 private:
  MainWindow& window_;
  std::function<std::optional<zm::PixelSize>()> image_size_;
  std::unique_ptr<zm::BrowserPort> browser_;
  zm::PreviewFolder folder_;
};

// Puts Preview in Browser (Ctrl+Shift+P) into the File menu after the
// compile items. Greyed out in the open menu when Compile is; its key works
// whenever the window does.
void AddPreviewMenuItem(MainWindow& window, PreviewWiring& preview);

}  // namespace zm::app
