#include "scenes/scene_art.h"

#include "engine/application.h"
#include "engine/bounded_read.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "ui/localization.h"
#include "ui/localize.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <filesystem>

namespace scenes::art {

std::shared_ptr<ui::Atlas> GameAtlas() {
  auto atlas = ui::Atlas::Create(kGameAtlasName);
  const std::filesystem::path folder = engine::Application::StreamingAssetsPath() / "atlas";
  const engine::FileRead table = engine::ReadWholeFile(folder / "game_atlas.json", engine::kDataFileLimit);
  if (!table) {
    engine::Log::Error("UI demo: no sprite table at " + (folder / "game_atlas.json").string() + ": " + table.error);
  } else if (table.bytes.empty() || !atlas->LoadSpriteTable(table.bytes, "game_atlas.json")) {
    engine::Log::Error("UI demo: no sprite table at " + (folder / "game_atlas.json").string());
  }
  atlas->b_loadTextureDynamic = true;
  atlas->s_loadTextureDynamicPath = kGameAtlasTexture;
  atlas->s_loadMaterialDynamicPath = "materials/game";
  return atlas;
}

engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent, glm::vec2 at) {
  engine::SceneObject* o = engine::CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
  o->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
  return o;
}

ui::Sprite* AddSprite(engine::SceneObject* o, const std::shared_ptr<ui::Atlas>& atlas, const std::string& name,
                      glm::vec2 size, int depth, engine::Color color) {
  auto* s = o->AddComponent<ui::Sprite>();
  s->SetAtlas(atlas);
  s->SetSpriteName(name);
  if (const ui::SpriteData* data = atlas->GetSprite(name); data != nullptr && data->HasBorder()) {
    s->SetType(ui::SpriteType::Sliced);
  }
  s->SetSize(size.x, size.y);
  s->SetDepth(depth);
  s->SetColor(color);
  return s;
}

ui::Sprite* Sprite(const std::string& objectName, engine::SceneObject* parent, glm::vec2 at,
                   const std::shared_ptr<ui::Atlas>& atlas, const std::string& name, glm::vec2 size, int depth,
                   engine::Color color) {
  return AddSprite(Make(objectName, parent, at), atlas, name, size, depth, color);
}

ui::Label* Text(const std::string& objectName, engine::SceneObject* parent, glm::vec2 at, const std::string& text,
                float size, bool bold, engine::Color color, int depth) {
  auto* label = Make(objectName, parent, at)->AddComponent<ui::Label>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetBold(bold);
  label->SetColor(color);
  label->SetDepth(depth);
  label->SetEffect(ui::LabelEffect::Shadow, {0.0f, 0.0f, 0.0f, 0.45f}, {4.0f, -4.0f});
  return label;
}

ui::Label* Room(ui::Label* label, float room) {
  label->SetOverflow(ui::Overflow::ShrinkContent);
  label->SetWidth(room);
  label->SetHeight(label->FontSize() * 1.25f);
  return label;
}

ui::Label* LocalText(const std::string& objectName, engine::SceneObject* parent, glm::vec2 at, const std::string& key,
                     float room, float size, bool bold, engine::Color color, int depth) {
  ui::Label* label =
      Room(Text(objectName, parent, at, ui::Localization::GetOr(key, key), size, bold, color, depth), room);
  label->Object().AddComponent<ui::Localize>()->SetKey(key);
  return label;
}

ui::ParticleSystem* AddBurst(engine::SceneObject* o, const std::shared_ptr<ui::Atlas>& atlas, const std::string& sprite,
                             int count, engine::Color colour, float size, float speedMin, float speedMax,
                             float lifetime) {
  auto* burst = o->AddComponent<ui::ParticleSystem>();
  burst->atlas = atlas;
  burst->spriteName = sprite;
  burst->loop = false;
  burst->duration = lifetime;
  burst->rateOverTime = 0.0f;
  burst->burst = count;
  burst->lifetime = lifetime;
  burst->speedMin = speedMin;
  burst->speedMax = speedMax;
  burst->startSize = size;
  burst->endSize = 0.0f;
  burst->startColor = colour;
  burst->endColor = {colour.r, colour.g, colour.b, 0.0f};
  return burst;
}

