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
  pixmap_ = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
  // One image pixel per logical pixel, whatever the screen density.
  pixmap_.setDevicePixelRatio(1.0);
  if (!image.isNull()) resize(image.width(), image.height());
  update();
}

void CanvasWidget::SetOutlines(std::vector<CanvasOutline> outlines) {
  QRegion dirty;
  const size_t n = std::max(outlines.size(), outlines_.size());
  for (size_t i = 0; i < n; ++i) {
    const CanvasOutline* before = i < outlines_.size() ? &outlines_[i] : nullptr;
    const CanvasOutline* after = i < outlines.size() ? &outlines[i] : nullptr;
    if (before && after && *before == *after) continue;
    if (before && before->visible) dirty += OutlineBounds(*before);
    if (after && after->visible) dirty += OutlineBounds(*after);
  }
  outlines_ = std::move(outlines);
  if (!dirty.isEmpty()) update(dirty);
}

void CanvasWidget::SetPointerShape(int shape) {
  if (shape == pointer_shape_) return;
  pointer_shape_ = shape;
  setCursor(PointerForShape(shape));
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect area = event->rect();
  if (pixmap_.isNull()) {
    p.fillRect(area, palette().color(QPalette::Window));
  } else {
    p.drawPixmap(area, pixmap_, area);
    // The widget may be larger than the picture before a layout settles.
    const QRegion rest = QRegion(area) - QRegion(pixmap_.rect());
    for (const QRect& r : rest) p.fillRect(r, palette().color(QPalette::Window));
  }
  for (const CanvasOutline& o : outlines_) {
    if (!o.visible) continue;
    if (!area.intersects(OutlineBounds(o))) continue;
    PaintOutline(p, o);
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
