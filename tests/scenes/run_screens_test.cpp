// The screens of a run and of the rewards as a player meets them: the real game scene from a
// prepared save, taps at screen points; what shows is read off the scene's widgets and the mixer.

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_mixer.h"
#include "game/bat_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "game_scene_rig.h"
#include "platform/ad_profile.h"
#include "saved_game.h"
#include "screens/game_view_controller.h"
#include "screens/get_coin_controller.h"
#include "ui/label.h"
#include "ui/particle_system.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui/widget.h"
#include "ui_animation/ui_tweener_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;
using gametest::SavedGame;

// The cast result is dereferenced without a check, so call this only while a scene is loaded and
// its game has its view controller set.
GameViewController& View() { return *engine::RefCast<GameViewController>(GameScene::Game().gameViewController); }

// Counts the starts of the "clicked" sound in the mixer's capture. The count runs on from the
// moment capture began, so a later expectation includes the earlier clicks, and it needs a
// Listening object alive.
std::size_t Clicks() {
  return engine::AudioMixer::Get().Capture().Events(engine::AudioVoiceEvent::Kind::Start, "clicked").size();
}
// Ties the mixer's capture to a scope. A failed ASSERT returns from the test early, and the
// destructor still stops the capture then, so it does not run on into the next test.
struct Listening {
  Listening() { engine::AudioMixer::Get().StartCapture(); }
  ~Listening() { engine::AudioMixer::Get().StopCapture(); }
};

// The first tween stands in for the whole collection. Nothing is checked on the way, so the
// collection must exist and hold at least one tween.
ui::Tweener* Tween(UITweenerAnimation* animation, const char* collection) {
  return animation->Get(collection)->twns[0].Get();
}
// The tests read 1 as playing forward (opening) and -1 as playing backward (closing).
int Direction(UITweenerAnimation* animation, const char* collection) {
  return Tween(animation, collection)->Direction();
}

// A dialog is up when its dim is drawn.
bool Showing(GameScene& scene, const char* dialog) {
  // A dialog that is not found, or has no dim below it, counts as not showing. The alpha limit of
  // 0.5 also leaves out a dialog that is still active but mostly faded, which is how a closing
  // dialog differs from an open one here.
  engine::SceneObject* o = scene.Object(dialog);
  const ui::Widget* dim = o ? scene.Get<ui::Widget>("dim", o) : nullptr;
  return dim != nullptr && dim->IsActiveAndEnabled() && dim->FinalAlpha() > 0.5f;
}
// Asks for the whole parent chain, so an object that is itself on but sits under a switched-off
// parent reads as inactive. A name that is not found reads as inactive too.
bool Active(GameScene& scene, const char* name) {
  engine::SceneObject* o = scene.Object(name);
  return o != nullptr && o->ActiveInHierarchy();
}

// A save past stage 0, so no tutorial holds the first pitch.
GameScene::Options AtStage1(const SavedGame& save, bool videos = true) {
  // The options carry the path of the save's folder, not its contents. The SavedGame owns that
  // folder, so declare it before the scene and let it outlive it.
  GameScene::Options o = save.Options();
  o.adProfile = GameScene::AdsThatAlwaysFill();
  o.adProfile->offline = !videos;
  return o;
}

// From the title: hits `hits` pitches, then lets the next one go by.
void MissAfter(GameScene& scene, int hits) {
  // A failed ASSERT in here ends this helper but not the test that called it, which is why callers
  // check the state or the wave themselves afterwards.
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  scene.TapOn("tap area");
  for (int pitch = 0; pitch < hits; pitch++) {
    ASSERT_TRUE(scene.SwingAtNextBall()) << "pitch " << pitch;
    // A hit sequences the next pitch.
    const int wave = GameScene::Game().wave();
    // The wave number is the proof of a hit: with wave 0 in play, a hit brings wave 1 within three
    // seconds, while a swing that misses never gets there and runs into the limit.
    ASSERT_TRUE(scene.World().RunUntil([wave] { return GameScene::Game().wave() == wave + 1; }, 3.0))
        << "pitch " << pitch << " should be a hit";
  }
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  ASSERT_TRUE(scene.LetBallPass());
}

