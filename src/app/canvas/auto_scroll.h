// Scrolling the view while a gesture holds the pointer near or beyond the
// edge of the frame: a drag (drawing, moving, resizing, dragging a polygon
// or a point) or polygon entry. The view moves toward that edge, faster the
// further out the pointer is, and the gesture goes on at the image point
// that is now under the pointer, so one gesture can cover more than a view.
#pragma once
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

namespace zm {
class CanvasModel;
}

namespace zm::app {

class CanvasWidget;
class ImageView;

class AutoScroll : public QObject {
  Q_OBJECT
 public:
  // Width of the band inside the frame's edge that scrolls (screen pixels).
  static constexpr int kEdgeBand = 16;
  static constexpr int kIntervalMs = 30;

  AutoScroll(CanvasWidget* canvas, ImageView* view, CanvasModel& model, QObject* parent = nullptr);
  ~AutoScroll() override;

  QTimer* timer() { return &timer_; }
  // Screen pixels one tick scrolls for a pointer `distance` pixels into the
  // band (or beyond the edge: band width plus the pixels beyond).
  static int Speed(int distance);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool GestureWantsIt() const;
  void Tick();
  // The scroll of one tick toward the pointer, in screen pixels.
  QPoint Step(QPointF pointer) const;

  QPointer<CanvasWidget> canvas_;
  QPointer<ImageView> view_;
  CanvasModel& model_;
  QTimer timer_;
  QPointF pointer_;  // in the view's pixels
  bool inside_ = false;  // the pointer is over the canvas (or holds it)
  int buttons_ = 0;
  int shift_ = 0;
};

}  // namespace zm::app
