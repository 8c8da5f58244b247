// frmRevorir, the hidden credits window behind a double click on the
// maker's logo: its pass phrase and its two animations.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/guidance/settings_access.h"

namespace zm {

// The pass phrase: setting Credits/Pass Phrase, or "kestrol banquor" when
// that key is absent or empty. It is an easter-egg trigger, not a secret.
std::string CreditsPassPhrase(const SettingsAccess& file);

class CreditsAnimation {
 public:
  using Random = std::function<int(int lo, int hi)>;
  explicit CreditsAnimation(Random random) : random_(std::move(random)) {}

  static constexpr int kIdleIntervalMs = 700;
  static constexpr int kWackIntervalMs = 120;
  static constexpr const char* kAppearSound = "revorir.wav";
  static constexpr const char* kWackSound = "wack.wav";
  static constexpr const char* kNote =
      "Zonemark was drawn, coded and squawked into being by a small crew of imagemap pirates. "
      "No parrots were harmed in the making of this program, though one was asked to repeat "
      "itself rather a lot.";

  // The text box changed: typing the pass phrase switches to the wack
  // animation (once). Returns true when it switched now.
  bool TextChanged(const std::string& text, const std::string& pass_phrase);

  // One timer tick; returns the sound to play, or empty text.
  std::string Tick();

  bool wacking() const { return wacking_; }
  // Author pictures 1 and 2.
  bool picture_visible(int n) const { return n >= 1 && n <= 2 && pictures_[n - 1]; }
  // The wack animation: the label's and the word's colours (RGB, red low)
  // and whether the word "WACK" shows.
  std::uint32_t label_colour() const { return label_colour_; }
  std::uint32_t wack_colour() const { return wack_colour_; }
  bool wack_visible() const { return wack_visible_; }
  int interval_ms() const { return wacking_ ? kWackIntervalMs : kIdleIntervalMs; }

 private:
  std::uint32_t RandomColour();

  Random random_;
  bool wacking_ = false;
  std::array<bool, 2> pictures_{false, false};
  std::uint32_t label_colour_ = 0;
  std::uint32_t wack_colour_ = 0;
  bool wack_visible_ = false;
  int wack_ticks_ = 0;
};

}  // namespace zm