TEST(RunScreens, TheTitleTheRunTheContinueOfferAndTheGameOverOpenAndCloseInTurn) {
  SavedGame save([](GameData& data) { data.stage = 1; });
  GameScene scene(AtStage1(save));
  const Listening listening;
  scene.Play(2.0);  // a video is ready
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  UITweenerAnimation* menu = View().ani_menu.Get();
  EXPECT_TRUE(Active(scene, "tap to start"));
  EXPECT_TRUE(Active(scene, "tap area"));
  EXPECT_EQ(Direction(menu, "menu_open"), 1);

  // Taken while the title is still at rest. After the start tap the button slides away, and this
  // stored point is where a player's finger would still land.
  const glm::vec2 shopButton = scene.PointOf("shop button");
  scene.World().Tap(scene.PointOf("tap area"));
  // One step and no more, so the state and the tween directions below are read right after the
  // tap, before the transition can move on.
  scene.World().Step(1);
  ASSERT_EQ(GameScene::State(), GameState::Transition);
  EXPECT_FALSE(Active(scene, "tap to start"));
  EXPECT_EQ(Direction(menu, "menu_open"), -1);
  EXPECT_EQ(Direction(menu, "game_start"), 1);
  EXPECT_EQ(scene.Get<ui::Label>("stage name")->Text(), "STAGE 2");
  // Before the first pitch the title's buttons, still sliding away, start and open nothing.
  scene.World().Tap(shopButton);
  scene.World().Step(1);
  scene.TapBat();
  scene.World().Step(1);
  EXPECT_EQ(GameScene::State(), GameState::Transition);
  // The one click is the tap that started the run; the taps on the shop button and the bat added
  // none.
  EXPECT_EQ(Clicks(), 1u);

  // Two hits and a ball past the bat on the third pitch: the continue offer, with its video.
  for (int pitch = 0; pitch < 2; pitch++) {
    ASSERT_TRUE(scene.SwingAtNextBall());
    // Waves count from 0, so the first hit leads to wave 1 and the second to wave 2, the third
    // pitch, which is then let past.
    ASSERT_TRUE(scene.World().RunUntil([pitch] { return GameScene::Game().wave() == pitch + 1; }, 3.0));
  }
  ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight));
  ASSERT_TRUE(scene.LetBallPass());
  ASSERT_EQ(GameScene::State(), GameState::AskForContinue);
  // The offer waits for the miss's "STRIKE" call.
  ASSERT_TRUE(scene.World().RunUntil([&] { return Showing(scene, "continue"); }, 2.0));
  UITweenerAnimation* ask = View().ani_askForContinue.Get();
  EXPECT_TRUE(Showing(scene, "continue"));
  EXPECT_TRUE(Active(scene, "continue button"));
  EXPECT_EQ(Direction(ask, "open"), 1);
  // Lets the opening tween move on before its factor is noted. One step after "no thanks" the
  // factor must still be within 0.05 of it, which leaves room for that single step backward but
  // not for a jump to another position.
  scene.Play(0.2);
  const float opened = Tween(ask, "open")->Factor();

  scene.World().Tap(scene.PointOf("no thanks"));
  scene.World().Step(1);
  EXPECT_EQ(GameScene::State(), GameState::Gameover);
  EXPECT_EQ(Direction(ask, "open"), -1);
  EXPECT_NEAR(Tween(ask, "open")->Factor(), opened, 0.05f) << "closing plays back without a reset";
  ASSERT_TRUE(scene.World().RunUntil([&] { return Showing(scene, "game over"); }, 2.0));
  EXPECT_EQ(Direction(menu, "gameover_open"), 1);
  EXPECT_TRUE(Active(scene, "video for coins"));
  scene.Play(0.5);
  EXPECT_FALSE(scene.Object("continue")->ActiveSelf()) << "and the offer is put away afterwards";

  scene.World().Tap(scene.PointOf("video for coins"));
  scene.World().Step(1);
  EXPECT_FALSE(Active(scene, "video for coins"));
  // Nobody taps the video away here; the wait ends when it has closed by itself.
  ASSERT_TRUE(scene.World().RunUntil([] { return !GameScene::ShownAd().has_value(); }, 10.0));
  scene.World().Tap(scene.PointOf("restart"));
  scene.World().Step(1);
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  // Restart changes the state at once while the dialog object stays on. Switching it off together
  // with the state would cut its fade short.
  EXPECT_TRUE(scene.Object("game over")->ActiveSelf()) << "the dialog stays for its closing fade";
  EXPECT_EQ(Direction(menu, "gameover_open"), -1);
  // The four are the start tap, "no thanks", "video for coins" and "restart". The swings during
  // the run made no click.
  EXPECT_EQ(Clicks(), 4u);
}

