/*
 * Builds a stand-alone element tree for a GameViewController and gives tests the means to read
 * back what the view did with it. ViewRig::build() makes one root object, hangs the screen
 * elements under it and writes each pointer into the view's fields. Animations are backed by
 * resting tweens, so playing() and shown() can tell from a tween's enabled flag, direction and
 * factor what was last asked of it. The coin and the damage label are not in the tree: they are
 * registered as factories, and the view receives only their names.
 */
#pragma once

// The game view's scene references as a small rig of real widgets: labels, sliders with value
// tweens bound like the scene's, screens as objects, named animations whose collections each
// hold one probe tween, a coin and a damage-label template, ring widgets, particle bursts and a
// sound table with no clips (so every effect played is logged by name).

#include "audio/app_audio_controller.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "screens/balls_dmg_view_controller.h"
#include "screens/game_view_controller.h"
#include "screens/strike_area_controller.h"
#include "screens/strike_hit_eff_controller.h"
#include "screens/strike_sparkle_controller.h"
#include "ui/label.h"
#include "ui/particle_system.h"
#include "ui/root.h"
#include "ui/slider.h"
#include "ui/sprite.h"
#include "ui_animation/tween_shake.h"
#include "ui_animation/tween_value.h"
#include "ui_animation/ui_tweener_animation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace view_testing {

inline constexpr const char* kCoinTemplate = "test/gainCoin";
inline constexpr const char* kDmgTemplate = "test/dmg";

/// A resting probe tween (0.5 s) on `object`.
template <typename T = TweenValue>
T* probe(engine::SceneObject& object) {
  T* tween = object.AddComponent<T>();
  tween->SetDuration(0.5f);
  // Left disabled, so playing() reads 0 until something starts the tween.
  tween->SetEnabled(false);
  return tween;
}

/// Named animations on `object`, one probe tween per collection.
inline UITweenerAnimation* animation(engine::SceneObject& object, std::initializer_list<const char*> names) {
  // The probes are separate components on the same object, so each collection plays on its own.
  // {"show", "nice", "great", "homerun", "!!!"} gives five tweens on one object.
  auto* a = object.AddComponent<UITweenerAnimation>();
  for (const char* name : names) {
    // The reference is used only within this round of the loop, before the next d_New() adds
    // another collection.
    UITweenerCollection& col = a->d_New(name, 0);
    col.twns.emplace_back(probe(object));
  }
  // Called once, after the last collection has its tween.
  a->init();
  return a;
}

/// +1 while the collection plays forward, -1 backward, 0 when it is not playing.
inline int playing(UITweenerAnimation* a, const std::string& name) {
  // A null animation, an unknown name, an empty collection and an empty tween reference all end as
  // 0, so a misspelt name looks the same as an animation at rest.
  UITweenerCollection* col = a ? a->Get(name) : nullptr;
  ui::Tweener* t = col && !col->twns.empty() ? col->twns[0].Get() : nullptr;
  // A disabled tween still has a direction, so the enabled flag decides first.
  if (t == nullptr || !t->Enabled()) return 0;
  return t->Direction();
}

// The same reading for a tween held directly by the view, such as t_score.
inline int playing(ui::Tweener* t) { return t && t->Enabled() ? t->Direction() : 0; }

/// The collection was last played forward (it is playing or has arrived) on an active object.
inline bool shown(UITweenerAnimation* a, const std::string& name) {
  UITweenerCollection* col = a ? a->Get(name) : nullptr;
  ui::Tweener* t = col && !col->twns.empty() ? col->twns[0].Get() : nullptr;
  // An inactive object or a backward direction means not shown, even if the tween is still
  // running.
  if (t == nullptr || !a->Object().ActiveInHierarchy() || t->Direction() < 0) return false;
  // A tween that is no longer enabled counts only at factor 1, so one stopped halfway forward is
  // not shown.
  return t->Enabled() || t->Factor() >= 1.0f;
}

