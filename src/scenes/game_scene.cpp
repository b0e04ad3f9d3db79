#include "scenes/game_scene.h"

#include "ads/ad_mediation_controller.h"
#include "ads/ads_system_controller.h"
#include "atlas/ui_atlas_streaming_texture_loader.h"
#include "audio/app_audio_controller.h"
#include "audio/audio_templates.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/transform.h"
#include "game/ball_controller.h"
#include "game/ball_factory.h"
#include "game/ball_trail.h"
#include "game/bat_controller.h"
#include "game/court_layout.h"
#include "game/game_controller.h"
#include "game/game_data_loader.h"
#include "game/stages_generator.h"
#include "platform/sim_activity.h"
#include "platform/sim_in_house_ads.h"
#include "progression/currency_system.h"
#include "scenes/dev_console_view.h"
#include "scenes/game_screens.h"
#include "scenes/scene_art.h"
#include "screens/day_two_view_controller.h"
#include "screens/fever_haze.h"
#include "screens/game_banner.h"
#include "screens/game_view_controller.h"
#include "screens/initialization.h"
#include "screens/pause_controller.h"
#include "screens/quit_dialog_controller.h"
#include "screens/scene_loader.h"
#include "screens/season_content.h"
#include "screens/season_pack.h"
#include "screens/status_bar_hidden.h"
#include "services/app_config.h"
#include "services/dlc_loader.h"
#include "services/firebase_manager.h"
#include "services/game_initial_manager.h"
#include "services/in_house_cross_promotion_helper.h"
#include "services/localization_controller.h"
#include "services/notification_controller.h"
#include "services/platform_settings.h"
#include "services/slugger_platform.h"
#include "services/startup_settings.h"
#include "ui/input_camera.h"
#include "ui/material.h"
#include "ui/panel.h"
#include "ui/particle_system.h"
#include "ui/progress_bar.h"
#include "ui/root.h"
#include "ui/texture.h"
#include "ui/trail_renderer.h"
#include "ui/tween_alpha.h"
#include "ui/tween_color.h"
#include "ui/tween_position.h"
#include "ui/tween_rotation.h"
#include "ui/tween_scale.h"
#include "ui/widget.h"
#include "ui_animation/ui_tweener_animation.h"
#include "ui_animation/update_haze_material.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace scenes {
namespace {

using namespace art;  // NOLINT(google-build-using-namespace): the scene builders read as a list

std::string& Problem() {
  static std::string problem;
  return problem;
}

// The details are in the log already, written by the loader that refused the data.
void NoGame(std::string why) {
  engine::Log::Error("Game scene: " + why + ", so no game");
  Problem() = std::move(why);
  engine::Application::Quit();
}

// Where a season picture goes and how its text sits on it; sizes are shares of its height.
struct PictureLayout {
  glm::vec2 at{0.0f, 0.0f};
  int depth = 0;
  float scale = 1.0f;
  float textDrop = 0.05f;  // below the picture's centre
  float textSize = 0.3f;
};

// The banner between the title's best score and "tap to start", its text on the ribbon below
// the bunting and clear of the stars; the sign on the grass behind the plate, between the
// title's buttons, as the wall above the field lies under the title's logo.
constexpr PictureLayout kTitleBanner{{0.0f, 250.0f}, 2, 1.0f, 0.14f, 0.26f};
constexpr PictureLayout kSeasonSign{{0.0f, -880.0f}, 4, 0.75f, 0.05f, 0.3f};

void BuildSeasonPicture(const std::string& name, engine::SceneObject* parent, const SeasonPicture& picture,
                        const PictureLayout& layout) {
  engine::SceneObject* object = Make(name, parent, layout.at);
  auto* image = object->AddComponent<ui::Texture>();
  image->SetImage(picture.image);
  const float width = static_cast<float>(picture.image->width) * layout.scale;
  const float height = static_cast<float>(picture.image->height) * layout.scale;
  image->SetSize(width, height);
  image->SetDepth(layout.depth);
  Text("text", object, {0.0f, -height * layout.textDrop}, picture.text, height * layout.textSize, true,
       picture.textColour, layout.depth + 1);
}

constexpr const char* kLocalizationTable = "localization/localization";
constexpr const char* kBallTemplate = "prefab/ball";
constexpr const char* kTrailTemplate = "prefab/ballTrail";
constexpr const char* kHazeMaterial = "materials/heatHaze";

// The fever's heat haze: the field behind the ball wobbles, by up to this many screen pixels.
std::shared_ptr<ui::Material> HazeMaterial() {
  std::shared_ptr<ui::Material> haze = ui::Material::Find(kHazeMaterial);
  haze->SetShader("Haze");
  haze->SetFloat("_Distortion", 9.0f);
  return haze;
}
// The bat at rest leans back over the batter's shoulder; a swing sweeps it across the plate.
constexpr float kBatRestDegrees = 55.0f;
constexpr float kBatSwingDegrees = -115.0f;

void RegisterBallTemplates(const std::shared_ptr<ui::Atlas>& atlas) {
  engine::Resources::RegisterTemplate(kTrailTemplate, [atlas](engine::Transform* parent) {
    engine::SceneObject* object = engine::CreateObject("trail", parent);
    auto* trail = object->AddComponent<ui::TrailRenderer>();
    trail->atlas = atlas;
    trail->spriteName = "trail";
    trail->time = 0.16f;
    trail->startWidth = 70.0f;
    trail->SetDepth(8);
    trail->autodestruct = true;
    trail->colorGradient.SetKeys({{kChalk, 0.0f}, {kGold, 1.0f}}, {{0.75f, 0.0f}, {0.0f, 1.0f}});
    object->AddComponent<BallTrail>()->trail = trail;
    return object;
  });
  engine::Resources::RegisterTemplate(kBallTemplate, [atlas](engine::Transform* parent) {
    engine::SceneObject* object = engine::CreateObject("ball", parent);
    auto* ball = object->AddComponent<BallController>();
    ball->p_trail = kTrailTemplate;
    auto* animation = object->AddComponent<UITweenerAnimation>();
    ball->animation = animation;
    // Struck, it fades out under the HUD (which begins at y 780) and leaves its shadow behind.
    ball->outFader = object->AddComponent<ui::Widget>();
    ball->outCeiling = 770.0f;
    ball->outFadeLength = 260.0f;
    ball->shadow = Sprite("shadow", object, {0, 0}, atlas, "shadow", {180, 66}, 6);
    ball->shadow->SetAlpha(0.0f);
    // Under the ball and over its shadow, shown while the game is in fever.
    engine::SceneObject* hazeObject = Make("heat haze", object, {0, 0});
    auto* haze = hazeObject->AddComponent<ui::Texture>();
    haze->SetSize(260, 260);
    haze->SetDepth(7);
    haze->sharedMaterials = {HazeMaterial()};
    hazeObject->AddComponent<FeverHaze>()->widget = haze;
    engine::SceneObject* spriteObject = Make("sprite", object, {0, 0});
    ball->sprite = AddSprite(spriteObject, atlas, "c0", {96, 96}, 9);
    if (engine::SceneObject* trail = engine::Resources::Instantiate(kTrailTemplate, &object->GetTransform())) {
      ball->trails.emplace_back(trail->GetComponent<BallTrail>());
    }
    // "launch": the ball pops up in the pitcher's hand; "highlight": a boss's first ball glows
    // coral; "hit": the struck ball fades as it flies off.
    auto* pop = AddTween<ui::TweenScale>(*animation, "launch", *spriteObject, 0.3f);
    pop->from = {0.2f, 0.2f, 1.0f};
    pop->to = {1.0f, 1.0f, 1.0f};
    pop->SetMethod(ui::TweenMethod::BounceOut);
    auto* glow = AddTween<ui::TweenColor>(*animation, "highlight", *spriteObject, 0.8f);
    glow->from = {1, 1, 1, 1};
    glow->to = kCoral;
    glow->SetCurve(OutAndBack(0.5f));
    auto* fade = AddTween<ui::TweenAlpha>(*animation, "hit", *spriteObject, 0.9f);
    fade->from = 1.0f;
    fade->to = 0.0f;
    fade->SetDelay(0.5f);
    return object;
  });
  // A burst of stars on a critical hit, in each bat's colours.
  const engine::Color colours[] = {kChalk, kCoral, kGold, kSky, kGold, kCoral, kSky, kLime, kCoral};
  for (int i = 0; i < 9; i++) {
    const engine::Color colour = colours[i];
    engine::Resources::RegisterTemplate(
        "batEffects/b" + std::to_string(i), [atlas, colour, i](engine::Transform* parent) {
          engine::SceneObject* object = engine::CreateObject("hit effect", parent);
          ui::ParticleSystem* burst =
              AddBurst(object, atlas, i >= 6 ? "star" : "sparkle", 14 + i * 2, colour, 60.0f, 250.0f, 650.0f, 0.6f);
          burst->SetDepth(10);
          return object;
        });
  }
}

BatController* BuildBat(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, const CourtLayout& layout) {
  engine::SceneObject* bat = Make("bat", root, {layout.pt_bat_game.x, layout.pt_bat_game.y});
  bat->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, kBatRestDegrees});
  auto* controller = bat->AddComponent<BatController>();
  ui::Sprite* sprite = Sprite("bat sprite", bat, {0, -40}, atlas, "b0", {80, 380}, 7);
  sprite->SetPivot(ui::Pivot::Bottom);
  controller->sprite = sprite;
  auto* animation = bat->AddComponent<UITweenerAnimation>();
  controller->t_bat = animation;
  controller->animator = animation;
  auto* swing = AddTween<ui::TweenRotation>(*animation, "swing", *bat, 0.32f);
  swing->from = {0.0f, 0.0f, kBatRestDegrees};
  swing->to = {0.0f, 0.0f, kBatSwingDegrees};
  swing->SetCurve(OutAndBack(0.3f));
  auto* waggle = AddTween<ui::TweenRotation>(*animation, "demo", *bat, 0.9f);
  waggle->from = {0.0f, 0.0f, kBatRestDegrees};
  waggle->to = {0.0f, 0.0f, kBatRestDegrees - 25.0f};
  waggle->SetCurve(OutAndBack(0.5f));
  auto* step = AddTween<ui::TweenPosition>(*animation, "readyStart", *bat, 0.3f);
  step->from = {layout.pt_bat.x, layout.pt_bat.y, 0.0f};
  step->to = {layout.pt_bat_game.x, layout.pt_bat_game.y, 0.0f};
  return controller;
}

