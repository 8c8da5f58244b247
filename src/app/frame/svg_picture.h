// A picture drawn from an SVG file at paint time, so it stays sharp at any
// screen density (banner, logo, read-out icons).
#pragma once
#include <QSvgRenderer>
#include <QWidget>

namespace zm::app {

class SvgPicture : public QWidget {
  Q_OBJECT
 public:
  explicit SvgPicture(const QString& resource, QWidget* parent = nullptr);
  bool isValid() const { return renderer_.isValid(); }

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QSvgRenderer renderer_;
};

}  // namespace zm::app
