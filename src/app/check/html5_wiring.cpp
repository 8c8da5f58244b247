#include "app/check/html5_wiring.h"

#include <QKeySequence>
#include <QShortcut>
#include <QToolBar>

#include "app/check/checker_window.h"
#include "app/compile/qt_clipboard.h"
#include "app/frame/main_window.h"
#include "core/compile/html5_compile.h"
#include "core/frame/units.h"
#include "core/links/region_text_model.h"

namespace zm::app {

Html5Wiring::Html5Wiring(MainWindow& window, QObject* parent)
    : QObject(parent), window_(window), clipboard_(std::make_unique<QtClipboard>()) {
  auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), &window_);
  f2->setObjectName(QStringLiteral("keyRegionText"));
  f2->setContext(Qt::WindowShortcut);
  connect(f2, &QShortcut::activated, this, &Html5Wiring::EditRegionText);
}

Html5Wiring::~Html5Wiring() { delete checker_.data(); }

CheckerWindow* Html5Wiring::checker() const { return checker_.data(); }

std::optional<zm::PixelSize> Html5Wiring::ImageSize() const {
  const zm::CanvasModel& model = window_.canvasModel();
  if (!window_.document().image_loaded || model.canvas_width() <= 0 || model.canvas_height() <= 0) return std::nullopt;
  return zm::PixelSize{model.canvas_width() / zm::kTwipsPerPixel, model.canvas_height() / zm::kTwipsPerPixel};
}

bool Html5Wiring::Busy() const {
  // Nothing half drawn or half dragged is compiled or edited.
  return window_.canvasModel().GestureActive() || !window_.mainToolbar()->isEnabled();
}

void Html5Wiring::CompileHtml5() {
  if (Busy()) return;
  zm::CompileHtml5(window_.document(), window_.prompts(), *clipboard_, ImageSize());
}

void Html5Wiring::EditRegionText() {
  zm::Document& doc = window_.document();
  if (Busy() || !doc.image_loaded || !doc.store.IsLive(doc.current_region)) return;
  zm::EditRegionText(doc, window_.prompts(), doc.current_region);
}

void Html5Wiring::SelectRegion(int n) {
  zm::Document& doc = window_.document();
  if (Busy() || !doc.store.IsLive(n)) return;
  zm::CanvasModel& model = window_.canvasModel();
  if (doc.current_region != -1) model.Unhighlight();
  doc.current_region = n;
  model.HighlightRegion(n);
  window_.activateWindow();
}

void Html5Wiring::ShowChecker() {
  if (!checker_) {
    checker_ = new CheckerWindow(
        window_.document(), [this] { return ImageSize(); }, [this](int n) { SelectRegion(n); }, &window_);
  }
  checker_->show();
  checker_->raise();
  checker_->Recheck();
}

}  // namespace zm::app
