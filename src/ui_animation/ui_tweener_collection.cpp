/*
 * Drives a set of tweens as one animation. Play and Finish walk a snapshot from Sorted, ordered by
 * duration, while the other operations walk the reference list directly. A Play with reset first
 * runs Finish in the opposite direction, so the tweens are back at their starting values before
 * the first one is started.
 */
#include "ui_animation/ui_tweener_collection.h"

#include "engine/application.h"
#include "engine/time.h"
#include "foundation/utils.h"

#include <algorithm>

std::vector<ui::Tweener*> UITweenerCollection::Sorted(bool descending) const {
  std::vector<ui::Tweener*> present;
  present.reserve(twns.size());
  for (const auto& ref : twns) {
    if (ui::Tweener* t = ref.Get()) present.push_back(t);
  }
  // The sort is stable, so tweens of equal duration keep their order in the list.
  std::stable_sort(present.begin(), present.end(), [descending](const ui::Tweener* a, const ui::Tweener* b) {
    return descending ? a->TotalDuration() > b->TotalDuration() : a->TotalDuration() < b->TotalDuration();
  });
  return present;
}

float UITweenerCollection::Play(bool _forward, bool _reset) {
  const std::vector<ui::Tweener*> tweens = Sorted(_forward);
  // Playing forward resets through Finish(false), to the start; playing backward resets through
  // Finish(true), to the end.
  if (_reset) Finish(!_forward);
  float longest = 0.0f;
  const bool playing = engine::Application::IsPlaying();
  const float scale = engine::Time::TimeScale();
  for (ui::Tweener* tween : tweens) {
    // A tween played by Finish's callbacks may have been destroyed meanwhile.
    if (!tween->IsAlive()) continue;
    if (playing) {
      // Animations started during a full pause run on real time.
      if (scale == 1.0f) tween->SetIgnoreTimeScale(false);
      if (scale == 0.0f) tween->SetIgnoreTimeScale(true);
    }
    tween->Play(_forward);
    longest = std::max(longest, tween->TotalDuration());
  }
  return longest;
}

// Jumping to the end goes shortest first, so of durations 1 and 3 the tween of 3 is applied last;
// jumping to the start goes longest first, so the tween of 1 is.
void UITweenerCollection::Finish(bool _forward) {
  // Applied in turn, so a property driven by two tweens ends with the last one applied.
  for (ui::Tweener* tween : Sorted(!_forward)) {
    if (!tween->IsAlive()) continue;
    tween->SetEnabled(false);
    Brightfen::Utils::ResetTween(tween, _forward ? 1.0f : 0.0f);
  }
}

void UITweenerCollection::Stop() {
  for (const auto& ref : twns) {
    if (ui::Tweener* t = ref.Get()) t->SetEnabled(false);
  }
}

float UITweenerCollection::Duration() const {
  float longest = 0.0f;
  for (const auto& ref : twns) {
    const ui::Tweener* t = ref.Get();
    if (t != nullptr && !t->Ignored()) longest = std::max(longest, t->TotalDuration());
  }
  return longest;
}

void UITweenerCollection::SetGroup(int _i) {
  for (const auto& ref : twns) {
    if (ui::Tweener* t = ref.Get()) t->SetGroup(_i);
  }
  i_group = _i;
}

bool UITweenerCollection::IsPlaying() const {
  return std::any_of(twns.begin(), twns.end(), [](const engine::Ref<ui::Tweener>& ref) {
    const ui::Tweener* t = ref.Get();
    return t != nullptr && t->Enabled() && t->Object().ActiveInHierarchy();
  });
}

void UITweenerCollection::ResetDelay() {
  auto first = std::find_if(twns.begin(), twns.end(), [](const engine::Ref<ui::Tweener>& ref) { return bool(ref); });
  if (first == twns.end()) return;
  // Read before the loop because the first tween's own delay changes in it: delays 0.5 and 0.8
  // become 0 and 0.3.
  const float offset = (*first)->Delay();
  for (const auto& ref : twns) {
    if (ui::Tweener* t = ref.Get()) t->SetDelay(t->Delay() - offset);
  }
}
