#include "app/canvas/auto_scroll.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "app/canvas/canvas_widget.h"
#include "app/image/image_view.h"
#include "core/canvas/canvas_model.h"
#include "core/frame/units.h"

namespace zm::app {
namespace {

// The fastest scroll of one tick, so a pointer far outside stays usable.
constexpr int kMaxStep = 120;

}  // namespace

AutoScroll::AutoScroll(CanvasWidget* canvas, ImageView* view, CanvasModel& model, QObject* parent)
    : QObject(parent), canvas_(canvas), view_(view), model_(model) {
  timer_.setObjectName(QStringLiteral("timAutoScroll"));
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &AutoScroll::Tick);
  canvas->installEventFilter(this);
}

AutoScroll::~AutoScroll() {
  if (canvas_) canvas_->removeEventFilter(this);
}

int AutoScroll::Speed(int distance) { return std::clamp((distance + 1) / 2, 1, kMaxStep); }

bool AutoScroll::GestureWantsIt() const {
  // Any drag, and polygon entry; not point mode at rest.
  return model_.GestureActive();
}

QPoint AutoScroll::Step(QPointF pointer) const {
  const QRect free = view_->viewport();
  auto axis = [](double at, int low, int high) {
    if (at < low + kEdgeBand) return -Speed(int(low + kEdgeBand - at));
    if (at > high - kEdgeBand) return Speed(int(at - (high - kEdgeBand)));
    return 0;
  };
  return QPoint(axis(pointer.x(), free.left(), free.right() + 1), axis(pointer.y(), free.top(), free.bottom() + 1));
}

bool AutoScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched != canvas_ || !view_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      pointer_ = canvas_->mapTo(view_, mouse->position());
      inside_ = true;
      buttons_ = ButtonBits(mouse->buttons());
      shift_ = ShiftBits(mouse->modifiers());
      // The model has the move first (this filter runs before the canvas).
      QTimer::singleShot(0, this, [this] {
        if (!timer_.isActive() && GestureWantsIt() && !Step(pointer_).isNull()) timer_.start();
      });
      break;
    }
    case QEvent::MouseButtonRelease:
      buttons_ = ButtonBits(static_cast<QMouseEvent*>(event)->buttons());
      // The release may ask for the new region's URL: the view holds still
      // under that question, and the next move starts scrolling again.
      timer_.stop();
      break;
    case QEvent::Leave:
      // Without a button held the canvas loses the pointer here.
      if (buttons_ == 0) inside_ = false;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void AutoScroll::Tick() {
  if (!canvas_ || !view_ || !GestureWantsIt()) {
    timer_.stop();
    return;
  }
  // Entering a polygon holds no button: once the pointer has left the
  // canvas, where it is comes from the screen.
  if (!inside_ && model_.polygon_in_progress()) pointer_ = view_->mapFromGlobal(QCursor::pos().toPointF());
  const QPoint step = Step(pointer_);
  if (step.isNull()) {
    timer_.stop();
    return;
  }
  QScrollBar* horz = view_->scrollHorz();
  QScrollBar* vert = view_->scrollVert();
  const QPoint before(horz->value(), vert->value());
  view_->ScrollTo(before.x() + step.x() * kTwipsPerPixel, before.y() + step.y() * kTwipsPerPixel);
  if (QPoint(horz->value(), vert->value()) == before) return;  // at the end of the range
  // The gesture goes on at the image point now under the pointer.
  const QPointF at = pointer_ - QPointF(canvas_->pos());
  const int buttons = model_.polygon_in_progress() ? 0 : buttons_;
  emit canvas_->pointerMoved(buttons, shift_, canvas_->PositionToTwips(at.x()), canvas_->PositionToTwips(at.y()));
}

}  // namespace zm::app
