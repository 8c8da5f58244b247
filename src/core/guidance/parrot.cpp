/*
 * Drives the parrot as a small state machine. Each tick draws a number from 1 to 10, and a 3 while
 * idle starts a talk. With squawks on, a talk shows the open beak, plays one of four sounds, swaps
 * pictures 3 and 2 four times, then rests.
 */
#include "core/guidance/parrot.h"

namespace zm {

void ParrotAnimation::Rest() {
  Show(1, true);
  Show(2, false);
  Show(3, false);
  Show(4, false);
  talking_ = squawking_ = finishing_ = false;
}

std::string ParrotAnimation::Tick(std::int16_t parrot_squawk) {
  const int r = random_(1, 10);
  std::string sound;
  if (parrot_squawk == 0) {
    if (finishing_) {
      Rest();
      interval_ms_ = kRestIntervalMs;
    } else if (squawking_) {
      if (squawk_step_ < 4) {
        const bool three = visible(3);
        Show(3, !three);
        Show(2, three);
        ++squawk_step_;
      } else {
        finishing_ = true;
        interval_ms_ = 150;
      }
    }
    if (talking_ && !squawking_) {
      Show(3, true);
      const int s = random_(1, 4);
      sound = "polly" + std::to_string(s) + ".wav";
      interval_ms_ = 100;
      squawking_ = true;
    }
    // Checked after the finishing rest in the same tick, so a new talk can begin at once.
    if (r == 3 && !talking_) {
      squawk_step_ = 0;
      talking_ = true;
      Show(1, false);
      Show(2, true);
      interval_ms_ = 150;
    }
  } else {
    if (r == 3 && !talking_) {
      talking_ = true;
      Show(1, false);
      Show(4, true);
      interval_ms_ = 150;
    } else if (talking_) {
      Rest();
    }
  }
  return sound;
}

}  // namespace zm
