/*
 * Collects the tweens of one group afresh on each Play and starts each in a direction chosen by
 * the setting, on the target or, without one, on its own object.
 */
#include "ui/play_tween.h"

#include "ui/tweener.h"

namespace ui {

engine::SceneObject* PlayTween::TweenTarget() const {
  engine::SceneObject* t = target_.Get();
  return t != nullptr ? t : &Object();
}

std::vector<Tweener*> PlayTween::Tweens() const {
  engine::SceneObject* target = TweenTarget();
  std::vector<Tweener*> all =
      includeChildren_ ? target->GetComponentsInChildren<Tweener>(true) : target->GetComponents<Tweener>();
  std::erase_if(all, [this](const Tweener* t) { return t->Group() != group_; });
  return all;
}

void PlayTween::Play(bool forward) {
  for (Tweener* t : Tweens()) {
    bool dir = forward;
    if (direction_ == Direction::Reverse) dir = !forward;
    // Toggle ignores `forward` and decides per tween: a negative Direction() turns forward,
    // anything else backward.
    if (direction_ == Direction::Toggle) dir = t->Direction() < 0;
    if (resetOnPlay_) {
      t->SetForward(dir);
      t->ResetToBeginning();
    }
    t->Play(dir);
  }
}

void PlayTween::OnClick() {
  // Clicks reach disabled components too, hence the check here.
  if (trigger_ == Trigger::OnClick && IsActiveAndEnabled()) Play(true);
}

}  // namespace ui
