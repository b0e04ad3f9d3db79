#include "app/autoplay_bot.h"
#include "app/play_summary.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/scene_object.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "game/ball_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "platform/ad_profile.h"
#include "platform/sim_ad_networks.h"
#include "progression/game_save.h"
#include "scenes/game_scene.h"
#include "screens/game_view_controller.h"
#include "ui/panel.h"
#include "ui/widget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::testing::World;

// The states the gameplay controller went through, in order, from its "Change State To: " lines.
class StateLog : public engine::LogSink {
 public:
  void Write(engine::LogLevel, std::string_view text) override {
    constexpr std::string_view kPrefix = "Change State To: ";
    if (text.substr(0, kPrefix.size()) == kPrefix) states.emplace_back(text.substr(kPrefix.size()));
  }
  // How many times the state went from `from` straight to `to`.
  long long Count(std::string_view from, std::string_view to) const {
    long long n = 0;
    for (std::size_t i = 1; i < states.size(); i++) n += states[i - 1] == from && states[i] == to ? 1 : 0;
    return n;
  }
  std::vector<std::string> states;
};

// A profile in which every video fails to show: a continue is offered, pressed, and never comes.
platform::AdProfile VideosFailToShow() {
  std::optional<platform::AdProfile> profile =
      platform::AdProfile::FromJson(R"({"defaults": {"showFailRate": 1.0}})", "test");
  EXPECT_TRUE(profile.has_value());
  return profile.value_or(platform::AdProfile::BuiltIn());
}

// The game scene played by the bot, headless, as `slugger --headless --bot <skill>` plays it.
class BotRun {
 public:
  BotRun(BotSkill skill, const std::filesystem::path& data, std::uint64_t seed = 1, int width = 1080, int height = 1920,
         std::chrono::hours later = std::chrono::hours(0), const platform::AdProfile* ads = nullptr)
      : world_(Options(data, seed, width, height, later)),
        counter_(std::make_shared<PlayCounter>()),
        states_(std::make_shared<StateLog>()) {
    engine::WebRequest::SetSynchronous(true);
    // Nothing looks at the frames, as in a headless run without a screenshot.
    world_.GetEngine().SetDrawing(false);
    engine::Log::AddSink(counter_);
    engine::Log::AddSink(states_);
    if (ads != nullptr) platform::SimAdNetworks::Get().SetProfile(*ads);
    scenes::RegisterGameScenes();
    engine::SceneObject* object = engine::CreateObject("AutoplayBot");
    engine::KeepAcrossScenes(object);
    bot_ = object->AddComponent<AutoplayBot>();
    bot_->skill = skill;
    EXPECT_TRUE(world_.LoadScene("game"));
  }
  ~BotRun() {
    engine::Log::RemoveSink(states_);
    engine::Log::RemoveSink(counter_);
    engine::WebRequest::SetSynchronous(false);
  }

  void Play(double seconds) { world_.RunFor(seconds); }
  // Plays until `done`, at most `seconds`.
  bool PlayUntil(const std::function<bool()>& done, double seconds) { return world_.RunUntil(done, seconds); }
  const PlayCounts& Counts() const { return counter_->Counts(); }
  const StateLog& States() const { return *states_; }
  AutoplayBot& Bot() { return *bot_; }
  World& GetWorld() { return world_; }

 private:
  static World::Options Options(const std::filesystem::path& data, std::uint64_t seed, int width, int height,
                                std::chrono::hours later) {
    World::Options options;
    options.clockStart += later;
    options.screenWidth = width;
    options.screenHeight = height;
    options.dataPath = data;
    options.seed = seed;
    return options;
  }
  World world_;
  std::shared_ptr<PlayCounter> counter_;
  std::shared_ptr<StateLog> states_;
  AutoplayBot* bot_ = nullptr;
};

// The alpha of the stage-cleared banner, or -1 when it is not there or not active.
float StageClearedAlpha(const World& world) {
  const engine::SceneObject* banner = world.Find("stage cleared");
  if (banner == nullptr || !banner->ActiveInHierarchy()) return -1.0f;
  return banner->GetComponent<ui::Panel>()->Alpha();
}

