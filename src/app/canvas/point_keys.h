// The keys point mode takes on the canvas, in the core's terms: Escape and
// E (which also enters the mode), Delete and Backspace, Insert, the arrows
// (Shift for ten pixels) and Tab / Shift+Tab.
#pragma once
#include <optional>

#include "core/canvas/canvas_model.h"

class QKeyEvent;

namespace zm::app {

std::optional<zm::PointKey> PointKeyOf(const QKeyEvent& event);

}  // namespace zm::app
