#pragma once

#include "ui/atlas.h"
#include "ui/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {

/// Simple stretches the whole sprite; Sliced keeps the sprite's border unstretched (nine parts).
enum class SpriteType { Simple, Sliced };

/// A widget that draws one sprite of an atlas over its rectangle. A sprite name the atlas does
/// not have draws nothing and is reported once per atlas and name; an atlas without a texture
/// (not loaded yet) draws nothing.
class Sprite : public Widget {
 public:
  const std::shared_ptr<Atlas>& GetAtlas() const { return atlas_; }
  /// Also asks the atlas to load its texture if it loads it at run time.
  void SetAtlas(std::shared_ptr<Atlas> atlas);
  const std::string& SpriteName() const { return spriteName_; }
  void SetSpriteName(std::string name);
  SpriteType Type() const { return type_; }
  void SetType(SpriteType type) { type_ = type; }

  /// The sprite in the atlas, or none (without a report).
  const SpriteData* GetSpriteData() const;
  /// The sprite's size in pixels (one pixel is one UI unit); zero when it is missing.
  glm::vec2 NaturalSize() const override;
  void Fill(FillContext& context) const override;

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<Atlas> atlas_;
  std::string spriteName_;
  SpriteType type_ = SpriteType::Simple;
  // The lookup of the name, kept until the atlas or the name changes.
  mutable const SpriteData* cached_ = nullptr;
  mutable const Atlas* cachedAtlas_ = nullptr;
  mutable std::uint64_t cachedVersion_ = 0;
};

}  // namespace ui
