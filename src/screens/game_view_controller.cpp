/*
 * Drives the screens, HUD and hit feedback by playing named animations on scene references, and
 * turns taps into requests to GameController. Taps that change the screen ask the controller first
 * and move the display only when the request is granted, so the two stay in step. The bat shop
 * adds a lock, _disableAllShopBtn, which its tap handlers check before they act. Listeners for
 * events from ads, draws and shop items exist only between OnEnable and OnDisable. Strong hits
 * also slow the engine's time scale, which Update brings back.
 */
#include "screens/game_view_controller.h"

#include "ads/ad_mediation_controller.h"
#include "audio/app_audio_controller.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "foundation/xml_io.h"
#include "game/bat_controller.h"
#include "game/game_controller.h"
#include "progression/game_data.h"
#include "progression/game_save.h"
#include "progression/random_item.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"
#include "screens/balls_dmg_view_controller.h"
#include "screens/day_two_view_controller.h"
#include "screens/game_freeze.h"
#include "screens/get_coin_controller.h"
#include "screens/greedy_video_button.h"
#include "screens/strike_area_controller.h"
#include "screens/strike_hit_eff_controller.h"
#include "screens/strike_sparkle_controller.h"
#include "ui/label.h"
#include "ui/localization.h"
#include "ui/progress_bar.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui/tweener.h"
#include "ui/widget.h"
#include "ui_animation/tween_shake.h"
#include "ui_animation/tween_value.h"
#include "ui_animation/ui_button_colors.h"
#include "ui_animation/ui_tweener_animation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kSlowMotionScale = 0.05f;
constexpr float kSlowMotionDelay = 0.125f;
// Seconds between two coins of one gain: five coins start over 4 x 0.15 = 0.6 seconds.
constexpr float kCoinInterval = 0.15f;
constexpr float kCoinSpread = 100.0f;

// Null while no controller exists, so callers test the result before use.
GameController* game() { return GameController::GetInstance(); }

// Without a controller the title screen is assumed, so state checks below still get an answer.
GameState gameState() {
  const GameController* g = game();
  return g ? g->state : GameState::TitleScreen;
}

// Like the helpers after it, skips an empty reference, so a scene may leave out parts of the UI.
void setActive(const engine::Ref<engine::SceneObject>& object, bool b) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(b);
}

void play(const engine::Ref<UITweenerAnimation>& animation, const std::string& name, bool forward, bool reset) {
  if (UITweenerAnimation* a = animation.Get()) a->Play(name, forward, reset);
}

/// Plays a pulse from its start: a finished tween played forward again would stay at its end
/// and show nothing, so only the first score or coin change would pulse.
void pulse(ui::Tweener* t) {
  if (t == nullptr) return;
  t->ResetToBeginning();
  t->PlayForward();
}

void setText(const engine::Ref<ui::Label>& label, std::string text) {
  if (ui::Label* l = label.Get()) l->SetText(std::move(text));
}

void setValue(const engine::Ref<ui::ProgressBar>& bar, float value) {
  if (ui::ProgressBar* b = bar.Get()) b->SetValue(value);
}

/// Runs the value tween from the bar's value to `value`, from its beginning.
void animateBar(const engine::Ref<ui::ProgressBar>& bar, const engine::Ref<TweenValue>& tween, float value) {
  TweenValue* t = tween.Get();
  if (t == nullptr) return;
  // Starting from the value on show keeps the bar from jumping when a new change interrupts a
  // running one.
  if (const ui::ProgressBar* b = bar.Get()) t->from = b->Value();
  t->to = value;
  t->ResetToBeginning();
  t->PlayForward();
}

bool isBatOwned(const std::string& ID) {
  const GameController* g = game();
  return g && g->isBatOwned(ID);
}

bool isEnoughCoinsToUnlockItem() {
  const GameController* g = game();
  return g && g->isEnoughCoinsToUnlockItem();
}

void clicked() { AppAudioController::playSFX("clicked"); }

}  // namespace

// ---- Lifecycle -------------------------------------------------------------------------------

