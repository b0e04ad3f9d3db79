#include "scenes/game_screens.h"

#include "ads/banner_update.h"
#include "ads/banner_view_controller.h"
#include "engine/animation_curve.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "game/game_controller.h"
#include "progression/random_item.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"
#include "scenes/scene_art.h"
#include "screens/balls_dmg_view_controller.h"
#include "screens/day_two_view_button.h"
#include "screens/day_two_view_controller.h"
#include "screens/game_view_controller.h"
#include "screens/get_coin_controller.h"
#include "screens/greedy_video_button.h"
#include "screens/more_games_strip.h"
#include "screens/pause_controller.h"
#include "screens/quit_dialog_controller.h"
#include "screens/settings_btn.h"
#include "screens/settings_controller.h"
#include "screens/settings_view_btn.h"
#include "screens/settings_view_controller.h"
#include "screens/strike_area_controller.h"
#include "screens/strike_hit_eff_controller.h"
#include "screens/strike_sparkle_controller.h"
#include "screens/temp_setting_btn.h"
#include "screens/temp_setting_controller.h"
#include "ui/anchor.h"
#include "ui/grid.h"
#include "ui/material.h"
#include "ui/panel.h"
#include "ui/particle_system.h"
#include "ui/progress_bar.h"
#include "ui/root.h"
#include "ui/table.h"
#include "ui/texture.h"
#include "ui/tween_alpha.h"
#include "ui/tween_color.h"
#include "ui/tween_position.h"
#include "ui/tween_scale.h"
#include "ui_animation/tween_active.h"
#include "ui_animation/tween_grid.h"
#include "ui_animation/tween_position.h"
#include "ui_animation/tween_shake.h"
#include "ui_animation/tween_table.h"
#include "ui_animation/tween_value.h"
#include "ui_animation/ui_button_colors.h"
#include "ui_animation/ui_scene_renderer.h"
#include "ui_animation/ui_tweener_animation.h"
#include "ui_animation/widget_depth_offset.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace scenes {
namespace {

using namespace art;  // NOLINT(google-build-using-namespace): the scene builders read as a list

constexpr const char* kCoinTemplate = "prefab/flyingCoin";
constexpr const char* kDamageTemplate = "prefab/bossDamage";
// Where the HUD's coin counter sits on a 1080 x 1920 screen: the flying coins end there.
constexpr glm::vec2 kCoinCounter{300, 880};
// The bats' names, "b0" to "b8", shown when a draw wins one.
constexpr const char* kBatNames[9] = {"ROOKIE", "HICKORY", "SILVER ASH", "IRONWOOD",    "THUNDER",
                                      "COMET",  "DRAGON",  "GOLDEN ARM", "MEGA SLUGGER"};
// One highlight of the draw. Its length and the draw's curve go together: with two candidates
// a slot is lit again two steps later, and its highlight must be over by then.
constexpr float kDrawHighlight = 0.1f;

// The draw's delays over its steps: rising ever more steeply (slope 0.8 at the start, 1.4 at the
// end), so the highlight slows down to its stop and never speeds up. Its first steps stay long
// enough for a highlight to end before its slot comes round again.
engine::AnimationCurve DrawSlowdown() {
  return engine::AnimationCurve{{0.0f, 0.0f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.4f, 1.4f}};
}

// The banner layout: a place for each element near the bottom edge, without a banner and (its
// id beginning with "B") raised by the banner's height with one. The buttons keep their distance
// to the bottom edge on every screen; the hint and the invitation keep theirs to the centre.
constexpr const char* kBannerShopButton = "BshopButton";
constexpr const char* kBannerMoreGamesButton = "BmoreGamesButton";
constexpr const char* kBannerTutorial = "Btutorial";
constexpr const char* kBannerFreeDraw = "BfreeDrawInvitation";
constexpr const char* kBannerSettingsButton = "BsettingsButton";
struct BannerPlace {
  const char* id;
  ui::Anchor::Side side;
  glm::vec2 unitOffset;
};
constexpr BannerPlace kBannerPlaces[] = {
    {kBannerShopButton, ui::Anchor::Side::Bottom, {380, 160}},
    {kBannerMoreGamesButton, ui::Anchor::Side::Bottom, {-380, 160}},
    {kBannerTutorial, ui::Anchor::Side::Center, {0, -170}},
    {kBannerFreeDraw, ui::Anchor::Side::Center, {0, 0}},
    {kBannerSettingsButton, ui::Anchor::Side::Bottom, {380, 340}},
};

void FollowBannerLayout(engine::SceneObject& object, const char* id) { object.AddComponent<BannerUpdate>()->id = id; }

// The HUD is laid out for 1080 x 1920; a taller screen moves it up by this much, to its top.
float HudRise() { return ui::Root::CanvasSize().y * 0.5f - ui::Root::kHeight * 0.5f; }

void KeepToTheTop(engine::SceneObject& object) {
  auto* anchor = object.AddComponent<ui::Anchor>();
  anchor->SetSide(ui::Anchor::Side::Top);
  anchor->SetUnitOffset({0.0f, -ui::Root::kHeight * 0.5f});
}

engine::AnimationCurve Pop() {
  engine::AnimationCurve curve;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(0.6f, 1.15f);
  curve.AddKey(1.0f, 1.0f);
  return curve;
}

// A pulse played when a HUD number changes.
ui::Tweener* Pulse(engine::SceneObject& object) {
  auto* pulse = object.AddComponent<ui::TweenScale>();
  pulse->from = {1.25f, 1.25f, 1.0f};
  pulse->to = {1.0f, 1.0f, 1.0f};
  pulse->SetDuration(0.25f);
  pulse->SetEnabled(false);
  return pulse;
}

void Fade(UITweenerAnimation& animation, const std::string& collection, engine::SceneObject& object, float from,
          float to, float duration, float delay = 0.0f) {
  auto* fade = AddTween<ui::TweenAlpha>(animation, collection, object, duration, delay);
  fade->from = from;
  fade->to = to;
}

void PopIn(UITweenerAnimation& animation, const std::string& collection, engine::SceneObject& object, float duration) {
  auto* pop = AddTween<ui::TweenScale>(animation, collection, object, duration);
  pop->from = {0.4f, 0.4f, 1.0f};
  pop->to = {1.0f, 1.0f, 1.0f};
  pop->SetCurve(Pop());
}

// A tap handler of the view, held by a weak reference as every link between objects is.
std::function<void()> Call(GameViewController& view, void (GameViewController::*handler)()) {
  return [target = engine::Ref<GameViewController>(&view), handler] {
    if (GameViewController* v = target.Get()) (v->*handler)();
  };
}

// The renderers fold a blend colour into the tint, so a white press blend would not show on a
// white-tinted face: the game's buttons press to a navy shade. Only blend and gamma move, so a
// tint that shows a button's state stays its own.
UIButtonColors* PressShade(engine::SceneObject& object) {
  auto* button = object.AddComponent<UIButtonColors>();
  UIButtonColors::Entry look;  // no targets: the button and its children, its own look copied
  look.pressed_blend = {kNavy.r, kNavy.g, kNavy.b, 0.3f};
  button->l_entries.push_back(look);
  return button;
}

UIButtonColors* Clickable(ui::Widget* widget) {
  widget->SetHitTarget(true);
  return PressShade(widget->Object());
}

// A button of the atlas with the table's text for `key`, calling `onClick`.
engine::SceneObject* TextButton(const std::string& name, engine::SceneObject* parent, glm::vec2 at,
                                const std::shared_ptr<ui::Atlas>& atlas, const std::string& sprite, glm::vec2 size,
                                const std::string& key, int depth, std::function<void()> onClick) {
  engine::SceneObject* button = Make(name, parent, at);
  Clickable(AddSprite(button, atlas, sprite, size, depth))->onClick.Add(std::move(onClick));
  LocalText(name + " label", button, {0, 6}, key, size.x - 40.0f, size.y * 0.42f, true, kNavy, depth + 1);
  return button;
}

// A dark veil over the whole screen that also takes the taps meant for what is under it.
void Dim(engine::SceneObject* parent, const std::shared_ptr<ui::Atlas>& atlas, float alpha) {
  Sprite("dim", parent, {0, 0}, atlas, "white", {1080, 2600}, 0, {0.0f, 0.0f, 0.05f, alpha})->SetHitTarget(true);
}

// A dimmed screen with a card on top, on a panel above everything of the game.
engine::SceneObject* Dialog(const std::string& name, engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas,
                            glm::vec2 cardSize, int depth) {
  engine::SceneObject* dialog = Make(name, root, {0, 0});
  dialog->AddComponent<ui::Panel>()->SetDepth(depth);
  Dim(dialog, atlas, 0.6f);
  Sprite("shadow", dialog, {0, -30}, atlas, "panel_dark", cardSize + glm::vec2(24, 24), 1, {0, 0, 0, 0.35f});
  Sprite("card", dialog, {0, 0}, atlas, "panel", cardSize, 2, kChalk);
  return dialog;
}

// Aims a coin's flight, which runs in the space of the coin's own place, at the counter: the
// coin is put where the hit was after it is created, so its flight learns where that is when it
// starts, before its first move.
class CoinAim : public engine::Component {
 public:
  engine::Ref<TweenPositionVariant> flight;