TEST(Autoplay, APerfectBotClearsTheFirstStageAndTheNextRunStartsThere) {
  engine::testing::TempFolder data;
  int stage = 0;
  {
    BotRun run(BotSkill::Perfect, data.Path());
    // The stage-cleared banner shows while the stage is finished, and is gone on the title.
    float bannerWhileFinished = -1.0f;
    float bannerOnTitle = -1.0f;
    for (double played = 0.0; played < 300.0; played += 0.1) {
      run.Play(0.1);
      GameController* game = GameController::GetInstance();
      ASSERT_NE(game, nullptr);
      if (bannerWhileFinished < 0.0f && game->state == GameState::FinishStage) {
        run.Play(0.6);
        played += 0.6;
        bannerWhileFinished = StageClearedAlpha(run.GetWorld());
        run.Play(1.5);
        played += 1.5;
        EXPECT_EQ(game->state, GameState::TitleScreen);
        bannerOnTitle = StageClearedAlpha(run.GetWorld());
      }
    }
    EXPECT_GT(bannerWhileFinished, 0.9f);
    EXPECT_EQ(bannerOnTitle, 0.0f);
    ASSERT_NE(GameController::GetInstance(), nullptr);
    stage = GameController::GetInstance()->stage();
    EXPECT_GE(stage, 1);
    EXPECT_EQ(GameSave::CurrentGameData().stage, stage);
    EXPECT_GT(run.Counts().hits, 12);
    EXPECT_EQ(run.Counts().misses, 0);
    EXPECT_EQ(run.GetWorld().Logs().CountContaining("Should only have 1 GameController."), 0u);
  }
  BotRun again(BotSkill::Off, data.Path());
  again.Play(0.5);
  EXPECT_EQ(GameController::GetInstance()->stage(), stage);
}

TEST(Autoplay, TheSummaryHasEveryKeyAndASloppyBotMissesMore) {
  engine::testing::TempFolder data;
  BotRun run(BotSkill::Sloppy, data.Path(), 7);
  run.Play(120.0);
  const nlohmann::json summary = nlohmann::json::parse(PlaySummaryJson(run.Counts(), 7200, 120.0, true));
  for (const char* key : {"frames", "seconds", "runs", "pitches", "hits", "whiffs", "misses", "continues", "stage",
                          "best_score", "coins", "bats_owned", "state", "saved"}) {
    EXPECT_TRUE(summary.contains(key)) << key;
  }
  EXPECT_EQ(summary["saved"], true);
  EXPECT_EQ(nlohmann::json::parse(PlaySummaryJson(run.Counts(), 7200, 120.0, false))["saved"], false);
  EXPECT_GE(summary["runs"].get<int>(), 1);
  EXPECT_GT(summary["pitches"].get<int>(), 0);
  EXPECT_GT(summary["whiffs"].get<int>() + summary["misses"].get<int>(), 0);
  // A continue is asked for once per offer, as a person presses the button once.
  EXPECT_GT(run.Counts().continues, 0);
  EXPECT_EQ(run.GetWorld().Logs().CountContaining("Should not show continue btn if no ad is ready"), 0u);
}

// The pitch replayed after a continue is a new ball, often where the last one lay in memory:
// the bot must see it as new and swing at it, or the continue is wasted.
TEST(Autoplay, TheBotSwingsAtThePitchReplayedAfterAContinue) {
  int replayed = 0;
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    engine::testing::TempFolder data;
    BotRun run(BotSkill::Sloppy, data.Path(), seed);
    run.PlayUntil([] { return GameController::GetInstance()->state == GameState::Gameover; }, 600.0);
    const std::vector<std::string>& states = run.States().states;
    for (std::size_t i = 1; i < states.size(); i++) {
      if (states[i - 1] != "AskForContinue" || states[i] != "Transition") continue;
      // The continue was taken: the replayed pitch flies, and then the bot swings before it passes.
      std::size_t at = i;
      while (at < states.size() && states[at] != "BallInFlight") at++;
      if (at + 1 >= states.size()) continue;  // the run ended while it flew
      replayed++;
      EXPECT_EQ(states[at + 1], "EvaluationPhase") << "pitch after the continue at state " << i;
    }
  }
  EXPECT_GE(replayed, 3);
}