// The continue offer comes from the run's third pitch of its first stage, and only with a video
// ready; otherwise the miss ends the run, on a game over without its video button.
TEST(RunScreens, TheContinueOfferComesFromTheThirdPitchWhenAVideoIsReady) {
  struct Case {
    int missedPitch;
    bool videos;
    GameState expected;
  };
  // The second and third cases differ only in the pitch and pin down where the offer begins; the
  // last two differ only in the video and show that the pitch alone is not enough.
  for (const Case c : {Case{0, true, GameState::Gameover}, Case{1, true, GameState::Gameover},
                       Case{2, true, GameState::AskForContinue}, Case{2, false, GameState::Gameover}}) {
    SCOPED_TRACE("missed pitch " + std::to_string(c.missedPitch) + (c.videos ? " with" : " without") + " video");
    SavedGame save([](GameData& data) { data.stage = 1; });
    GameScene scene(AtStage1(save, c.videos));
    scene.Play(2.0);
    MissAfter(scene, c.missedPitch);
    // A miss does not advance the wave, so it still names the missed pitch.
    EXPECT_EQ(GameScene::Game().wave(), c.missedPitch);
    EXPECT_EQ(GameScene::State(), c.expected);
    scene.Play(1.0);
    EXPECT_EQ(Showing(scene, "continue"), c.expected == GameState::AskForContinue);
    EXPECT_EQ(Showing(scene, "game over"), c.expected == GameState::Gameover);
    if (c.expected == GameState::Gameover) {
      EXPECT_EQ(Active(scene, "video for coins"), c.videos);
    }
  }
}

TEST(RunScreens, TwoContinuesThenGameOverAndTheNextRunHasTwoAgain) {
  SavedGame save([](GameData& data) { data.stage = 1; });
  GameScene scene(AtStage1(save));
  scene.Play(2.0);
  MissAfter(scene, 2);
  const int scoreBefore = GameScene::Game().getScore();
  // With a score of 0 the later checks could not tell a kept score from a reset one.
  ASSERT_GT(scoreBefore, 0);
  for (int continues = 0; continues < 2; continues++) {
    SCOPED_TRACE(continues);
    ASSERT_EQ(GameScene::State(), GameState::AskForContinue);
    scene.Play(1.0);
    ASSERT_TRUE(Showing(scene, "continue"));
    scene.TapOn("continue button", 0.1);
    // One continue is used per pass: 1 is left after the first and 0 after the second. The ball
    // let past at the end of the pass sets up the next offer, or the game over once none is left.
    EXPECT_EQ(GameScene::Game().continueLeft(), 1 - continues);
    ASSERT_TRUE(scene.PlayUntil(GameState::BallInFlight, 10.0)) << "the video closes and the missed pitch is replayed";
    scene.Play(0.5);
    EXPECT_FALSE(Showing(scene, "continue"));
    EXPECT_EQ(GameScene::Game().wave(), 2);
    ASSERT_TRUE(scene.LetBallPass());
  }
  EXPECT_EQ(GameScene::State(), GameState::Gameover);
  // The continues are refilled by the time the game is over, not at the next start.
  EXPECT_EQ(GameScene::Game().continueLeft(), 2);
  scene.Play(1.0);
  EXPECT_TRUE(Showing(scene, "game over"));
  EXPECT_EQ(GameScene::Game().getScore(), 0);
  // Both the HUD and the game over dialog have a "score" label, so the search is limited to one
  // parent. The same label is read again after the restart.
  const ui::Label* hudScore = scene.Get<ui::Label>("score", scene.Object("hud"));
  EXPECT_EQ(hudScore->Text(), std::to_string(scoreBefore)) << "the HUD keeps the old score until the title";
  EXPECT_EQ(scene.Get<ui::Label>("score", scene.Object("game over"))->Text(), std::to_string(scoreBefore));

  scene.TapOn("restart", 1.0);
  ASSERT_EQ(GameScene::State(), GameState::TitleScreen);
  EXPECT_EQ(hudScore->Text(), "0");
  MissAfter(scene, 2);
  EXPECT_EQ(GameScene::State(), GameState::AskForContinue);
}

