#pragma once

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/ref.h"
#include "ui/material.h"

#include <memory>
#include <vector>

/// Feeds haze (distortion) materials a camera image of half the UI camera's pixel size: `cam`
/// draws into it and every material of `mats` takes it as main texture, with "_resolution" the
/// UI camera's pixel size and "_Time" the game's time for the wave. A screen that changes size
/// gets a new image on the next frame. The UI camera is the camera on the input camera's object.
class UpdateHazeMaterial : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  std::vector<std::shared_ptr<ui::Material>> mats;
  /// Shown when the game does not run.
  std::shared_ptr<const engine::Image> defaultTexture;
  /// Moves the object to the UI camera's position when it starts.
  bool b_attachToUICam = false;

  /// The UI camera, or none.
  static engine::Camera* UiCamera();

 protected:
  void OnStart() override;
  void Update() override;

 private:
  void MakeTarget(const engine::Camera& uiCamera);
};
