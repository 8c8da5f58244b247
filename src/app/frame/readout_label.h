// The size and pointer read-outs (lblPosn, lblCoords): labels whose text
// is a reading. A screen reader hears the label's name ("Pointer position")
// and the reading as its value and description, which follow the text.
#pragma once
#include <QLabel>

namespace zm::app {

class ReadoutLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ReadoutLabel(QWidget* parent = nullptr);

  // Makes screen readers see ReadoutLabels as described above; called by the
  // constructor, once per program.
  static void InstallAccessibility();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString announced_;  // the reading screen readers were last told of
};

}  // namespace zm::app
