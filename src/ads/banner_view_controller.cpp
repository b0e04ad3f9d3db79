#include "ads/banner_view_controller.h"

#include "ads/ad_mediation_controller.h"
#include "engine/android_bridge.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "services/device_platform.h"
#include "services/platform_settings.h"
#include "ui/anchor.h"
#include "ui/input_camera.h"
#include "ui/system.h"

#include <glm/vec2.hpp>

#include <string>

namespace {

constexpr float kRelativeFallback = 0.095f;

bool StartsWith(std::string_view text, char c) { return !text.empty() && text.front() == c; }

}  // namespace

int BannerViewController::BannerHeightFor(int densityDpi, int screenHeight, bool iphone, bool ipad) {
  const long long d = densityDpi;
  const long long h = screenHeight;
  long long dp = 90;
  if (iphone) {
    dp = ipad ? 90 : 50;
  } else if (h <= d * 400 / 160) {
    dp = 32;
  } else if (h <= d * 720 / 160) {
    dp = 50;
  }
  return static_cast<int>(d * dp / 160);
}

std::optional<int> BannerViewController::BannerHeight_Native() {
  namespace android = engine::android;
  auto fail = [](const std::string& why) {
    engine::Log::Error("BannerViewController: no display density: " + why);
    return std::optional<int>{};
  };
  // Every reference is released when it goes out of scope, on every path out.
  android::Result<android::ClassRef> player = android::ClassRef::Find(android::kPlayerClass);
  if (!player) return fail(player.ErrorText());
  android::Result<android::ObjectRef> activity =
      player.Value().GetStatic<android::ObjectRef>(android::kCurrentActivityField);
  if (!activity) return fail(activity.ErrorText());
  android::Result<android::ObjectRef> resources = activity.Value().Call<android::ObjectRef>("getResources");
  if (!resources) return fail(resources.ErrorText());
  android::Result<android::ObjectRef> metrics = resources.Value().Call<android::ObjectRef>("getDisplayMetrics");
  if (!metrics) return fail(metrics.ErrorText());
  android::Result<int> dpi = metrics.Value().Get<int>("densityDpi");
  if (!dpi) return fail(dpi.ErrorText());

  const bool iphone = DevicePlatform::Current() == engine::PlatformKind::IPhone;
  const PlatformInfo* build = PlatformSettings::GetCurrentPlatformInfo();
  const bool ipad = build != nullptr && build->platformType == PlatformType::IPad;
  return BannerHeightFor(dpi.Value(), engine::Screen::Height(), iphone, ipad);
}

void BannerViewController::OnCreate() {
  if (instance_ && instance_.Get() != this) {
    engine::Log::Warning("More than 1 BannerViewController. Delete. Return.");
    engine::DestroyNow(&Object());
    return;
  }
  instance_ = this;
  engine::KeepAcrossScenes(&Object());

  loadedToken_ = AdMediationController::OnBannerLoaded.Add([this] { _OnBannerLoaded(); });
  ui::System::EnsureRun();  // the toolkit notices resizes once it runs, widgets or not
  resizeToken_ = ui::System::OnScreenResize().Add([this] { _OnScreenChanged(); });

  const auto fill = [](const std::vector<BannerPosition>& list, PositionMap& map) {
    for (const BannerPosition& entry : list) map.try_emplace(entry.id, entry.anchor);  // the first id wins
  };
  fill(l_bannerPosition_show, _bannerPosMap_show);
  fill(l_bannerPosition_hide, _bannerPosMap_hide);
  fill(l_bannerPosition_hide_ipx, _bannerPosMap_hide_ipx);

  // A failure stops the creation here: the show points keep the scene's offsets.
  bannerHeight_ = BannerHeight_Native();
  if (bannerHeight_) OffsetShowPoints(*bannerHeight_);
  PlacePoints();
}

void BannerViewController::OffsetShowPoints(int height) {
  const char edge = position == Position::Top ? 'T' : 'B';
  // The anchor's y points up: a top banner pushes its points down, a bottom one pushes them up.
  const float sign = position == Position::Top ? -1.0f : 1.0f;
  for (const BannerPosition& entry : l_bannerPosition_show) {
    ui::Anchor* anchor = entry.anchor.Get();
    if (anchor == nullptr) continue;
    if (!StartsWith(entry.id, edge)) {
      anchor->SetPixelOffset({0.0f, 0.0f});
      anchor->SetRelativeOffset({0.0f, 0.0f});
    } else if (height > 0) {
      anchor->SetPixelOffset({0.0f, sign * static_cast<float>(height)});
      anchor->SetRelativeOffset({0.0f, 0.0f});
    } else {
      // No height to go by: a share of the screen that clears any banner.
      anchor->SetPixelOffset({0.0f, 0.0f});
      anchor->SetRelativeOffset({0.0f, sign * kRelativeFallback});
    }
  }
}

engine::SceneObject* BannerViewController::GetbannerPosition(std::string_view id, bool ipx) const {
  const auto objectIn = [id](const PositionMap& map) -> engine::SceneObject* {
    const auto it = map.find(id);
    if (it == map.end()) return nullptr;
    ui::Anchor* anchor = it->second.Get();
    return anchor != nullptr ? &anchor->Object() : nullptr;
  };
  if (b_showing && b_loaded) return objectIn(_bannerPosMap_show);
  if (ipx && _bannerPosMap_hide_ipx.find(id) != _bannerPosMap_hide_ipx.end()) return objectIn(_bannerPosMap_hide_ipx);
  return objectIn(_bannerPosMap_hide);
}

void BannerViewController::_OnBannerLoaded() {
  b_loaded = true;
  if (b_showing) {
    ShowBanner();
  } else {
    HideBanner();
  }
}

void BannerViewController::ShowBanner() {
  b_showing = true;
  if (b_loaded) Announce();
}

void BannerViewController::HideBanner() {
  b_showing = false;
  Announce();
}

void BannerViewController::BannerGone() {
  b_loaded = false;
  Announce();
}

void BannerViewController::_OnScreenChanged() { b_pendingUpdate = true; }

void BannerViewController::PlacePoints() {
  // Anchors place their points when they start and after each frame's updates; followers read
  // them when they start and when told, so the points must be where this frame's screen and
  // offsets put them.
  for (const auto* list : {&l_bannerPosition_show, &l_bannerPosition_hide, &l_bannerPosition_hide_ipx}) {
    for (const BannerPosition& entry : *list) {
      if (ui::Anchor* anchor = entry.anchor.Get()) anchor->Reposition();
    }
  }
}

void BannerViewController::Announce() {
  PlacePoints();
  OnBannerUpdated.Raise();
}

void BannerViewController::Update() {
  if (ui::InputCamera* camera = ui::InputCamera::Current()) {
    for (const auto* list : {&l_bannerPosition_show, &l_bannerPosition_hide}) {
      for (const BannerPosition& entry : *list) {
        ui::Anchor* anchor = entry.anchor.Get();
        if (anchor != nullptr && anchor->Camera() != camera) anchor->SetCamera(camera);
      }
    }
  }
  if (d_show) {
    d_show = false;
    b_loaded = true;
    ShowBanner();
  }
  if (d_hide) {
    d_hide = false;
    b_loaded = false;
    HideBanner();
  }
}

void BannerViewController::AfterUpdate() {
  if (!b_pendingUpdate) return;
  b_pendingUpdate = false;
  Announce();
}

void BannerViewController::OnDestroy() {
  AdMediationController::OnBannerLoaded.Remove(loadedToken_);
  ui::System::OnScreenResize().Remove(resizeToken_);
  if (instance_.Get() == this) instance_ = nullptr;
}