// Registers factories, not objects: the coin or label is made when a template is instantiated,
// under the parent passed in. build() hands the same two name constants to the view, so the names
// cannot drift apart.
inline void registerTemplates() {
  engine::Resources::RegisterTemplate(kCoinTemplate, [](engine::Transform* parent) {
    engine::SceneObject* coin = engine::CreateObject("coin", parent);
    coin->AddComponent<ui::Sprite>();
    animation(*coin, {"getCoin"});
    return coin;
  });
  engine::Resources::RegisterTemplate(kDmgTemplate, [](engine::Transform* parent) {
    engine::SceneObject* object = engine::CreateObject("dmg", parent);
    // The controller, its label and its animation share one object, and the two references are
    // wired by hand here.
    auto* view = object->AddComponent<BallsDmgViewController>();
    view->uiLabel_dmg = object->AddComponent<ui::Label>();
    view->uiTweenAnimation_dmg = animation(*object, {"dmg"});
    return object;
  });
}

// Holds plain pointers to the created elements and deletes nothing. Call build() once per rig:
// rings and hitBursts are appended to and not cleared, so a second call would leave the earlier
// widgets at the front.
struct ViewRig {
  engine::SceneObject* screens = nullptr;
  ui::Root* uiRoot = nullptr;
  // Same order as the strike area's w_strikeAreas, so rings[i] is the widget at index i there.
  std::vector<ui::Widget*> rings;
  // The two real bursts only; the effect list in the controller has a third, null entry.
  std::vector<ui::ParticleSystem*> hitBursts;
  ui::ParticleSystem* sparkles = nullptr;

