#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/subscriptions.h"
#include "engine/transform.h"
#include "game/game_enums.h"
#include "game/game_records.h"
#include "game/game_view.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace ui {
class Label;
class ProgressBar;
class Root;
class Sprite;
class Tweener;
class Widget;
}  // namespace ui

class BallsDmgViewController;
class DayTwoViewController;
class GreedyVideoButton;
class RandomItem;
class ShopItem;
class StrikeAreaController;
class StrikeHitEffController;
class StrikeSparkleController;
class TweenShake;
class TweenValue;
class UIButtonColors;
class UITweenerAnimation;

/// The HUD and screens of the game scene. It owns no game rules: the gameplay controller calls
/// its GameView operations as the state changes, and the buttons' taps arrive at its on...Tapped
/// handlers, which ask the gameplay controller (the registered one) and change the screen only
/// when granted. Every reference is scene data; a missing one is skipped. Main thread.
///
/// Index: scene references; screens; HUD and bars; hit feedback; bat shop; taps; scene-bound
/// tween callbacks.
class GameViewController : public GameView {
 public:
  // ---- Hit feedback (scene data) --------------------------------------------------------------
  /// Its local scale converts UI units to world units.
  engine::Ref<ui::Root> uiRoot;
  engine::Ref<StrikeAreaController> strikeAreaController;
  engine::Ref<StrikeSparkleController> strikeSparkleController;
  engine::Ref<StrikeHitEffController> strikeHitEffController;
  /// The strike flash and its animation (collection "start").
  engine::Ref<ui::Sprite> s_strike;
  engine::Ref<UITweenerAnimation> ani_strike;
  /// A tween on the full-screen white flash.
  engine::Ref<ui::Tweener> t_fullWhite;
  /// The shake on the camera.
  engine::Ref<TweenShake> camShaker;
  /// The call of a missed ball ("STRIKE"), collection "miss".
  engine::Ref<UITweenerAnimation> ani_miss;
  /// The banner that names an arriving boss, collection "bossBanner", and its name label.
  engine::Ref<UITweenerAnimation> ani_bossBanner;
  engine::Ref<ui::Label> l_bossBanner;
  /// Template of a boss damage label carrying a BallsDmgViewController.
  std::string p_dmg;
  /// Template of one flying coin carrying a UITweenerAnimation (collection "getCoin").
  std::string uiTweenerAnimation_gainCoin;
  /// Parent of the coins and damage labels.
  engine::Ref<engine::Transform> t_gainCoin;

  // ---- Hit rating -----------------------------------------------------------------------------
  engine::Ref<ui::Label> l_bat;
  engine::Ref<ui::Label> l_bat_count;
  /// Collections "show", "nice", "great", "homerun", "!!!".
  engine::Ref<UITweenerAnimation> uiTweenAnimation_bat;
  engine::Ref<engine::SceneObject> go_nice;
  engine::Ref<engine::SceneObject> go_great;
  engine::Ref<engine::SceneObject> go_homerun;
  engine::Ref<engine::SceneObject> go_perfect;

  // ---- HUD ------------------------------------------------------------------------------------
  engine::Ref<ui::Label> l_score;
  engine::Ref<ui::Tweener> t_score;
  engine::Ref<ui::Label> l_coins;
  engine::Ref<ui::Tweener> t_coins;
  engine::Ref<ui::Label> l_stage;
  engine::Ref<ui::Tweener> t_l_stage;
  /// The stage progress slider, its value tween (change bound to onStageValueChanged) and the
  /// alpha tween that hides it in a boss wave.
  engine::Ref<ui::ProgressBar> pb_stage;
  engine::Ref<TweenValue> tv_stage;
  engine::Ref<ui::Tweener> ta_stage;
  /// The boss bar and its value tween (change bound to onBossValueChanged).
  engine::Ref<ui::ProgressBar> pb_boss;
  engine::Ref<TweenValue> tv_boss;
  /// Collection "appear".
  engine::Ref<UITweenerAnimation> ani_pbBoss;
  engine::Ref<ui::Label> l_boss;
  engine::Ref<ui::Label> l_boss_dmg;
  /// Collection "fever".
  engine::Ref<UITweenerAnimation> uiTweenerAnimation_fever;

  // ---- Screens --------------------------------------------------------------------------------
  /// Collections "menu_open", "game_start", "gameover_open", "batShop_open", "freeDrawDialog",
  /// "finishStage".
  engine::Ref<UITweenerAnimation> ani_menu;
  engine::Ref<ui::Sprite> s_tapToStartScreen;
  engine::Ref<engine::SceneObject> tapToStart;
  engine::Ref<engine::SceneObject> tutorial;
  engine::Ref<ui::Label> l_bestScore_titleScreen;
  engine::Ref<engine::SceneObject> gameOverScreen;
  engine::Ref<engine::SceneObject> gameOverVideoBtn;
  engine::Ref<ui::Label> l_score_gameover;
  /// Collection "open".
  engine::Ref<UITweenerAnimation> ani_askForContinue;
  engine::Ref<engine::SceneObject> btn_askForContinue;
  engine::Ref<engine::SceneObject> batShopScreen;
  engine::Ref<engine::SceneObject> dummyShopButton;
  engine::Ref<ui::Tweener> t_dummy_shop_btn;

