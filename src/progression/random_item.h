#pragma once

#include "engine/component.h"
#include "engine/ref.h"

#include <memory>
#include <string>

class RandomItemSystem;
class ShopItem;
class UITweenerAnimation;
namespace ui {
class Atlas;
class Sprite;
}  // namespace ui

/// The animated view of a bat shop slot. The draw highlights it with "randomAnimation" and
/// reveals the winner with "getNew"; the scene binds the ends of those two collections to
/// onFinishedAnimatingRandom and onFinishedAnimatingGet.
class RandomItem : public engine::Component {
 public:
  /// Collections "enableOwned", "enableSelected", "randomAnimation" and "getNew".
  engine::Ref<UITweenerAnimation> uiTweenerAnimation_root;
  /// The slot's sprite.
  engine::Ref<ui::Sprite> uis_item;
  engine::Ref<RandomItemSystem> system;
  /// The slot this view belongs to.
  engine::Ref<ShopItem> shopItem;
  /// True while "randomAnimation" or "getNew" plays for the draw.
  bool animatingRandom = false;
  bool animatingGet = false;

  /// Takes the registered draw system.
  void init();
  /// The sprite shows `spriteName` from its current atlas, at natural size.
  void setItem(const std::string& spriteName);
  void setItem(std::shared_ptr<ui::Atlas> atlas, const std::string& spriteName);
  /// "enableOwned" in direction `b`, from its start.
  void ownedChar(bool b);
  /// "enableSelected" in direction `b`, from where it is.
  void selectingChar(bool b);
  /// One highlight of the draw.
  void randomAnimation();
  /// The winner's reveal.
  void getNewAnimation();
  void onFinishedAnimatingRandom();
  void onFinishedAnimatingGet();

 protected:
  void OnStart() override { init(); }

 private:
  /// Plays `name` forward from its start.
  void playDrawAnimation(const char* name);
};