  /// Fills every reference of `view` with a fresh element; the UI root's scale is `unitScale`.
  void build(GameViewController& view, float unitScale = 0.5f) {
    registerTemplates();
    engine::CreateObject("AppAudioController")->AddComponent<AppAudioController>();
    screens = engine::CreateObject("UI Root");
    uiRoot = screens->AddComponent<ui::Root>();
    // Only x and y are scaled. At 0.5 a child at local (100, 40) sits (50, 20) world units from
    // the root.
    screens->GetTransform().SetLocalScale(glm::vec3(unitScale, unitScale, 1.0f));
    view.uiRoot = uiRoot;

    auto* area = child("strikeArea")->AddComponent<StrikeAreaController>();
    for (int i = 0; i < 5; i++) {
      auto* ring = child("ring")->AddComponent<ui::Sprite>();
      // Sizes run from 50 to 54, so a test can tell from its size which ring it is looking at.
      ring->SetSize(50.0f + static_cast<float>(i), 50.0f + static_cast<float>(i));
      rings.push_back(ring);
      area->w_strikeAreas.emplace_back(ring);
    }
    view.strikeAreaController = area;
    auto* hit = child("hitEff")->AddComponent<StrikeHitEffController>();
    for (int i = 0; i < 2; i++) {
      auto* burst = engine::CreateObject("burst", &hit->GetTransform())->AddComponent<ui::ParticleSystem>();
      // Not looping, stopped and emptied, a burst starts at rest, so particles seen later come
      // from a new start.
      burst->loop = false;
      burst->Stop();
      burst->Clear();
      hitBursts.push_back(burst);
      hit->effects.emplace_back(burst);
    }
    hit->effects.emplace_back(nullptr);  // a missing entry is skipped
    view.strikeHitEffController = hit;
    auto* sparkle = child("sparkle")->AddComponent<StrikeSparkleController>();
    sparkles = engine::CreateObject("sparkles", &sparkle->GetTransform())->AddComponent<ui::ParticleSystem>();
    sparkles->loop = false;
    sparkles->Stop();
    sparkles->Clear();
    sparkle->effects.emplace_back(sparkles);
    view.strikeSparkleController = sparkle;

    engine::SceneObject* strike = child("strike");
    view.s_strike = strike->AddComponent<ui::Sprite>();
    view.ani_strike = animation(*strike, {"start"});
    // Hidden after its parts are attached. Until the view activates the object, shown() is false
    // for "start" whatever the tween does.
    strike->SetActive(false);
    engine::SceneObject* white = child("fullWhite");
    white->AddComponent<ui::Sprite>();
    view.t_fullWhite = probe(*white);
    white->SetActive(false);
    // The shaker sits on a plain child object named "camera", and like the other probes it rests
    // until started.
    view.camShaker = probe<TweenShake>(*child("camera"));
    // These two fields take template names, which must already be registered; registerTemplates()
    // ran at the top of build().
    view.p_dmg = kDmgTemplate;
    view.uiTweenerAnimation_gainCoin = kCoinTemplate;
    view.t_gainCoin = &child("effects")->GetTransform();

    view.l_bat = label("bat");
    view.l_bat_count = label("batCount");
    view.uiTweenAnimation_bat = animation(*child("batStatus"), {"show", "nice", "great", "homerun", "!!!"});
    // Starts hidden, so the view has to activate the object as well as play a collection before
    // shown() is true.
    view.uiTweenAnimation_bat->Object().SetActive(false);
    view.go_nice = child("nice");
    view.go_great = child("great");
    view.go_homerun = child("homerun");
    view.go_perfect = child("perfect");

    view.l_score = label("score");
    // The probe is on the label's own object, so playing(view.t_score) tells whether this label is
    // being animated.
    view.t_score = probe(view.l_score->Object());
    view.l_coins = label("coins");
    view.t_coins = probe(view.l_coins->Object());
    view.l_stage = label("stage");
    view.t_l_stage = probe(view.l_stage->Object());
    // slider() fills tv_stage through the reference it is given. The callback captures the view by
    // reference, so the view must outlive any playing of that tween.
    view.pb_stage = slider("stageBar", view.tv_stage, [&view](float v) { view.onStageValueChanged(v); });
    // A second tween on the bar's object, apart from tv_stage: starting one does not make
    // playing() report the other.
    view.ta_stage = probe(view.pb_stage->Object());
    view.pb_boss = slider("bossBar", view.tv_boss, [&view](float v) { view.onBossValueChanged(v); });
    view.pb_boss->Object().SetActive(false);
    // On an object of its own, so hiding the boss bar above does not by itself make shown() false
    // for "appear".
    view.ani_pbBoss = animation(*child("bossBarAnimation"), {"appear"});
    view.l_boss = label("boss");
    view.l_boss_dmg = label("bossDmg");
    view.uiTweenerAnimation_fever = animation(*child("fever"), {"fever"});
    view.uiTweenerAnimation_fever->Object().SetActive(false);

    // One object carries the animations of all these screens, so a test asks for a screen by
    // collection name, for example shown(view.ani_menu, "gameover_open").
    view.ani_menu = animation(
        *child("menu"), {"menu_open", "game_start", "gameover_open", "batShop_open", "freeDrawDialog", "finishStage"});
    view.s_tapToStartScreen = child("tapToStartScreen")->AddComponent<ui::Sprite>();
    view.tapToStart = child("tapToStart");
    view.tutorial = child("tutorial");
    view.l_bestScore_titleScreen = label("bestScore");
    view.gameOverScreen = child("gameOver");
    view.gameOverVideoBtn = child("gameOverVideo");
    view.l_score_gameover = label("gameOverScore");
    view.ani_askForContinue = animation(*child("askForContinue"), {"open"});
    view.ani_askForContinue->Object().SetActive(false);
    view.btn_askForContinue = child("continueVideo");
    view.batShopScreen = child("batShop");
    view.dummyShopButton = child("dummyShop");
    view.t_dummy_shop_btn = probe(*view.dummyShopButton);

    view.uw_bat_unlockRandom = child("unlockRandom")->AddComponent<ui::Sprite>();
    view.go_bat_free = child("free");
    view.go_bat_pay = child("pay");
    view.batDmg1 = label("dmg1");
    view.batDmg2 = label("dmg2");
    view.batDmg3 = label("dmg3");
  }

  // Needs screens, which is null until build() has made the root; label() and slider() go through
  // here and share that condition.
  engine::SceneObject* child(const char* name) { return engine::CreateObject(name, &screens->GetTransform()); }
  ui::Label* label(const char* name) { return child(name)->AddComponent<ui::Label>(); }

  /// A slider whose value tween hands its value to `changed`, as the scene binds it.
  template <typename Changed>
  ui::Slider* slider(const char* name, engine::Ref<TweenValue>& tween, Changed changed) {
    engine::SceneObject* object = child(name);
    auto* bar = object->AddComponent<ui::Slider>();
    auto* t = probe(*object);
    // Set while the probe rests, so nothing reaches the callback until the tween is played.
    t->set = changed;
    tween = t;
    return bar;
  }
};

}  // namespace view_testing