// When no video ever plays, each run ends at its first miss and the next one begins with the
// first pitch held at the bat ("TAP NOW!") until the bot swings. A bot that took that new ball
// for the one it had last swung at (a new ball may lie where an old one lay) would wait there
// for ever.
TEST(Autoplay, WhenNoVideoPlaysTheBotKeepsPlayingRunAfterRun) {
  const platform::AdProfile failing = VideosFailToShow();
  for (const std::uint64_t seed : {1u, 4u, 6u}) {
    SCOPED_TRACE(seed);
    engine::testing::TempFolder data;
    BotRun run(BotSkill::Sloppy, data.Path(), seed, 1080, 1920, std::chrono::hours(0), &failing);
    run.Play(600.0);
    EXPECT_GE(run.Counts().runs, 10);
    EXPECT_EQ(run.Counts().continues, 0);
    const BallController* ball = GameController::GetInstance()->currentBall();
    EXPECT_FALSE(GameController::GetInstance()->state == GameState::BallInFlight && ball != nullptr && ball->pause)
        << "left waiting on the held first pitch";
  }
}

// Twenty minutes of a sloppy bot, played through the screen as a player plays: every run begins
// with the bot's tap on the title (none is refused), continues are taken, and the bot goes to
// the shop when a draw is free or affordable, draws a bat and comes back. It is a player back a
// day after the first start: twenty minutes of sloppy play earn less than a draw's price.
TEST(Autoplay, ASloppyBotPlaysTwentyMinutesThroughTheScreen) {
  engine::testing::TempFolder data;
  {
    BotRun first(BotSkill::Off, data.Path());
    first.Play(1.0);
  }
  BotRun run(BotSkill::Sloppy, data.Path(), 1, 1080, 1920, std::chrono::hours(25));
  run.Bot().visitShop = AutoplayBot::VisitsShopByDefault(BotSkill::Sloppy);
  run.Play(1200.0);
  const PlayCounts& counts = run.Counts();
  const BotTaps& taps = run.Bot().Taps();
  const StateLog& states = run.States();
  EXPECT_GE(counts.runs, 10);
  EXPECT_EQ(states.Count("TitleScreen", "Transition"), counts.runs);
  EXPECT_GE(taps.title, counts.runs);
  EXPECT_LE(taps.title, counts.runs + 1);  // the last tap may not have been seen yet
  EXPECT_GT(counts.continues, 0);
  EXPECT_GE(taps.continues, counts.continues);
  EXPECT_GT(taps.restart, 0);
  const long long visits = states.Count("TitleScreen", "ShopBat");
  EXPECT_GT(visits, 0);
  EXPECT_GE(taps.shop, visits);
  EXPECT_GE(states.Count("ShopBat", "TitleScreen"), visits - 1);  // back every time
  EXPECT_GT(taps.draws, 0);
  EXPECT_GE(GameSave::CurrentGameData().bats.size(), 2u);
  EXPECT_EQ(run.GetWorld().Logs().CountContaining("Should not show continue btn if no ad is ready"), 0u);
}

// A day after the first start the free-draw invitation covers the title: the bot presses its GO,
// draws the free bat (even when it does not visit the shop otherwise), goes back and plays.
TEST(Autoplay, TheBotTakesTheFreeDrawOfTheInvitationAndPlaysOn) {
  engine::testing::TempFolder data;
  {
    BotRun first(BotSkill::Off, data.Path());
    first.Play(1.0);
  }
  BotRun later(BotSkill::Perfect, data.Path(), 1, 1080, 1920, std::chrono::hours(25));
  later.Play(30.0);
  EXPECT_EQ(later.Bot().Taps().shop, 1);
  EXPECT_EQ(later.Bot().Taps().draws, 1);
  EXPECT_TRUE(GameSave::CurrentGameData().gotNewbiePrize);
  EXPECT_EQ(GameSave::CurrentGameData().bats.size(), 2u);
  EXPECT_EQ(later.States().Count("ShopBat", "TitleScreen"), 1);
  EXPECT_EQ(later.Counts().runs, 1);
}

TEST(GameScene, ATapOnTheTitleStartsARunAndTapsSwing) {
  engine::testing::TempFolder data;
  BotRun run(BotSkill::Off, data.Path());
  run.Play(1.0);
  GameController* game = GameController::GetInstance();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->state, GameState::TitleScreen);
  run.GetWorld().Tap({540, 700});
  run.Play(3.0);
  EXPECT_EQ(game->state, GameState::BallInFlight);  // the first pitch waits at the bat
  run.GetWorld().Tap({540, 400});
  run.Play(0.1);
  EXPECT_EQ(run.Counts().hits, 1);
}

