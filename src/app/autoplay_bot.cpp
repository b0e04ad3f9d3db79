#include "app/autoplay_bot.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/ball_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "progression/random_item_system.h"
#include "ui/panel.h"
#include "ui/root.h"
#include "ui/widget.h"

namespace {

// Spread of the swing's timing, in seconds.
constexpr float kGoodSpread = 0.035f;
constexpr float kSloppySpread = 0.11f;
// A person looks at what shows a moment before tapping it.
constexpr double kScreenPause = 0.6;
// Longer than any rewarded video: a continue offer still open after it has no video coming.
constexpr double kLongestVideo = 40.0;
// Longer than any draw with its reveal: a draw not revealed by then is not coming.
constexpr double kLongestDraw = 10.0;
// Below this a panel is not seen, even where it still covers the screen.
constexpr float kSeenAlpha = 0.1f;
// A draw button below full alpha is dimmed: the player cannot afford the draw.
constexpr float kUndimmedAlpha = 0.99f;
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

void AutoplayBot::OnEnable() {
  // The winner's reveal is the end of the draw a player watches.
  revealToken_ = RandomItemSystem::OnFinishedGetNewItem.Add([this](RandomItem*) { drawRevealed_ = true; });
}

void AutoplayBot::OnDisable() {
  RandomItemSystem::OnFinishedGetNewItem.Remove(revealToken_);
  revealToken_ = {};
}

float AutoplayBot::TimingError() {
  switch (skill) {
    case BotSkill::Good:
      return random_.Gaussian(0.0f, kGoodSpread);
    case BotSkill::Sloppy:
      return random_.Gaussian(0.0f, kSloppySpread);
    default:
      return 0.0f;
  }
}

engine::SceneObject* AutoplayBot::Find(std::string_view name, std::string_view under) {
  std::string key(under);
  key += '/';
  key += name;
  auto cached = found_.find(key);
  if (cached != found_.end()) {
    if (engine::SceneObject* object = cached->second.Get()) return object;
    found_.erase(cached);
  }
  engine::Scene& scene = engine::Engine::Get().ActiveScene();
  const std::vector<engine::SceneObject*> objects = scene.Objects();
  const engine::SceneObject* parent = nullptr;
  if (!under.empty()) {
    for (const engine::SceneObject* object : objects) {
      if (object->Name() == under) {
        parent = object;
        break;
      }
    }
    if (parent == nullptr) return nullptr;
  }
  for (engine::SceneObject* object : objects) {
    if (object->Name() != name) continue;
    if (parent != nullptr && !object->GetTransform().IsChildOf(parent->GetTransform())) continue;
    found_.emplace(std::move(key), engine::Ref<engine::SceneObject>(object));
    return object;
  }
  return nullptr;
}

const ui::Widget* AutoplayBot::Showing(std::string_view name, std::string_view under) {
  const engine::SceneObject* object = Find(name, under);
  if (object == nullptr || !object->ActiveInHierarchy()) return nullptr;
  const ui::Widget* widget = object->GetComponentInChildren<ui::Widget>();
  if (widget == nullptr || !widget->IsActiveAndEnabled()) return nullptr;
  // A faded-out screen may still be there; a player sees only what is drawn visibly.
  const ui::Panel* panel = widget->OwningPanel();
  if ((panel != nullptr ? panel->FinalAlpha() : widget->FinalAlpha()) <= kSeenAlpha) return nullptr;
  const glm::vec2 at = ui::Root::ScreenCentreOf(*widget);
  if (at.x < 0.0f || at.y < 0.0f || at.x > static_cast<float>(engine::Screen::Width()) ||
      at.y > static_cast<float>(engine::Screen::Height())) {
    return nullptr;  // still sliding in, or moved away
  }
  return widget;
}

bool AutoplayBot::TapWhenSeen(std::string_view name, std::string_view under, long long& count, double now) {
  const ui::Widget* widget = Showing(name, under);
  if (widget == nullptr) {
    if (lookingAt_ == name) lookingAt_.clear();
    return false;
  }
  if (lookingAt_ != name) {
    lookingAt_ = std::string(name);
    waitUntil_ = now + kScreenPause;
  }
  if (now < waitUntil_) return false;
  Tap(ui::Root::ScreenCentreOf(*widget));
  count++;
  waitUntil_ = now + kScreenPause;  // a refused tap is tried again after another look
  return true;
}

void AutoplayBot::Tap(glm::vec2 at) {
  engine::InputState& input = engine::Engine::Get().InputEvents();
  input.PointerDown(at);
  input.PointerUp(at);
}

bool AutoplayBot::WantsDraw(const GameController& game) const {
  if (game.ownAllBats()) return false;
  return game.isEnoughCoinsToUnlockItem() || GameController::canFreeUnlock();
}

void AutoplayBot::Update() {
  GameController* game = GameController::GetInstance();
  if (game == nullptr) return;
  const double now = engine::Time::Elapsed();
  // What the bot looks at and has pressed belongs to the screen it is on.
  if (game->state != seenState_) {
    const GameState to = game->state;
    if (to == GameState::AskForContinue) continuePressed_ = false;
    if (to == GameState::ShopBat) {
      drawTapped_ = false;
      drawRevealed_ = false;
    }
    if (to != GameState::TitleScreen && to != GameState::ShopBat) shopVisited_ = false;
    // Drawn only when lingering, so a bot that does not keeps its seed's swings.
    if ((to == GameState::TitleScreen || to == GameState::Gameover) && lingerOnScreens > 0.0f) {
      lingerUntil_ = now + random_.Range(0.0f, lingerOnScreens);
    }
    seenState_ = to;
    lookingAt_.clear();
  }
  if (openSettings) {
    if (!settingsOpened_ && game->state == GameState::TitleScreen) {
      settingsOpened_ = TapWhenSeen("settings button", "menu", settingsTaps_, now);
    }
    return;
  }
  if (openMoreGames) {
    if (!moreGamesOpened_ && game->state == GameState::TitleScreen) {
      moreGamesOpened_ = TapWhenSeen("more games button", "menu", moreGamesTaps_, now);
    }
    return;
  }
  if (openShop) {
    if (!shopOpened_ && game->state == GameState::TitleScreen) {
      shopOpened_ = TapWhenSeen("shop button", "menu", taps_.shop, now);
    }
    return;
  }
  if (skill == BotSkill::Off) return;
  if ((game->state == GameState::TitleScreen || game->state == GameState::Gameover) && now < lingerUntil_) return;
  switch (game->state) {
    case GameState::TitleScreen:
      PlayTitle(*game, now);
      return;
    case GameState::ShopBat:
      PlayShop(now);
      return;
    case GameState::Gameover:
      TapWhenSeen("restart", "game over", taps_.restart, now);
      return;
    case GameState::AskForContinue:
      PlayContinueOffer(now);
      return;
    case GameState::BallInFlight:
      Swing(*game);
      return;
    default:
      return;
  }
}

void AutoplayBot::PlayTitle(const GameController& game, double now) {
  // The free-draw invitation covers the title until its GO is pressed.
  if (Showing("go", "free draw invitation") != nullptr) {
    if (TapWhenSeen("go", "free draw invitation", taps_.shop, now)) shopVisited_ = true;
    return;
  }
  if (visitShop && !shopVisited_ && WantsDraw(game)) {
    if (TapWhenSeen("shop button", "menu", taps_.shop, now)) shopVisited_ = true;
    return;
  }
  TapWhenSeen("tap area", "menu", taps_.title, now);
}

void AutoplayBot::PlayShop(double now) {
  if (!drawTapped_) {
    // A free draw is always taken (the invitation comes back until it is); a paid one on a
    // visit, when the button is not dimmed.
    const ui::Widget* draw = Showing("draw", "bat shop");
    const bool free = Showing("free", "bat shop") != nullptr;
    if (draw != nullptr && (visitShop || free) && draw->Alpha() >= kUndimmedAlpha) {
      if (TapWhenSeen("draw", "bat shop", taps_.draws, now)) {
        drawTapped_ = true;
        drawTappedAt_ = now;
        lookingAt_.clear();
      }
      return;
    }
  } else if (!drawRevealed_ && now < drawTappedAt_ + kLongestDraw) {
    return;  // watching the draw
  }
  TapWhenSeen("back", "bat shop", taps_.back, now);
}

void AutoplayBot::PlayContinueOffer(double now) {
  // One press per offer: the video then covers the dialog until it closes. When no video came
  // after all, or none was offered, the bot declines, as a person would.
  if (!continuePressed_ && Showing("continue button", "continue") != nullptr) {
    if (TapWhenSeen("continue button", "continue", taps_.continues, now)) {
      continuePressed_ = true;
      noVideoAfter_ = now + kLongestVideo;
    }
    return;
  }
  if (continuePressed_ && now < noVideoAfter_) return;
  TapWhenSeen("no thanks", "continue", taps_.noThanks, now);
}

void AutoplayBot::Swing(GameController& game) {
  BallController* ball = game.currentBall();
  if (ball == nullptr || ball->flightStatus != FlightType::Input) return;
  if (aimedBall_.Get() != ball) {
    aimedBall_ = ball;
    swung_ = false;
    aim_ = 1.0f + ball->speed_y * TimingError();
  }
  if (swung_) return;
  // The tap is seen next frame, after the ball has moved once more: swing on the frame that
  // leaves it closest to the aim.
  const float step = ball->speed_y * engine::Time::DeltaTime();
  const float next = ball->y + ball->y_offset + step;
  // The first pitch waits just before the bat for the tap.
  if (ball->pause || next + step * 0.5f >= aim_) {
    // Low on the screen, by the bat, where no button is.
    Tap({static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.15f});
    taps_.swings++;
    swung_ = true;
  }
}
