/*
 * Builds the checkable Edit Points action and keeps it in step with the model. Triggering it
 * enters or leaves point mode. Construction, each trigger and each change the binding reports all
 * re-read the model through Follow.
 */
#include "app/canvas/edit_points_action.h"

#include <QAction>
#include <QWidget>

#include "app/canvas/canvas_binding.h"
#include "core/canvas/canvas_model.h"

namespace zm::app {

EditPointsAction::EditPointsAction(QWidget* window, CanvasBinding& binding, CanvasModel& model, QObject* parent)
    : QObject(parent), model_(model) {
  action_ = new QAction(tr("Edit &Points"), window);
  action_->setObjectName(QStringLiteral("actionEditPoints"));
  action_->setCheckable(true);
  action_->setStatusTip(tr("Move, add and remove the corners of the selected polygon"));
  window->addAction(action_);
  connect(action_, &QAction::triggered, this, [this](bool on) {
    if (on)
      model_.EnterPointMode();
    else
      model_.LeavePointMode();
    Follow();
  });
  connect(&binding, &CanvasBinding::changed, this, &EditPointsAction::Follow);
  Follow();
}

void EditPointsAction::Follow() {
  const bool on = model_.point_mode();
  action_->setChecked(on);
  // While the mode lasts, the action is enabled only during the point-mode gesture; outside the
  // mode, it is enabled when the model says the mode can begin.
  action_->setEnabled(on ? model_.gesture() == CanvasModel::Gesture::kPointMode : model_.CanEnterPointMode());
}

}  // namespace zm::app
