/*
 * Drives the canvas's zoom and scrolling inside its ImageView through four window actions, a
 * corner read-out, and an event filter on both the canvas and the view. Each zoom goes through
 * ZoomAbout: it sets the canvas zoom, gives the view the zoomed size, updates the model's point
 * reach, scrolls so the point under the pointer stays put, refreshes the read-out and re-sends the
 * hover. A new image returns to 100 % and may then be fitted. Zooming and scrolling are refused
 * while the model reports a gesture other than polygon entry.
 */
#include "app/canvas/view_zoom.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include "app/canvas/auto_scroll.h"
#include "app/canvas/canvas_widget.h"
#include "app/canvas/view_transform.h"
#include "app/canvas/zoom_levels.h"
#include "app/image/image_view.h"
#include "core/canvas/canvas_model.h"
#include "core/frame/settings_store.h"
#include "core/frame/units.h"

namespace zm::app {
namespace {

// Screen pixels one wheel line scrolls.
constexpr int kLinePixels = 20;
// One notch of a wheel, in eighths of a degree.
constexpr int kNotch = 120;
// Room between the read-out and the view's free corner.
constexpr int kReadoutMargin = 4;
// Screen pixels either side of a point handle that grab it.
constexpr double kPointHandleReachPixels = 5;

// Window-wide shortcuts on an action added to the window fire wherever the focus is in it, with no
// menu needed.
QAction* ZoomAction(QWidget* window, const char* name, const QString& text, const QList<QKeySequence>& keys) {
  auto* action = new QAction(text, window);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(action);
  return action;
}

}  // namespace

ViewZoom::ViewZoom(QWidget* window, CanvasWidget* canvas, ImageView* view, CanvasModel& model, QObject* parent)
    : QObject(parent), window_(window), canvas_(canvas), view_(view), model_(model) {
  zoom_in_ = ZoomAction(window, "actionZoomIn", tr("Zoom &In"),
                        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  zoom_out_ = ZoomAction(window, "actionZoomOut", tr("Zoom &Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  zoom_actual_ = ZoomAction(window, "actionZoomActual", tr("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_1)});
  zoom_fit_ = ZoomAction(window, "actionZoomFit", tr("&Fit in Window"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
  connect(zoom_in_, &QAction::triggered, this, &ViewZoom::ZoomIn);
  connect(zoom_out_, &QAction::triggered, this, &ViewZoom::ZoomOut);
  connect(zoom_actual_, &QAction::triggered, this, &ViewZoom::ZoomActual);
  connect(zoom_fit_, &QAction::triggered, this, &ViewZoom::ZoomFit);

  readout_ = new QLabel(view);
  readout_->setObjectName(QStringLiteral("lblZoom"));
  readout_->setAccessibleName(tr("Zoom"));
  readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
  readout_->setAutoFillBackground(true);
  readout_->setFrameShape(QFrame::Box);
  readout_->setMargin(1);
  QFont small = readout_->font();
  // One point smaller than the view's font, but never below 6.5 points.
  small.setPointSizeF(std::max(6.5, small.pointSizeF() - 1));
  readout_->setFont(small);
  readout_->hide();

  connect(view, &ImageView::imageSizeChanged, this, &ViewZoom::NewImage);
  connect(view, &ImageView::relaidOut, this, &ViewZoom::ShowReadout);
  // Filtering both widgets makes wheel and pinch work over the canvas and over the view around it;
  // pointer tracking uses only the canvas's events.
  canvas->installEventFilter(this);
  view->installEventFilter(this);
  auto_scroll_ = new AutoScroll(canvas, view, model, this);
}

ViewZoom::~ViewZoom() {
  // The QPointer members are null once their widgets are destroyed, so only live widgets lose the
  // filter.
  if (canvas_) canvas_->removeEventFilter(this);
  if (view_) view_->removeEventFilter(this);
}

bool ViewZoom::FitLargeImagesSetting(const std::string& settings_path) {
  // Only a stored 1 turns it on; any other value is off.
  return SettingToInt16(ReadSetting(settings_path, kFitLargeImagesSection, kFitLargeImagesKey)) == 1;
}

double ViewZoom::zoom() const { return canvas_ ? canvas_->zoom() : 1.0; }

bool ViewZoom::Held() const { return model_.GestureActive() && !model_.polygon_in_progress(); }

void ViewZoom::ZoomIn() {
  if (view_) ZoomAbout(ZoomStepIn(zoom()), QRectF(view_->viewport()).center());
}

void ViewZoom::ZoomOut() {
  if (view_) ZoomAbout(ZoomStepOut(zoom()), QRectF(view_->viewport()).center());
}

void ViewZoom::ZoomActual() {
  if (view_) ZoomAbout(1.0, QRectF(view_->viewport()).center());
}

void ViewZoom::ZoomFit() {
  if (!view_ || !view_->HasImage()) return;
  const QSize image = view_->imageSize();
  ZoomAbout(FitZoom(image.width(), image.height(), view_->width(), view_->height()),
            QRectF(view_->viewport()).center());
}

void ViewZoom::ZoomAbout(double scale, QPointF view_point) {
  if (!view_ || !canvas_ || !view_->HasImage() || Held()) return;
  scale = ClampZoom(scale);
  const double before = canvas_->zoom();
  // The check comes after the clamp, so a step past 25 % or 800 % does nothing: no scroll, no
  // rehover, no signal.
  if (scale == before) return;
  // The image point under view_point, in image pixels.
  const QPointF image_point = ViewTransform(before).ScreenToImage(view_point - QPointF(canvas_->pos()));
  canvas_->SetZoom(scale);
  view_->SetShownSize(canvas_->ZoomedSize());
  FollowZoom();
  // The bars at which that point is shown at view_point again (canvas left
  // = -value), in whole pixels.
  const QPointF wanted = canvas_->transform().ImageToScreen(image_point) - view_point;
  // NearHalfEven rounds halves to even, so 12.5 becomes 12; the bars take twips of whole pixels.
  view_->ScrollTo(int(NearHalfEven(wanted.x())) * kTwipsPerPixel, int(NearHalfEven(wanted.y())) * kTwipsPerPixel);
  ShowReadout();
  // The canvas moved under a still pointer, so the model is given a fresh hover position.
  Rehover();
  emit zoomChanged(scale);
}

void ViewZoom::ScrollBy(int dx, int dy) {
  if (!view_ || !view_->HasImage() || Held()) return;
  // Bar values are twips, so a 20-pixel step adds 300.
  view_->ScrollTo(view_->scrollHorz()->value() + dx * kTwipsPerPixel,
                  view_->scrollVert()->value() + dy * kTwipsPerPixel);
  Rehover();
}

void ViewZoom::NewImage() {
  // Ctrl+wheel angle left over from the previous image is dropped.
  wheel_zoom_ = 0;
  if (canvas_ && view_ && canvas_->zoom() != 1.0) {
    canvas_->SetZoom(1.0);
    view_->SetShownSize(canvas_->ZoomedSize());
  }
  FollowZoom();
  // The reach is reset to 100 % first; a fit below then goes through ZoomAbout and updates it
  // again.
  if (fit_large_images_ && view_) {
    // Larger than the frame: where the frame would need a scroll bar.
    const QSize image = view_->imageSize();
    // Fits when either side is not strictly smaller than the view, so an 800-wide image in an
    // 800-wide view is fitted.
    if (!(image.width() < view_->width()) || !(image.height() < view_->height())) ZoomFit();
  }
  ShowReadout();
  emit zoomChanged(zoom());
}

void ViewZoom::FollowZoom() {
  // Point mode's handle zones are five screen pixels at any zoom.
  if (canvas_) model_.SetPointReach(canvas_->transform().LengthToTwips(kPointHandleReachPixels));
}

void ViewZoom::ShowReadout() {
  if (!readout_ || !view_) return;
  const double scale = zoom();
  if (scale == 1.0 || !view_->HasImage()) {
    readout_->hide();
    return;
  }
  // Sized from its own font's metrics, not from a size hint cached while it
  // was hidden and unpolished (which clipped "27%" to "7%").
  readout_->ensurePolished();
  const QString text = ZoomText(scale);
  readout_->setText(text);
  // Frame and margin count on both sides, plus 4 pixels of slack.
  const int chrome = 2 * (readout_->margin() + readout_->frameWidth()) + 4;
  const QFontMetrics fm(readout_->font());
  readout_->resize(fm.horizontalAdvance(text) + chrome, fm.height() + chrome);
  const QRect free = view_->viewport();
  // right() + 1 and bottom() + 1 are the viewport's far edges, so the label's far corner sits
  // kReadoutMargin pixels inside the view's bottom-right corner.
  readout_->move(free.right() + 1 - readout_->width() - kReadoutMargin,
                 free.bottom() + 1 - readout_->height() - kReadoutMargin);
  readout_->show();
  readout_->raise();
}

void ViewZoom::Rehover() {
  // Skipped while a button is held, because then a move is a drag.
  if (!pointer_inside_ || !canvas_ || Held() || QApplication::mouseButtons() != Qt::NoButton) return;
  const QPointF at = pointer_ - QPointF(canvas_->pos());
  // Emitting the canvas's own signal sends the same listeners a move with no buttons and no
  // modifiers, at the position the pointer now covers.
  emit canvas_->pointerMoved(0, 0, canvas_->PositionToTwips(at.x()), canvas_->PositionToTwips(at.y()));
}

bool ViewZoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched != canvas_ && watched != view_) return QObject::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseMove:
      if (watched == canvas_) {
        // Kept in view coordinates, which stay valid while the canvas moves inside the view.
        pointer_ = canvas_->mapTo(view_, static_cast<QMouseEvent*>(event)->position());
        pointer_inside_ = true;
      }
      break;
    case QEvent::Enter:
      if (watched == canvas_) {
        pointer_ = canvas_->mapTo(view_, static_cast<QEnterEvent*>(event)->position());
        pointer_inside_ = true;
      }
      break;
    case QEvent::Leave:
      if (watched == canvas_) pointer_inside_ = false;
      break;
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      if (!view_ || !view_->HasImage()) break;
      wheel->accept();
      // The event is accepted but swallowed during a drag, so neither zoom nor the view's own
      // scrolling acts.
      if (Held()) return true;  // the drag's own auto-scroll moves the view
      const QPointF at = widget->mapTo(view_, wheel->position());
      if (wheel->modifiers() & Qt::ControlModifier) {
        const QPoint angle = wheel->angleDelta();
        // Angles accumulate until a notch of 120 is reached, so three 40-unit touchpad events make
        // one step; a horizontal-only turn with Ctrl zooms too.
        wheel_zoom_ += angle.y() != 0 ? angle.y() : angle.x();
        // A fast turn of 240 gives two steps, each about the same point.
        while (wheel_zoom_ >= kNotch) {
          wheel_zoom_ -= kNotch;
          ZoomAbout(ZoomStepIn(zoom()), at);
        }
        while (wheel_zoom_ <= -kNotch) {
          wheel_zoom_ += kNotch;
          ZoomAbout(ZoomStepOut(zoom()), at);
        }
        return true;
      }
      QPoint delta = wheel->pixelDelta();
      // Without pixel deltas, one notch scrolls wheelScrollLines × 20 pixels, which is 60 with
      // three lines.
      if (delta.isNull()) delta = wheel->angleDelta() * (QApplication::wheelScrollLines() * kLinePixels) / kNotch;
      // Shift turns a vertical-only turn into horizontal scrolling.
      if ((wheel->modifiers() & Qt::ShiftModifier) && delta.x() == 0) delta = QPoint(delta.y(), 0);
      // Negated because a positive delta moves the content down or right, which lowers the bar
      // values.
      ScrollBy(-delta.x(), -delta.y());
      return true;
    }
    case QEvent::NativeGesture: {
      auto* gesture = static_cast<QNativeGestureEvent*>(event);
      if (gesture->gestureType() != Qt::ZoomNativeGesture || !view_ || !view_->HasImage()) break;
      gesture->accept();  // or it goes on to the view as well
      // The gesture value is a relative change, so 0.1 goes to 110 % of the current scale, clamped
      // in ZoomAbout.
      ZoomAbout(zoom() * (1.0 + gesture->value()), widget->mapTo(view_, gesture->position()));
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zm::app
