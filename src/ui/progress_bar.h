#pragma once

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/event_delegate.h"
#include "ui/widget.h"

namespace ui {

enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// Shows a value from 0 to 1 by drawing that part of its foreground widget (the thumb, if any,
/// sits at the end of the fill). A change runs its on-change callbacks; Current() names the bar
/// meanwhile.
class ProgressBar : public engine::Component {
 public:
  static ProgressBar* Current();

  float Value() const { return value_; }
  /// Clamped to 0..1 and rounded to a step when it has steps; a change shows and tells.
  void SetValue(float value);
  /// 0 or 1: continuous; otherwise the number of positions from 0 to 1.
  int NumberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int steps) { steps_ = steps; }
  FillDirection Direction() const { return direction_; }
  void SetDirection(FillDirection direction);

  void SetForeground(Widget* foreground);
  Widget* Foreground() const { return foreground_.Get(); }
  /// An object moved to the end of the fill, in the foreground's space.
  void SetThumb(engine::SceneObject* thumb);

  EventDelegateList& OnChange() { return onChange_; }
  /// Shows the value on the foreground and the thumb now.
  void ForceUpdate();

 protected:
  void OnStart() override { ForceUpdate(); }
  /// The value at `worldPoint` along the fill of the foreground (for dragging).
  float ValueAt(glm::vec2 worldPoint) const;

 private:
  float value_ = 1.0f;
  int steps_ = 0;
  FillDirection direction_ = FillDirection::LeftToRight;
  engine::Ref<Widget> foreground_;
  engine::Ref<engine::SceneObject> thumb_;
  EventDelegateList onChange_;
};

}  // namespace ui
