#pragma once

// Bat shop slots as the scene builds them: each slot a ShopItem with its RandomItem view, whose
// named animations are value tweens of chosen lengths; the ends of "randomAnimation" and "getNew"
// are bound to the view's report, as the scene data binds them.

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "progression/random_item.h"
#include "progression/random_item_system.h"
#include "progression/shop_item.h"
#include "ui/sprite.h"
#include "ui_animation/tween_value.h"
#include "ui_animation/ui_tweener_animation.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace shop_testing {

inline constexpr float kHighlightSeconds = 0.05f;
inline constexpr float kRevealSeconds = 0.5f;

struct Slot {
  ShopItem* item = nullptr;
  RandomItem* view = nullptr;
  /// The tween of each collection, by collection name.
  std::map<std::string, TweenValue*> tweens;
  int highlights = 0;
};

/// A stopped 0 -> 1 tween of `seconds` on its own child of `parent`, in a collection `name`.
inline TweenValue* addCollection(UITweenerAnimation& animation, const std::string& name, float seconds) {
  engine::SceneObject* o = engine::CreateObject(name, &animation.GetTransform());
  auto* t = o->AddComponent<TweenValue>();
  t->SetEnabled(false);
  t->from = 0.0f;
  t->to = 1.0f;
  t->SetDuration(seconds);
  UITweenerCollection& col = animation.l_animations.emplace_back();
  col.s_name = name;
  col.twns.emplace_back(t);
  animation.init();
  return t;
}

/// A slot for bat `id`, its report bound to the ends of the draw's two collections.
inline Slot makeSlot(const std::string& id, engine::Transform* parent = nullptr) {
  Slot s;
  engine::SceneObject* object = engine::CreateObject("slot " + id, parent);
  s.item = object->AddComponent<ShopItem>();
  s.item->ID = id;
  engine::SceneObject* viewObject = engine::CreateObject("item", &object->GetTransform());
  s.view = viewObject->AddComponent<RandomItem>();
  s.view->shopItem = s.item;
  s.view->uis_item = viewObject->AddComponent<ui::Sprite>();
  auto* animation = viewObject->AddComponent<UITweenerAnimation>();
  s.view->uiTweenerAnimation_root = animation;
  s.item->item = s.view;
  s.tweens["enableOwned"] = addCollection(*animation, "enableOwned", 0.1f);
  s.tweens["enableSelected"] = addCollection(*animation, "enableSelected", 0.1f);
  s.tweens["randomAnimation"] = addCollection(*animation, "randomAnimation", kHighlightSeconds);
  s.tweens["getNew"] = addCollection(*animation, "getNew", kRevealSeconds);
  RandomItem* view = s.view;
  s.tweens["randomAnimation"]->OnFinished().Add([view] { view->onFinishedAnimatingRandom(); });
  s.tweens["getNew"]->OnFinished().Add([view] { view->onFinishedAnimatingGet(); });
  return s;
}

/// The nine slots "b0" ... "b8", in shop order.
inline std::vector<Slot> makeShop() {
  std::vector<Slot> slots;
  for (int i = 0; i <= 8; i++) slots.push_back(makeSlot("b" + std::to_string(i)));
  return slots;
}

/// Counts each slot's highlights (the plays of "randomAnimation" that end).
inline void countHighlights(std::vector<Slot>& slots) {
  for (Slot& s : slots) {
    int* counter = &s.highlights;
    s.tweens["randomAnimation"]->OnFinished().Add([counter] { (*counter)++; });
  }
}

inline RandomItemSystem* makeSystem() {
  return engine::CreateObject("RandomItemSystem")->AddComponent<RandomItemSystem>();
}

}  // namespace shop_testing
