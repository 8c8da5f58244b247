// Joins the HTML5 output, the region texts and the checker to frmMain:
// File > Compile HTML5..., Edit > Region Text... (and F2), View > Check
// Imagemap... The menu entries call these slots; F2 is installed here.
#pragma once
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "core/image/image_size.h"

namespace zm::app {

class CheckerWindow;
class MainWindow;
class QtClipboard;

class Html5Wiring : public QObject {
  Q_OBJECT
 public:
  explicit Html5Wiring(MainWindow& window, QObject* parent = nullptr);
  ~Html5Wiring() override;

  // The loaded image's size in pixels; nullopt without an image.
  std::optional<zm::PixelSize> ImageSize() const;
  CheckerWindow* checker() const;
  // Region Text can act now: an image, a selected region, nothing under way.
  bool CanEditRegionText() const;

 public slots:
  // File > Compile HTML5...
  void CompileHtml5();
  // Edit > Region Text... and F2: the selected region's texts.
  void EditRegionText();
  // View > Check Imagemap...: shows the checker window (raised when open).
  void ShowChecker();

 private:
  bool Busy() const;
  void SelectRegion(int n);

  MainWindow& window_;
  std::unique_ptr<QtClipboard> clipboard_;
  QPointer<CheckerWindow> checker_;  // a child of the main window once shown
};

// Compile HTML5... under Compile, Region Text... (F2) under Region
// Properties and Check Imagemap... in View, calling `html5`'s slots. The
// first two are enabled when their menu opens, as Compile and Region
// Properties are.
void AddHtml5MenuItems(MainWindow& window, Html5Wiring& html5);

}  // namespace zm::app