// The Android activity the device helpers reach, telling this build's package and version.
void StartActivity(const PlatformSettings& settings, const std::optional<AppConfig>& config) {
  platform::AppFacts facts;
  facts.packageName = kSluggerBundleID;
  if (!settings.platformInfo.empty()) facts.versionName = settings.platformInfo.front().version;
  if (config) facts.versionCode = config->versionCode;
  platform::SimActivity::Get().SetAppFacts(facts);
}

// The maker's own ads: the plug-in on the bridge, and the helper that activates it with this
// build's keys (settings, never in code) as the scene starts.
void StartInHouseAds() {
  using Quorvel::CrossPromotion::InHouseCrossPromotionHelper;
  platform::SimInHouseAds::Get();
  // The helper stays across scene loads: one loaded before is active already.
  if (engine::Engine::Get().FindFirst<InHouseCrossPromotionHelper>(true) != nullptr) return;
  auto* helper =
      engine::CreateObject(InHouseCrossPromotionHelper::kObjectName)->AddComponent<InHouseCrossPromotionHelper>();
  for (auto [setting, key] : {std::pair{InHouseCrossPromotionHelper::kAndroidKeySetting, &helper->androidSecretKey},
                              std::pair{InHouseCrossPromotionHelper::kIosKeySetting, &helper->iosSecretKey}}) {
    const std::optional<std::string> value = engine::Settings::Get(setting);
    if (!value || value->empty()) engine::Log::Error(std::string("Game scene: the setting ") + setting + " is not set");
    *key = value.value_or("");
  }
  helper->Initialize();
}

