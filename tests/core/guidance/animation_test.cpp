/*
 * Drives the splash timeline, the parrot animation and the credits animation tick by tick, and
 * checks after each tick what shows, what sound plays and how long the next wait is. Every random
 * draw comes from ScriptedRandom. It is passed by std::ref, so the test keeps the same object and
 * can read back which ranges the animation asked for. Each test scripts its draws before the first
 * Tick, because every Tick may use one or more of them, in a fixed order.
 */
#include <gtest/gtest.h>

#include <deque>

#include "core/guidance/credits.h"
#include "core/guidance/parrot.h"
#include "core/guidance/splash.h"
#include "fake_settings_file.h"

namespace zm {
namespace {

// Answers draws from a list; once the list is used up every draw gives lo.
struct ScriptedRandom {
  // Answers handed out front first, so a test only scripts the draws it cares about; the
  // unscripted remainder falls back to lo.
  std::deque<int> draws;
  // Every requested (lo, hi) pair in call order, logged even when the answer is scripted, so a
  // test can tell which kind of draw a tick made.
  std::vector<std::pair<int, int>> ranges;
  int operator()(int lo, int hi) {
    ranges.emplace_back(lo, hi);
    if (draws.empty()) return lo;
    int v = draws.front();
    draws.pop_front();
    return v;
  }
};

// Ticks 70 times, past the hand-over at tick 60. Sprite 1 shows for ticks 25–26 and 32–33, sprite
// 2 for ticks 27–31 in between, and the only sound comes at tick 27, when sprite 2 first appears.
TEST(Splash, SpriteStepsAndHandOver) {
  SplashTimeline t;
  EXPECT_EQ(SplashTimeline::VersionText(), "Zonemark V1.22");
  int sounds = 0;
  for (int tick = 1; tick <= 70; ++tick) {
    auto step = t.Tick();
    sounds += step.play_sound;
    EXPECT_EQ(step.play_sound, tick == 27) << tick;
    EXPECT_EQ(step.finished, tick == 60) << tick;
    const bool s1 = (tick >= 25 && tick < 27) || (tick >= 32 && tick < 34);
    const bool s2 = tick >= 27 && tick < 32;
    EXPECT_EQ(t.sprite1_visible(), s1) << tick;
    EXPECT_EQ(t.sprite2_visible(), s2) << tick;
  }
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(t.splash_ticks(), 60) << "ticks after the hand-over are ignored";
}

// Which pictures show, as "1", "23" and so on.
std::string Poses(const ParrotAnimation& p) {
  // Checks pictures 1 to 4 in order, so the string is always ascending; with no picture showing it
  // is empty.
  std::string s;
  for (int i = 1; i <= 4; ++i)
    if (p.visible(i)) s += std::to_string(i);
  return s;
}

TEST(Parrot, OneSquawkFromStartToRest) {
  ScriptedRandom rnd;
  // Tick 1 draws r=3 (start); tick 2 draws r and s=2; later ticks draw r=1.
  rnd.draws = {3, 1, 2, 1, 1, 1, 1, 1, 1};
  // std::ref hands the scripted source over by reference, so the draws the animation pops come off
  // rnd and its ranges log stays readable here.
  ParrotAnimation p(std::ref(rnd));
  struct Expect {
    const char* poses;
    int interval;
    const char* sound;
  };
  const Expect steps[] = {
      {"2", 150, ""},             // beak opens
      {"23", 100, "polly2.wav"},  // sound starts 150 ms later
      {"2", 100, ""},   {"3", 100, ""}, {"2", 100, ""}, {"3", 100, ""},  // four beak movements
      {"3", 150, ""},                                                  // finishing
      {"1", 1000, ""},                                                 // at rest
  };
  // Sums each step's interval after checking it, so it ends as 150 + 5 x 100 + 150 + 1000 = 1800,
  // the last 1000 being the rest step.
  int elapsed = 0;
  for (const auto& e : steps) {
    // With argument 0 the start draw of 3 leads to a squawk; the tail-flick test passes 1 and the
    // same draw gives pose 4 with no sound.
    std::string sound = p.Tick(0);
    SCOPED_TRACE(elapsed);
    EXPECT_EQ(Poses(p), e.poses);
    EXPECT_EQ(p.interval_ms(), e.interval);
    EXPECT_EQ(sound, e.sound);
    elapsed += p.interval_ms();
  }
  EXPECT_FALSE(p.parrot_talking());
  EXPECT_FALSE(p.parrot_squawking());
  EXPECT_FALSE(p.parrot_finishing());
  // From the start of the squawk to rest: 150 + 5 x 100 + 150 ms.
  EXPECT_EQ(elapsed - 1000, 800);
  // ranges[0] is tick 1's start draw over 1–10, ranges[1] is tick 2's r draw, and ranges[2] is the
  // sound draw over 1–4 that picks the wav file.
  EXPECT_EQ(rnd.ranges[0], (std::pair<int, int>{1, 10}));
  EXPECT_EQ(rnd.ranges[2], (std::pair<int, int>{1, 4}));
}

// For s from 1 to 4, the second tick's sound draw picks polly1.wav to polly4.wav. The first tick
// uses the start draw 3; the second uses the r draw 1 and then s.
TEST(Parrot, EachSquawkSoundByDraw) {
  for (int s = 1; s <= 4; ++s) {
    ScriptedRandom rnd;
    rnd.draws = {3, 1, s};
    ParrotAnimation p(std::ref(rnd));
    p.Tick(0);
    EXPECT_EQ(p.Tick(0), "polly" + std::to_string(s) + ".wav");
  }
}

// None of 1, 2, 4 or 10 starts a squawk, so all four ticks stay silent and the parrot stays in
// pose 1 at the 1000 ms rest interval.
TEST(Parrot, RestsWhenTheDrawIsNotThree) {
  ScriptedRandom rnd;
  rnd.draws = {1, 2, 4, 10};
  ParrotAnimation p(std::ref(rnd));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.Tick(0), "");
  EXPECT_EQ(Poses(p), "1");
  EXPECT_EQ(p.interval_ms(), 1000);
}

// Draws 3, 3, 1, 3, 5 with Tick(1): 3 starts a flick (pose 4, 150 ms), the next 3 ends it, 1 keeps
// pose 1, 3 flicks again and 5 leaves pose 1; every logged range is 1–10 because no sound is ever
// drawn.
TEST(Parrot, SilentTailFlickNeverPlaysAndKeepsTheFastRate) {
  ScriptedRandom rnd;
  rnd.draws = {3, 3, 1, 3, 5};
  ParrotAnimation p(std::ref(rnd));
  EXPECT_EQ(p.Tick(1), "");
  EXPECT_EQ(Poses(p), "4");
  EXPECT_EQ(p.interval_ms(), 150);
  EXPECT_EQ(p.Tick(1), "");  // r=3 while talking: back to rest
  EXPECT_EQ(Poses(p), "1");
  EXPECT_EQ(p.interval_ms(), 150) << "the interval is not set back";
  EXPECT_EQ(p.Tick(1), "");
  EXPECT_EQ(Poses(p), "1");
  EXPECT_EQ(p.Tick(1), "");
  EXPECT_EQ(Poses(p), "4");
  EXPECT_EQ(p.Tick(1), "");
  EXPECT_EQ(Poses(p), "1");
  for (const auto& r : rnd.ranges) EXPECT_EQ(r, (std::pair<int, int>{1, 10})) << "no sound draw";
}

// With the key absent the default phrase comes back; once a value is stored, the stored phrase
// comes back instead.
TEST(Credits, PassPhraseFromSettingOrDefault) {
  test::FakeSettingsFile f;
  EXPECT_EQ(CreditsPassPhrase(f.Access()), "kestrol banquor");
  f.values[{"Credits", "Pass Phrase"}] = "open sesame";
  EXPECT_EQ(CreditsPassPhrase(f.Access()), "open sesame");
  EXPECT_TRUE(f.writes.empty()) << "reading the phrase never writes it";
}

// TextChanged returns true only on the call where the text first matches the phrase; a repeated
// match returns false, so the wack animation starts once.
TEST(Credits, TypingThePhraseStartsTheWackAnimation) {
  ScriptedRandom rnd;
  CreditsAnimation c(std::ref(rnd));
  EXPECT_FALSE(c.TextChanged("kestrol", "kestrol banquor"));
  EXPECT_FALSE(c.wacking());
  EXPECT_TRUE(c.TextChanged("kestrol banquor", "kestrol banquor"));
  EXPECT_TRUE(c.wacking());
  EXPECT_FALSE(c.TextChanged("kestrol banquor", "kestrol banquor")) << "only once";
  // Six draws are scripted for the first wack tick, whose colours are checked below; later ticks
  // get lo for every draw.
  rnd.draws = {255, 0, 0, 0, 0, 255};
  EXPECT_EQ(c.Tick(), "revorir.wav");
  EXPECT_EQ(c.label_colour(), 0x0000FFu);
  EXPECT_EQ(c.wack_colour(), 0xFF0000u);
  EXPECT_TRUE(c.wack_visible());
  std::vector<std::string> sounds;
  // Seven more ticks: the fourth of them plays wack.wav, and afterwards the interval is the wack
  // rate.
  for (int i = 0; i < 7; ++i) sounds.push_back(c.Tick());
  EXPECT_EQ(sounds[3], "wack.wav");
  EXPECT_EQ(c.interval_ms(), CreditsAnimation::kWackIntervalMs);
}

// Draws 1, 5, 2, 3: tick 1 shows picture 1 with the sound, tick 2 keeps it, tick 3 hides it and
// shows picture 2 with the sound, and tick 4 hides picture 2.
TEST(Credits, PicturesAppearAndHideAtRandom) {
  ScriptedRandom rnd;
  rnd.draws = {1, 5, 2, 3};
  CreditsAnimation c(std::ref(rnd));
  EXPECT_EQ(c.Tick(), "revorir.wav");
  EXPECT_TRUE(c.picture_visible(1));
  EXPECT_EQ(c.Tick(), "");
  EXPECT_TRUE(c.picture_visible(1));
  EXPECT_EQ(c.Tick(), "revorir.wav");
  EXPECT_FALSE(c.picture_visible(1));
  EXPECT_TRUE(c.picture_visible(2));
  EXPECT_EQ(c.Tick(), "");
  EXPECT_FALSE(c.picture_visible(2));
}

}  // namespace
}  // namespace zm
