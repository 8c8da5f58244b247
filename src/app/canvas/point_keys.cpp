/*
 * Translates a Qt key press into the core's point-mode key. It gives nothing for a key point mode
 * does not take, or for any chord with Ctrl, Alt or Meta.
 */
#include "app/canvas/point_keys.h"

#include <QKeyEvent>

namespace zm::app {

std::optional<zm::PointKey> PointKeyOf(const QKeyEvent& event) {
  // Ctrl and Alt chords belong to the window's commands.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Escape: return zm::PointKey::Escape;
    case Qt::Key_E: return zm::PointKey::E;
    case Qt::Key_Delete: return zm::PointKey::Delete;
    case Qt::Key_Backspace: return zm::PointKey::Backspace;
    case Qt::Key_Insert: return zm::PointKey::Insert;
    case Qt::Key_Left: return zm::PointKey::Left;
    case Qt::Key_Right: return zm::PointKey::Right;
    case Qt::Key_Up: return zm::PointKey::Up;
    case Qt::Key_Down: return zm::PointKey::Down;
    // Shift+Tab may arrive as Tab with Shift held or as Backtab; both become Backtab.
    case Qt::Key_Tab: return (event.modifiers() & Qt::ShiftModifier) ? zm::PointKey::Backtab : zm::PointKey::Tab;
    case Qt::Key_Backtab: return zm::PointKey::Backtab;
    default: return std::nullopt;
  }
}

}  // namespace zm::app
