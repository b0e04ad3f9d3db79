#include "app/autoplay_bot.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/ball_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "screens/game_view_controller.h"

namespace {

// Spread of the swing's timing, in seconds.
constexpr float kGoodSpread = 0.035f;
constexpr float kSloppySpread = 0.11f;
// A person looks at the title and the game-over screen a moment before tapping.
constexpr double kScreenPause = 0.6;
// Longer than any rewarded video: a continue offer still open after it has no video coming.
constexpr double kLongestVideo = 40.0;
// The bot's own stream, so the game's draws do not move with the bot.
constexpr std::uint64_t kBotStream = 0xb07b07b07ULL;

}  // namespace

std::optional<BotSkill> ParseBotSkill(std::string_view text) {
  if (text == "off") return BotSkill::Off;
  if (text == "perfect") return BotSkill::Perfect;
  if (text == "good") return BotSkill::Good;
  if (text == "sloppy") return BotSkill::Sloppy;
  return std::nullopt;
}

void PlayCounter::Write(engine::LogLevel, std::string_view text) {
  constexpr std::string_view kPrefix = "Change State To: ";
  if (text.substr(0, kPrefix.size()) != kPrefix) return;
  const std::string to(text.substr(kPrefix.size()));
  if (to == "Transition") {
    if (last_ == "TitleScreen" || last_ == "Gameover") counts_.runs++;
    if (last_ == "EvaluationPhase") counts_.hits++;
    if (last_ == "AskForContinue") counts_.continues++;
  } else if (to == "BallInFlight") {
    counts_.pitches++;
  } else if (to == "EvaluationPhase") {
    swings_++;
  } else if ((to == "AskForContinue" || to == "Gameover") && (last_ == "BallInFlight" || last_ == "EvaluationPhase")) {
    counts_.misses++;
  }
  // A swing that meets nothing goes back to the flight without a state change line.
  counts_.whiffs = swings_ - counts_.hits;
  last_ = to;
}

void AutoplayBot::OnCreate() {
  engine::Random::Generator seedSource = engine::Random::Shared();
  random_.Seed(seedSource.NextU32(), kBotStream);
}

float AutoplayBot::TimingError() {
  switch (skill) {
    case BotSkill::Good: return random_.Gaussian(0.0f, kGoodSpread);
    case BotSkill::Sloppy: return random_.Gaussian(0.0f, kSloppySpread);
    default: return 0.0f;
  }
}

bool AutoplayBot::Looked(double now) {
  if (waitUntil_ == 0.0) waitUntil_ = now + kScreenPause;
  return now >= waitUntil_;
}

void AutoplayBot::Update() {
  GameController* game = GameController::GetInstance();
  if (game == nullptr) return;
  const double now = engine::Time::Elapsed();
  // What the bot waits for and has pressed belongs to the screen it is on.
  if (game->state != seenState_) {
    seenState_ = game->state;
    waitUntil_ = 0.0;
    continuePressed_ = false;
  }
  // The bot presses the screens' buttons, so the screens change as they do for a player.
  GameViewController* view = game->gameViewController.Get();
  if (openShop) {
    if (shopOpened_ || view == nullptr || game->state != GameState::TitleScreen || !Looked(now)) return;
    view->onShopTapped();
    shopOpened_ = true;
    return;
  }
  if (skill == BotSkill::Off) return;
  switch (game->state) {
    case GameState::TitleScreen:
    case GameState::Gameover:
      if (!Looked(now)) return;
      waitUntil_ = 0.0;  // a refused tap is tried again after another look
      if (view == nullptr) {
        game->requestStartGame();
      } else if (game->state == GameState::TitleScreen) {
        view->onTapToStart();
      } else {
        view->onRestartTapped();
      }
      return;
    case GameState::AskForContinue:
      // One press per offer, once the dialog is up: the video then covers it until it closes.
      // When no video came after all, the bot gives up, as a person would.
      if (!Looked(now)) return;
      if (!continuePressed_) {
        continuePressed_ = true;
        waitUntil_ = now + kLongestVideo;
        if (view != nullptr) {
          view->onContinueTapped();
        } else {
          game->requestContinue();
        }
      } else if (view != nullptr) {
        view->onNoContinueTapped();
      } else {
        game->enterGameOver();
      }
      return;
    case GameState::BallInFlight: break;
    default: return;
  }
  BallController* ball = game->currentBall();
  if (ball == nullptr || ball->flightStatus != FlightType::Input) return;
  if (ball != aimedBall_) {
    aimedBall_ = ball;
    tapped_ = false;
    aim_ = 1.0f + ball->speed_y * TimingError();
  }
  if (tapped_) return;
  // The tap is seen next frame, after the ball has moved once more: swing on the frame that
  // leaves it closest to the aim.
  const float step = ball->speed_y * engine::Time::DeltaTime();
  const float next = ball->y + ball->y_offset + step;
  // The first pitch waits just before the bat for the tap.
  if (ball->pause || next + step * 0.5f >= aim_) {
    // Low on the screen, by the bat, where no button is.
    const glm::vec2 at(static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.15f);
    engine::InputState& input = engine::Engine::Get().InputEvents();
    input.PointerDown(at);
    input.PointerUp(at);
    tapped_ = true;
  }
}
