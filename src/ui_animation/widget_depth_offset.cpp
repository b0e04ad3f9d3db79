/*
 * Sets a widget's depth once from a reference widget, which is looked up through the parent object
 * when none is assigned.
 */
#include "ui_animation/widget_depth_offset.h"

#include "engine/scene_object.h"
#include "engine/transform.h"

void WidgetDepthOffset::OnCreate() {
  if (widget.Get() == nullptr) {
    if (const engine::Transform* parent = GetTransform().Parent())
      widget = parent->Object().GetComponentInParent<ui::Widget>();
  }
  m_widget = GetComponent<ui::Widget>();
}

void WidgetDepthOffset::Update() {
  if (b_inited) return;
  ui::Widget* reference = widget.Get();
  ui::Widget* own = m_widget.Get();
  // The flag stays false here, so the check is repeated next frame.
  if (reference == nullptr || own == nullptr) return;
  own->SetDepth(reference->Depth() + depthOffset);
  b_inited = true;
}
