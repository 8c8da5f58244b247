/*
 * Draws an SVG resource through one renderer, scaled into the whole widget with its aspect ratio
 * kept, and emits doubleClicked for left-button double clicks before passing the event on.
 */
#include "app/frame/svg_picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace zm::app {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent) : QWidget(parent), renderer_(resource) {
  renderer_.setAspectRatioMode(Qt::KeepAspectRatio);
}

void SvgPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  renderer_.render(&p, QRectF(rect()));
}

void SvgPicture::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace zm::app
