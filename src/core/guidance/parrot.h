// The parrot in the main window: picParrot1 (resting), 2 and 3 (open beak),
// 4 (tail up), driven by Timer1. The random source is injected so the
// phases can be stepped in tests without waiting.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zm {

class ParrotAnimation {
 public:
  // A whole number from lo to hi inclusive.
  using Random = std::function<int(int lo, int hi)>;

  explicit ParrotAnimation(Random random) : random_(std::move(random)) {}

  static constexpr int kRestIntervalMs = 1000;

  // One tick of Timer1. Returns the squawk sound to play ("polly1.wav" ..
  // "polly4.wav"), or empty text. With parrot_squawk other than 0 no
  // sound is ever returned.
  std::string Tick(std::int16_t parrot_squawk);

  // picParrot1..4 by number 1..4.
  bool visible(int picture) const { return picture >= 1 && picture <= 4 && visible_[picture - 1]; }
  int interval_ms() const { return interval_ms_; }
  bool parrot_talking() const { return talking_; }
  bool parrot_squawking() const { return squawking_; }
  bool parrot_finishing() const { return finishing_; }
  int squawk_step() const { return squawk_step_; }

 private:
  void Show(int picture, bool on) { visible_[picture - 1] = on; }
  void Rest();

  Random random_;
  std::array<bool, 4> visible_{true, false, false, false};
  int interval_ms_ = kRestIntervalMs;
  bool talking_ = false;
  bool squawking_ = false;
  bool finishing_ = false;
  int squawk_step_ = 0;
};

}  // namespace zm
