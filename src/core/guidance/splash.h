// frmSplash's timeline: one step per 50 ms tick; sprites at ticks 25-34,
// the splash sound at 27, the hand-over to the main window at 60.
#pragma once
#include <string>

namespace zm {

class SplashTimeline {
 public:
  static constexpr int kIntervalMs = 50;
  static constexpr int kHandOverTick = 60;
  static constexpr const char* kSound = "zonemark1.wav";
  static std::string VersionText() { return "Zonemark V" + std::string("1.22"); }

  struct Step {
    bool play_sound = false;  // play kSound now
    bool finished = false;    // stop the timer, show frmMain, close
  };

  // One timer tick. Ticks after the hand-over do nothing.
  Step Tick();

  int splash_ticks() const { return ticks_; }
  bool sprite1_visible() const { return sprite1_; }
  bool sprite2_visible() const { return sprite2_; }
  bool finished() const { return finished_; }

 private:
  int ticks_ = 0;
  bool sprite1_ = false;
  bool sprite2_ = false;
  bool finished_ = false;
};

}  // namespace zm