// The UI's language, from the table shipped with the game; each scene holds its own.
void BuildLocalization() {
  auto* localization = engine::CreateObject("LocalizationController")->AddComponent<LocalizationController>();
  localization->localizatioCSV = engine::Resources::LoadText(kLocalizationTable).value_or("");
}

void BuildGame(engine::Scene&) {
  Problem().clear();
  BuildLocalization();
  engine::CreateObject("atlas loader")->AddComponent<UIAtlasStreamingTextureLoader>();
  auto* platformSettings = engine::CreateObject("PlatformSettings")->AddComponent<PlatformSettings>();
  ConfigureSluggerPlatformSettings(*platformSettings);
  const std::optional<AppConfig> config = AppConfig::Load("appConfig/defaultConfig");
  StartActivity(*platformSettings, config);
  engine::CreateObject("AdMediationController")->AddComponent<AdMediationController>();
  // For scene wiring only; it starts after the mediation, whose instance it needs.
  engine::CreateObject("AdsSystemController")->AddComponent<AdsSystemController>();
  engine::CreateObject("NotificationController")->AddComponent<NotificationController>();
  StartInHouseAds();
  audio::RegisterAudioTemplates();
  // The sound table mutes the game while a rewarded video plays its own sound.
  if (engine::SceneObject* sounds = engine::Resources::Instantiate(AppAudioController::kTemplatePath)) {
    if (auto* table = sounds->GetComponent<AppAudioController>()) {
      table->listenToAdAudio(AdMediationController::OnIncentivizedAdAudioStarted,
                             AdMediationController::OnIncentivizedAdAudioFinished);
    }
  }

  engine::SceneObject* root = engine::CreateObject("ui root");
  root->AddComponent<ui::Root>();
  root->AddComponent<ui::InputCamera>();
  root->AddComponent<engine::Camera>();
  // The haze's camera sees the UI as drawn behind the haze, at half the UI camera's size.
  engine::SceneObject* hazeCamera = Make("haze camera", root, {0, 0});
  auto* hazeFeed = hazeCamera->AddComponent<UpdateHazeMaterial>();
  hazeFeed->cam = hazeCamera->AddComponent<engine::Camera>();
  hazeFeed->mats = {HazeMaterial()};
  hazeFeed->b_attachToUICam = true;
  engine::SceneObject* stage = Make("stage", root, {0, 0});
  const std::shared_ptr<ui::Atlas> atlas = GameAtlas();
  // The season's content, when the boot scene brought it; the game's own look otherwise.
  const SeasonPack season = ReadSeasonPack(DLCLoader::Instance());
  BuildField(stage, atlas, season.field ? &*season.field : nullptr);
  if (season.sign) BuildSeasonPicture("season sign", stage, *season.sign, kSeasonSign);

  const std::optional<CourtLayout> layout = loadCourtLayout();
  if (!layout) {
    NoGame("no court");
    return;
  }
  RegisterBallTemplates(atlas);
  auto* generator = engine::CreateObject("StagesGenerator")->AddComponent<StagesGenerator>();
  if (!generator->loadSettings(kStagesGeneratorPath)) {
    NoGame("no stages");
    return;
  }
  auto* factory = engine::CreateObject("BallFactory")->AddComponent<BallFactory>();
  factory->p_ballController = kBallTemplate;

  auto* game = engine::CreateObject("GameController")->AddComponent<GameController>();
  game->stageGenerator = generator;
  game->court = layout->build(&stage->GetTransform());
  game->ballFactory = factory;
  game->batController = BuildBat(stage, atlas, *layout);
  game->batPrice = kBatPrice;
  auto* view = engine::CreateObject("GameViewController")->AddComponent<GameViewController>();
  view->uiRoot = root->GetComponent<ui::Root>();
  view->dayTwoViewController = BuildGameScreens(root, stage, atlas, *view);
  if (season.titleBanner) {
    if (engine::Transform* title = root->GetTransform().Find("menu/title")) {
      BuildSeasonPicture("season banner", &title->Object(), *season.titleBanner, kTitleBanner);
    }
  }
  game->gameViewController = view;
  BuildQuitDialog(root, atlas, *engine::CreateObject("QuitDialogController")->AddComponent<QuitDialogController>());
  BuildPausePanel(root, atlas, *engine::CreateObject("PauseController")->AddComponent<PauseController>());
  // A bottom banner on the title and game-over screens, with the UI near the bottom out of its way.
  BuildBannerView();
  engine::CreateObject("GameBanner")->AddComponent<GameBanner>()->bannersEnabled = !config || config->bannerAds;
  // The store of other currencies; the game's own coins live in the save record.
  engine::CreateObject("CurrencySystem")->AddComponent<CurrencySystem>()->useDebugMode =
      engine::Application::IsDevMode();
}