void GameViewController::OnEnable() {
  // The callbacks capture this, so each subscription has to end in OnDisable, before the object
  // can go away.
  subscriptions_.Add(RandomItemSystem::OnFinishedRandomItem, [this](RandomItem* item) {
    unlockShop();
    showNewBat(item);
  });
  subscriptions_.Add(AdMediationController::OnIncentivizedAdShowed, [this] { unlockShop(); });
  subscriptions_.Add(AdMediationController::OnIncentivizedAdFailedShowing, [this] { unlockShop(); });
  subscriptions_.Add(DayTwoViewController::OnClickedGo, [this] { onClickedGo(); });
  subscriptions_.Add(ShopItem::OnTapped, [this](ShopItem* item) { onShopItemClicked(*item); });
}

// Drops the whole set at once; OnEnable builds it again, so disabling and enabling does not double
// a handler.
void GameViewController::OnDisable() { subscriptions_.RemoveAll(); }

void GameViewController::Update() {
  // Eases the slow motion of a strong hit back; the scaled delta shrinks with the scale, so
  // recovery starts slowly and speeds up.
  const float scale = engine::Time::TimeScale();
  const float normal = GameFreeze::NormalTimeScale();
  // A frozen game has scale 0 on purpose; easing it here would thaw it while a reason still holds.
  if (scale == normal || GameFreeze::Frozen()) return;
  const float eased = std::lerp(scale, normal, engine::Time::DeltaTime() * 10.0f);
  // Within one percent of normal the scale snaps to it, as 0.992 does to 1, because easing alone
  // only creeps closer and the early return above needs equality. The inner max keeps the
  // tolerance above zero when normal is 0.
  engine::Time::SetTimeScale(std::abs(eased - normal) < 0.01f * std::max(normal, 0.01f) ? normal : eased);
}

// ---- Screens ---------------------------------------------------------------------------------

void GameViewController::enableTitleScreen(bool b) {
  if (ui::Sprite* s = s_tapToStartScreen.Get()) s->Object().SetActive(b);
  setActive(tapToStart, b);
  play(ani_menu, "menu_open", b, true);
  // Highlighted only if a draw is possible right now; closing the title leaves the highlight to
  // the tween callbacks at the end of this file.
  if (b) enableShopBtnHighlighting(canDraw());
  setText(l_bestScore_titleScreen, ui::FormatText(ui::Localization::GetOr("title/best", "BEST: {0}"),
                                                  {std::to_string(GameSave::CurrentGameData().bestScore)}));
}

void GameViewController::startGame(bool b) {
  play(ani_menu, "game_start", b, true);
  if (GameController* g = game()) {
    // The bat gets the same flag as the animation, so it is readied and stood down along with the
    // game's opening and closing.
    if (BatController* bat = g->batController.Get()) bat->readyStart(b);
  }
}

void GameViewController::enableTutorial(bool b) { setActive(tutorial, b); }

void GameViewController::enableFinishStage() {
  if (UITweenerAnimation* a = ani_menu.Get()) a->EnableAndPlay("finishStage", true, true);
}

void GameViewController::enableGameOverScreen(bool b) {
  // Activated for closing as well, because the closing animation needs a visible screen to play
  // on.
  setActive(gameOverScreen, true);
  play(ani_menu, "gameover_open", b, true);
  // The video button is offered only when a rewarded video is ready at the moment of opening;
  // closing leaves it as it was.
  if (b) setActive(gameOverVideoBtn, AdMediationController::RewardedVideoReady());
}

void GameViewController::enableAskForContinue(bool b) {
  if (b) {
    // Readiness is read before the dialog opens, so the continue button does not appear without a
    // video to play.
    setActive(btn_askForContinue, AdMediationController::RewardedVideoReady());
    if (UITweenerAnimation* a = ani_askForContinue.Get()) a->EnableAndPlay("open", true, true);
  } else if (UITweenerAnimation* a = ani_askForContinue.Get()) {
    // Plays backwards without a reset, then disables the object, so a dialog dismissed halfway
    // through opening need not jump first.
    a->PlayAndDisable("open", false, false);
  }
}