 protected:
  void OnStart() override {
    TweenPositionVariant* t = flight.Get();
    const engine::Transform* parent = GetTransform().Parent();
    if (t == nullptr || parent == nullptr) return;
    const glm::vec3 counter(kCoinCounter.x, kCoinCounter.y + HudRise(), 0.0f);
    t->to = counter - GetTransform().LocalPosition();
    t->to.z = 0.0f;
  }
};

void RegisterCoinTemplate(const std::shared_ptr<ui::Atlas>& atlas) {
  engine::Resources::RegisterTemplate(kCoinTemplate, [atlas](engine::Transform* parent) {
    engine::SceneObject* coin = engine::CreateObject("coin", parent);
    engine::SceneObject* image = Make("coin flight", coin, {0, 0});
    AddSprite(image, atlas, "coin", {72, 72}, 40);
    auto* animation = coin->AddComponent<UITweenerAnimation>();
    auto* fly = AddTween<TweenPositionVariant>(*animation, "getCoin", *image, 0.55f, 0.15f);
    fly->from = {0, 0, 0};
    fly->SetMethod(ui::TweenMethod::EaseIn);
    // Each coin bows out to a side of its own by its own amount, and wobbles a little, so a
    // shower of coins fans out on its way to the counter instead of flying in one line.
    fly->b_variantFactorByPiCurve = true;
    fly->use_right_abs = true;
    fly->var_right_abs = Range_Float(60.0f, 220.0f);
    fly->var_x = Range_Float(-40.0f, 40.0f);
    fly->var_y = Range_Float(-40.0f, 40.0f);
    coin->AddComponent<CoinAim>()->flight = fly;
    // Gone once it reaches the counter.
    fly->OnFinished().Add([object = engine::Ref<engine::SceneObject>(coin)] {
      if (engine::SceneObject* o = object.Get()) engine::Destroy(o);
    });
    auto* shrink = AddTween<ui::TweenScale>(*animation, "getCoin", *image, 0.55f, 0.15f);
    shrink->from = {1.2f, 1.2f, 1.0f};
    shrink->to = {0.6f, 0.6f, 1.0f};
    return coin;
  });
}

// A one-shot burst of an atlas sprite, played by its controller.
ui::ParticleSystem* Burst(engine::SceneObject* parent, const std::shared_ptr<ui::Atlas>& atlas,
                          const std::string& sprite, int count, engine::Color colour, float size, float speed) {
  ui::ParticleSystem* burst =
      AddBurst(Make(sprite + " burst", parent, {0, 0}), atlas, sprite, count, colour, size, speed * 0.4f, speed, 0.5f);
  burst->playOnEnable = false;
  burst->SetDepth(6);
  return burst;
}

void RegisterDamageTemplate() {
  engine::Resources::RegisterTemplate(kDamageTemplate, [](engine::Transform* parent) {
    engine::SceneObject* object = engine::CreateObject("boss damage", parent);
    auto* damage = object->AddComponent<BallsDmgViewController>();
    damage->uiLabel_dmg = Text("label", object, {0, 0}, "", 56, true, kCoral, 41);
    // Coral on the dirt needs a dark edge to read.
    damage->uiLabel_dmg->SetEffect(ui::LabelEffect::Outline, kNavy, {4.0f, 4.0f});
    auto* animation = object->AddComponent<UITweenerAnimation>();
    auto* rise = AddTween<ui::TweenPosition>(*animation, "dmg", damage->uiLabel_dmg->Object(), 0.9f);
    rise->from = {0, 40, 0};
    rise->to = {0, 220, 0};
    rise->SetMethod(ui::TweenMethod::EaseOut);
    Fade(*animation, "dmg", damage->uiLabel_dmg->Object(), 1.0f, 0.0f, 0.4f, 0.5f);
    rise->OnFinished().Add([self = engine::Ref<engine::SceneObject>(object)] {
      if (engine::SceneObject* o = self.Get()) engine::Destroy(o);
    });
    damage->uiTweenAnimation_dmg = animation;
    return object;
  });
}

void BuildHud(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, GameViewController& view) {
  engine::SceneObject* hud = Make("hud", root, {0, 0});
  hud->AddComponent<ui::Panel>()->SetDepth(20);
  KeepToTheTop(*hud);
  view.l_stage = Room(Text("stage name", hud, {-350, 880}, "STAGE 1", 52, true, kChalk, 2), 320);
  view.t_l_stage = Pulse(view.l_stage->Object());
  view.l_score = Text("score", hud, {0, 880}, "0", 88, true, kChalk, 2);
  view.t_score = Pulse(view.l_score->Object());
  Sprite("coin icon", hud, kCoinCounter, atlas, "icon_coin", {60, 60}, 2);
  view.l_coins = Text("coins", hud, kCoinCounter + glm::vec2(110, 0), "0", 56, true, kGold, 2);
  view.t_coins = Pulse(view.l_coins->Object());

  engine::SceneObject* stageBar = Make("stage progress", hud, {0, 800});
  AddSprite(stageBar, atlas, "bar_bg", {900, 40}, 1);
  ui::Sprite* stageFill = Sprite("fill", stageBar, {-446, 0}, atlas, "bar_fill", {892, 32}, 2, kSky);
  stageFill->SetPivot(ui::Pivot::Left);
  auto* stageProgress = stageBar->AddComponent<ui::ProgressBar>();
  stageProgress->SetForeground(stageFill);
  view.pb_stage = stageProgress;
  auto* stageValue = stageBar->AddComponent<TweenValue>();
  stageValue->SetDuration(0.4f);
  stageValue->SetEnabled(false);
  stageValue->onChange.Add(
      [tween = engine::Ref<TweenValue>(stageValue), target = engine::Ref<GameViewController>(&view)] {
        if (tween && target) target->onStageValueChanged(tween->value());
      });
  view.tv_stage = stageValue;
  auto* stageFade = stageBar->AddComponent<ui::TweenAlpha>();
  stageFade->from = 1.0f;
  stageFade->to = 0.0f;
  stageFade->SetDuration(0.25f);
  stageFade->SetEnabled(false);
  view.ta_stage = stageFade;

  engine::SceneObject* bossBar = Make("boss progress", hud, {0, 800});
  AddSprite(bossBar, atlas, "bar_bg", {900, 40}, 3);
  ui::Sprite* bossFill = Sprite("fill", bossBar, {-446, 0}, atlas, "bar_fill", {892, 32}, 4, kCoral);
  bossFill->SetPivot(ui::Pivot::Left);
  auto* bossProgress = bossBar->AddComponent<ui::ProgressBar>();
  bossProgress->SetForeground(bossFill);
  view.pb_boss = bossProgress;
  auto* bossValue = bossBar->AddComponent<TweenValue>();
  bossValue->SetDuration(0.3f);
  bossValue->SetEnabled(false);
  bossValue->onChange.Add(
      [tween = engine::Ref<TweenValue>(bossValue), target = engine::Ref<GameViewController>(&view)] {
        if (tween && target) target->onBossValueChanged(tween->value());
      });
  view.tv_boss = bossValue;
  auto* bossAppear = bossBar->AddComponent<UITweenerAnimation>();
  PopIn(*bossAppear, "appear", *bossBar, 0.45f);
  view.ani_pbBoss = bossAppear;
  view.l_boss = Text("boss name", bossBar, {-440, -60}, "", 50, true, kCoral, 5);
  view.l_boss->SetPivot(ui::Pivot::Left);
  view.l_boss_dmg = Text("boss damage", bossBar, {440, -60}, "", 50, true, kChalk, 5);
  view.l_boss_dmg->SetPivot(ui::Pivot::Right);
  bossBar->SetActive(false);
}

void BuildHitFeedback(engine::SceneObject* root, engine::SceneObject* stage, const std::shared_ptr<ui::Atlas>& atlas,
                      GameViewController& view) {
  engine::SceneObject* effects = Make("hit feedback", root, {0, 0});
  effects->AddComponent<ui::Panel>()->SetDepth(15);
  view.t_gainCoin = &effects->GetTransform();
  RegisterCoinTemplate(atlas);
  view.uiTweenerAnimation_gainCoin = kCoinTemplate;

  engine::SceneObject* flash = Make("strike flash", effects, {0, -576});
  view.s_strike = AddSprite(flash, atlas, "flash", {600, 600}, 1, {1.0f, 0.97f, 0.85f, 1.0f});
  auto* flashAnimation = flash->AddComponent<UITweenerAnimation>();
  Fade(*flashAnimation, "start", *flash, 1.0f, 0.0f, 0.35f);
  auto* grow = AddTween<ui::TweenScale>(*flashAnimation, "start", *flash, 0.35f);
  grow->from = {0.5f, 0.5f, 1.0f};
  grow->to = {1.2f, 1.2f, 1.0f};
  view.ani_strike = flashAnimation;
  flash->SetActive(false);

  engine::SceneObject* white = Make("full white", effects, {0, 0});
  AddSprite(white, atlas, "white", {1080, 2600}, 0, {1, 1, 1, 1});
  auto* whiteFade = white->AddComponent<ui::TweenAlpha>();
  whiteFade->from = 0.55f;
  whiteFade->to = 0.0f;
  whiteFade->SetDuration(0.18f);
  whiteFade->SetEnabled(false);
  view.t_fullWhite = whiteFade;
  white->SetActive(false);

  // The rating: the hit area's tag over its banner, and the streak under it.
  engine::SceneObject* rating = Make("rating", effects, {0, 160});
  auto* ratingAnimation = rating->AddComponent<UITweenerAnimation>();
  const std::pair<const char*, const char*> banners[] = {
      {"nice", "banner_nice"}, {"great", "banner_great"}, {"homerun", "banner_homerun"}, {"!!!", "banner_perfect"}};
  engine::SceneObject* bannerObjects[4] = {};
  for (int i = 0; i < 4; i++) {
    bannerObjects[i] = Make(banners[i].second, rating, {0, -10});
    const float size = 1.0f + 0.12f * static_cast<float>(i);
    AddSprite(bannerObjects[i], atlas, banners[i].second, {560 * size, 168 * size}, 1);
    PopIn(*ratingAnimation, banners[i].first, *bannerObjects[i], 0.35f);
    bannerObjects[i]->SetActive(false);
  }
  view.go_nice = bannerObjects[0];
  view.go_great = bannerObjects[1];
  view.go_homerun = bannerObjects[2];
  view.go_perfect = bannerObjects[3];
  view.l_bat = Room(Text("rating text", rating, {0, 0}, "", 96, true, kChalk, 3), 620);
  // The streak sits under the biggest banner (down to y 36), away from the coin pop-up above.
  view.l_bat_count = Text("streak", rating, {0, -185}, "", 64, true, kGold, 3);
  PopIn(*ratingAnimation, "show", *rating, 0.3f);
  auto* panel = rating->AddComponent<ui::Panel>();
  panel->SetDepth(16);
  Fade(*ratingAnimation, "show", *rating, 1.0f, 0.0f, 0.35f, 0.8f);
  view.uiTweenAnimation_bat = ratingAnimation;
  rating->SetActive(false);

  // A missed ball: the umpire's call pops in and is gone as the dialog after it opens.
  engine::SceneObject* call = Make("strike call", effects, {0, 160});
  call->AddComponent<ui::Panel>()->SetDepth(17);
  Sprite("banner", call, {0, -10}, atlas, "banner_homerun", {640, 192}, 1);
  LocalText("label", call, {0, 0}, "hit/strike", 560, 110, true, kChalk, 2);
  auto* callAnimation = call->AddComponent<UITweenerAnimation>();
  PopIn(*callAnimation, "miss", *call, 0.25f);
  Fade(*callAnimation, "miss", *call, 1.0f, 0.0f, 0.25f, 0.55f);
  view.ani_miss = callAnimation;
  call->SetActive(false);

  // A boss arrives: a banner with its name slides in while its first ball waits on the mound,
  // and leaves before that ball is thrown.
  engine::SceneObject* arrival = Make("boss banner", effects, {0, 160});
  arrival->AddComponent<ui::Panel>()->SetDepth(17);
  Sprite("card", arrival, {0, 0}, atlas, "panel_dark", {900, 300}, 1);
  LocalText("caption", arrival, {0, 80}, "boss/caption", 860, 56, true, kCoral, 2);
  view.l_bossBanner = Text("name", arrival, {0, -30}, "", 96, true, kChalk, 2);
  auto* arrivalAnimation = arrival->AddComponent<UITweenerAnimation>();
  // It waits for the last hit's rating, in the same place, to fade.
  auto* slideIn = AddTween<ui::TweenPosition>(*arrivalAnimation, "bossBanner", *arrival, 0.4f, 1.0f);
  slideIn->from = {-1300, 160, 0};
  slideIn->to = {0, 160, 0};
  slideIn->SetMethod(ui::TweenMethod::EaseOut);
  Fade(*arrivalAnimation, "bossBanner", *arrival, 1.0f, 0.0f, 0.35f, 3.0f);
  view.ani_bossBanner = arrivalAnimation;
  arrival->SetActive(false);

  // Fever: the screen tinted sky blue.
  engine::SceneObject* fever = Make("fever", effects, {0, 0});
  AddSprite(fever, atlas, "glow", {1500, 2800}, 0, {kSky.r, kSky.g, kSky.b, 1.0f});
  auto* feverAnimation = fever->AddComponent<UITweenerAnimation>();
  Fade(*feverAnimation, "fever", *fever, 0.0f, 0.35f, 0.4f);
  view.uiTweenerAnimation_fever = feverAnimation;
  fever->SetActive(false);

  // The shake moves the whole field, as a camera shake would.
  auto* shake = stage->AddComponent<TweenShake>();
  shake->from = 18.0f;
  shake->to = 0.0f;
  shake->SetDuration(0.3f);
  shake->SetEnabled(false);
  view.camShaker = shake;

  // The hit areas of the bat around the sweet spot, outermost first, in chalk that reads on the
  // dirt. The outermost is the lane up the path in which a swing meets the ball at all (the
  // bat sets its height); the middle two are fixed guides; the last two, sized by the bat, are
  // the homerun ring and, in lime with a dot at its centre, the PERFECT mark.
  auto* areas = Make("strike areas", stage, {0, -576})->AddComponent<StrikeAreaController>();
  ui::Sprite* lane =
      Sprite("area 0", &areas->Object(), {0, 0}, atlas, "white", {200, 290}, 5, {kChalk.r, kChalk.g, kChalk.b, 0.10f});
  lane->SetPivot(ui::Pivot::Bottom);
  areas->w_strikeAreas.emplace_back(lane);
  const float guides[] = {390.0f, 234.0f};
  for (int i = 0; i < 2; i++) {
    areas->w_strikeAreas.emplace_back(Sprite("area " + std::to_string(i + 1), &areas->Object(), {0, 0}, atlas,
                                             "ring_thin", {guides[i], guides[i]}, 6,
                                             {kChalk.r, kChalk.g, kChalk.b, 0.45f + 0.15f * static_cast<float>(i)}));
  }
  areas->w_strikeAreas.emplace_back(Sprite("area 3", &areas->Object(), {0, 0}, atlas, "ring_thick", {116, 116}, 6,
                                           {kGold.r, kGold.g, kGold.b, 0.9f}));
  areas->w_strikeAreas.emplace_back(Sprite("perfect mark", &areas->Object(), {0, 0}, atlas, "dot", {38, 38}, 6, kLime));
  view.strikeAreaController = areas;
  auto* hitBurst = Make("hit bursts", effects, {0, 0})->AddComponent<StrikeHitEffController>();
  hitBurst->effects.emplace_back(Burst(&hitBurst->Object(), atlas, "sparkle", 16, kChalk, 70.0f, 700.0f));
  view.strikeHitEffController = hitBurst;
  auto* sparkle = Make("sparkle bursts", effects, {0, 0})->AddComponent<StrikeSparkleController>();
  sparkle->effects.emplace_back(Burst(&sparkle->Object(), atlas, "star", 10, kGold, 56.0f, 500.0f));
  view.strikeSparkleController = sparkle;
  RegisterDamageTemplate();
  view.p_dmg = kDamageTemplate;
}

// Gold stars that stream out of the featured slot's middle and fade out at the card's edges: a
// panel of the card's size cuts them, with soft edges, as it would cut sprites.
void AddFeaturedSparkle(engine::SceneObject* slot, const std::shared_ptr<ui::Atlas>& atlas, ui::Widget& card) {
  engine::SceneObject* window = Make("sparkle window", slot, {0, 0});
  auto* panel = window->AddComponent<ui::Panel>();
  panel->SetDepth(25);
  panel->SetClipping(ui::Clipping::SoftClip);
  panel->SetBaseClipRegion({0, 0, 262, 302});
  panel->SetClipSoftness({40, 40});
  engine::SceneObject* sparkle = Make("sparkle", window, {0, 0});
  auto* stars = sparkle->AddComponent<ui::ParticleSystem>();
  stars->atlas = atlas;
  stars->spriteName = "star";
  stars->rateOverTime = 16.0f;
  stars->lifetime = 1.5f;
  stars->speedMin = 120.0f;
  stars->speedMax = 210.0f;
  stars->startSize = 46.0f;
  stars->endSize = 30.0f;
  stars->startColor = kGold;
  stars->endColor = {kGold.r, kGold.g, kGold.b, 0.6f};
  stars->sharedMaterials = {ui::Material::Find("materials/shopSparkle")};
  stars->generator = engine::Random::Generator(engine::Random::Generator::kDefaultSeed, 0x5ba7c1e5ULL);
  // Above the card it lights; with the offset the effect gets materials of its own, which
  // take the window's clipping.
  auto* offset = sparkle->AddComponent<WidgetDepthOffset>();
  offset->widget = &card;
  offset->depthOffset = 1;
  sparkle->AddComponent<UISceneRenderer>();
  // The stream is already running when the shop comes up.
  stars->Simulate(1.5f);
  stars->Play();
}

// The nine slots in their grid; answers the grid's object.
engine::SceneObject* BuildShopSlots(engine::SceneObject* shop, const std::shared_ptr<ui::Atlas>& atlas,
                                    GameViewController& view) {
  engine::SceneObject* slots = Make("slots", shop, {0, 140});
  auto* grid = slots->AddComponent<ui::Grid>();
  grid->SetCellSize(300, 320);
  grid->SetMaxPerLine(3);
  grid->SetPivot(ui::Pivot::Center);
  for (int i = 0; i < 9; i++) {
    const std::string id = "b" + std::to_string(i);
    engine::SceneObject* slot = Make("slot " + id, slots, {0, 0});
    ui::Sprite* card = AddSprite(slot, atlas, "card", {270, 310}, 2);
    Clickable(card);
    engine::SceneObject* selected = Make("selected", slot, {0, 0});
    AddSprite(selected, atlas, "card_selected", {270, 310}, 3)->SetAlpha(0.0f);
    engine::SceneObject* locked = Make("locked", slot, {0, 0});
    AddSprite(locked, atlas, "card_locked", {270, 310}, 5);
    Sprite("lock", locked, {0, 0}, atlas, "icon_lock", {96, 96}, 7);
    // A drawn bat shows at its art's size: the holder fits that into the card.
    engine::SceneObject* holder = Make("bat holder", slot, {0, 0});
    holder->GetTransform().SetLocalScale({0.7f, 0.7f, 1.0f});
    holder->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -30.0f});
    ui::Sprite* bat = Sprite("bat", holder, {0, 0}, atlas, id, {80, 380}, 4);

