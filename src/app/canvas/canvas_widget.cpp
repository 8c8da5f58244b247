#include "app/canvas/canvas_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "app/canvas/pointer_shapes.h"
#include "core/frame/units.h"

namespace zm::app {

namespace {

QColor ColourOf(std::uint32_t rgb) {
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// A box in logical pixels, normalised so a box dragged up or left still draws.
QRectF BoxPixels(const CanvasOutline& o) {
  return QRectF(o.x1 / kTwipsPerPixel, o.y1 / kTwipsPerPixel, o.x2 / kTwipsPerPixel,
                o.y2 / kTwipsPerPixel)
      .normalized();
}

// The largest circle centred in the box (a 240 x 80 box draws diameter 80).
QRectF CircleInBox(const QRectF& box) {
  const double d = std::min(box.width(), box.height());
  return QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
}

void PaintOutline(QPainter& p, const CanvasOutline& o) {
  QPen pen(ColourOf(o.colour));
  pen.setWidthF(1.0);  // one logical pixel, whatever the screen density
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);  // transparent inside
  switch (o.kind) {
    case CanvasOutline::Kind::Rectangle: {
      const QRectF box = BoxPixels(o);
      if (box.width() < 1 || box.height() < 1) {
        p.drawLine(QPointF(box.left() + 0.5, box.top() + 0.5),
                   QPointF(box.right() + 0.5, box.bottom() + 0.5));
        return;
      }
      // The line runs through the box's outermost pixels, inside the box.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
      return;
    }
    case CanvasOutline::Kind::Circle: {
      const QRectF circle = CircleInBox(BoxPixels(o));
      p.setRenderHint(QPainter::Antialiasing, true);
      if (circle.width() < 1) {
        p.drawPoint(circle.center());
      } else {
        p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
      }
      p.setRenderHint(QPainter::Antialiasing, false);
      return;
    }
    case CanvasOutline::Kind::Side: {
      p.setRenderHint(QPainter::Antialiasing, false);
      p.drawLine(QPointF(o.x1 / kTwipsPerPixel + 0.5, o.y1 / kTwipsPerPixel + 0.5),
                 QPointF(o.x2 / kTwipsPerPixel + 0.5, o.y2 / kTwipsPerPixel + 0.5));
      return;
    }
  }
}

constexpr int kMaxComposeRects = 16;

}  // namespace

int ButtonBits(Qt::MouseButtons buttons) {
  int bits = 0;
  if (buttons & Qt::LeftButton) bits |= 1;
  if (buttons & Qt::RightButton) bits |= 2;
  if (buttons & Qt::MiddleButton) bits |= 4;
  return bits;
}

int ShiftBits(Qt::KeyboardModifiers modifiers) {
  int bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= 1;
  if (modifiers & Qt::ControlModifier) bits |= 2;
  if (modifiers & Qt::AltModifier) bits |= 4;
  return bits;
}

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picMapImg"));
  setAccessibleName(QStringLiteral("Image canvas"));
  setAccessibleDescription(QStringLiteral("The image with its hotspot regions"));
  setMouseTracking(true);  // hovering drives the pointer shape and the read-outs
  // A click (or Tab) puts the keyboard here, so keys never go unseen to
  // another control, such as the URL box, while the user works on the picture.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(PointerForShape(pointer_shape_));
}

double CanvasWidget::ToTwips(double pixels) { return pixels * kTwipsPerPixel; }

QRect CanvasWidget::OutlineBounds(const CanvasOutline& o) {
  QRectF r;
  if (o.kind == CanvasOutline::Kind::Side) {
    r = QRectF(QPointF(o.x1 / kTwipsPerPixel, o.y1 / kTwipsPerPixel),
               QPointF(o.x2 / kTwipsPerPixel, o.y2 / kTwipsPerPixel))
            .normalized();
  } else {
    r = BoxPixels(o);
  }
  // Generous margin for the pen and antialiasing.
  return r.toAlignedRect().adjusted(-2, -2, 3, 3);
}

void CanvasWidget::SetPicture(const QImage& image) {
  image_ = image;
  // One image pixel per logical pixel, whatever the screen density.
  image_.setDevicePixelRatio(1.0);
  if (!image.isNull()) resize(image.width(), image.height());
  InvalidateCache();
  update();
}