void GameViewController::enableBatShop(bool b, bool /*free*/) {
  // Shown for closing too; onShopUITweenCompleted hides it once the animation has ended on the
  // title screen.
  setActive(batShopScreen, true);
  if (GreedyVideoButton* video = shopVideoBtn.Get()) video->reset();
  refreshBatRandomUnlockBtn();
  // A reveal cut short by BACK must not greet the next visit.
  if (UITweenerAnimation* reveal = ani_newBat.Get(); reveal && b) reveal->Finish("newBat", false);
  play(ani_menu, "batShop_open", b, true);
  for (std::size_t i = 0; i < shopItems.size(); i++) {
    if (ShopItem* item = shopItems[i].Get()) {
      // Every slot is set up from the controller on each call, so changes made since the last
      // visit show.
      if (GameController* g = game()) item->init(*g);
    }
  }
  // Comes with the other refreshes, so the labels match the bat in hand when the shop appears.
  setDMGLabels();
}

void GameViewController::enableFreeDraw(bool b) { play(ani_menu, "freeDrawDialog", b, true); }

void GameViewController::enableBatRandomUnlockBtn(bool b, bool free) {
  // Only the look changes here: the button is dimmed but still takes taps, and the controller
  // decides whether a draw is granted.
  if (ui::Widget* w = uw_bat_unlockRandom.Get()) w->SetAlpha(b ? 1.0f : GreedyVideoButton::kDimmedAlpha);
  // The free and the paid caption exclude each other, whether or not the button is dimmed.
  setActive(go_bat_free, free);
  setActive(go_bat_pay, !free);
}

void GameViewController::refreshBatRandomUnlockBtn() { enableBatRandomUnlockBtn(canDraw(), canFreeUnlock()); }

void GameViewController::enableShopBtnHighlighting(bool b) {
  ui::Tweener* t = t_dummy_shop_btn.Get();
  if (t == nullptr) return;
  if (b) {
    // Enabled before it is played, since the other branch leaves the tween disabled.
    t->SetEnabled(true);
    t->PlayForward();
  } else {
    // Reset comes before disabling, so the tween rests at its start and the next highlight begins
    // there.
    t->ResetToBeginning();
    t->SetEnabled(false);
    // Its callbacks keep it up on the title; off means off.
    setActive(dummyShopButton, false);
  }
}

void GameViewController::setDMGLabels() {
  const GameController* g = game();
  const BatController* bat = g ? g->batController.Get() : nullptr;
  if (bat == nullptr) return;
  const std::vector<BatHitArea>& areas = bat->batProfile.batHitAreas;
  // A bat with fewer areas shows nothing for the missing ones rather than the last bat's values.
  const auto show = [&](const engine::Ref<ui::Label>& label, std::size_t index) {
    setText(label, index < areas.size() ? xml::FloatText(areas[index].damage, true) : std::string());
  };
  // The labels take the first, fourth and fifth area. A bat with three areas fills the first label
  // and empties the other two.
  show(batDmg1, 0);
  show(batDmg2, 3);
  show(batDmg3, 4);
}

bool GameViewController::canDraw() const {
  const GameController* g = game();
  // Owning all bats rules out even a free draw. Without a controller, the coin test fails and only
  // the free draw can allow one.
  return (canFreeUnlock() || isEnoughCoinsToUnlockItem()) && !(g && g->ownAllBats());
}

void GameViewController::showNewBat(const RandomItem* item) {
  // An item without a shop slot has no name to show, so there is no reveal.
  const ShopItem* slot = item ? item->shopItem.Get() : nullptr;
  if (slot == nullptr) return;
  // The fallback name is the slot's batName, or its ID when that is empty, so the label is not
  // left blank.
  setText(l_newBat, ui::Localization::GetOr("bat/" + slot->ID, slot->batName.empty() ? slot->ID : slot->batName));
  if (UITweenerAnimation* reveal = ani_newBat.Get()) reveal->Play("newBat", true, true);
}

bool GameViewController::canFreeUnlock() const { return GameController::canFreeUnlock(); }

void GameViewController::openFreeDrawInvitation() {
  if (DayTwoViewController* dayTwo = dayTwoViewController.Get()) dayTwo->openDialog(true);
}

