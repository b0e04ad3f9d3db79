/*
 * Plays the tweens of one bat shop slot and hands the ends of its draw animations to the draw
 * system. Starting a highlight or reveal raises a flag, and the matching end handler reports only
 * while that flag is up, then lowers it. An end that no draw asked for is therefore ignored, and
 * one start gives at most one report.
 */
#include "progression/random_item.h"

#include "engine/log.h"
#include "progression/random_item_system.h"
#include "ui/atlas.h"
#include "ui/sprite.h"
#include "ui_animation/ui_tweener_animation.h"

#include <utility>

void RandomItem::init() { system = RandomItemSystem::GetInstance(); }

void RandomItem::setItem(const std::string& spriteName) {
  ui::Sprite* sprite = uis_item.Get();
  if (sprite == nullptr) {
    engine::Log::Error("RandomItem: no sprite to show " + spriteName);
    return;
  }
  setItem(sprite->GetAtlas(), spriteName);
}

void RandomItem::setItem(std::shared_ptr<ui::Atlas> atlas, const std::string& spriteName) {
  ui::Sprite* sprite = uis_item.Get();
  if (sprite == nullptr) {
    engine::Log::Error("RandomItem: no sprite to show " + spriteName);
    return;
  }
  // The atlas is replaced only when it differs. Sizing comes last because it has to measure the
  // sprite that is now named.
  if (sprite->GetAtlas() != atlas) sprite->SetAtlas(std::move(atlas));
  sprite->SetSpriteName(spriteName);
  sprite->MakePixelPerfect();
}

void RandomItem::ownedChar(bool b) {
  if (UITweenerAnimation* root = uiTweenerAnimation_root.Get()) root->Play("enableOwned", b, true);
}

void RandomItem::selectingChar(bool b) {
  if (UITweenerAnimation* root = uiTweenerAnimation_root.Get()) root->Play("enableSelected", b, false);
}

void RandomItem::randomAnimation() {
  // Raised before playing, so an end that arrived from inside Play would still be reported.
  animatingRandom = true;
  playDrawAnimation("randomAnimation");
}

void RandomItem::getNewAnimation() {
  animatingGet = true;
  playDrawAnimation("getNew");
}

void RandomItem::playDrawAnimation(const char* name) {
  if (UITweenerAnimation* root = uiTweenerAnimation_root.Get()) {
    root->Play(name, true, true);
  } else {
    engine::Log::Error(std::string("RandomItem: no animation to play \"") + name + "\" on " + Name());
  }
}

void RandomItem::onFinishedAnimatingRandom() {
  if (!animatingRandom) return;
  // Lowered before the report, because the last highlight's report can start the reveal on this
  // same item before it returns.
  animatingRandom = false;
  if (RandomItemSystem* s = system.Get()) {
    s->finishedAnimatingRandom(this);
  } else {
    engine::Log::Error("RandomItem: no RandomItemSystem to report to");
  }
}

void RandomItem::onFinishedAnimatingGet() {
  if (!animatingGet) return;
  animatingGet = false;
  if (RandomItemSystem* s = system.Get()) {
    s->finishedAnimatingGet(this);
  } else {
    engine::Log::Error("RandomItem: no RandomItemSystem to report to");
  }
}
