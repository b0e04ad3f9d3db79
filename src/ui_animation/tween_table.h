#pragma once

#include "engine/animation_curve.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "ui/panel.h"
#include "ui/table.h"
#include "ui/tweener.h"
#include "ui_animation/tween_grid.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

/// The grid tween's stagger for the cells of a table (sized by their widgets and laid out by the
/// table): each child flies from its place + `from` to its place + `to`, the k-th visible one
/// starting k x `f_perDelay` into the run. No scale, ranges, reverse order or absolute start.
class TweenTable : public ui::Tweener {
 public:
  std::function<void(int)> OnItemStarted;
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float f_perDelay = 0.0f;
  float f_perDuration = 0.0f;
  bool b_disableAtZero = false;
  bool b_disableAtOne = false;
  engine::AnimationCurve perCurve = StraightCellCurve();

  engine::Ref<ui::Table> m_table;
  engine::Ref<ui::Panel> m_panel;
  std::vector<engine::Ref<engine::Transform>> _l;
  std::vector<glm::vec3> _l_pos;
  std::vector<glm::vec3> _l_from;
  std::vector<glm::vec3> _l_to;
  std::vector<bool> _l_visible;
  std::vector<bool> _l_started;

  /// The layout pass; with `_b_reposition` the table lays its children out first, with
  /// `_b_testVisible` each child's widgets are tested against the panel's visible area.
  void CalculateItemInfos(float& _f_duration, bool _b_reposition, bool _b_testVisible, bool _restart);
  float Value(float _factor, int _index, glm::vec3 _from, glm::vec3 _to, glm::vec3& v3) const;
  float GetTotalDuration();

  float TotalDuration() const override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  bool Find();
};