void GameViewController::showVideoCoins(int coins, float autoCloseAfter) {
  if (GetCoinController* popUp = GetCoinController::GetInstance()) {
    // The amount and the closing delay go to the pop-up unchanged.
    popUp->showGetCoinsEff(coins, autoCloseAfter);
  } else {
    engine::Log::Error("GameViewController: no GetCoinController to show the coins");
  }
}

// ---- HUD and bars ----------------------------------------------------------------------------

void GameViewController::updateScore(int score, bool animate, bool skipUpdateGameoverScore) {
  setText(l_score, std::to_string(score));
  if (!skipUpdateGameoverScore) {
    if (const ui::Label* l = l_score.Get()) {
      // Copied from the HUD label so both show the same text; the number is formatted again only
      // when that label is missing.
      setText(l_score_gameover, l->Text());
    } else {
      setText(l_score_gameover, std::to_string(score));
    }
  }
  // Optional, so a caller can set the score, at a reset for example, without a pulse.
  if (animate) pulse(t_score.Get());
}

void GameViewController::updateCoins(int coins) {
  setText(l_coins, std::to_string(coins));
  pulse(t_coins.Get());
}

void GameViewController::setStageName(const std::string& t) {
  setText(l_stage, t);
  pulse(t_l_stage.Get());
}

void GameViewController::updateStageProgress(float value, bool immediate) {
  if (immediate) {
    // Writes the bar directly and leaves the tween alone, while the other branch runs it from the
    // value on show.
    setValue(pb_stage, value);
  } else {
    animateBar(pb_stage, tv_stage, value);
  }
}

void GameViewController::updateBossProgress(float value, bool immediate) {
  if (!immediate) {
    animateBar(pb_boss, tv_boss, value);
    return;
  }
  setValue(pb_boss, value);
  if (TweenValue* t = tv_boss.Get()) {
    // With both ends equal, the tween has no other value to give: after an immediate 1.0, an
    // earlier run from 0.6 to 0.4 cannot pull the bar back.
    t->from = value;
    t->to = value;
    t->ResetToBeginning();
  }
}

void GameViewController::onStageValueChanged(float value) { setValue(pb_stage, value); }

void GameViewController::onBossValueChanged(float value) { setValue(pb_boss, value); }

void GameViewController::enableBossProgress(bool b) {
  if (ui::ProgressBar* bar = pb_boss.Get()) bar->Object().SetActive(b);
  // The same flag sets the tween's direction, forward when the boss bar appears and backward when
  // it goes.
  if (ui::Tweener* t = ta_stage.Get()) t->Play(b);
}

void GameViewController::enableBoss(const std::string& name) {
  enableBossProgress(true);
  // The bar is full before "appear" plays, so what the last boss left is not seen.
  updateBossProgress(1.0f, true);
  setText(l_boss, name);
  // Clears the damage text of the previous boss.
  setText(l_boss_dmg, "");
  play(ani_pbBoss, "appear", true, true);
  setText(l_bossBanner, name);
  if (UITweenerAnimation* a = ani_bossBanner.Get()) a->EnableAndPlay("bossBanner", true, true);
  AppAudioController::playSFX("boss");
}

void GameViewController::disableBoss(const std::string& toStageName) {
  enableBossProgress(false);
  setStageName(toStageName);
  // The next stage starts from an empty bar, set at once rather than animated down.
  setValue(pb_stage, 0.0f);
}

void GameViewController::enableBossDMG(float dmg, int hitOrder) {
  // The line by the bar keeps the decimals that the floating number below drops.
  setText(l_boss_dmg, "-" + xml::FloatText(dmg, true));
  engine::Transform* parent = t_gainCoin.Get();
  // Without a parent or a template name, only the text above is updated.
  if (parent == nullptr || p_dmg.empty()) return;
  engine::SceneObject* label = engine::Resources::Instantiate(p_dmg, parent);
  if (label == nullptr) {
    engine::Log::Error("GameViewController: no damage label template \"" + p_dmg + "\"");
    return;
  }
  // Scale is set after parenting, so the copy takes the parent's size as it is.
  label->GetTransform().SetLocalScale(glm::vec3(1.0f));
  if (const GameController* g = game()) {
    // The number appears at the ball; with no ball it stays where the template put it.
    if (const engine::Transform* ball = g->ball()) label->GetTransform().SetPosition(ball->Position());
  }
  if (BallsDmgViewController* view = label->GetComponent<BallsDmgViewController>()) {
    // Truncated toward zero, so 12.7 floats up as "-12".
    view->setDmgValue(static_cast<int>(std::trunc(dmg)), hitOrder);
    view->play();
  }
}

