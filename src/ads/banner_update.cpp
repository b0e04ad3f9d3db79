#include "ads/banner_update.h"

#include "ads/banner_view_controller.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "ui/anchor.h"

void BannerUpdate::OnStart() {
  token_ = BannerViewController::OnBannerUpdated.Add([this] { Follow(); });
  if (const ui::Anchor* anchor = GetComponent<ui::Anchor>()) ignoreIphoneXBorder = anchor->IgnoreNotch();
  Follow();
}

void BannerUpdate::Update() {
  if (!runOnce) Follow();
}

void BannerUpdate::OnDestroy() { BannerViewController::OnBannerUpdated.Remove(token_); }

void BannerUpdate::Follow() {
  const BannerViewController* controller = BannerViewController::GetInstance();
  const engine::SceneObject* point =
      controller != nullptr ? controller->GetbannerPosition(id, !ignoreIphoneXBorder) : nullptr;
  if (point == nullptr) {
    engine::Log::Error(id + " null");
    return;
  }
  GetTransform().SetPosition(point->GetTransform().Position());
}
