#include "app/frame/readout_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace zm::app {

namespace {

// What a screen reader asks of a read-out: the reading comes from the text
// at the moment it asks, so it is never stale.
class ReadoutAccessible : public QAccessibleWidget {
 public:
  explicit ReadoutAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    const auto* label = static_cast<const QLabel*>(widget());
    switch (t) {
      case QAccessible::Value:
      case QAccessible::Description:
        return label->text().simplified();
      default:
        return QAccessibleWidget::text(t);
    }
  }
};

QAccessibleInterface* ReadoutFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("zm::app::ReadoutLabel") && object && object->isWidgetType())
    return new ReadoutAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

ReadoutLabel::ReadoutLabel(QWidget* parent) : QLabel(parent) { InstallAccessibility(); }

void ReadoutLabel::InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(ReadoutFactory);
    return true;
  }();
  (void)installed;
}

void ReadoutLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  // A new text is painted at once; this is where listeners hear of it.
  if (text() != announced_) {
    announced_ = text();
    setAccessibleDescription(announced_.simplified());
  }
}

}  // namespace zm::app
