#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "game/game_enums.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class BallController;
class GameController;
namespace engine {
class SceneObject;
}
namespace ui {
class Widget;
}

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

/// The taps the bot made, by what it tapped (a tap that the game refused counts too).
struct BotTaps {
  long long title = 0;      ///< the title's "tap area": a run's start
  long long swings = 0;     ///< by the bat, during a pitch
  long long restart = 0;    ///< the game-over screen's "restart"
  long long continues = 0;  ///< "continue button"
  long long noThanks = 0;   ///< "no thanks"
  long long shop = 0;       ///< the title's "shop button", or the free-draw invitation's "go"
  long long draws = 0;      ///< the shop's "draw"
  long long back = 0;       ///< the shop's "back"
};

/// Plays the game as a player does, through the screen: it watches the game (its state, the
/// coming ball) to decide when to tap, finds a button by its object's name and presses the
/// centre of its widget with a pointer press and release through the engine's input, as a
/// click in the window. It taps only what shows (active, its panel visibly opaque, on screen),
/// after looking at it for a moment. It taps through the title, swings when the coming ball
/// reaches its target (the sweet spot when perfect; good and sloppy miss it by a Gaussian
/// timing error), presses each continue offered once and declines when no video came, and
/// starts again after a game over.
class AutoplayBot : public engine::Component {
 public:
  BotSkill skill = BotSkill::Perfect;
  /// Opens the "more games" strip from the title screen and stays there instead of playing.
  bool openMoreGames = false;
  /// Opens the bat shop from the title screen and stays there instead of playing.
  bool openShop = false;
  /// Opens the settings panel from the title screen and stays there instead of playing.
  bool openSettings = false;
  /// Goes to the bat shop from the title whenever a draw is affordable or free (at most once
  /// between two runs), draws a bat, watches the draw to its end and goes back.
  bool visitShop = false;
  /// Stays on the title and the game-over screen a random while of up to this many seconds
  /// (uniform) before it looks for what to tap, as a player who reads the screen or puts the
  /// phone down; 0, the default, goes on at once.
  float lingerOnScreens = 0.0f;

  /// Whether a bot of `skill` visits the shop in a long run: good and sloppy bots play as
  /// players do, spending their coins; the perfect bot stays a pure test of the batting.
  static bool VisitsShopByDefault(BotSkill skill) { return skill == BotSkill::Good || skill == BotSkill::Sloppy; }

  const BotTaps& Taps() const { return taps_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Seconds before (negative) or after the sweet spot that this pitch's swing aims at.
  float TimingError();
  // The widget a player would press for the object `name` (under the object `under` when
  // given), when it shows on screen; none when it does not.
  const ui::Widget* Showing(std::string_view name, std::string_view under = {});
  engine::SceneObject* Find(std::string_view name, std::string_view under);
  // Taps `name` once it has shown for a look's pause, and looks again before another tap (a
  // refused tap is tried again). Answers whether it tapped now.
  bool TapWhenSeen(std::string_view name, std::string_view under, long long& count, double now);
  void Tap(glm::vec2 at);

  void PlayTitle(const GameController& game, double now);
  void PlayShop(double now);
  void PlayContinueOffer(double now);
  void Swing(GameController& game);
  bool WantsDraw(const GameController& game) const;

  engine::Random::Generator random_;
  BotTaps taps_;
  std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> found_;
  std::optional<GameState> seenState_;
  // What the bot is looking at before it taps it, and until when it looks.
  std::string lookingAt_;
  double waitUntil_ = 0.0;
  // The ball the bot aims at: a Ref, since a new ball may be made where a removed one was.
  engine::Ref<BallController> aimedBall_;
  float aim_ = 1.0f;
  bool swung_ = false;
  bool continuePressed_ = false;
  double noVideoAfter_ = 0.0;
  bool shopOpened_ = false;
  bool moreGamesOpened_ = false;
  bool settingsOpened_ = false;
  long long settingsTaps_ = 0;
  long long moreGamesTaps_ = 0;
  bool shopVisited_ = false;
  double lingerUntil_ = 0.0;
  bool drawTapped_ = false;
  double drawTappedAt_ = 0.0;
  bool drawRevealed_ = false;
  engine::EventToken revealToken_{};
};