// A flat colour: the boot scene has no atlas yet.
ui::Texture* Flat(const std::string& name, engine::SceneObject* parent, glm::vec2 at, glm::vec2 size,
                  engine::Color colour, int depth) {
  static const auto white = [] {
    auto image = std::make_shared<engine::Image>();
    image->width = image->height = 1;
    image->rgba = {255, 255, 255, 255};
    return image;
  }();
  auto* texture = Make(name, parent, at)->AddComponent<ui::Texture>();
  texture->SetImage(white);
  texture->SetSize(size.x, size.y);
  texture->SetColor(colour);
  texture->SetDepth(depth);
  return texture;
}

// The loading curtain, kept across loads: a navy sheet with the game's name that fades in, lets
// the next scene build behind it and fades out. While down it takes every tap. Under the name,
// hidden but while content downloads, a bar and a caption tell how far it is.
struct Curtain {
  SceneLoader* loader = nullptr;
  engine::SceneObject* download = nullptr;
  ui::ProgressBar* bar = nullptr;
  ui::Label* caption = nullptr;
};

Curtain BuildSceneLoader() {
  engine::SceneObject* object = engine::CreateObject("SceneLoader");
  auto* loader = object->AddComponent<SceneLoader>();
  engine::SceneObject* curtain = Make("curtain", object, {0, 0});
  curtain->AddComponent<ui::Panel>()->SetDepth(100);
  ui::Texture* sheet = Flat("sheet", curtain, {0, 0}, {1080, 4000}, kNavy, 0);  // past the tallest phone
  sheet->SetHitTarget(true);
  Text("name", curtain, {0, 0}, "SLUGGER", 190, true, kGold, 2);
  engine::SceneObject* download = Make("download", curtain, {0, -260});
  Flat("bar", download, {0, 0}, {760, 36}, {0.165f, 0.184f, 0.420f, 1.0f}, 3);  // indigo
  ui::Texture* fill = Flat("fill", download, {0, 0}, {760, 36}, kGold, 4);
  auto* bar = download->AddComponent<ui::ProgressBar>();
  bar->SetForeground(fill);
  bar->SetValue(0.0f);
  // Its room is the download caption's in the tests of the table.
  ui::Label* caption = Room(Text("caption", download, {0, -80}, "", 52, false, kChalk, 4), 1000);
  download->SetActive(false);
  auto* fade = curtain->AddComponent<ui::TweenAlpha>();
  fade->from = 0.0f;
  fade->to = 1.0f;
  fade->SetDuration(0.25f);
  fade->SetEnabled(false);
  fade->OnFinished().Add([target = engine::Ref<SceneLoader>(loader)] {
    if (SceneLoader* l = target.Get()) l->finishTweening();
  });
  curtain->SetActive(false);
  loader->go_loading = curtain;
  loader->tc_bg = fade;
  return {loader, download, bar, caption};
}