TEST(RunScreens, TheTitleShowsTheSavedStageCoinsAndBat) {
  SavedGame save([](GameData& data) {
    data.stage = 3;
    data.coins = 42;
    data.bats = {"b0", "b2"};
    data.selectedBat = "b2";
  });
  GameScene scene(save.Options());
  scene.Play(1.0);
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  EXPECT_TRUE(Active(scene, "tap to start"));
  EXPECT_EQ(scene.Get<ui::Label>("stage name")->Text(), "STAGE 4");
  EXPECT_EQ(scene.Get<ui::Label>("coins", scene.Object("hud"))->Text(), "42");
  EXPECT_EQ(scene.Get<ui::Sprite>("bat sprite")->SpriteName(), "b2");
  EXPECT_EQ(GameScene::Game().continueLeft(), 2);
}

// The shop's rings follow the bat picked there: the lane's height and the two inner rings take
// the bat's areas, the two guides keep their size.
TEST(StrikeRings, FollowTheBatPickedInTheShop) {
  // The bat b4 is already owned, so tapping its slot in the shop picks it without any coins in the
  // save.
  SavedGame save([](GameData& data) { data.bats = {"b0", "b4"}; });
  GameScene scene(save.Options());
  scene.Play(1.0);
  engine::SceneObject* areas = scene.Object("strike areas");
  const auto size = [&](const char* name) {
    const ui::Sprite* s = scene.Get<ui::Sprite>(name, areas);
    return glm::vec2(s->Width(), s->Height());
  };
  const glm::vec2 laneBefore = size("area 0");
  const glm::vec2 guides[] = {size("area 1"), size("area 2")};
  scene.TapOn("shop button", 0.6);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
  scene.TapOn("slot b4", 0.5, scene.Object("bat shop"));
  ASSERT_EQ(GameScene::Game().batController->ID, "b4");

  const std::vector<BatHitArea>& hit = GameScene::Game().batController->batProfile.batHitAreas;
  // Stops the test before the lambda below indexes the areas, up to number 4.
  ASSERT_EQ(hit.size(), 5u);
  const Court& court = GameScene::Game().court;
  const float pitch = std::abs(court.pt_ball->Position().y - court.pt_strike->Position().y);
  const float unit = View().uiRoot->UnitScale();
  // A radius is a share of the distance from ball to strike point, turned into widget units and
  // cut to a whole number before any doubling. With a radius of 0.1, a distance of 8.07 and a unit
  // of 0.01 that is 80.7, cut to 80: the lane is 80 high and an inner ring 160 across, not 161.
  const auto units = [&](std::size_t i) { return std::trunc(hit[i].getRadius() * pitch / unit); };
  EXPECT_EQ(size("area 0").x, laneBefore.x) << "the lane keeps its width";
  EXPECT_EQ(size("area 0").y, units(0)) << "and gets the radius, not doubled, as height";
  EXPECT_EQ(size("area 1"), guides[0]);
  EXPECT_EQ(size("area 2"), guides[1]);
  EXPECT_EQ(size("area 3"), glm::vec2(2.0f * units(3)));
  EXPECT_EQ(size("perfect mark"), glm::vec2(2.0f * units(4)));
}