  // ---- Bat shop -------------------------------------------------------------------------------
  std::vector<engine::Ref<ShopItem>> shopItems;
  engine::Ref<GreedyVideoButton> shopVideoBtn;
  /// The draw button's widget and its free and paid faces.
  engine::Ref<ui::Widget> uw_bat_unlockRandom;
  engine::Ref<engine::SceneObject> go_bat_free;
  engine::Ref<engine::SceneObject> go_bat_pay;
  /// The selected bat's damage values (hit areas 0, 3 and 4).
  engine::Ref<ui::Label> batDmg1;
  engine::Ref<ui::Label> batDmg2;
  engine::Ref<ui::Label> batDmg3;
  /// The reveal of a drawn bat: its name (ShopItem::batName) on a banner, collection "newBat".
  engine::Ref<ui::Label> l_newBat;
  engine::Ref<UITweenerAnimation> ani_newBat;
  /// The invitation to the free draw.
  engine::Ref<DayTwoViewController> dayTwoViewController;

  /// True while the shop's buttons are locked (during a draw).
  bool _disableAllShopBtn = false;
  /// The shop's draw and video buttons: while the shop is locked they look disabled and take no
  /// tap (BACK stays enabled: a locked BACK still clicks).
  std::vector<engine::Ref<UIButtonColors>> shopButtons;

  // ---- Screens --------------------------------------------------------------------------------
  void enableTitleScreen(bool b) override;
  void startGame(bool b) override;
  void enableTutorial(bool b) override;
  void enableFinishStage() override;
  void enableGameOverScreen(bool b) override;
  void enableAskForContinue(bool b) override;
  /// Opens (b) or closes the shop; closing leaves batShopScreen active for its closing tween.
  /// The draw button's face shows what a draw costs now, whichever way the shop was entered.
  void enableBatShop(bool b, bool free);
  void enableFreeDraw(bool b);
  void enableBatRandomUnlockBtn(bool b, bool free);
  /// The draw button as things stand: dimmed unless a draw can run now (free, or affordable,
  /// with a bat left to win), its free face while the draw is free.
  void refreshBatRandomUnlockBtn() override;
  void enableShopBtnHighlighting(bool b);
  void setDMGLabels() override;
  /// The one free draw is there (the gameplay controller's rule).
  bool canFreeUnlock() const;
  void openFreeDrawInvitation() override;
  void showVideoCoins(int coins, float autoCloseAfter) override;

  // ---- HUD and bars ---------------------------------------------------------------------------
  void updateScore(int score, bool animate, bool skipUpdateGameoverScore) override;
  void updateCoins(int coins) override;
  void setStageName(const std::string& t) override;
  void updateStageProgress(float value, bool immediate) override;
  void updateBossProgress(float value, bool immediate) override;
  void onStageValueChanged(float value);
  void onBossValueChanged(float value);
  void enableBossProgress(bool b);
  void enableBoss(const std::string& name) override;
  void disableBoss(const std::string& toStageName) override;
  /// Shows the damage on the boss bar and floats a fresh damage label at the ball.
  void enableBossDMG(float dmg, int hitOrder) override;
  void enableFeverMode(bool b) override;

  // ---- Hit feedback ---------------------------------------------------------------------------
  void startStrikeEffect(glm::vec3 position, StrikeEffectSize size) override;
  void startCriticalStrikeEffect(glm::vec3 position) override;
  void startStrikeSparkleEffct(glm::vec3 position) override;
  /// Shakes the camera; 0.125 s later the game drops to slow motion, eased back every frame.
  void startStrikeShake() override;
  void playBatStatus(const BatHitArea& hitArea, int times) override;
  /// A ball got past the bat: the "STRIKE" call, a thud and a short shake (no slow motion),
  /// over before the continue or game-over dialog opens.
  void startMissEffect() override;
  void setStrikeArea(const BatProfile& batProfile) override;
  /// Coins fly from `position`: the first exactly there, the rest scattered above, one every
  /// 0.15 s of game time. Several fountains may run at once.
  void startCoinGainEffect(int amount, glm::vec3 position) override;

  // ---- Taps (bound to the scene's buttons) ----------------------------------------------------
  void onTapToStart();
  /// Back to the title from the game-over screen.
  void onRestartTapped();
  /// A new run straight from the game-over screen.
  void onPlayAgainTapped();
  void onContinueTapped();
  void onNoContinueTapped();
  void onShopTapped();
  void onClickedGo();
  void onShopItemTapped(const std::string& ID);
  /// A slot's click: equips its bat, then highlights the slot unless the shop is locked.
  void onShopItemClicked(ShopItem& item);
  void onShopBackTapped();
  void onShopVideoTapped();
  void onGameOverVideoBtnTapped();
  void onUnlockShopRandomTapped();
  /// Locks or unlocks the shop's buttons; only while the shop is open.
  void disableAllShopBtns(bool b);

  // ---- Scene-bound tween callbacks ------------------------------------------------------------
  void onShopUITweenCompleted();
  void onDummyShopButtonTweenStarted();
  void onDummyShopButtonTweenCompleted();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine coinGainRoutine(int amount, glm::vec3 position);
  engine::Routine slowMotionRoutine(float delay);
  void unlockShop() { disableAllShopBtns(false); }
  // A draw can run now: free, or paid with the coins there are, and a bat is left to win.
  bool canDraw() const;
  // Names the bat a draw has just revealed.
  void showNewBat(const RandomItem* item);

  engine::Subscriptions subscriptions_;
};
