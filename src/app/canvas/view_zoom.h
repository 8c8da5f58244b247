// The canvas's zoom and scrolling by wheel and keys: the window's zoom
// actions (Ctrl++ / Ctrl+=, Ctrl+-, Ctrl+1, Ctrl+0), Ctrl+wheel and pinch
// about the pointer, wheel and Shift+wheel scrolling, the zoom read-out
// shown whenever the zoom is not 100 %, and the return to 100 % (or the
// fitted view) when an image is loaded. Zoom and scrolling wait while a
// drag is under way (which scrolls by itself near the frame's edge, see
// auto_scroll.h); polygon entry goes on through them.
#pragma once
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <string>

class QAction;
class QLabel;
class QWidget;

namespace zm {
class CanvasModel;
}

namespace zm::app {

class AutoScroll;
class CanvasWidget;
class ImageView;

// The settings key that opens an image larger than the frame fitted.
inline constexpr const char* kFitLargeImagesSection = "View";
inline constexpr const char* kFitLargeImagesKey = "Fit Large Images";

class ViewZoom : public QObject {
  Q_OBJECT
 public:
  // Adds the zoom actions to `window` (they work without any menu) and
  // watches the canvas and the view for wheel, pinch and pointer events.
  ViewZoom(QWidget* window, CanvasWidget* canvas, ImageView* view, CanvasModel& model, QObject* parent = nullptr);
  ~ViewZoom() override;

  // `[View] Fit Large Images=1`: an image larger than the frame opens fitted.
  void SetFitLargeImages(bool on) { fit_large_images_ = on; }
  // That setting as the settings file holds it (absent: off).
  static bool FitLargeImagesSetting(const std::string& settings_path);

  double zoom() const;
  // Keyboard zoom, about the centre of the view.
  void ZoomIn();
  void ZoomOut();
  void ZoomActual();
  void ZoomFit();
  // Zooms so that the image point shown at `view_point` (the view's
  // pixels) stays there, as far as the scroll ranges allow.
  void ZoomAbout(double scale, QPointF view_point);
  // Scrolls by screen pixels (positive: right, down).
  void ScrollBy(int dx, int dy);

  QAction* zoomInAction() const { return zoom_in_; }
  QAction* zoomOutAction() const { return zoom_out_; }
  QAction* zoomActualAction() const { return zoom_actual_; }
  QAction* zoomFitAction() const { return zoom_fit_; }
  QLabel* readout() const { return readout_; }
  AutoScroll* autoScroll() const { return auto_scroll_; }

 signals:
  void zoomChanged(double scale);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A drag holds the view still; polygon entry does not.
  bool Held() const;
  void NewImage();
  void ShowReadout();
  // What the model needs to know of the zoom: point mode's handle reach.
  void FollowZoom();
  // The pointer's hover goes to the model again where the canvas moved
  // under it, so the rubber band and the read-outs follow.
  void Rehover();

  QPointer<QWidget> window_;
  QPointer<CanvasWidget> canvas_;
  QPointer<ImageView> view_;
  CanvasModel& model_;
  QAction* zoom_in_ = nullptr;
  QAction* zoom_out_ = nullptr;
  QAction* zoom_actual_ = nullptr;
  QAction* zoom_fit_ = nullptr;
  QLabel* readout_ = nullptr;
  AutoScroll* auto_scroll_ = nullptr;
  bool fit_large_images_ = false;
  int wheel_zoom_ = 0;  // wheel angle not yet turned into a zoom step
  bool pointer_inside_ = false;
  QPointF pointer_;  // last pointer position over the canvas, its pixels
};

}  // namespace zm::app
