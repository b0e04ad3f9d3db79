#include "scenes/scene_art.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/transform.h"

namespace scenes::art {

std::shared_ptr<ui::Atlas> GameAtlas() {
  auto atlas = ui::Atlas::Create("game");
  const std::filesystem::path folder = engine::Application::StreamingAssetsPath() / "atlas";
  std::ifstream table(folder / "game_atlas.json");
  const std::string json((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
  if (json.empty() || !atlas->LoadSpriteTable(json, "game_atlas.json")) {
    engine::Log::Error("UI demo: no sprite table at " + (folder / "game_atlas.json").string());
  }
  atlas->b_loadTextureDynamic = true;
  atlas->s_loadTextureDynamicPath = "atlas/game_atlas.png";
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

void BuildField(engine::SceneObject* root, const std::shared_ptr<ui::Atlas>& atlas) {
  Sprite("sky", root, {0, 0}, atlas, "sky", {1080, 1920}, 0);
  for (int i = 0; i < 5; i++) {
    Sprite("light", root, {-400.0f + 200.0f * static_cast<float>(i), 800.0f}, atlas, "light", {180, 180}, 1,
           {1.0f, 0.93f, 0.75f, 0.9f});
  }
  Sprite("field", root, {0, -620}, atlas, "white", {1080, 700}, 1, kField);
  Sprite("path", root, {0, -560}, atlas, "white", {200, 820}, 2, kDirt);
  Sprite("mound", root, {0, 200}, atlas, "white", {260, 60}, 2, kDirt);
  Sprite("plate", root, {0, -620}, atlas, "home_plate", {140, 100}, 3);
  for (const char* ring : {"ring_thin", "ring_thick"}) {
    Sprite(ring, root, {0, -560}, atlas, ring, {260, 260}, 3, {kGold.r, kGold.g, kGold.b, 0.35f});
  }
}

}  // namespace scenes::art
