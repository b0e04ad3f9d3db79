/*
 * Hands the configured render queue to the object's widget, if it has one.
 */
#include "screens/render_queue.h"

#include "engine/scene_object.h"

void RenderQueue::OnCreate() {
  if (ui::Widget* renderer = Object().GetComponent<ui::Widget>()) renderer->SetRenderQueue(renderQueue);
}
