/*
 * Moves the children of a table with staggered starts. For each sample OnUpdate calls
 * CalculateItemInfos, which lets the table lay its children out, reads their slots and derives
 * start points, end points and visibility; Value then turns the factor into a position per child.
 * The lists share the index of _l, so they must be filled together. Only _l_started is carried
 * from one sample to the next, so that a child's start is reported once in a run.
 */
#include "ui_animation/tween_table.h"

#include "engine/scene_object.h"
#include "foundation/utils.h"
#include "ui/ui_math.h"

bool TweenTable::Find() {
  if (!m_table) m_table = Object().GetComponent<ui::Table>();
  if (!m_panel) m_panel = Brightfen::Utils::FindInParents<ui::Panel>(&GetTransform());
  return static_cast<bool>(m_table);
}

float TweenTable::Value(float _factor, int _index, glm::vec3 _from, glm::vec3 _to, glm::vec3& v3) const {
  return StaggerValue(*this, f_perDelay, f_perDuration, _factor, _index, _from, _to, v3, perCurve);
}

void TweenTable::CalculateItemInfos(float& _f_duration, bool _b_reposition, bool _b_testVisible, bool _restart) {
  if (!Find()) return;
  ui::Table& table = *m_table;
  // Slots are read from the children's current positions, so without this step a sample would add
  // its offset to the one before.
  if (_b_reposition) table.Reposition();
  _l.clear();
  for (engine::Transform* child : table.GetChildList()) {
    if (child != nullptr) _l.emplace_back(child);
  }
  const ui::Panel* panel = m_panel.Get();
  ui::Bounds area;
  if (panel != nullptr) {
    const glm::vec4 clip = panel->FinalClipRegion();
    const glm::vec3 half(clip.z * 0.5f, clip.w * 0.5f, 0.0f);
    area = {glm::vec3(clip.x, clip.y, 0.0f) - half, glm::vec3(clip.x, clip.y, 0.0f) + half};
  }
  const bool clips = panel != nullptr && panel->HasCumulativeClipping();
  _l_pos.clear();
  _l_from.clear();
  _l_to.clear();
  _l_visible.clear();
  if (_restart) _l_started.clear();
  const glm::vec3 tablePos = GetTransform().LocalPosition();
  int visible = 0;
  for (const engine::Ref<engine::Transform>& child : _l) {
    const glm::vec3 slot = child->LocalPosition();
    _l_pos.push_back(slot);
    _l_to.push_back(slot + to);
    _l_from.push_back(slot + from);
    bool shown = true;
    if (_b_testVisible && clips) {
      ui::Bounds b = ui::UiMath::CalculateRelativeWidgetBounds(*child, *child, !table.HideInactive());
      const glm::vec3 centre = b.Center() + tablePos + slot;
      const glm::vec3 half = b.Size() * 0.5f;
      b = {centre - half, centre + half};
      shown = b.Intersects2D(area);
    }
    _l_visible.push_back(shown);
    if (shown) visible++;
    if (_restart) _l_started.push_back(false);
  }
  // Children outside the area take no delay: 4 visible ones at 0.1 with 0.5 per child give 0.9.
  _f_duration = _l.empty() ? 0.0f : static_cast<float>(visible) * f_perDelay + f_perDuration;
  SetDuration(_f_duration);
}

float TweenTable::GetTotalDuration() {
  float duration = Duration();
  // Without the reposition nothing moves, but the lists are rebuilt, the started marks cleared and
  // the duration set; without a table the current duration is returned.
  CalculateItemInfos(duration, false, true, true);
  return duration;
}

float TweenTable::TotalDuration() const {
  // A named animation asks while sorting; the layout it refreshes is this tween's own cache.
  return Delay() + const_cast<TweenTable*>(this)->GetTotalDuration();
}

void TweenTable::OnUpdate(float factor, bool /*isFinished*/) {
  if (!Find()) return;
  const float raw = Factor();
  // The table's layout moves every child back to its slot before each sample.
  float duration = Duration();
  CalculateItemInfos(duration, true, true, raw == 0.0f || raw == 1.0f || _l_started.size() != _l.size());
  // A child outside the area is placed at the end of the current direction and does not advance k,
  // so the visible ones follow each other without gaps.
  const float rest = Direction() > 0 ? 1.0f : 0.0f;
  int k = 0;
  for (std::size_t i = 0; i < _l.size(); i++) {
    engine::Transform* child = _l[i].Get();
    if (child == nullptr) continue;
    glm::vec3 position(0.0f);
    float progress = 0.0f;
    if (_l_visible[i]) {
      progress = Value(factor, k, _l_from[i], _l_to[i], position);
      k++;
      if (progress > 0.0f && progress < 1.0f && !_l_started[i]) {
        _l_started[i] = true;
        if (OnItemStarted) OnItemStarted(static_cast<int>(i));
      }
    } else {
      progress = Value(rest, k, _l_from[i], _l_to[i], position);
    }
    child->SetLocalPosition(position);
    const bool hide = (progress == 0.0f && b_disableAtZero) || (progress == 1.0f && b_disableAtOne);
    child->Object().SetActive(!hide);
  }
}
