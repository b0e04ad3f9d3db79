/*
 * Keeps an off-screen image in step with the UI camera and hands it to a set of materials. OnStart
 * makes the first image; Update compares its size with the camera's, calls MakeTarget again on a
 * mismatch and then sends the time. While the game is not running, Update gives the materials the
 * default texture instead.
 */
#include "ui_animation/update_haze_material.h"

#include "engine/application.h"
#include "engine/render_texture.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/input_camera.h"

#include <algorithm>

engine::Camera* UpdateHazeMaterial::UiCamera() {
  ui::InputCamera* input = ui::InputCamera::Current();
  return input != nullptr ? input->GetComponent<engine::Camera>() : nullptr;
}

// Both the drawing camera and the materials must get the new image; a material left with the old
// one would show a picture that no longer changes.
void UpdateHazeMaterial::MakeTarget(const engine::Camera& uiCamera) {
  const int width = uiCamera.PixelWidth();
  const int height = uiCamera.PixelHeight();
  // The old image stays with whoever still holds it; nothing here draws into it again.
  auto target = std::make_shared<engine::RenderTexture>(std::max(1, width / 2), std::max(1, height / 2));
  if (engine::Camera* c = cam.Get()) c->SetTargetTexture(target);
  // Materials get the full size, not the halved one: for 1920 by 1080 the image is 960 by 540 and
  // the vector holds 1920 and 1080.
  const glm::vec4 resolution(static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f);
  for (const std::shared_ptr<ui::Material>& m : mats) {
    if (m == nullptr) continue;
    m->SetMainRenderTexture(target);
    m->SetVector("_resolution", resolution);
  }
}

void UpdateHazeMaterial::OnStart() {
  if (!engine::Application::IsPlaying()) return;
  const engine::Camera* ui = UiCamera();
  if (ui == nullptr) return;
  MakeTarget(*ui);
  if (b_attachToUICam) GetTransform().SetPosition(ui->GetTransform().Position());
}

void UpdateHazeMaterial::Update() {
  const engine::Camera* ui = UiCamera();
  if (!engine::Application::IsPlaying()) {
    const glm::vec4 resolution =
        ui != nullptr ? glm::vec4(static_cast<float>(ui->PixelWidth()), static_cast<float>(ui->PixelHeight()), 0, 0)
                      : glm::vec4(0.0f);
    for (const std::shared_ptr<ui::Material>& m : mats) {
      if (m == nullptr) continue;
      m->SetMainTexture(defaultTexture);
      m->SetVector("_resolution", resolution);
    }
    return;
  }
  if (ui == nullptr) return;
  const engine::Camera* own = cam.Get();
  const std::shared_ptr<engine::RenderTexture> target = own != nullptr ? own->TargetTexture() : nullptr;
  // The lower limit of 1 must match MakeTarget's: a width of 1 halves to 0, and without the limit
  // the 1-wide image would be rebuilt every frame.
  if (own != nullptr && (target == nullptr || target->Width() != std::max(1, ui->PixelWidth() / 2) ||
                         target->Height() != std::max(1, ui->PixelHeight() / 2))) {
    MakeTarget(*ui);
  }
  const auto time = static_cast<float>(engine::Time::Elapsed());
  for (const std::shared_ptr<ui::Material>& m : mats) {
    if (m != nullptr) m->SetFloat("_Time", time);
  }
}