void GameViewController::enableFeverMode(bool b) {
  UITweenerAnimation* a = uiTweenerAnimation_fever.Get();
  if (a == nullptr) return;
  if (b) {
    a->EnableAndPlay("fever", true, true);
  } else {
    // Runs the same animation backwards before the object is disabled, so fever fades out rather
    // than vanishing.
    a->PlayAndDisable("fever", false, true);
  }
}

// ---- Hit feedback ----------------------------------------------------------------------------

void GameViewController::startStrikeEffect(glm::vec3 position, StrikeEffectSize size) {
  if (ui::Sprite* s = s_strike.Get()) {
    // The enum's numeric value is itself the side length of the square sprite, so a new size needs
    // a real length as its value.
    const auto side = static_cast<float>(static_cast<int>(size));
    s->SetSize(side, side);
  }
  if (UITweenerAnimation* a = ani_strike.Get()) {
    // Activated and moved before playing, so the first frame already shows at the hit.
    a->Object().SetActive(true);
    a->GetTransform().SetPosition(position);
    a->Play("start", true, true);
  }
  if (StrikeHitEffController* effect = strikeHitEffController.Get()) effect->play(position);
}

void GameViewController::startCriticalStrikeEffect(glm::vec3 /*position*/) {
  ui::Tweener* t = t_fullWhite.Get();
  if (t == nullptr) return;
  // The flash object may be inactive, and the pulse needs it active.
  t->Object().SetActive(true);
  pulse(t);
}

void GameViewController::startStrikeSparkleEffct(glm::vec3 position) {
  if (StrikeSparkleController* effect = strikeSparkleController.Get()) effect->play(position);
}

void GameViewController::startStrikeShake() {
  pulse(camShaker.Get());
  // The shake starts now and the slow motion follows 0.125 seconds later, so the hit lands at full
  // speed first.
  StartRoutine(slowMotionRoutine(kSlowMotionDelay));
}

engine::Routine GameViewController::slowMotionRoutine(float delay) {
  co_await engine::Wait{delay};
  // Set on the engine directly, not through GameFreeze, so the normal scale that Update eases back
  // to stays unchanged.
  engine::Time::SetTimeScale(kSlowMotionScale);
}

void GameViewController::startMissEffect() {
  if (UITweenerAnimation* a = ani_miss.Get()) a->EnableAndPlay("miss", true, true);
  pulse(camShaker.Get());
  AppAudioController::playSFX("thud");
}

void GameViewController::playBatStatus(const BatHitArea& hitArea, int times) {
  setText(l_bat, ui::Localization::GetOr("rating/" + hitArea.tag, hitArea.tag));
  // The count shows from the second hit on, as "X 2"; a single hit leaves the label empty.
  setText(l_bat_count, times > 1 ? "X " + std::to_string(times) : std::string());
  // All four go off first, since the last hit may have left a different one on.
  for (const auto* banner : {&go_nice, &go_great, &go_homerun, &go_perfect}) setActive(*banner, false);
  UITweenerAnimation* a = uiTweenAnimation_bat.Get();
  // "show" runs for every rating and enables the object, which the rating's own animation below
  // then plays on.
  if (a) a->EnableAndPlay("show", true, true);
  // Orders 2 to 5 have a banner. Order 1, like an unknown one, shows only the tag text, and 4 and
  // 5 add a cheer.
  switch (hitArea.order) {
    case 2:
      setActive(go_nice, true);
      if (a) a->Play("nice", true, true);
      break;
    case 3:
      setActive(go_great, true);
      if (a) a->Play("great", true, true);
      break;
    case 4:
      setActive(go_homerun, true);
      if (a) a->Play("homerun", true, true);
      AppAudioController::playSFX("woohoo");
      break;
    case 5:
      setActive(go_perfect, true);
      if (a) a->Play("!!!", true, true);
      AppAudioController::playSFX("woohoo");
      break;
    default:
      break;
  }
}

