/*
 * Counts timer ticks, switching the two sprites and raising the sound and hand-over flags at fixed
 * counts; after hand-over, every tick returns an empty step without counting.
 */
#include "core/guidance/splash.h"

namespace zm {

SplashTimeline::Step SplashTimeline::Tick() {
  Step step;
  if (finished_) return step;
  ++ticks_;
  switch (ticks_) {
    case 25:
      sprite1_ = true;
      break;
    case 27:
      sprite2_ = true;
      sprite1_ = false;
      step.play_sound = true;
      break;
    case 32:
      sprite2_ = false;
      sprite1_ = true;
      break;
    case 34:
      sprite1_ = sprite2_ = false;
      break;
    case kHandOverTick:
      finished_ = true;
      step.finished = true;
      break;
    default:
      break;
  }
  return step;
}

}  // namespace zm
