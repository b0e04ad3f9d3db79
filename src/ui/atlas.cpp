/*
 * Keeps a table of named pixel rectangles together with the texture they lie in, and turns a
 * sprite name into an image and the part of it to draw. The table comes from JSON or single
 * SetSprite calls, the texture from a material or a direct setter. When the texture is loaded on
 * demand, ShouldLoad gates both entry points, and a loading flag is set before AtlasStreamLoader
 * gets the atlas, so one load runs at a time. Changes to sprites or texture end in MarkAsChanged.
 */
#include "ui/atlas.h"

#include "engine/application.h"
#include "engine/json_data.h"
#include "engine/log.h"
#include "ui/atlas_stream_loader.h"
#include "ui/material.h"

#include <nlohmann/json.hpp>

namespace ui {
namespace {

// Places and sizes in a texture, in pixels: no texture is wider than this, so sums of two of them
// (x + w) stay far inside an int.
constexpr engine::JsonRange<int> kPixels{0, 16384};

// Any result but Ok counts as failure. The detailed error text is dropped because LoadSpriteTable
// logs its own message with the sprite's name.
bool ReadInt(const nlohmann::json& object, const char* key, int& out) {
  std::string error;
  return engine::JsonNumber(object, key, kPixels, key, out, error) == engine::JsonRead::Ok;
}

}  // namespace

void Atlas::SetSprite(SpriteData sprite) {
  // Copied first, because the sprite that owns the name is moved away in the next call. A sprite
  // of the same name is replaced.
  std::string key = sprite.name;
  sprites_.insert_or_assign(std::move(key), std::move(sprite));
  MarkAsChanged();
}

// The pointer leads into the map: adding other sprites leaves it valid, but a successful
// LoadSpriteTable destroys what it points to.
const SpriteData* Atlas::GetSprite(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::SpriteNames() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  // The map is ordered by key, so the names come out sorted.
  for (const auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

bool Atlas::LoadSpriteTable(std::string_view json, std::string_view source) {
  const std::string where = "Atlas \"" + name_ + "\": " + std::string(source);
  // The last argument turns parse exceptions off; bad input gives a discarded value, tested below.
  const nlohmann::json table = nlohmann::json::parse(json, nullptr, false);
  if (table.is_discarded() || !table.is_object()) {
    engine::Log::Error(where + " is not a JSON object; the sprites are kept as they were");
    return false;
  }
  auto list = table.find("sprites");
  if (list == table.end() || !list->is_object()) {
    engine::Log::Error(where + " has no \"sprites\" object; the sprites are kept as they were");
    return false;
  }
  // Entries are gathered in a local map and swapped in at the end, so an error in the last sprite
  // still leaves the current table whole.
  std::map<std::string, SpriteData, std::less<>> read;
  for (auto it = list->begin(); it != list->end(); ++it) {
    const nlohmann::json& entry = it.value();
    SpriteData s;
    s.name = it.key();
    // kPixels lets 0 through, which suits x and y, so width and height need their own test for
    // being above 0.
    if (!entry.is_object() || !ReadInt(entry, "x", s.x) || !ReadInt(entry, "y", s.y) || !ReadInt(entry, "w", s.width) ||
        !ReadInt(entry, "h", s.height) || s.width <= 0 || s.height <= 0 || s.x < 0 || s.y < 0) {
      engine::Log::Error(
          where + ": sprite \"" + s.name +
          "\" needs whole numbers x, y >= 0 and w, h > 0, each up to 16384; the sprites are kept as they were");
      return false;
    }
    auto border = entry.find("border");
    // The border is optional, but one that is present must have all four sides.
    if (border != entry.end()) {
      if (!border->is_object() || !ReadInt(*border, "left", s.borderLeft) ||
          !ReadInt(*border, "bottom", s.borderBottom) || !ReadInt(*border, "right", s.borderRight) ||
          !ReadInt(*border, "top", s.borderTop)) {
        engine::Log::Error(
            where + ": sprite \"" + s.name +
            "\" has a border without whole left, bottom, right and top from 0 to 16384; the sprites are kept as "
            "they were");
        return false;
      }
    }
    // The pair builds its key before its value, so the name is copied before s is moved from.
    read.emplace(s.name, std::move(s));
  }
  sprites_ = std::move(read);
  // Names already reported may be missing from the new table too, and are then reported again.
  warned_.clear();
  MarkAsChanged();
  return true;
}

// The first source that has a texture wins: a dynamic material without one falls through to the
// sprite material, then to the texture set directly.
std::shared_ptr<const engine::Image> Atlas::Texture() const {
  if (dynamicMaterial && dynamicMaterial->MainTexture()) return dynamicMaterial->MainTexture();
  if (material_ && material_->MainTexture()) return material_->MainTexture();
  return texture_;
}

void Atlas::SetTexture(std::shared_ptr<const engine::Image> texture) {
  texture_ = std::move(texture);
  MarkAsChanged();
}

void Atlas::SetSpriteMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  MarkAsChanged();
}

bool Atlas::WarnMissing(const std::string& spriteName) {
  // The insert fails for a name already in the set, so a sprite asked for again and again logs one
  // warning; true means it was logged now.
  if (!warned_.insert(spriteName).second) return false;
  engine::Log::Warning("Atlas \"" + name_ + "\" has no sprite \"" + spriteName + "\"; it draws nothing");
  return true;
}

engine::Event<Atlas&>& Atlas::OnDynamicallyLoaded() {
  static engine::Event<Atlas&> event;
  return event;
}

bool Atlas::ShouldLoad() const {
  // The flags rule out a load that is running or done. The Instance test above lets both callers
  // use the loader without another null check.
  return engine::Application::IsPlaying() && AtlasStreamLoader::Instance() != nullptr && b_loadTextureDynamic &&
         !b_loadedTextureDynamic && !b_loadingTextureDynamic;
}

std::shared_ptr<Atlas> Atlas::Shared() {
  // Gives null when no shared_ptr owns the atlas; the loader needs a shared one to work with.
  std::shared_ptr<Atlas> self = weak_from_this().lock();
  if (!self) engine::Log::Error("Atlas \"" + name_ + "\": only an atlas made by Atlas::Create can load its texture");
  return self;
}

void Atlas::CheckDynamicLoading() {
  if (!ShouldLoad()) return;
  std::shared_ptr<Atlas> self = Shared();
  if (!self) return;
  // Set before the loader is called, so another check made during the load stops at ShouldLoad.
  b_loadingTextureDynamic = true;
  AtlasStreamLoader::Instance()->LoadAtlasTextureFromStream(s_loadTextureDynamicPath, s_loadMaterialDynamicPath, self);
}

// A plain function that returns the loader's routine, so its checks run at the call and not when
// the routine is first stepped. It answers an empty routine when there is nothing to load.
engine::Routine Atlas::CheckDynamicLoadingRoutine() {
  if (!ShouldLoad()) return {};
  std::shared_ptr<Atlas> self = Shared();
  if (!self) return {};
  // Marked at once, so that a sprite made before the routine runs does not start a second load.
  b_loadingTextureDynamic = true;
  return AtlasStreamLoader::Instance()->LoadAtlasTextureFromStreamRoutine(s_loadTextureDynamicPath,
                                                                          s_loadMaterialDynamicPath, self);
}

void Atlas::OnReleaseDynamicMaterial() {
  // With both flags cleared, a later check can load the texture again.
  b_loadingTextureDynamic = false;
  b_loadedTextureDynamic = false;
  // Taken out before the material is let go, so anyone still holding that material does not keep
  // the image through it.
  if (dynamicMaterial) dynamicMaterial->SetMainTexture(nullptr);
  dynamicMaterial.reset();
  MarkAsChanged();
}

std::optional<SpriteDraw> SpriteToDraw(const std::shared_ptr<Atlas>& atlas, const std::string& spriteName) {
  // An empty name means no sprite and stays silent, while an unknown name is reported through
  // WarnMissing.
  if (!atlas || spriteName.empty()) return std::nullopt;
  const SpriteData* data = atlas->GetSprite(spriteName);
  if (data == nullptr) {
    atlas->WarnMissing(spriteName);
    return std::nullopt;
  }
  return SpriteToDraw(*atlas, *data);
}

std::optional<SpriteDraw> SpriteToDraw(const Atlas& atlas, const SpriteData& data) {
  std::shared_ptr<const engine::Image> image = atlas.Texture();
  // No image means nothing to draw yet; the size test also keeps the divisions below away from 0.
  if (!image || image->width <= 0 || image->height <= 0) return std::nullopt;
  const float w = static_cast<float>(image->width);
  const float h = static_cast<float>(image->height);
  // Left, top, right and bottom as fractions of the image: in a 200 x 100 image, x 50, y 20, width
  // 100 and height 40 give 0.25, 0.2, 0.75 and 0.6.
  return SpriteDraw{image,
                    {static_cast<float>(data.x) / w, static_cast<float>(data.y) / h,
                     static_cast<float>(data.x + data.width) / w, static_cast<float>(data.y + data.height) / h}};
}

}  // namespace ui
