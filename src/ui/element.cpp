/*
 * Finds the element that multiplies this one's alpha and the panel it draws in, and caches both.
 * ParentElement and OwningPanel read CachedLinks, which runs Resolve again once its counters or
 * liveness no longer match. FinalAlpha recurses through the parents and stores each product under
 * the current pass stamp.
 */
#include "ui/element.h"

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "ui/panel.h"
#include "ui/system.h"
#include "ui/widget.h"

#include <algorithm>

namespace ui {

Element::Element() { elementsMade_++; }

void Element::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.5 on an element already at 1 marks nothing as changed.
  if (alpha == alpha_) return;
  alpha_ = alpha;
  System::MarkChanged();
}

Element::Links Element::Resolve() const {
  Links links;
  const engine::Transform* start = &GetTransform();
  if (!IsPanel()) {
    if (Panel* own = Object().GetComponent<Panel>()) {
      links.parent = own;
      links.panel = own;
    }
  }
  for (const engine::Transform* t = start->Parent(); t != nullptr; t = t->Parent()) {
    // The two links can lie at different heights: with a container widget inside a panel, the
    // parent is found first and the climb goes on for the panel.
    if (links.parent != nullptr && links.panel != nullptr) break;
    const engine::SceneObject& o = t->Object();
    Panel* panel = o.GetComponent<Panel>();
    if (links.parent == nullptr) {
      // A widget on the same object multiplies that object's panel in, so it comes first.
      if (Widget* widget = o.GetComponent<Widget>()) {
        links.parent = widget;
      } else if (panel != nullptr) {
        links.parent = panel;
      }
    }
    if (links.panel == nullptr && panel != nullptr) links.panel = panel;
  }
  if (links.parent != nullptr) links.parentLife = links.parent->LifeState();
  if (links.panel != nullptr) links.panelLife = links.panel->LifeState();
  return links;
}

const Element::Links& Element::CachedLinks() const {
  const std::uint64_t hierarchy = engine::Transform::HierarchyChanges();
  // An absent link has no liveness to check, so it holds until one of the two counters moves.
  const bool valid = linked_ && linkedAtHierarchy_ == hierarchy && linkedAtElements_ == elementsMade_ &&
                     (!links_.parentLife || links_.parentLife->alive) && (!links_.panelLife || links_.panelLife->alive);
  if (!valid) {
    links_ = Resolve();
    linkedAtHierarchy_ = hierarchy;
    linkedAtElements_ = elementsMade_;
    linked_ = true;
  }
  return links_;
}

Element* Element::ParentElement() const { return CachedLinks().parent; }

Panel* Element::OwningPanel() const { return CachedLinks().panel; }

float Element::FinalAlpha() const {
  const std::uint64_t stamp = System::PassStamp();
  // A stamp of 0 bypasses the cache, and the product is worked out on each call. For example,
  // alpha 0.5 under a parent whose final alpha is 0.4 gives 0.2.
  if (stamp != 0 && alphaStamp_ == stamp) return alphaCache_;
  const Element* parent = ParentElement();
  const float value = parent != nullptr ? alpha_ * parent->FinalAlpha() : alpha_;
  alphaCache_ = value;
  alphaStamp_ = stamp;
  return value;
}

}  // namespace ui
