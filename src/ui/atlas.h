#pragma once

#include "engine/draw_list.h"
#include "engine/event.h"
#include "engine/routine.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Material;

/// One sprite of an atlas: its rectangle in pixels from the texture's top left, and the border
/// that stays unstretched when the sprite is drawn sliced (left, bottom, right, top).
struct SpriteData {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int borderLeft = 0;
  int borderBottom = 0;
  int borderRight = 0;
  int borderTop = 0;
  bool HasBorder() const { return borderLeft != 0 || borderBottom != 0 || borderRight != 0 || borderTop != 0; }
};

/// A texture with a table of named sprites, shared by the sprites that draw from it. The
/// texture is the loaded one (dynamicMaterial's), else the material's main texture, else one
/// set directly; without any, its sprites draw nothing. An atlas can leave its texture out and
/// have it loaded from the streaming folder when a sprite first needs it (the b_/s_ fields and
/// the three functions at the end, served by the registered AtlasStreamLoader).
class Atlas : public std::enable_shared_from_this<Atlas> {
 public:
  explicit Atlas(std::string name) : name_(std::move(name)) {}
  static std::shared_ptr<Atlas> Create(std::string name) { return std::make_shared<Atlas>(std::move(name)); }

  const std::string& Name() const { return name_; }

  /// Adds or replaces a sprite.
  void SetSprite(SpriteData sprite);
  /// The sprite named `name`, or none.
  const SpriteData* GetSprite(std::string_view name) const;
  /// Sprite names in name order.
  std::vector<std::string> SpriteNames() const;
  std::size_t SpriteCount() const { return sprites_.size(); }
  /// Reads a sprite table: {"sprites": {name: {"x", "y", "w", "h", "border": {"left", "bottom",
  /// "right", "top"}}}}, replacing the sprites. Unreadable text, or a sprite without a size, is
  /// an error (logged, naming `source`) that keeps the sprites as they were; answers success.
  bool LoadSpriteTable(std::string_view json, std::string_view source = "sprite table");

  /// The texture its sprites draw from now; none when nothing is loaded.
  std::shared_ptr<const engine::Image> Texture() const;
  void SetTexture(std::shared_ptr<const engine::Image> texture);
  /// The material of the packaged atlas; may be none.
  const std::shared_ptr<Material>& SpriteMaterial() const { return material_; }
  void SetSpriteMaterial(std::shared_ptr<Material> material);

  /// Tells its sprites that the sprites or the texture changed.
  void MarkAsChanged() { version_++; }
  /// Grows with every change.
  std::uint64_t Version() const { return version_; }

  /// Logs, once per name, that `spriteName` is missing; answers whether this was the first time.
  bool WarnMissing(const std::string& spriteName);

  // ---- Loading the texture from the streaming folder ------------------------------------

  /// Load the texture at run time.
  bool b_loadTextureDynamic = false;
  /// The texture's path relative to the streaming folder.
  std::string s_loadTextureDynamicPath;
  /// The path of the material (in the resources folder) that receives the texture.
  std::string s_loadMaterialDynamicPath;
  /// Set while a load runs, and once one succeeded.
  bool b_loadingTextureDynamic = false;
  bool b_loadedTextureDynamic = false;
  /// The material in use once loaded.
  std::shared_ptr<Material> dynamicMaterial;

  /// Raised after a texture was loaded, with the atlas.
  static engine::Event<Atlas&>& OnDynamicallyLoaded();

  /// While the game runs and a loader exists: if the texture is to be loaded and is neither
  /// loaded nor loading, marks it loading and asks the loader. Sprites call it when created
  /// and when given the atlas.
  void CheckDynamicLoading();
  /// The same test; answers the loading routine instead of starting it (marked loading at
  /// once, so run it), or an invalid routine.
  engine::Routine CheckDynamicLoadingRoutine();
  /// Clears both flags, removes the material's main texture and forgets the material.
  void OnReleaseDynamicMaterial();

 private:
  bool ShouldLoad() const;
  std::shared_ptr<Atlas> Shared();

  std::string name_;
  std::map<std::string, SpriteData, std::less<>> sprites_;
  std::shared_ptr<const engine::Image> texture_;
  std::shared_ptr<Material> material_;
  std::uint64_t version_ = 1;
  std::set<std::string, std::less<>> warned_;
};

/// What a widget needs to draw one sprite: the atlas's texture and the sprite's uv rectangle
/// (u0, v0, u1, v1 in 0..1, v down).
struct SpriteDraw {
  std::shared_ptr<const engine::Image> image;
  glm::vec4 uv{0.0f};
};

/// None when there is no atlas or name, the sprite is missing (warned once) or the texture is
/// not there yet.
std::optional<SpriteDraw> SpriteToDraw(const std::shared_ptr<Atlas>& atlas, const std::string& spriteName);
/// The same for a sprite already found in `atlas`: none while the texture is not there yet.
std::optional<SpriteDraw> SpriteToDraw(const Atlas& atlas, const SpriteData& data);

}  // namespace ui
