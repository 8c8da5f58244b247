/*
 * Maps the program's pointer numbers to Qt cursors. All but the drawing pointer are stock shapes;
 * the drawing pointer is rendered from an SVG resource on first use and reused after that.
 */
#include "app/canvas/pointer_shapes.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>

namespace zm::app {

namespace {

// Rendered at the screen's density so the pointer stays sharp on HiDPI.
QCursor DrawingPointer() {
  qreal dpr = 1.0;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) dpr = screen->devicePixelRatio();
  const int side = 32;
  // With its ratio set, the pixmap has side × dpr device pixels but paints as 32 logical pixels;
  // at dpr 2 that is 64 × 64.
  QPixmap pixmap(QSize(side, side) * dpr);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/pointers/draw.svg"));
  // A resource that fails to load gives the crosshair, not a blank pointer.
  if (!renderer.isValid()) return QCursor(Qt::CrossCursor);
  QPainter painter(&pixmap);
  renderer.render(&painter, QRectF(0, 0, side, side));
  painter.end();
  return QCursor(pixmap, side / 2, side / 2);  // the drawing's centre is the hot spot
}

}  // namespace

QCursor PointerForShape(int shape) {
  switch (shape) {
    case kPointerCrosshair: return QCursor(Qt::CrossCursor);
    case kPointerMove: return QCursor(Qt::SizeAllCursor);
    case kPointerSizeNeSw: return QCursor(Qt::SizeBDiagCursor);
    case kPointerSizeNS: return QCursor(Qt::SizeVerCursor);
    case kPointerSizeNwSe: return QCursor(Qt::SizeFDiagCursor);
    case kPointerSizeWE: return QCursor(Qt::SizeHorCursor);
    case kPointerBusy: return QCursor(Qt::WaitCursor);
    case kPointerDrawing: {
      // Rendered on the first call only; the density read then serves every later call.
      static const QCursor drawing = DrawingPointer();
      return drawing;
    }
    default: return QCursor(Qt::ArrowCursor);
  }
}

}  // namespace zm::app
