#pragma once

#include "engine/animation_curve.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "foundation/range.h"
#include "ui/grid.h"
#include "ui/panel.h"
#include "ui/tweener.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

/// The curve of one cell's move, straight from (0, 0) to (1, 1).
engine::AnimationCurve StraightCellCurve();

/// The stagger shared by the grid and table tweens: the progress at `factor` of the `index`-th
/// visible child of `tween` (whose duration covers the whole stagger), with its value between
/// `from` and `to` in `v`.
float StaggerValue(const ui::Tweener& tween, float perDelay, float perDuration, float factor, int index, glm::vec3 from,
                   glm::vec3 to, glm::vec3& v, const engine::AnimationCurve& curve);

/// Flies each child of the grid on its object from an offset into its slot, one after another:
/// the k-th child inside the clipping panel's visible area starts k x `f_perDelay` into the run
/// and takes `f_perDuration`; the others jump straight to their end. The tween's duration is set
/// by the layout to cover the whole stagger, so a named animation waits for every cell.
class TweenGrid : public ui::Tweener {
 public:
  /// Raised with a child's list index when it starts moving, once per child per run.
  std::function<void(int)> OnItemStarted;

  /// Offsets added to each slot for the start and the end.
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  /// Start every child at (from_absolute.x, from_absolute.y, its end z) instead.
  bool b_useAbsolute = false;
  glm::vec3 from_absolute{0.0f};
  glm::vec3 from_scale{1.0f};
  glm::vec3 to_scale{1.0f};
  float f_perDelay = 0.0f;
  float f_perDuration = 0.0f;
  /// Hide a child while its progress is exactly 0, or exactly 1 (on a grid that keeps inactive
  /// children in its layout, or the hidden ones give up their cells).
  bool b_disableAtZero = false;
  bool b_disableAtOne = false;
  engine::AnimationCurve perCurve = StraightCellCurve();
  bool b_useScaleCurve = false;
  engine::AnimationCurve perCurve_scale = StraightCellCurve();
  /// Children whose index lies in the range always take part in the stagger.
  bool b_compulsoryRange = false;
  Range_Int range_compulsory;
  /// Children whose index lies in the range are never moved.
  bool b_ignoreRange = false;
  Range_Int range_ignore;
  /// Visit the children from last to first.
  bool b_reverse = false;
  /// Lay out on every sample, not only at the ends of the run.
  bool b_alwaysRefreshPositions = false;

  engine::Ref<ui::Grid> m_grid;
  engine::Ref<ui::Panel> m_panel;
  std::vector<engine::Ref<engine::Transform>> _l;
  std::vector<glm::vec3> _l_pos;
  std::vector<glm::vec3> _l_from;
  std::vector<glm::vec3> _l_to;
  std::vector<bool> _l_visible;
  std::vector<bool> _l_started;

  /// The layout pass: slots, starts, ends and visibility of the children; writes the stagger's
  /// length to `_f_duration` and to the tween's own duration. `_restart` forgets which children
  /// started.
  void CalculateItemInfos(float& _f_duration, bool _restart);
  /// The progress of the `_index`-th visible child at `_factor`, with its value between `_from`
  /// and `_to` in `v3`.
  float Value(float _factor, int _index, glm::vec3 _from, glm::vec3 _to, glm::vec3& v3,
              const engine::AnimationCurve& _curve) const;
  /// The stagger's length after a fresh layout (when at an end of the run); 0 without a grid.
  float GetTotalDuration();
  void SetInclude(bool _b, int _from, int _to);
  void SetExclude(bool _b, int _from, int _to);

  float TotalDuration() const override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  bool Find();
  bool Ignored(int i) const { return b_ignoreRange && range_ignore.IsBetween(i); }
};