    auto* item = slot->AddComponent<RandomItem>();
    item->uis_item = bat;
    auto* animation = slot->AddComponent<UITweenerAnimation>();
    Fade(*animation, "enableOwned", *locked, 1.0f, 0.0f, 0.2f);
    Fade(*animation, "enableSelected", *selected, 0.0f, 1.0f, 0.15f);
    // The draw's highlight: a gold glow over the slot's cover, which is what a candidate shows.
    engine::SceneObject* glow = Make("highlight", slot, {0, 0});
    AddSprite(glow, atlas, "card_selected", {286, 326}, 8, kGold)->SetAlpha(0.0f);
    Sprite("shine", glow, {0, 0}, atlas, "white", {250, 290}, 7, {1.0f, 0.92f, 0.55f, 0.45f});
    auto* flash = AddTween<ui::TweenAlpha>(*animation, "randomAnimation", *glow, kDrawHighlight);
    flash->from = 0.0f;
    flash->to = 1.0f;
    flash->SetCurve(OutAndBack(0.4f));
    flash->OnFinished().Add([target = engine::Ref<RandomItem>(item)] {
      if (RandomItem* r = target.Get()) r->onFinishedAnimatingRandom();
    });
    // The winner is revealed and shown as the bat in use.
    Fade(*animation, "getNew", *locked, 1.0f, 0.0f, 0.3f);
    Fade(*animation, "getNew", *selected, 0.0f, 1.0f, 0.3f);
    auto* win = AddTween<ui::TweenScale>(*animation, "getNew", *slot, 0.6f);
    win->from = {1.0f, 1.0f, 1.0f};
    win->to = {1.25f, 1.25f, 1.0f};
    win->SetCurve(OutAndBack(0.4f));
    win->OnFinished().Add([target = engine::Ref<RandomItem>(item)] {
      if (RandomItem* r = target.Get()) r->onFinishedAnimatingGet();
    });
    item->uiTweenerAnimation_root = animation;

