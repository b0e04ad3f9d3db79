#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/pointer_handler.h"

#include <vector>

namespace ui {

class Tweener;

/// Plays the tweens of one group on a target object (and its children, when asked) together,
/// on a click of its own object or when Play is called.
class PlayTween : public engine::Component, public PointerHandler {
 public:
  enum class Direction { Forward, Reverse, Toggle };
  enum class Trigger { OnClick, Manual };

  /// None: its own object.
  void SetTweenTarget(engine::SceneObject* target) { target_ = target; }
  engine::SceneObject* TweenTarget() const;
  int TweenGroup() const { return group_; }
  void SetTweenGroup(int group) { group_ = group; }
  bool IncludeChildren() const { return includeChildren_; }
  void SetIncludeChildren(bool include) { includeChildren_ = include; }
  Direction PlayDirection() const { return direction_; }
  void SetPlayDirection(Direction direction) { direction_ = direction; }
  /// Reset each tween to its beginning before playing it.
  bool ResetOnPlay() const { return resetOnPlay_; }
  void SetResetOnPlay(bool reset) { resetOnPlay_ = reset; }
  Trigger GetTrigger() const { return trigger_; }
  void SetTrigger(Trigger trigger) { trigger_ = trigger; }

  /// The tweens it controls: those of its group on the target (and below it, with children;
  /// inactive objects included), in hierarchy order.
  std::vector<Tweener*> Tweens() const;
  /// Plays them (forward true plays in its direction, false against it).
  void Play(bool forward);

  void OnClick() override;

 private:
  engine::Ref<engine::SceneObject> target_;
  int group_ = 0;
  bool includeChildren_ = false;
  Direction direction_ = Direction::Forward;
  bool resetOnPlay_ = false;
  Trigger trigger_ = Trigger::OnClick;
};

}  // namespace ui
