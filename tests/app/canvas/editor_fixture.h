// The main window with the scrolling view, the zoom and Edit Points as the
// program has them, an image "loaded", and mouse events at image pixels.
#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <string>

#include "app/canvas/canvas_binding.h"
#include "app/canvas/canvas_widget.h"
#include "app/canvas/edit_points_action.h"
#include "app/canvas/view_zoom.h"
#include "app/frame/main_window.h"
#include "app/image/image_view.h"
#include "core/links/add_url_model.h"
#include "support/scripted_prompts.h"

namespace zm::app::test {

// The main window with the scrolling view and the zoom, as the program has them.
struct Editor {
  zm::test::ScriptedPrompts prompts;
  MainWindow* window = nullptr;
  ImageView* view = nullptr;
  ViewZoom* zoom = nullptr;
  EditPointsAction* edit_points = nullptr;

  Editor() {
    zm::Settings settings;
    settings.show_tips = 1;  // no tool guides
    window = new MainWindow(settings, &prompts);
    view = new ImageView;
    window->InstallImageView(view);
    view->SetCanvas(window->canvas());
    zoom = new ViewZoom(window, window->canvas(), view, window->canvasModel(), window);
    edit_points = new EditPointsAction(window, window->canvasBinding(), window->canvasModel(), window);
    window->show();
  }
  ~Editor() { delete window; }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  CanvasWidget* canvas() const { return window->canvas(); }
  zm::CanvasModel& model() const { return window->canvasModel(); }

  // What a successful load leaves behind: the picture, then the size.
  void Load(const QImage& picture) {
    canvas()->SetPicture(picture);
    canvas()->show();
    window->document().image_loaded = true;
    model().SetCanvasSize(picture.width() * 15, picture.height() * 15);
    view->SetImageSize(picture.size());
    for (QToolBar* bar : {window->regionShapeToolbar(), window->frontToolbar(), window->backToolbar(),
                          window->deleteToolbar()})
      bar->setEnabled(true);
    model().suppress_tool_guide = true;
    model().ResetTool(1);
  }
  void LoadWhite(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    Load(image);
  }

  // Mouse events on the canvas at image pixel positions, at the current zoom.
  QPointF At(double px, double py) const { return QPointF(px * canvas()->zoom(), py * canvas()->zoom()); }
  void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, canvas()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &e);
  }
  void Drag(std::initializer_list<QPointF> image_points) {
    const QPointF first = At(image_points.begin()->x(), image_points.begin()->y());
    Send(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    QPointF last = first;
    for (QPointF p : image_points) {
      last = At(p.x(), p.y());
      Send(QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
    }
    Send(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
  }
  void Click(double px, double py, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at = At(px, py);
    Send(QEvent::MouseButtonPress, at, button, button);
    Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  // A double click as a mouse gives it: press, release, the second press, release.
  void DoubleClick(double px, double py) {
    const QPointF at = At(px, py);
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  void Hover(double px, double py) { Send(QEvent::MouseMove, At(px, py), Qt::NoButton, Qt::NoButton); }
  void AnswerUrl(const std::string& url) {
    prompts.AnswerDialog([url](zm::DialogModel& m) {
      auto& dialog = dynamic_cast<zm::AddUrlModel&>(m);
      dialog.txtURL = url;
      dialog.Ok();
    });
  }

  // The image point (image pixels) shown at a point of the view.
  QPointF ImagePointAt(QPointF view_point) const {
    return (view_point - QPointF(canvas()->pos())) / canvas()->zoom();
  }

  // The store as text, for comparing whole stores.
  QString Store() const {
    QString out;
    const zm::RegionStore& store = window->document().store;
    for (int i = 1; i <= store.count(); ++i) {
      const zm::RegionRecord& r = store.region(i);
      out += QStringLiteral("%1:%2 %3,%4 %5x%6").arg(i).arg(r.kind).arg(r.left).arg(r.top).arg(r.width).arg(r.height);
      if (r.kind == zm::kKindPolygon)
        for (int j = 0; j <= r.last_vertex; ++j) out += QStringLiteral(" (%1,%2)").arg(r.vertices[j].x).arg(r.vertices[j].y);
      out += QLatin1Char('\n');
    }
    return out;
  }
};

}  // namespace zm::app::test
