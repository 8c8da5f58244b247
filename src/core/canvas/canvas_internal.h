// Helpers shared by the canvas model's source files.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/canvas/canvas_model.h"
#include "core/frame/units.h"

namespace zm {

// Gathers the changes of one public operation and reports them once at its end.
class CanvasModel::Scope {
 public:
  explicit Scope(CanvasModel& m) : m_(m) { ++m_.scope_depth_; }
  ~Scope() {
    if (--m_.scope_depth_ == 0) m_.Flush();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  CanvasModel& m_;
};

namespace canvas_detail {

inline std::int64_t Near(double v) { return NearHalfEven(v); }

// A pointer position that is not a number counts as 0.
inline double Sane(double v) { return std::isnan(v) ? 0.0 : v; }

// Released positions are not clamped to the canvas; they are only kept in a
// range where vertex arithmetic cannot overflow.
inline std::int32_t VertexCoord(double v) {
  constexpr double kLimit = 1 << 28;
  v = Sane(v);
  if (v > kLimit) v = kLimit;
  if (v < -kLimit) v = -kLimit;
  return static_cast<std::int32_t>(Near(v));
}

}  // namespace canvas_detail
}  // namespace zm