// At the window's own size too: half a pixel per UI unit.
TEST(GameScene, TheShopButtonOpensTheShop) {
  for (const int width : {1080, 540}) {
    engine::testing::TempFolder data;
    BotRun run(BotSkill::Off, data.Path(), 1, width, width * 16 / 9);
    run.Play(1.0);
    const float unit = static_cast<float>(width) / 1080.0f;
    run.GetWorld().Tap({(540 + 410) * unit, (960 - 820) * unit});
    run.Play(0.5);
    EXPECT_EQ(GameController::GetInstance()->state, GameState::ShopBat) << width;
  }
}

// The final alpha of a part ("locked", "selected") of the shop slot of bat `id`; -1 when absent.
float SlotPartAlpha(const World& world, const std::string& id, const std::string& part) {
  const engine::SceneObject* slot = world.Find("slot " + id);
  const engine::SceneObject* found = slot != nullptr ? world.Find(part, slot) : nullptr;
  return found != nullptr ? found->GetComponent<ui::Widget>()->FinalAlpha() : -1.0f;
}

// The card of the free-draw invitation, when it is on.
bool InvitationShows(const World& world) {
  const engine::SceneObject* invitation = world.Find("free draw invitation");
  const engine::SceneObject* card = invitation != nullptr ? world.Find("card", invitation) : nullptr;
  return card != nullptr && card->ActiveInHierarchy();
}

TEST(GameScene, ADayAfterTheFirstStartTheInvitationShowsAndItsGoOpensTheShopWithTheFreeDraw) {
  engine::testing::TempFolder data;
  {
    BotRun first(BotSkill::Off, data.Path());
    first.Play(1.0);
    EXPECT_FALSE(InvitationShows(first.GetWorld()));
  }
  BotRun later(BotSkill::Off, data.Path(), 1, 1080, 1920, std::chrono::hours(25));
  later.Play(1.0);
  ASSERT_TRUE(InvitationShows(later.GetWorld()));
  later.GetWorld().Tap({540, 300});  // beside the card: the invitation waits for its GO
  later.Play(0.5);
  EXPECT_EQ(GameController::GetInstance()->state, GameState::TitleScreen);
  later.GetWorld().Tap({540, 960 - 140});  // GO, in screen units from the bottom left
  later.Play(0.5);
  GameController* game = GameController::GetInstance();
  EXPECT_EQ(game->state, GameState::ShopBat);
  EXPECT_FALSE(InvitationShows(later.GetWorld()));
  GameViewController* view = engine::RefCast<GameViewController>(game->gameViewController).Get();
  ASSERT_NE(view, nullptr);
  engine::SceneObject* freeFace = view->go_bat_free.Get();
  ASSERT_NE(freeFace, nullptr);
  EXPECT_TRUE(freeFace->ActiveInHierarchy());

  // The free draw: the winner's cover goes and it shows as the bat in use; the others stay covered.
  later.GetWorld().Tap({540 - 170, 960 - 560});
  later.Play(7.0);
  const std::string won = GameSave::CurrentGameData().selectedBat;
  ASSERT_NE(won, "b0");
  EXPECT_EQ(GameSave::CurrentGameData().bats.size(), 2u);
  for (int i = 1; i < 9; i++) {
    const std::string id = "b" + std::to_string(i);
    SCOPED_TRACE(id);
    EXPECT_EQ(SlotPartAlpha(later.GetWorld(), id, "locked"), id == won ? 0.0f : 1.0f);
    EXPECT_EQ(SlotPartAlpha(later.GetWorld(), id, "selected"), id == won ? 1.0f : 0.0f);
  }
}

TEST(Autoplay, SkillsParseByName) {
  EXPECT_EQ(ParseBotSkill("perfect"), BotSkill::Perfect);
  EXPECT_EQ(ParseBotSkill("off"), BotSkill::Off);
  EXPECT_EQ(ParseBotSkill("sloppy"), BotSkill::Sloppy);
  EXPECT_FALSE(ParseBotSkill("great").has_value());
}

}  // namespace
