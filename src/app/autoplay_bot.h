#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/game_enums.h"

/// How well the bot times its swings.
enum class BotSkill { Off, Perfect, Good, Sloppy };

std::optional<BotSkill> ParseBotSkill(std::string_view text);

/// What a run did, counted from the gameplay controller's state changes.
struct PlayCounts {
  long long runs = 0;
  long long pitches = 0;
  long long hits = 0;
  long long whiffs = 0;
  long long misses = 0;
  long long continues = 0;
};

/// Counts runs, pitches, hits, whiffs, misses and continues from the "Change State To: " lines
/// the gameplay controller logs; whatever plays (the bot or a person).
class PlayCounter : public engine::LogSink {
 public:
  void Write(engine::LogLevel level, std::string_view text) override;
  const PlayCounts& Counts() const { return counts_; }

 private:
  PlayCounts counts_;
  std::string last_;
  long long swings_ = 0;
};

/// Plays the game: taps through the title screen, swings when the coming ball reaches its target
/// (the sweet spot when perfect; good and sloppy miss it by a Gaussian timing error), takes every
/// continue offered with a video, and starts again after a game over. It presses the screens'
/// buttons (the view's handlers), or asks the gameplay controller when there is no view.
class AutoplayBot : public engine::Component {
 public:
  BotSkill skill = BotSkill::Perfect;
  /// Opens the bat shop from the title screen and stays there instead of playing.
  bool openShop = false;

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  // Seconds before (negative) or after the sweet spot that this pitch's swing aims at.
  float TimingError();
  // True once the bot has looked at the screen it is on for a moment, as a person does.
  bool Looked(double now);

  engine::Random::Generator random_;
  const void* aimedBall_ = nullptr;
  float aim_ = 1.0f;
  bool tapped_ = false;
  bool shopOpened_ = false;
  bool continuePressed_ = false;
  std::optional<GameState> seenState_;
  double waitUntil_ = 0.0;
};
