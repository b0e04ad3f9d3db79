/*
 * Plays, stops and times collections of tweens by name, leaving the tween work to the collection
 * itself. In play a name goes through d_animations, which init fills with list indices; at design
 * time the list is searched directly, so edits count at once. The d_ editing methods leave that
 * map alone, so init has to run again before lookups in play follow a changed list.
 */
#include "ui_animation/ui_tweener_animation.h"

#include "engine/application.h"
#include "engine/time.h"
#include "tween/tweens.h"

#include <algorithm>

UITweenerCollection* UITweenerAnimation::Get(const std::string& _name) {
  // Builds the lookup on demand for a caller that arrives before OnCreate.
  if (!inited) init();
  if (engine::Application::IsPlaying()) {
    auto it = d_animations.find(_name);
    // The list may have shrunk since init; an index past its end is a missing name.
    if (it == d_animations.end() || it->second >= l_animations.size()) return nullptr;
    return &l_animations[it->second];
  }
  auto it = std::find_if(l_animations.begin(), l_animations.end(),
                         [&_name](const UITweenerCollection& c) { return c.s_name == _name; });
  return it == l_animations.end() ? nullptr : &*it;
}

UITweenerCollection* UITweenerAnimation::Find(const std::string& _name) {
  UITweenerCollection* col = Get(_name);
  if (col == nullptr) engine::Log::Error("Animation not found: " + _name);
  return col;
}

float UITweenerAnimation::Play(const std::string& _name, bool _forward, bool _reset) {
  UITweenerCollection* col = Find(_name);
  return col ? col->Play(_forward, _reset) : 0.0f;
}

float UITweenerAnimation::EnableAndPlay(const std::string& _name, bool _forward, bool _reset) {
  if (!Object().ActiveSelf()) Object().SetActive(true);
  return Play(_name, _forward, _reset);
}

float UITweenerAnimation::PlayAndDisable(const std::string& _name, bool _forward, bool _reset) {
  const float duration = Play(_name, _forward, _reset);
  // The callback holds a Ref and the name, not pointers, since by then the component may be gone
  // or the list may have moved its elements. With a duration of 0.5 and frames of 0.02 it runs
  // after 0.54.
  engine::Ref<UITweenerAnimation> self(this);
  tween::Tweens::DelayedCall(duration + 2.0f * engine::Time::DeltaTime(), [self, _name] {
    UITweenerAnimation* animation = self.Get();
    if (animation == nullptr) return;
    // Get instead of Find, so a name that is missing by then logs no second error; the object then
    // stays active.
    UITweenerCollection* col = animation->Get(_name);
    // Played again meanwhile: that play decides.
    if (col != nullptr && !col->IsPlaying()) animation->Object().SetActive(false);
  });
  return duration;
}

void UITweenerAnimation::Finish(const std::string& _name, bool _forward) {
  if (UITweenerCollection* col = Find(_name)) col->Finish(_forward);
}

void UITweenerAnimation::Stop(const std::string& _name) {
  if (UITweenerCollection* col = Find(_name)) col->Stop();
}

void UITweenerAnimation::StopAll() {
  for (UITweenerCollection& col : l_animations) col.Stop();
}

float UITweenerAnimation::Duration(const std::string& _name) {
  UITweenerCollection* col = Find(_name);
  return col ? col->Duration() : 0.0f;
}

void UITweenerAnimation::Reset(const std::string& _name, bool _b_resetDelay) {
  UITweenerCollection* col = Find(_name);
  if (col == nullptr) return;
  col->Finish(false);
  if (_b_resetDelay) col->ResetDelay();
}

void UITweenerAnimation::init() {
  inited = true;
  d_animations.clear();
  for (std::size_t i = 0; i < l_animations.size(); i++) {
    const std::string& name = l_animations[i].s_name;
    // emplace leaves an existing entry alone: the names a, b, a map a to 0 and b to 1, and index 2
    // is only reported.
    if (!d_animations.emplace(name, i).second) engine::Log::Error("Duplicated animation name: " + name);
  }
}

UITweenerCollection& UITweenerAnimation::d_New(const std::string& _name, int _group) {
  UITweenerCollection& col = l_animations.emplace_back();
  col.s_name = _name;
  col.i_group = _group;
  return col;
}

void UITweenerAnimation::d_Remove(const UITweenerCollection* col) {
  // Matches by address, so a namesake stays and null removes nothing. Pointers to the removed
  // collection or later ones must not be used afterwards.
  std::erase_if(l_animations, [col](const UITweenerCollection& c) { return &c == col; });
}

void UITweenerAnimation::d_AddTweenByComponent(UITweenerCollection& col, ui::Tweener* tween) {
  if (tween == nullptr) return;
  if (std::find(col.twns.begin(), col.twns.end(), tween) != col.twns.end()) {
    engine::Log::Warning("Already contains comp");
    return;
  }
  col.twns.emplace_back(tween);
}

void UITweenerAnimation::d_AddTweensByGroup(UITweenerCollection& col) {
  for (ui::Tweener* tween : Object().GetComponentsInChildren<ui::Tweener>(false)) {
    if (tween->Group() != col.i_group) continue;
    // Tweens already held are passed over silently, so the call can be repeated; ones that have
    // left the group are not taken out.
    if (std::find(col.twns.begin(), col.twns.end(), tween) == col.twns.end()) col.twns.emplace_back(tween);
  }
}