void GameViewController::setStrikeArea(const BatProfile& batProfile) {
  // The UI root is passed along with the profile and may be null here.
  if (StrikeAreaController* area = strikeAreaController.Get()) area->init(uiRoot.Get(), batProfile);
}

void GameViewController::startCoinGainEffect(int amount, glm::vec3 position) {
  // Zero or negative amounts start no routine.
  if (amount < 1) return;
  StartRoutine(coinGainRoutine(amount, position));
}

engine::Routine GameViewController::coinGainRoutine(int amount, glm::vec3 position) {
  for (int i = 0; i < amount; i++) {
    // A spread of 100 UI units in world units; one coin alone does not spread.
    const glm::vec3 rootScale = uiRoot ? uiRoot->GetTransform().LocalScale() : glm::vec3(1.0f);
    // Taps the root's scale to turn UI units into world units: at scale 0.01 the spread is 1 world
    // unit to each side and up.
    const float factor = amount == 1 ? 1.0f : kCoinSpread;
    const float spreadX = factor * rootScale.x;
    const float spreadY = factor * rootScale.y;
    // The first coin has no spread and appears exactly at the position; the later ones scatter
    // around and above it.
    const float modifier = i == 0 ? 0.0f : 1.0f;
    const float x = engine::Random::Range(position.x - modifier * spreadX, position.x + modifier * spreadX);
    const float y = engine::Random::Range(position.y, position.y + modifier * spreadY);
    if (engine::Transform* parent = t_gainCoin.Get(); parent && !uiTweenerAnimation_gainCoin.empty()) {
      if (engine::SceneObject* coin = engine::Resources::Instantiate(uiTweenerAnimation_gainCoin, parent)) {
        coin->GetTransform().SetLocalScale(glm::vec3(1.0f));
        coin->GetTransform().SetPosition({x, y, position.z});
        if (UITweenerAnimation* a = coin->GetComponent<UITweenerAnimation>()) a->Play("getCoin", true, true);
      } else {
        // A missing template is logged, but the coin's sound and pause still follow, so the rhythm
        // is kept.
        engine::Log::Error("GameViewController: no coin template \"" + uiTweenerAnimation_gainCoin + "\"");
      }
    }
    AppAudioController::playSFX("coin");
    co_await engine::Wait{kCoinInterval};
  }
}

// ---- Taps ------------------------------------------------------------------------------------

void GameViewController::onTapToStart() {
  GameController* g = game();
  // A refused request leaves the title as it is, without a click sound.
  if (g == nullptr || !g->requestStartGame()) return;
  enableTitleScreen(false);
  clicked();
}

void GameViewController::onRestartTapped() {
  GameController* g = game();
  if (g == nullptr || !g->requestTitleScreen()) return;
  enableGameOverScreen(false);
  clicked();
}

void GameViewController::onPlayAgainTapped() {
  GameController* g = game();
  // The title's tap uses the same request, so the state check keeps this button from starting a
  // run anywhere but on the game-over screen.
  if (g == nullptr || g->state != GameState::Gameover || !g->requestStartGame()) return;
  enableGameOverScreen(false);
  clicked();
}

void GameViewController::onContinueTapped() {
  GameController* g = game();
  // The dialog closes only after the controller accepts; a refusal leaves it open for another
  // choice.
  if (g == nullptr || !g->requestContinue()) return;
  enableAskForContinue(false);
  clicked();
}

void GameViewController::onNoContinueTapped() {
  GameController* g = game();
  // Declining ends the run through the controller, and this method closes only the question.
  if (g == nullptr || !g->enterGameOver()) return;
  enableAskForContinue(false);
  clicked();
}

