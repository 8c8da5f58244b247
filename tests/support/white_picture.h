// The main window as a successful image load leaves it, with a white
// picture of w x h pixels: for Qt tests that draw on the real canvas.
#pragma once

#include <QImage>
#include <QToolBar>

#include "app/canvas/canvas_widget.h"
#include "app/frame/main_window.h"

namespace zm::test {

inline void LoadWhitePicture(zm::app::MainWindow& window, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  zm::app::CanvasWidget* canvas = window.canvas();
  canvas->SetPicture(image);
  canvas->move(0, 0);
  canvas->show();
  window.document().image_loaded = true;
  window.canvasModel().SetCanvasSize(w * 15, h * 15);
  for (QToolBar* bar : {window.regionShapeToolbar(), window.frontToolbar(), window.backToolbar(), window.deleteToolbar()})
    bar->setEnabled(true);
  window.canvasModel().suppress_tool_guide = true;
  window.canvasModel().ResetTool(1);
}

}  // namespace zm::test