void CanvasWidget::SetOutlines(std::vector<CanvasOutline> outlines) {
  std::vector<QRect> changed;
  const size_t n = std::max(outlines.size(), outlines_.size());
  for (size_t i = 0; i < n; ++i) {
    const CanvasOutline* before = i < outlines_.size() ? &outlines_[i] : nullptr;
    const CanvasOutline* after = i < outlines.size() ? &outlines[i] : nullptr;
    if (before && after && *before == *after) continue;
    if (before && before->visible) changed.push_back(OutlineBounds(*before));
    if (after && after->visible) changed.push_back(OutlineBounds(*after));
  }
  outlines_ = std::move(outlines);
  // Thousands of changed outlines (a new document) make one area: a region
  // built from that many rectangles costs more than the repaint it saves.
  QRegion dirty;
  if (changed.size() > kMaxComposeRects) {
    QRect all;
    for (const QRect& r : changed) all |= r;
    dirty = all;
  } else {
    for (const QRect& r : changed) dirty += r;
  }
  if (dirty.isEmpty()) return;
  // Composed when shown: areas scrolled out of sight cost nothing until they return.
  if (!cache_.isNull()) stale_ += dirty & QRegion(rect());
  update(dirty);
}

void CanvasWidget::SetPointerShape(int shape) {
  if (shape == pointer_shape_) return;
  pointer_shape_ = shape;
  setCursor(PointerForShape(shape));
}

void CanvasWidget::InvalidateCache() {
  cache_ = QImage();
  cache_dpr_ = 0;
  stale_ = QRegion();
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
  InvalidateCache();
  QWidget::resizeEvent(event);
}

void CanvasWidget::changeEvent(QEvent* event) {
  // The window colour fills what the picture does not cover.
  if (event->type() == QEvent::PaletteChange) InvalidateCache();
  QWidget::changeEvent(event);
}

void CanvasWidget::Compose(const QRect& area) {
  QPainter p(&cache_);
  p.setClipRect(area);
  if (image_.isNull()) {
    p.fillRect(area, palette().color(QPalette::Window));
  } else {
    // A picture with transparent parts shows the window colour through them.
    if (image_.hasAlphaChannel()) p.fillRect(area, palette().color(QPalette::Window));
    p.drawImage(area, image_, area);
    // The widget may be larger than the picture before a layout settles.
    const QRegion rest = QRegion(area) - QRegion(image_.rect());
    for (const QRect& r : rest) p.fillRect(r, palette().color(QPalette::Window));
  }
  for (const CanvasOutline& o : outlines_) {
    if (!o.visible) continue;
    if (!area.intersects(OutlineBounds(o))) continue;
    PaintOutline(p, o);
  }
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  const qreal dpr = devicePixelRatioF();
  const QSize device_size = (QSizeF(size()) * dpr).toSize();
  if (device_size.isEmpty()) return;
  if (cache_.isNull() || cache_dpr_ != dpr || cache_.size() != device_size) {
    cache_ = QImage(device_size, QImage::Format_RGB32);
    if (cache_.isNull()) return;  // no memory for it: leave the area as it is
    cache_.setDevicePixelRatio(dpr);
    cache_dpr_ = dpr;
    stale_ = QRegion(rect());
  }
  QRegion due = stale_ & event->region();
  // Many scattered changes (a whole new set of outlines) compose as one
  // area: every composition walks all the outlines.
  if (due.rectCount() > kMaxComposeRects) due = due.boundingRect();
  for (const QRect& r : due) Compose(r);
  stale_ -= due;

  QPainter p(this);
  for (const QRect& r : event->region()) {
    const QRectF source(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr);
    p.drawImage(QRectF(r), cache_, source);
  }
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  emit pointerMoved(ButtonBits(event->buttons()), ShiftBits(event->modifiers()), ToTwips(pos.x()),
                    ToTwips(pos.y()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  emit buttonReleased(ButtonBits(event->button()), ShiftBits(event->modifiers()), ToTwips(pos.x()),
                      ToTwips(pos.y()));
}

// A press alone does nothing: a drag starts with the first movement.
void CanvasWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace zm::app