// The loader is kept across loads: the game scene takes the season's bundles from it.
DLCLoader* SeasonLoader() {
  if (auto* existing = engine::Engine::Get().FindFirst<DLCLoader>(true)) return existing;
  engine::SceneObject* object = engine::CreateObject("DLCLoader");
  engine::KeepAcrossScenes(object);
  return object->AddComponent<DLCLoader>();
}

// The online services start with the first scene; their values are settings, never in code.
// Both components keep themselves across the load of "game", where the fetch usually ends.
void BuildOnlineServices() {
  using Quorvel::Utils::FirebaseManager;
  using Quorvel::Utils::GameInitialManager;
  auto* firebase = engine::CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
  auto* initial = engine::CreateObject("GameInitialManager")->AddComponent<GameInitialManager>();
  Quorvel::Utils::StartupSettings::Read().ApplyTo(*initial, *firebase);
  initial->gmCommand = BuildDevConsole();
}

void BuildBoot(engine::Scene&) {
  StatusBarHidden statusBar;
  statusBar.HideStatusBar = true;  // a portrait game uses the whole phone
  statusBar.OnEnable();
  BuildOnlineServices();
  BuildLocalization();
  // The game's atlas decodes while the season's content comes in.
  UIAtlasStreamingTextureLoader::Prefetch(kGameAtlasTexture);
  const Curtain curtain = BuildSceneLoader();
  // The game loads once the season's content is in (or known to be missing).
  engine::SceneObject* next = engine::CreateObject("Initialization");
  next->SetActive(false);
  next->AddComponent<Initialization>();
  auto* content = engine::CreateObject("SeasonContent")->AddComponent<SeasonContent>();
  content->loader = SeasonLoader();
  content->go_next = next;
  content->go_download = curtain.download;
  content->pb_download = curtain.bar;
  content->l_download = curtain.caption;
}

}  // namespace

const std::string& GameSceneProblem() { return Problem(); }

void RegisterGameScenes() {
  engine::SceneManager::Register("boot", BuildBoot);
  engine::SceneManager::Register("game", BuildGame);
}

}  // namespace scenes
