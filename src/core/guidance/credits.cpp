#include "core/guidance/credits.h"

namespace zm {

std::string CreditsPassPhrase(const SettingsAccess& file) {
  std::string phrase = file.read ? file.read("Credits", "Pass Phrase") : std::string();
  return phrase.empty() ? std::string("kestrol banquor") : phrase;
}

bool CreditsAnimation::TextChanged(const std::string& text, const std::string& pass_phrase) {
  if (wacking_ || pass_phrase.empty() || text != pass_phrase) return false;
  wacking_ = true;
  pictures_ = {false, false};
  wack_ticks_ = 0;
  return true;
}

std::uint32_t CreditsAnimation::RandomColour() {
  const auto r = static_cast<std::uint32_t>(random_(0, 255));
  const auto g = static_cast<std::uint32_t>(random_(0, 255));
  const auto b = static_cast<std::uint32_t>(random_(0, 255));
  return r | (g << 8) | (b << 16);
}

std::string CreditsAnimation::Tick() {
  if (wacking_) {
    label_colour_ = RandomColour();
    wack_colour_ = RandomColour();
    wack_visible_ = !wack_visible_;
    ++wack_ticks_;
    // A sound every few ticks, alternating, so the two do not drown each other.
    if (wack_ticks_ % 8 == 1) return kAppearSound;
    if (wack_ticks_ % 8 == 5) return kWackSound;
    return {};
  }
  // At random moments one author picture pops up (with a squawk of its
  // own) or the pictures hide again.
  switch (random_(1, 6)) {
    case 1:
      pictures_ = {true, false};
      return kAppearSound;
    case 2:
      pictures_ = {false, true};
      return kAppearSound;
    case 3:
      pictures_ = {false, false};
      return {};
    default:
      return {};
  }
}

}  // namespace zm