void GameViewController::onShopTapped() {
  GameController* g = game();
  if (g == nullptr || !g->requestBatShop()) return;
  enableBatShop(true, false);
  clicked();
}

void GameViewController::onClickedGo() {
  GameController* g = game();
  // Takes the same request as the shop button, but plays no click sound.
  if (g == nullptr || !g->requestBatShop()) return;
  enableBatShop(true, true);
}

void GameViewController::onShopItemTapped(const std::string& ID) {
  if (!_disableAllShopBtn && isBatOwned(ID)) {
    // The damage labels change only when the controller accepts the bat, so they keep describing
    // the one in use.
    if (GameController* g = game(); g && g->setBat(ID)) setDMGLabels();
  }
  clicked();
}

void GameViewController::onShopItemClicked(ShopItem& item) {
  onShopItemTapped(item.ID);
  // A locked shop ignored the tap and equipped nothing, so the highlight stays where it is.
  if (_disableAllShopBtn) return;
  // Runs after the equip attempt above, so the selection is worked out from the controller's
  // current bat.
  if (GameController* g = game()) item.selectItem(*g);
}

void GameViewController::onShopBackTapped() {
  if (!_disableAllShopBtn) {
    // The controller leaves the shop first, and the close plays only if it agrees. A locked shop
    // ignores BACK apart from the sound.
    if (GameController* g = game(); g && g->requestTitleScreen()) enableBatShop(false, false);
  }
  clicked();
}

void GameViewController::onShopVideoTapped() {
  if (_disableAllShopBtn) return;
  if (GameController* g = game()) g->requestWatchVideoForCoins();
}

void GameViewController::onGameOverVideoBtnTapped() {
  // Hidden before the request, so a second tap cannot ask again; the next opening of the game-over
  // screen decides afresh.
  setActive(gameOverVideoBtn, false);
  if (GameController* g = game()) g->requestWatchVideoForCoins();
  clicked();
}

void GameViewController::onUnlockShopRandomTapped() {
  if (_disableAllShopBtn) return;
  if (GameController* g = game()) {
    // Locked for the draw; a refused draw leaves the shop usable.
    disableAllShopBtns(true);
    // An accepted draw returns with no unlock here, and the button is refreshed because coins or
    // the free draw may be used up.
    if (g->requestBatDraw(shopItems)) {
      refreshBatRandomUnlockBtn();
    } else {
      disableAllShopBtns(false);
    }
  }
  clicked();
}

void GameViewController::disableAllShopBtns(bool b) {
  // The flag changes only in the shop. In other states the loop still brings the buttons in line
  // with the flag's present value.
  if (gameState() == GameState::ShopBat) _disableAllShopBtn = b;
  for (const auto& ref : shopButtons) {
    UIButtonColors* button = ref.Get();
    // Skips buttons already in the wanted state: an enabled button with the lock off gives true !=
    // false.
    if (button == nullptr || button->isEnabled() != _disableAllShopBtn) continue;
    // Disabling shows the normal look (as when a screen hides mid-press), so the disabled one
    // is asked for after it; enabling brings the normal look back.
    button->SetEnabled(!_disableAllShopBtn);
    if (_disableAllShopBtn) button->state(UIButtonColors::State::Disabled);
  }
}

// ---- Scene-bound tween callbacks -------------------------------------------------------------

void GameViewController::onShopUITweenCompleted() {
  // The tween completes after opening as well as closing, so the state tells which: in the shop
  // the screen has to stay.
  if (gameState() == GameState::TitleScreen) setActive(batShopScreen, false);
}

void GameViewController::onDummyShopButtonTweenStarted() {
  const GameState s = gameState();
  // These are the states in which the button may be seen while its tween runs.
  if (s == GameState::TitleScreen || s == GameState::ShopBat || s == GameState::FinishStage) {
    setActive(dummyShopButton, true);
  }
}

void GameViewController::onDummyShopButtonTweenCompleted() {
  const GameState s = gameState();
  // After a finished stage the button was shown for the tween alone and goes again here; on the
  // title and in the shop it stays.
  if (s != GameState::ShopBat && s != GameState::TitleScreen) setActive(dummyShopButton, false);
}
