/*
 * Computes a slot, start, end and visibility for each child of a grid, then moves, scales and
 * switches the children as the run's factor passes their time windows. OnUpdate drives it: at an
 * end of the run, or when no layout is cached, CalculateItemInfos refills the `_l` lists, which
 * share one index per child. Samples in between read those lists unless a refresh is asked for
 * each time. The layout also sets the tween's duration, which StaggerValue divides by, so it has
 * to run before any value is taken.
 */
#include "ui_animation/tween_grid.h"

#include "engine/scene_object.h"
#include "foundation/utils.h"
#include "ui/ui_math.h"
#include "ui/widget.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

engine::AnimationCurve StraightCellCurve() {
  return engine::AnimationCurve{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
}

namespace {

// The panel's final clip region as a box in the panel's space.
ui::Bounds VisibleArea(const ui::Panel* panel) {
  if (panel == nullptr) return {};
  const glm::vec4 clip = panel->FinalClipRegion();
  // z and w hold the full size, so half of each reaches from the centre to an edge.
  const glm::vec3 half(clip.z * 0.5f, clip.w * 0.5f, 0.0f);
  const glm::vec3 centre(clip.x, clip.y, 0.0f);
  return {centre - half, centre + half};
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float StaggerValue(const ui::Tweener& tween, float perDelay, float perDuration, float factor, int index, glm::vec3 from,
                   glm::vec3 to, glm::vec3& v, const engine::AnimationCurve& curve) {
  const float duration = tween.Duration();
  // Nothing to spread over time: the end value is given at once, and 0 / 0 is avoided below.
  if (perDuration == 0.0f && duration == 0.0f) {
    v = to;
    return 1.0f;
  }
  const float k = static_cast<float>(index);
  // The window is a fraction of the whole run. With a delay of 0.1, 0.5 per cell and a duration of
  // 1, index 2 runs from 0.2 to 0.7, so factor 0.45 gives t = 0.5.
  const float start = k * perDelay / duration;
  const float end = (k * perDelay + perDuration) / duration;
  float t = 0.0f;
  // A window without length acts as a step, which avoids dividing by zero.
  if (end == start) {
    t = factor >= start ? 1.0f : 0.0f;
  } else {
    t = std::clamp((factor - start) / (end - start), 0.0f, 1.0f);
  }
  const float r = curve.Evaluate(t);
  // Only t is clamped, not the curve's result, so a curve that overshoots carries the value past
  // `from` or `to`.
  v = from * (1.0f - r) + to * r;
  return r;
}

bool TweenGrid::Find() {
  // Both lookups are cached and repeated only while the reference is empty. A missing panel is
  // accepted; a missing grid is not.
  if (!m_grid) m_grid = Object().GetComponent<ui::Grid>();
  if (!m_panel) m_panel = Brightfen::Utils::FindInParents<ui::Panel>(&GetTransform());
  return static_cast<bool>(m_grid);
}

void TweenGrid::SetInclude(bool _b, int _from, int _to) {
  b_compulsoryRange = _b;
  range_compulsory = Range_Int(_from, _to);
}

void TweenGrid::SetExclude(bool _b, int _from, int _to) {
  b_ignoreRange = _b;
  range_ignore = Range_Int(_from, _to);
}

float TweenGrid::Value(float _factor, int _index, glm::vec3 _from, glm::vec3 _to, glm::vec3& v3,
                       const engine::AnimationCurve& _curve) const {
  return StaggerValue(*this, f_perDelay, f_perDuration, _factor, _index, _from, _to, v3, _curve);
}

void TweenGrid::CalculateItemInfos(float& _f_duration, bool _restart) {
  if (!Find()) return;
  const ui::Grid& grid = *m_grid;
  _l.clear();
  for (engine::Transform* child : grid.GetChildList()) {
    if (child != nullptr) _l.emplace_back(child);
  }
  const ui::Panel* panel = m_panel.Get();
  const ui::Bounds area = VisibleArea(panel);
  const bool clips = panel != nullptr && panel->HasCumulativeClipping();
  _l_pos.clear();
  _l_from.clear();
  _l_to.clear();
  _l_visible.clear();
  // Kept on a plain refresh, so children that already started are not announced again.
  if (_restart) _l_started.clear();

  const float w = grid.CellWidth();
  const float h = grid.CellHeight();
  const bool horizontal = grid.GetArrangement() == ui::Arrangement::Horizontal;
  int x = 0;
  int y = 0;
  int maxX = 0;
  int maxY = 0;
  for (const engine::Ref<engine::Transform>& child : _l) {
    const glm::vec3 p = child->LocalPosition();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // x counts along a line and y counts lines; rows go down, hence the minus. With 3 per line,
    // child 5 has x = 2 and y = 1: (2w, -h) when horizontal, (w, -2h) when vertical.
    switch (grid.GetArrangement()) {
      case ui::Arrangement::Horizontal:
        _l_pos.emplace_back(w * fx, -h * fy, p.z);
        break;
      case ui::Arrangement::Vertical:
        _l_pos.emplace_back(w * fy, -h * fx, p.z);
        break;
      case ui::Arrangement::CellSnap:
        // Halves go to the even neighbour, as the grid's own snapping does.
        _l_pos.emplace_back(w > 0.0f ? std::nearbyint(p.x / w) * w : p.x, h > 0.0f ? std::nearbyint(p.y / h) * h : p.y,
                            p.z);
        break;
    }
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    x++;
    // A limit of 0 keeps everything on one line.
    if (grid.MaxPerLine() > 0 && x >= grid.MaxPerLine()) {
      x = 0;
      y++;
    }
  }
  if (grid.GetPivot() != ui::Pivot::TopLeft) {
    const glm::vec2 po = ui::PivotOffset(grid.GetPivot());
    // Shifts the block so that its pivot lands on the grid's origin. For a horizontal 3 by 2 grid
    // of 100 x 50 cells with a centre pivot, fx is 100 and fy is -25, so the first slot moves to
    // (-100, 25).
    const float fx = Lerp(0.0f, static_cast<float>(horizontal ? maxX : maxY) * w, po.x);
    const float fy = Lerp(-static_cast<float>(horizontal ? maxY : maxX) * h, 0.0f, po.y);
    for (glm::vec3& s : _l_pos) s -= glm::vec3(fx, fy, 0.0f);
  }

  const glm::vec3 gridPos = GetTransform().LocalPosition();
  int visible = 0;
  for (std::size_t i = 0; i < _l.size(); i++) {
    const int index = static_cast<int>(i);
    const glm::vec3 end = _l_pos[i] + to;
    _l_to.push_back(end);
    _l_from.push_back(b_useAbsolute ? glm::vec3(from_absolute.x, from_absolute.y, end.z) : _l_pos[i] + from);
    bool shown = false;
    // Tested first, so the ignored range wins over the compulsory one.
    if (Ignored(index)) {
      shown = false;
    } else if (!clips || (b_compulsoryRange && range_compulsory.IsBetween(index))) {
      shown = true;
    } else {
      // Slots are relative to the grid, so its position is added before the comparison with the
      // panel's area. The slot itself is tested, without the `from` or `to` offset.
      const glm::vec3 centre = _l_pos[i] + gridPos;
      const glm::vec3 half(w * 0.5f, h * 0.5f, 0.0f);
      shown = ui::Bounds{centre - half, centre + half}.Intersects2D(area);
    }
    _l_visible.push_back(shown);
    if (shown) visible++;
    if (_restart) _l_started.push_back(false);
  }
  // Counts one delay more than the last visible cell needs: five cells at 0.1 and 0.5 give 1.0,
  // while the last one ends at 0.9.
  _f_duration = _l.empty() ? 0.0f : static_cast<float>(visible) * f_perDelay + f_perDuration;
  SetDuration(_f_duration);
}

float TweenGrid::GetTotalDuration() {
  if (!Find()) return 0.0f;
  const float raw = Factor();
  float duration = Duration();
  // In mid-run the present duration is answered unchanged, unless every sample refreshes the
  // layout anyway.
  if (raw == 0.0f || raw == 1.0f || b_alwaysRefreshPositions) CalculateItemInfos(duration, false);
  return duration;
}

float TweenGrid::TotalDuration() const {
  // A named animation asks while sorting; the layout it refreshes is this tween's own cache.
  return Delay() + const_cast<TweenGrid*>(this)->GetTotalDuration();
}

void TweenGrid::OnUpdate(float factor, bool /*isFinished*/) {
  if (!Find()) return;
  // The ends are recognised by the tween's own factor, while the cells' progress uses the `factor`
  // passed in.
  const float raw = Factor();
  const bool atEnd = raw == 0.0f || raw == 1.0f;
  float duration = Duration();
  // A first sample in mid-run (no layout yet) lays out as an end would.
  const bool noLayout = _l_started.size() != _l.size() || (_l.empty() && !m_grid->GetChildList().empty());
  if (atEnd || b_alwaysRefreshPositions || noLayout) CalculateItemInfos(duration, atEnd || noLayout);
  const int count = static_cast<int>(_l.size());
  // Where cells outside the visible area are put: the end the run is heading for, 1 forwards and 0
  // backwards.
  const float rest = Direction() > 0 ? 1.0f : 0.0f;
  // Counts only visible cells that are still alive, so skipped ones leave no gap in the stagger.
  int k = 0;
  for (int n = 0; n < count; n++) {
    // Reversing changes who gets the early turns, while `i` still names the same child in the
    // lists.
    const int i = b_reverse ? count - 1 - n : n;
    const std::size_t u = static_cast<std::size_t>(i);
    engine::Transform* child = _l[u].Get();
    // An ignored child keeps its position, scale and active state.
    if (Ignored(i) || child == nullptr) continue;
    glm::vec3 position(0.0f);
    glm::vec3 scale(1.0f);
    float progress = 0.0f;
    const engine::AnimationCurve& scaleCurve = b_useScaleCurve ? perCurve_scale : perCurve;
    if (_l_visible[u]) {
      progress = Value(factor, k, _l_from[u], _l_to[u], position, perCurve);
      Value(factor, k, from_scale, to_scale, scale, scaleCurve);
      k++;
      // Announced only while strictly under way, and with the list index `i`, not the turn `k`.
      if (progress > 0.0f && progress < 1.0f && !_l_started[u]) {
        _l_started[u] = true;
        if (OnItemStarted) OnItemStarted(i);
      }
    } else {
      // `k` is not advanced here. Even after the last visible cell it equals the visible count,
      // whose window ends exactly at 1 thanks to the extra delay in the duration.
      progress = Value(rest, k, _l_from[u], _l_to[u], position, perCurve);
      Value(rest, k, from_scale, to_scale, scale, scaleCurve);
    }
    child->SetLocalPosition(position);
    child->SetLocalScale(scale);
    // Progress is the move curve's result, so the scale curve has no say in hiding.
    const bool hide = (progress == 0.0f && b_disableAtZero) || (progress == 1.0f && b_disableAtOne);
    child->Object().SetActive(!hide);
  }
}