// A video for coins: "+35" pops up with its coins flying for three seconds, then closes.
TEST(CoinPopUp, AVideoForCoinsShowsPlus35ForThreeSecondsThenCloses) {
  GameScene::Options options;
  options.adProfile = GameScene::AdsThatAlwaysFill();
  GameScene scene(options);
  scene.Play(2.0);
  scene.TapOn("shop button", 0.6);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
  // The log keeps earlier particle lines, so the count before the video is subtracted below.
  const std::size_t bursts = scene.World().LogCount("PLay particle");
  scene.TapOn("video", 0.1, scene.Object("bat shop"));
  // Stops as soon as the coins are paid, which is where the three seconds of the pop-up are
  // measured from.
  ASSERT_TRUE(scene.World().RunUntil([] { return GameScene::Game().coins == 35; }, 10.0));
  EXPECT_FALSE(scene.World().Logged("GameViewController: no GetCoinController to show the coins"));
  GetCoinController* coins = scene.Object("get coins")->GetComponent<GetCoinController>();
  ASSERT_NE(coins, nullptr);
  engine::SceneObject* popUp = &coins->uiTweenerAnimation_root->Object();
  UITweenerAnimation* animation = coins->uiTweenerAnimation_root.Get();
  EXPECT_TRUE(popUp->ActiveSelf());
  EXPECT_EQ(scene.Get<ui::Label>("amount", popUp)->Text(), "+35");
  EXPECT_TRUE(Tween(animation, "showGetCoin")->HasStarted());
  EXPECT_EQ(scene.World().LogCount("PLay particle") - bursts, coins->effects.size());
  for (const auto& effect : coins->effects) EXPECT_TRUE(effect->IsPlaying());

  // The two waits bracket the closing: at 2.9 seconds it has not begun, at 3.1 it has. Half a
  // second more lets the closing finish before the object is expected to be off.
  scene.Play(2.9);
  EXPECT_FALSE(Tween(animation, "closeGetCoin")->HasStarted());
  EXPECT_TRUE(popUp->ActiveSelf());
  scene.Play(0.2);
  EXPECT_TRUE(Tween(animation, "closeGetCoin")->HasStarted());
  scene.Play(0.5);
  EXPECT_FALSE(popUp->ActiveSelf()) << "closed and put away";
}

// The shop's video button is dimmed while no video is ready and lights up when one loads,
// without the shop being reopened; a video playing dims it until the next one has loaded.
TEST(ShopVideoButton, LightsUpWhenAVideoLoadsAndDimsWhileOnePlays) {
  GameScene::Options options;
  options.adProfile = GameScene::AdsThatAlwaysFill();
  for (auto& row : options.adProfile->kinds) {
    // Equal limits make the load time exactly 3 seconds, long enough for the shop to open while no
    // video is ready yet.
    for (auto& kind : row) kind.loadLatencyMin = kind.loadLatencyMax = 3.0f;
  }
  GameScene scene(options);
  scene.TapOn("shop button", 0.6);
  ASSERT_EQ(GameScene::State(), GameState::ShopBat);
  engine::SceneObject* video = scene.Object("video", scene.Object("bat shop"));
  // The same widget is watched through the whole test, so a change in its alpha comes from the
  // open shop itself.
  const ui::Widget* face = video->GetComponent<ui::Widget>();
  EXPECT_FLOAT_EQ(face->Alpha(), 0.4f);
  ASSERT_TRUE(scene.World().RunUntil([&] { return face->Alpha() == 1.0f; }, 4.0));
  EXPECT_TRUE(scene.World().Logged("- AMC - onIncentivizedAdLoaded: "));

  scene.World().Tap(scene.PointOf("video", scene.Object("bat shop")));
  // Two steps are enough to see the dimming while the video has barely begun.
  scene.World().Step(2);
  EXPECT_FLOAT_EQ(face->Alpha(), 0.4f);
  ASSERT_TRUE(scene.World().RunUntil([] { return GameScene::Game().coins == 35; }, 10.0));
  // The next video needs its 3 seconds to load again, so the 5 second limit leaves some slack.
  ASSERT_TRUE(scene.World().RunUntil([&] { return face->Alpha() == 1.0f; }, 5.0));
}

}  // namespace