    auto* shopItem = slot->AddComponent<ShopItem>();
    shopItem->ID = id;
    shopItem->batName = kBatNames[i];
    shopItem->item = item;
    item->shopItem = shopItem;
    view.shopItems.emplace_back(shopItem);
    if (i == 0) AddFeaturedSparkle(slot, atlas, *card);
  }
  return slots;
}

// The maker's other apps: a button on the title, across from the shop's, opens a strip of them
// above the title and the shop; the strip's veil takes every tap while it is open, so the title
// never starts a run under it.
void BuildMoreGames(engine::SceneObject* root, engine::SceneObject* title, const std::shared_ptr<ui::Atlas>& atlas,
                    UITweenerAnimation& menuAnimation) {
  auto* strip = Make("more games", root, {0, 0})->AddComponent<MoreGamesStrip>();
  strip->units = MoreGamesStrip::LoadUnits(MoreGamesStrip::kUnitsResource)
                     .value_or(std::vector<Quorvel::CrossPromotion::CPUnitData>{});
  const auto call = [target = engine::Ref<MoreGamesStrip>(strip)](void (MoreGamesStrip::*handler)()) {
    return [target, handler] {
      if (MoreGamesStrip* s = target.Get()) (s->*handler)();
    };
  };

  engine::SceneObject* place = Make("more games button place", title, {-380, -800});
  FollowBannerLayout(*place, kBannerMoreGamesButton);
  engine::SceneObject* button = Make("more games button", place, {0, 0});
  Clickable(AddSprite(button, atlas, "button_round", {150, 158}, 5))->onClick.Add(call(&MoreGamesStrip::open));
  // Four app tiles.
  for (const glm::vec2 at : {glm::vec2(-19, 25), glm::vec2(19, 25), glm::vec2(-19, -13), glm::vec2(19, -13)}) {
    Sprite("tile", button, at, atlas, "white", {30, 30}, 6, kNavy);
  }
  auto* away = AddTween<ui::TweenPosition>(menuAnimation, "game_start", *button, 0.3f);
  away->from = {0, 0, 0};
  away->to = {0, -800, 0};

  engine::SceneObject* panel = Make("more games strip", root, {0, 0});
  panel->AddComponent<ui::Panel>()->SetDepth(27);
  Dim(panel, atlas, 0.6f);
  const glm::vec2 card{1000, 640};
  Sprite("shadow", panel, {0, -30}, atlas, "panel_dark", card + glm::vec2(24, 24), 1, {0, 0, 0, 0.35f});
  Sprite("card", panel, {0, 0}, atlas, "panel", card, 2, kChalk);
  LocalText("title", panel, {0, 230}, "moreGames/title", 940, 80, true, kNavy, 3);
  const std::size_t count = strip->units.size();
  const float spacing = count > 0 ? std::min(230.0f, 920.0f / static_cast<float>(count)) : 0.0f;
  const float side = spacing - 30.0f;
  // One row of cells, each an invisible box that holds its frame and badge: the table sizes the
  // cells by it, so every cell is as wide as the spacing and the row stays centred.
  const glm::vec2 cell{spacing, side + 80.0f};
  engine::SceneObject* row = Make("units", panel, {-static_cast<float>(count) * spacing * 0.5f, 10.0f + cell.y * 0.5f});
  row->AddComponent<ui::Table>();
  for (std::size_t i = 0; i < count; ++i) {
    engine::SceneObject* slot = Make("unit " + std::to_string(i), row, {0, 0});
    slot->AddComponent<ui::Widget>()->SetSize(cell.x, cell.y);
    Sprite("frame", slot, {0, 0}, atlas, "panel_dark", {side + 12, side + 12}, 3);
    auto* image = Make("image", slot, {0, 0})->AddComponent<ui::Texture>();
    image->SetSize(side, side);
    image->SetDepth(4);
    Clickable(image)->onClick.Add([target = engine::Ref<MoreGamesStrip>(strip), i] {
      if (MoreGamesStrip* s = target.Get()) s->onUnitTapped(static_cast<int>(i));
    });
    strip->s_images.emplace_back(image);
    const Quorvel::CrossPromotion::CPBadgeType badge = strip->units[i].badgeType;
    if (badge != Quorvel::CrossPromotion::CPBadgeType::None) {
      const bool hot = badge == Quorvel::CrossPromotion::CPBadgeType::Hot;
      engine::SceneObject* tag = Make("badge", slot, {side * 0.5f - 60.0f, side * 0.5f});
      AddSprite(tag, atlas, hot ? "button_coral" : "button_sky", {140, 60}, 5);
      LocalText("badge label", tag, {0, 3}, hot ? "moreGames/hot" : "moreGames/new", 130, 34, true, kNavy, 6);
    }
  }
  TextButton("close", panel, {0, -230}, atlas, "button_coral", {300, 110}, "button/close", 3,
             call(&MoreGamesStrip::close));
  // The cells rise into the row one after another as the strip opens.
  auto* stripAnimation = panel->AddComponent<UITweenerAnimation>();
  auto* rise = AddTween<TweenTable>(*stripAnimation, "open", *row, 0.0f);
  rise->from = {0, -140, 0};
  rise->f_perDelay = 0.05f;
  rise->f_perDuration = 0.22f;
  rise->perCurve = engine::AnimationCurve{{0.0f, 0.0f, 2.2f, 2.2f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  strip->ani_strip = stripAnimation;
  strip->go_strip = panel;
  panel->SetActive(false);
}

// The languages of the table, in the order their buttons take in the settings panel.
constexpr const char* kLanguages[] = {
    "english", "french",    "german",    "indonesian", "japanese", "korean", "brazilian portuguese",
    "russian", "t.chinese", "s.chinese", "spanish"};

// The settings: a gear on the title, above the shop's button, slides up a panel with the music
// and sound toggles and the languages, the one in use lit.
void BuildSettings(engine::SceneObject* root, engine::SceneObject* title, const std::shared_ptr<ui::Atlas>& atlas,
                   UITweenerAnimation& menuAnimation) {
  // The controller stays on an active holder: the panel itself is switched off while closed.
  engine::SceneObject* holder = Make("settings", root, {0, 0});
  holder->AddComponent<SettingsController>();
  auto* settings = holder->AddComponent<SettingsViewController>();
  settings->c_enable = {1.0f, 1.0f, 1.0f, 1.0f};
  settings->c_disable = {0.6f, 0.62f, 0.7f, 1.0f};

  engine::SceneObject* place = Make("settings button place", title, {380, -620});
  FollowBannerLayout(*place, kBannerSettingsButton);
  engine::SceneObject* button = Make("settings button", place, {0, 0});
  Clickable(AddSprite(button, atlas, "button_round", {150, 158}, 5))
      ->onClick.Add([target = engine::Ref<SettingsViewController>(settings)] {
        if (SettingsViewController* s = target.Get()) s->openSetting();
      });
  Sprite("icon", button, {0, 6}, atlas, "icon_settings", {84, 84}, 6);
  auto* away = AddTween<ui::TweenPosition>(menuAnimation, "game_start", *button, 0.3f);
  away->from = {0, 0, 0};
  away->to = {0, -800, 0};

  engine::SceneObject* panel = Make("settings panel", holder, {0, 0});
  panel->AddComponent<ui::Panel>()->SetDepth(28);
  Dim(panel, atlas, 0.6f);
  const glm::vec2 card{960, 1480};
  Sprite("shadow", panel, {0, -30}, atlas, "panel_dark", card + glm::vec2(24, 24), 1, {0, 0, 0, 0.35f});
  Sprite("card", panel, {0, 0}, atlas, "panel", card, 2, kChalk);
  LocalText("title", panel, {0, 620}, "settings/title", 900, 88, true, kNavy, 3);

  auto toggle = [&](const std::string& name, float x, const std::string& key, SettingsBtnType type) {
    engine::SceneObject* object = Make(name, panel, {x, 430});
    // The button itself takes the click; the shade only shows the press.
    ui::Sprite* face = AddSprite(object, atlas, "button", {400, 150}, 3);
    face->SetHitTarget(true);
    PressShade(*object);
    LocalText("label", object, {0, 6}, key, 360, 60, true, kNavy, 4);
    auto* btn = object->AddComponent<SettingsBtn>();
    btn->type = type;
    btn->controller = settings;
    btn->uis_btn = face;
    return btn;
  };
  settings->bgmBtn = toggle("music", -215, "settings/music", SettingsBtnType::BGM);
  settings->sfxBtn = toggle("sound", 215, "settings/sound", SettingsBtnType::SFX);

  LocalText("language caption", panel, {0, 260}, "settings/language", 900, 52, true, kNavy, 3);
  engine::SceneObject* languages = Make("languages", panel, {0, -160});
  auto* grid = languages->AddComponent<ui::Grid>();
  grid->SetCellSize(430, 116);
  grid->SetMaxPerLine(2);
  grid->SetPivot(ui::Pivot::Center);
  for (const char* language : kLanguages) {
    engine::SceneObject* object = Make(std::string("language ") + language, languages, {0, 0});
    ui::Sprite* face = AddSprite(object, atlas, "button_sky", {410, 100}, 3);
    face->SetHitTarget(true);
    PressShade(*object);
    LocalText("label", object, {0, 4}, std::string("language/") + language, 370, 46, true, kNavy, 4);
    auto* btn = object->AddComponent<SettingsBtn>();
    btn->type = SettingsBtnType::Localization;
    btn->controller = settings;
    btn->language = language;
    btn->uis_btn = face;
    settings->l_localizationBtn.emplace_back(btn);
  }
  settings->uigrid_localization = grid;

  engine::SceneObject* close =
      TextButton("close", panel, {0, -620}, atlas, "button_coral", {320, 120}, "button/close", 3, [] {});
  auto* closeBtn = close->AddComponent<SettingsViewBtn>();
  closeBtn->type = SettingsViewBtnType::Close;
  closeBtn->controller = settings;

  // It slides up from below the screen and back down.
  auto* animation = panel->AddComponent<UITweenerAnimation>();
  auto* open = AddTween<ui::TweenPosition>(*animation, "open", *panel, 0.35f);
  open->from = {0, -2200, 0};
  open->to = {0, 0, 0};
  open->SetMethod(ui::TweenMethod::EaseOut);
  auto* shut = AddTween<ui::TweenPosition>(*animation, "close", *panel, 0.3f);
  shut->from = {0, 0, 0};
  shut->to = {0, -2200, 0};
  shut->SetMethod(ui::TweenMethod::EaseIn);
  panel->GetTransform().SetLocalPosition({0, -2200, 0});
  panel->SetActive(false);
  settings->uiTween = animation;
}

void BuildTitleAndDialogs(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas,
                          GameViewController& view) {
  engine::SceneObject* menu = Make("menu", root, {0, 0});
  auto* menuAnimation = menu->AddComponent<UITweenerAnimation>();
  view.ani_menu = menuAnimation;

  // Title: a tap anywhere starts, except on the shop button above it.
  engine::SceneObject* title = Make("title", menu, {0, 0});
  title->AddComponent<ui::Panel>()->SetDepth(18);
  view.s_tapToStartScreen =
      AddSprite(Make("tap area", title, {0, 0}), atlas, "white", {1080, 2600}, 0, {1, 1, 1, 0.004f});
  // See-through: it takes the taps but draws no pixel, so the raster never blends it in.
  view.s_tapToStartScreen->SetDrawRegion({0.0f, 0.0f, 0.0f, 0.0f});
  Clickable(view.s_tapToStartScreen.Get())->onClick.Add(Call(view, &GameViewController::onTapToStart));
  engine::SceneObject* logo = Make("logo", title, {0, 600});
  Text("name", logo, {0, 0}, "SLUGGER", 190, true, kGold, 3);
  view.l_bestScore_titleScreen = Room(Text("best", logo, {0, -128}, "BEST: 0", 58, true, kChalk, 3), 1000);
  Fade(*menuAnimation, "menu_open", *title, 0.0f, 1.0f, 0.3f);
  engine::SceneObject* tap = Make("tap to start", title, {0, -120});
  LocalText("label", tap, {0, 0}, "title/tap", 1000, 80, true, kChalk, 3);
  auto* pulse = tap->AddComponent<ui::TweenScale>();
  pulse->from = {1.0f, 1.0f, 1.0f};
  pulse->to = {1.08f, 1.08f, 1.0f};
  pulse->SetDuration(0.6f);
  pulse->SetStyle(ui::TweenStyle::PingPong);
  view.tapToStart = tap;

  // The button sits on its place in the banner layout and slides away from it.
  engine::SceneObject* shopPlace = Make("shop button place", title, {380, -800});
  FollowBannerLayout(*shopPlace, kBannerShopButton);
  engine::SceneObject* shopButton = Make("shop button", shopPlace, {0, 0});
  Clickable(AddSprite(shopButton, atlas, "button_round", {150, 158}, 5))
      ->onClick.Add(Call(view, &GameViewController::onShopTapped));
  Sprite("icon", shopButton, {0, 6}, atlas, "icon_shop", {84, 84}, 6);
  // The highlight's pulse runs on a holder that is always there; the view's callbacks show the
  // glow when a run of the pulse starts and hide it when one ends (a reset counts as an end).
  engine::SceneObject* pulseHolder = Make("shop highlight pulse", shopButton, {0, 0});
  engine::SceneObject* glow = Make("shop highlight", pulseHolder, {0, 0});
  AddSprite(glow, atlas, "ring_glow", {260, 260}, 4, kGold);
  auto* glowPulse = pulseHolder->AddComponent<TweenValue>();
  glowPulse->from = 0.9f;
  glowPulse->to = 1.15f;
  glowPulse->SetDuration(0.5f);
  glowPulse->SetStyle(ui::TweenStyle::PingPong);
  glowPulse->SetEnabled(false);
  glowPulse->set = [target = engine::Ref<engine::SceneObject>(glow)](float scale) {
    if (engine::SceneObject* g = target.Get()) g->GetTransform().SetLocalScale({scale, scale, 1.0f});
  };
  glowPulse->update = [pulse = engine::Ref<TweenValue>(glowPulse), target = engine::Ref<GameViewController>(&view),
                       running = false](float, bool finished) mutable {
    TweenValue* t = pulse.Get();
    GameViewController* v = target.Get();
    if (t == nullptr || v == nullptr) return;
    const bool now = t->HasStarted() && !finished;
    if (now && !running) v->onDummyShopButtonTweenStarted();
    if (!now && running) v->onDummyShopButtonTweenCompleted();
    running = now;
  };
  view.dummyShopButton = glow;
  view.t_dummy_shop_btn = glowPulse;
  glow->SetActive(false);

  // A run's start slides the shop button away; "game_start" backward brings it back.
  auto* away = AddTween<ui::TweenPosition>(*menuAnimation, "game_start", *shopButton, 0.3f);
  away->from = {0, 0, 0};   // in and up far enough that its pulsing glow stays on screen
  away->to = {0, -800, 0};  // below the bottom of the tallest phones too
  BuildMoreGames(root, title, atlas, *menuAnimation);
  BuildSettings(root, title, atlas, *menuAnimation);

  engine::SceneObject* tutorial = Make("tutorial", root, {0, -170});
  FollowBannerLayout(*tutorial, kBannerTutorial);
  tutorial->AddComponent<ui::Panel>()->SetDepth(19);
  LocalText("hint", tutorial, {0, 0}, "tutorial/hint", 1000, 96, true, kGold, 2);
  LocalText("hint small", tutorial, {0, -95}, "tutorial/small", 1040, 46, true, kChalk, 2);
  view.tutorial = tutorial;
  tutorial->SetActive(false);

  // The stage cleared: its tweens run only on an active object, so it waits, invisible, at alpha 0.
  // It shows above the last hit's rating, which is still fading, over the mound.
  engine::SceneObject* cleared = Make("stage cleared", root, {0, 560});
  cleared->AddComponent<ui::Panel>()->SetDepth(21);
  Sprite("banner", cleared, {0, 0}, atlas, "banner_homerun", {760, 228}, 1);
  LocalText("label", cleared, {0, 8}, "stage/cleared", 720, 66, true, kNavy, 2);
  PopIn(*menuAnimation, "finishStage", *cleared, 0.4f);
  Fade(*menuAnimation, "finishStage", *cleared, 0.0f, 1.0f, 0.15f);
  Fade(*menuAnimation, "finishStage", *cleared, 1.0f, 0.0f, 0.3f, 1.2f);
  cleared->GetComponent<ui::Panel>()->SetAlpha(0.0f);

  // Game over.
  engine::SceneObject* gameOver = Dialog("game over", root, atlas, {860, 900}, 30);
  LocalText("title", gameOver, {0, 300}, "gameover/title", 800, 100, true, kNavy, 3);
  LocalText("score caption", gameOver, {0, 170}, "gameover/score", 800, 48, true, kNavy, 3);
  view.l_score_gameover = Text("score", gameOver, {0, 80}, "0", 110, true, kCoral, 3);
  // PLAY AGAIN starts the next run at once; the title (and its shop) is a quieter link below.
  TextButton("play again", gameOver, {0, -100}, atlas, "button", {460, 140}, "gameover/again", 3,
             Call(view, &GameViewController::onPlayAgainTapped));
  engine::SceneObject* coinsVideo =
      TextButton("video for coins", gameOver, {0, -260}, atlas, "button_sky", {460, 130}, "gameover/video", 3,
                 Call(view, &GameViewController::onGameOverVideoBtnTapped));
  Sprite("play", coinsVideo, {-170, 6}, atlas, "icon_video", {64, 64}, 5);
  engine::SceneObject* toTitle = Make("restart", gameOver, {0, -385});
  Clickable(LocalText("label", toTitle, {0, 0}, "gameover/menu", 400, 50, true, kNavy, 3))
      ->onClick.Add(Call(view, &GameViewController::onRestartTapped));
  view.gameOverVideoBtn = coinsVideo;
  Fade(*menuAnimation, "gameover_open", *gameOver, 0.0f, 1.0f, 0.3f);
  view.gameOverScreen = gameOver;
  gameOver->SetActive(false);

  // The continue offer.
  engine::SceneObject* ask = Dialog("continue", root, atlas, {860, 760}, 31);
  LocalText("title", ask, {0, 230}, "continue/title", 800, 96, true, kNavy, 3);
  engine::SceneObject* go = TextButton("continue button", ask, {0, 20}, atlas, "button_lime", {520, 150},
                                       "continue/button", 3, Call(view, &GameViewController::onContinueTapped));
  Sprite("play", go, {-190, 6}, atlas, "icon_video", {70, 70}, 5);
  view.btn_askForContinue = go;
  engine::SceneObject* no = Make("no thanks", ask, {0, -200});
  Clickable(LocalText("label", no, {0, 0}, "continue/no", 700, 54, true, kNavy, 3))
      ->onClick.Add(Call(view, &GameViewController::onNoContinueTapped));
  auto* askAnimation = ask->AddComponent<UITweenerAnimation>();
  Fade(*askAnimation, "open", *ask, 0.0f, 1.0f, 0.25f);
  view.ani_askForContinue = askAnimation;
  ask->SetActive(false);

  // The shop: nine slots, the selected bat's damage, the draw button (free or paid face), a
  // video for coins and the way back.
  engine::SceneObject* shop = Make("bat shop", root, {0, 0});
  shop->AddComponent<ui::Panel>()->SetDepth(25);
  Dim(shop, atlas, 0.55f);
  Sprite("card", shop, {0, 0}, atlas, "panel", {980, 1560}, 1, kChalk);
  LocalText("title", shop, {0, 680}, "shop/title", 920, 88, true, kNavy, 2);
  engine::SceneObject* slots = BuildShopSlots(shop, atlas, view);
  // The selected bat's damage to a boss, for an OK, a HOMERUN and a PERFECT hit.
  engine::SceneObject* damage = Make("damage", shop, {0, -410});
  LocalText("caption", damage, {-330, -12}, "shop/damage", 250, 44, true, kNavy, 3);
  const char* areas[3] = {"OK", "HOMERUN", "PERFECT"};
  for (int i = 0; i < 3; i++) {
    const float x = -120.0f + 180.0f * static_cast<float>(i);
    LocalText(std::string("area ") + areas[i], damage, {x, 22}, std::string("rating/") + areas[i], 170, 30, false,
              kNavy, 3);
    ui::Label* value = Text("damage " + std::to_string(i + 1), damage, {x, -30}, "", 52, true, kCoral, 3);
    (i == 0 ? view.batDmg1 : i == 1 ? view.batDmg2 : view.batDmg3) = value;
  }
  // Dimmed through a container: the button's press tint sets its face's whole colour, alpha too,
  // and would light a dimmed face up again.
  engine::SceneObject* draw = Make("draw", shop, {-170, -560});
  auto* drawDim = draw->AddComponent<ui::Widget>();
  drawDim->SetSize(400, 140);
  ui::Sprite* drawSprite = AddSprite(Make("face", draw, {0, 0}), atlas, "button", {400, 140}, 2);
  UIButtonColors* drawButton = Clickable(drawSprite);
  // Its face and the price or "FREE" on it shade together.
  drawButton->l_entries[0].l_targets.push_back({engine::Ref<engine::SceneObject>(draw), true});
  drawButton->onClick.Add(Call(view, &GameViewController::onUnlockShopRandomTapped));
  view.shopButtons.emplace_back(drawButton);
  view.uw_bat_unlockRandom = drawDim;
  engine::SceneObject* free = Make("free", draw, {0, 6});
  LocalText("label", free, {0, 0}, "shop/free", 360, 62, true, kNavy, 3);
  view.go_bat_free = free;
  engine::SceneObject* pay = Make("pay", draw, {0, 6});
  Sprite("coin", pay, {-70, 0}, atlas, "icon_coin", {56, 56}, 3);
  Text("price", pay, {40, 0}, std::to_string(kBatPrice), 60, true, kNavy, 3);
  view.go_bat_pay = pay;
  // Dimmed through a container too, for the same reason as the draw button.
  engine::SceneObject* video = Make("video", shop, {230, -560});
  auto* videoDim = video->AddComponent<ui::Widget>();
  videoDim->SetSize(340, 140);
  engine::SceneObject* videoButton = TextButton("video button", video, {0, 0}, atlas, "button_sky", {340, 140},
                                                "shop/video", 2, Call(view, &GameViewController::onShopVideoTapped));
  Sprite("play", videoButton, {-110, 6}, atlas, "icon_video", {60, 60}, 4);
  view.shopButtons.emplace_back(videoButton->GetComponent<UIButtonColors>());
  auto* greedy = video->AddComponent<GreedyVideoButton>();
  greedy->uiWidget = videoDim;
  view.shopVideoBtn = greedy;
  TextButton("back", shop, {0, -700}, atlas, "button_coral", {320, 110}, "shop/back", 2,
             Call(view, &GameViewController::onShopBackTapped));
  // A drawn bat's name pops in over the shop's title, holds, and fades.
  engine::SceneObject* newBat = Make("new bat", shop, {0, 660});
  newBat->AddComponent<ui::Panel>()->SetDepth(26);
  Sprite("banner", newBat, {0, 0}, atlas, "banner", {760, 200}, 1);
  LocalText("caption", newBat, {0, 36}, "shop/newBat", 700, 34, true, kCoral, 2);
  view.l_newBat = Room(Text("name", newBat, {0, -22}, "", 66, true, kNavy, 2), 700);
  auto* revealAnimation = newBat->AddComponent<UITweenerAnimation>();
  PopIn(*revealAnimation, "newBat", *newBat, 0.35f);
  auto* shown = AddTween<ui::TweenAlpha>(*revealAnimation, "newBat", *newBat, 2.2f);
  shown->from = 0.0f;
  shown->to = 1.0f;
  shown->SetCurve(engine::AnimationCurve{{0.0f, 0.0f}, {0.06f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}});
  newBat->GetComponent<ui::Panel>()->SetAlpha(0.0f);
  view.ani_newBat = revealAnimation;
  auto* slide = AddTween<TweenPosition>(*menuAnimation, "batShop_open", *shop, 0.35f);
  slide->from = {0, -2200, 0};
  slide->to = {0, 0, 0};
  slide->SetMethod(ui::TweenMethod::EaseOut);
  // Resting below the screen, its parts are off and draw nothing.
  slide->b_disableAtZero = true;
  slide->b_includeChildrenDisableAtZero = true;
  slide->_OnInitActive(*slide);
  // The slots fly up into their cells one after another as the shop comes up, each growing to
  // its size on the way; the last lands a little after the shop.
  auto* flyIn = AddTween<TweenGrid>(*menuAnimation, "batShop_open", *slots, 0.0f);
  flyIn->from = {0, -260, 0};
  flyIn->from_scale = {0.55f, 0.55f, 1.0f};
  flyIn->f_perDelay = 0.035f;
  flyIn->f_perDuration = 0.24f;
  flyIn->perCurve = engine::AnimationCurve{{0.0f, 0.0f, 2.2f, 2.2f}, {1.0f, 1.0f, 0.0f, 0.0f}};
  flyIn->b_useScaleCurve = true;
  flyIn->perCurve_scale = Pop();
  slide->OnFinished().Add(Call(view, &GameViewController::onShopUITweenCompleted));
  shop->GetTransform().SetLocalPosition({0, -2200, 0});
  view.batShopScreen = shop;
  shop->SetActive(false);
  // No free-draw dialog of its own yet: the invitation of the reward buttons stands for it.
  Fade(*menuAnimation, "freeDrawDialog", *shop, 1.0f, 1.0f, 0.01f);
}

// The coin pop-up, the free-draw invitation and the draw's system.
DayTwoViewController* BuildRewards(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas) {
  // The controller sits on a holder that stays active: on the hidden pop-up itself it would not
  // be created until something showed it, and nothing could.
  engine::SceneObject* holder = Make("get coins", root, {0, 300});
  holder->AddComponent<ui::Panel>()->SetDepth(35);
  auto* coins = holder->AddComponent<GetCoinController>();
  engine::SceneObject* popUp = Make("pop-up", holder, {0, 0});
  Sprite("banner", popUp, {0, 0}, atlas, "banner", {620, 186}, 1);
  Sprite("coin", popUp, {-150, 8}, atlas, "coin", {90, 90}, 2);
  coins->uiLabel_getCoins = Text("amount", popUp, {60, 8}, "+35", 84, true, kNavy, 2);
  coins->effects.emplace_back(Burst(popUp, atlas, "coin", 12, {1, 1, 1, 1}, 64.0f, 600.0f));
  auto* popAnimation = popUp->AddComponent<UITweenerAnimation>();
  PopIn(*popAnimation, "showGetCoin", *popUp, 0.35f);
  Fade(*popAnimation, "closeGetCoin", *popUp, 1.0f, 0.0f, 0.3f);
  coins->uiTweenerAnimation_root = popAnimation;
  popUp->SetActive(false);

  // The invitation grows in when it opens; while closed its parts are switched off, so it
  // neither shows nor takes taps.
  // It follows the banner layout as a whole: its buttons move with their card, and a follower
  // under its scale, which starts at 0, would have no place to be put.
  engine::SceneObject* invite = Make("free draw invitation", root, {0, 0});
  FollowBannerLayout(*invite, kBannerFreeDraw);
  invite->AddComponent<ui::Panel>()->SetDepth(33);
  // Modal: a tap beside the card must not start a run under it.
  Dim(invite, atlas, 0.45f);
  Sprite("card", invite, {0, 0}, atlas, "panel", {800, 620}, 1, kChalk);
  LocalText("title", invite, {0, 180}, "freeDraw/title", 740, 96, true, kCoral, 2);
  LocalText("text", invite, {0, 60}, "freeDraw/text", 740, 48, false, kNavy, 2);
  auto* dayTwo = invite->AddComponent<DayTwoViewController>();
  engine::SceneObject* goButton = Make("go", invite, {0, -140});
  Clickable(AddSprite(goButton, atlas, "button_lime", {360, 140}, 2));
  LocalText("label", goButton, {0, 6}, "freeDraw/go", 320, 66, true, kNavy, 3);
  auto* go = goButton->AddComponent<DayTwoViewButton>();
  go->type = DayTwoViewButtonType::GO;
  go->controller = dayTwo;
  auto* inviteAnimation = invite->AddComponent<UITweenerAnimation>();
  auto* grow = AddTween<ui::TweenScale>(*inviteAnimation, "open", *invite, 0.35f);
  grow->from = {0.0f, 0.0f, 1.0f};
  grow->to = {1.0f, 1.0f, 1.0f};
  auto* shown = AddTween<TweenActive>(*inviteAnimation, "open", *invite, 0.35f);
  shown->from = false;
  shown->to = true;
  shown->b_includeChildren = true;
  dayTwo->uiTweener_root = inviteAnimation;
  invite->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
  for (engine::Transform* child : invite->GetTransform().Children()) child->Object().SetActive(false);

  auto* draws = engine::CreateObject("RandomItemSystem")->AddComponent<RandomItemSystem>();
  draws->randomAnimationCurve = DrawSlowdown();
  return dayTwo;
}

}  // namespace

void BuildQuitDialog(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, QuitDialogController& quit) {
  engine::SceneObject* dialog = Dialog("quit", root, atlas, {760, 520}, 40);
  LocalText("title", dialog, {0, 120}, "quit/title", 700, 100, true, kNavy, 3);
  auto answer = [target = engine::Ref<QuitDialogController>(&quit)](void (QuitDialogController::*handler)()) {
    return [target, handler] {
      if (QuitDialogController* q = target.Get()) (q->*handler)();
    };
  };
  TextButton("yes", dialog, {-170, -100}, atlas, "button_coral", {300, 130}, "quit/yes", 3,
             answer(&QuitDialogController::onYesTapped));
  TextButton("no", dialog, {170, -100}, atlas, "button_lime", {300, 130}, "quit/no", 3,
             answer(&QuitDialogController::onNoTapped));
  // The game is frozen while it shows, so its fade runs on real time. It starts just above 0:
  // at 0 the dialog would let the taps of its first frame through to the title under it.
  auto* fade = dialog->AddComponent<ui::TweenAlpha>();
  fade->from = 0.02f;
  fade->to = 1.0f;
  fade->SetDuration(0.15f);
  fade->SetIgnoreTimeScale(true);
  fade->SetEnabled(false);
  quit.go_dialog = dialog;
  quit.t_open = fade;
  dialog->SetActive(false);
}

// One toggle of the pause panel: a round button whose icon shows the switch on or off.
TempSettingBtn* SettingToggle(const std::string& name, engine::SceneObject* parent, glm::vec2 at,
                              const std::shared_ptr<ui::Atlas>& atlas, SettingsBtnType type, const std::string& icon,
                              const std::string& captionKey, TempSettingController& controller) {
  engine::SceneObject* object = Make(name, parent, at);
  Clickable(AddSprite(object, atlas, "button_round", {170, 180}, 3));
  auto* toggle = object->AddComponent<TempSettingBtn>();
  toggle->type = type;
  toggle->controller = &controller;
  toggle->s_enable = icon + "_on";
  toggle->s_disable = icon + "_off";
  toggle->uis_btn = Sprite("icon", object, {0, 8}, atlas, toggle->s_enable, {100, 100}, 4);
  LocalText("caption", object, {0, -130}, captionKey, 280, 44, true, kNavy, 3);
  return toggle;
}

void BuildPausePanel(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, PauseController& pause) {
  auto answer = [target = engine::Ref<PauseController>(&pause)](void (PauseController::*handler)()) {
    return [target, handler] {
      if (PauseController* p = target.Get()) (p->*handler)();
    };
  };
  // The HUD's pause button, in the top left corner under the stage bar, clear of the stage name.
  if (engine::Transform* hud = root->GetTransform().Find("hud")) {
    engine::SceneObject* button = Make("pause button", &hud->Object(), {-462, 712});
    Clickable(AddSprite(button, atlas, "button_round", {100, 106}, 3))
        ->onClick.Add(answer(&PauseController::onPauseTapped));
    Sprite("icon", button, {0, 4}, atlas, "icon_pause", {64, 64}, 4, kNavy);
    button->SetActive(false);
    pause.go_pauseButton = button;
  }

  engine::SceneObject* panel = Dialog("pause", root, atlas, {800, 1000}, 38);
  LocalText("title", panel, {0, 370}, "pause/title", 700, 100, true, kNavy, 3);
  engine::SceneObject* settings = Make("settings", panel, {0, 150});
  auto* controller = settings->AddComponent<TempSettingController>();
  controller->bgmBtn = SettingToggle("music", settings, {-150, 0}, atlas, SettingsBtnType::BGM, "icon_music",
                                     "settings/music", *controller);
  controller->sfxBtn = SettingToggle("sound", settings, {150, 0}, atlas, SettingsBtnType::SFX, "icon_sound",
                                     "settings/sound", *controller);
  TextButton("resume", panel, {0, -160}, atlas, "button_lime", {500, 150}, "pause/resume", 3,
             answer(&PauseController::onResumeTapped));
  TextButton("quit to title", panel, {0, -340}, atlas, "button_coral", {500, 130}, "pause/quit", 3,
             answer(&PauseController::onQuitTapped));
  // As the quit dialog's: on real time, and from just above 0, so it takes taps from the start.
  auto* fade = panel->AddComponent<ui::TweenAlpha>();
  fade->from = 0.02f;
  fade->to = 1.0f;
  fade->SetDuration(0.15f);
  fade->SetIgnoreTimeScale(true);
  fade->SetEnabled(false);
  pause.go_panel = panel;
  pause.t_open = fade;
  panel->SetActive(false);
}

BannerViewController* BuildBannerView() {
  engine::SceneObject* object = engine::CreateObject("BannerViewController");
  auto* view = object->AddComponent<BannerViewController>();
  view->position = BannerViewController::Position::Bottom;
  for (const BannerPlace& place : kBannerPlaces) {
    for (const bool shown : {true, false}) {
      engine::SceneObject* point = Make(std::string(place.id) + (shown ? " show" : " hide"), object, {0, 0});
      auto* anchor = point->AddComponent<ui::Anchor>();
      anchor->SetSide(place.side);
      anchor->SetUnitOffset(place.unitOffset);
      (shown ? view->l_bannerPosition_show : view->l_bannerPosition_hide).push_back({place.id, point, anchor});
    }
  }
  return view;
}

DayTwoViewController* BuildGameScreens(engine::SceneObject* root, engine::SceneObject* stage,
                                       const std::shared_ptr<ui::Atlas>& atlas, GameViewController& view) {
  BuildHud(root, atlas, view);
  BuildHitFeedback(root, stage, atlas, view);
  BuildTitleAndDialogs(root, atlas, view);
  return BuildRewards(root, atlas);
}

}  // namespace scenes
