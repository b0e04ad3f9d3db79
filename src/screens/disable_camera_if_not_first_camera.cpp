/*
 * Compares owning objects, not camera pointers, to decide whether this camera stays on; without a
 * UI camera it does nothing.
 */
#include "screens/disable_camera_if_not_first_camera.h"

#include "engine/scene_object.h"
#include "ui/input_camera.h"

void DisableCameraIfNotFirstCamera::OnCreate() {
  ui::InputCamera* camera = Object().GetComponent<ui::InputCamera>();
  if (camera == nullptr) return;
  const ui::InputCamera* handling = ui::InputCamera::Current();
  if (handling != nullptr && &handling->Object() == &Object()) return;
  camera->SetEnabled(false);
}
