// Edit Points: the window's action that starts and ends point mode on the
// selected polygon (checked while the mode lasts, enabled when it can
// begin). It works without a menu; the Edit menu lists it.
#pragma once
#include <QObject>

class QAction;
class QWidget;

namespace zm {
class CanvasModel;
}

namespace zm::app {

class CanvasBinding;

class EditPointsAction : public QObject {
  Q_OBJECT
 public:
  EditPointsAction(QWidget* window, CanvasBinding& binding, CanvasModel& model, QObject* parent = nullptr);
  QAction* action() const { return action_; }

 private:
  void Follow();

  CanvasModel& model_;
  QAction* action_ = nullptr;
};

}  // namespace zm::app