engine::AnimationCurve OutAndBack(float peak) {
  engine::AnimationCurve curve;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(peak, 1.0f);
  curve.AddKey(1.0f, 0.0f);
  return curve;
}

void BuildField(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas, const FieldTheme* theme) {
  const engine::Color grassColour = theme != nullptr ? theme->grass : kField;
  const engine::Color dirtColour = theme != nullptr ? theme->dirt : kDirt;
  const engine::Color wallColour = theme != nullptr ? theme->wall : kNavy;
  const engine::Color lightColour = theme != nullptr ? theme->lights : engine::Color{1.0f, 0.93f, 0.75f, 0.9f};
  // The camera shake moves all of this; the backdrops reach well past the screen's edges so
  // that no strip of the clear colour shows while it does, on tall screens too.
  Sprite("sky", root, {0, 0}, atlas, "sky", {1200, 2600}, 0);
  for (int i = 0; i < 5; i++) {
    Sprite("light", root, {-400.0f + 200.0f * static_cast<float>(i), 820.0f}, atlas, "light", {180, 180}, 1,
           lightColour);
  }
  // Grass from the outfield wall down, the dirt path from the mound (the release point at
  // y 400) to home plate (the sweet spot at y -576), and the batter's boxes' chalk.
  Sprite("wall", root, {0, 520}, atlas, "white", {1200, 24}, 1, wallColour);
  // Grass and dirt run on below 1920 units, to the bottom of tall phones, and past the sides so
  // a shake bares no edge.
  Sprite("field", root, {0, -420}, atlas, "white", {1200, 1880}, 1, grassColour);
  // The path widens towards the batter, as seen from behind him: dirt, then grass laid over
  // its sides along two slanted lines from (+-60, 400) to (+-200, -560).
  Sprite("path", root, {0, -480}, atlas, "white", {460, 1760}, 2, dirtColour);
  constexpr float kTop = 60.0f, kBottom = 200.0f, kTopY = 400.0f, kBottomY = -560.0f, kHalf = 400.0f;
  const float slant = std::atan2(kBottom - kTop, kTopY - kBottomY);
  // Each grass piece is centred beside the line where it crosses y -430, tall enough to reach
  // from below the tallest screen to the outfield wall.
  constexpr float kCentreY = -430.0f;
  const float lineX = kTop + (kTopY - kCentreY) / (kTopY - kBottomY) * (kBottom - kTop);
  const glm::vec2 onLine{-lineX, kCentreY};
  const glm::vec2 outward{-std::cos(slant), std::sin(slant)};
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec2 centre = (onLine + outward * kHalf) * glm::vec2(side, 1.0f);
    ui::Sprite* grass = Sprite("grass", root, centre, atlas, "white", {kHalf * 2.0f, 1900}, 3, grassColour);
    grass->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -side * glm::degrees(slant)});
  }
  Sprite("mound", root, {0, 400}, atlas, "white", {300, 80}, 4, dirtColour);
  Sprite("rubber", root, {0, 410}, atlas, "white", {70, 12}, 5, kChalk);
  Sprite("home dirt", root, {0, -640}, atlas, "white", {520, 300}, 4, dirtColour);
  for (float side : {-1.0f, 1.0f}) {
    Sprite("box", root, {side * 160.0f, -640.0f}, atlas, "white", {8, 220}, 5, {kChalk.r, kChalk.g, kChalk.b, 0.8f});
  }
  Sprite("plate", root, {0, -612}, atlas, "home_plate", {120, 86}, 5);
}

}  // namespace scenes::art
