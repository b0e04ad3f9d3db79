/*
 * Sizes ring widgets from a bat's hit radii by turning pitch-relative lengths into UI units.
 * Whatever can be missing is checked before the first ring is touched, so an early return leaves
 * them all as they were.
 */
#include "screens/strike_area_controller.h"

#include "engine/log.h"
#include "engine/transform.h"
#include "game/game_controller.h"
#include "ui/root.h"

#include <cmath>
#include <cstddef>

namespace {

// Null both for an index past the list and for an empty reference, so callers need one test.
ui::Widget* ring(const std::vector<engine::Ref<ui::Widget>>& rings, std::size_t index) {
  return index < rings.size() ? rings[index].Get() : nullptr;
}

}  // namespace

void StrikeAreaController::init(const ui::Root* uiRoot, const BatProfile& batProfile) {
  const GameController* game = GameController::GetInstance();
  const engine::Transform* ball = game ? game->court.pt_ball.Get() : nullptr;
  const engine::Transform* strike = game ? game->court.pt_strike.Get() : nullptr;
  if (uiRoot == nullptr || ball == nullptr || strike == nullptr) {
    engine::Log::Warning("StrikeAreaController: no UI root or court; the rings keep their size");
    return;
  }
  const float unitScale = uiRoot->GetTransform().LocalScale().x;
  if (unitScale == 0.0f) {
    engine::Log::Warning("StrikeAreaController: the UI root has no scale; the rings keep their size");
    return;
  }
  // Pitch units to UI units: the release point to the sweet spot is one pitch unit.
  const float pitchLength = std::abs(ball->Position().y - strike->Position().y);
  // Rounds toward zero to whole UI units: radius 0.25 on a pitch 5 long under a root scale of 0.5
  // is 2.5, which becomes 2.
  const auto uiRadius = [&](const BatHitArea& area) { return std::trunc(area.getRadius() * pitchLength / unitScale); };

  const std::vector<BatHitArea>& areas = batProfile.batHitAreas;
  const std::size_t count = areas.size();
  if (count == 0) return;
  // With four areas this covers 2 and 3. The test keeps the unsigned subtraction from wrapping
  // when there is a single area.
  for (std::size_t i = count >= 2 ? count - 2 : 0; i < count; i++) {
    if (ui::Widget* w = ring(w_strikeAreas, i)) {
      const float size = 2.0f * uiRadius(areas[i]);
      w->SetSize(size, size);
    }
  }
  // Comes after the loop because with one or two areas the loop sizes ring 0 as well; the height
  // set here must have the last word.
  if (ui::Widget* w = ring(w_strikeAreas, 0)) w->SetHeight(uiRadius(areas[0]));
}
