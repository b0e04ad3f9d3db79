#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}
namespace ui {
class Anchor;
}

/// One named layout point: the screen anchor that places it. Ids of points that must clear a
/// top banner begin with "T", a bottom banner's with "B".
struct BannerPosition {
  std::string id;
  /// Kept with the record; the code does not use it.
  engine::Ref<engine::SceneObject> go;
  engine::Ref<ui::Anchor> anchor;
};

/// Keeps the layout of the UI near a banner's edge: named points for while the banner is up and
/// for while it is not, the show points raised (or lowered) by the banner's height, and an
/// announcement (OnBannerUpdated) whenever the layout that applies may have changed. One per
/// game, kept across scenes; it learns of banners from the mediation's OnBannerLoaded.
class BannerViewController : public engine::Component {
 public:
  enum class Position { Top = 0, Bottom = 1 };

  /// Set in the scene data, before the component is created.
  Position position = Position::Bottom;
  std::vector<BannerPosition> l_bannerPosition_show;
  std::vector<BannerPosition> l_bannerPosition_hide;
  /// No-banner variants for objects that keep inside the notch border.
  std::vector<BannerPosition> l_bannerPosition_hide_ipx;
  /// Editor toggles for trying the layouts by hand; each is taken on the next frame.
  bool d_show = false;
  bool d_hide = false;

  /// Raised whenever the layout that applies may have changed. Main thread only.
  static inline engine::Event<> OnBannerUpdated;

  /// The registered controller, or none.
  static BannerViewController* GetInstance() { return instance_.Get(); }

  /// The object of the anchor registered under `id` in the layout that applies (the notch
  /// variant when `ipx` and there is one), or none.
  engine::SceneObject* GetbannerPosition(std::string_view id, bool ipx) const;

  /// The banner is meant to be up; the show layout applies once one has loaded.
  void ShowBanner();
  /// The banner is meant to be down: the no-banner layout applies.
  void HideBanner();
  /// The banner left the screen (hidden, before a reload, or failed): the no-banner layout
  /// applies, and is announced, until the next loaded banner; whether one is meant to be up
  /// stays as it is. The mediation tells of loaded banners only, so whoever sees a banner go
  /// says so here.
  void BannerGone();

  /// The banner's height in screen pixels for a display of `densityDpi` and a screen `height`
  /// pixels tall: 32, 50 or 90 density-independent pixels (90 or 50 on an iPhone, by iPad or not),
  /// truncated to whole pixels.
  static int BannerHeightFor(int densityDpi, int screenHeight, bool iphone, bool ipad);
  /// The height for this device: the display density read through the engine's Android bridge
  /// (the current activity's getResources().getDisplayMetrics().densityDpi). None, with the
  /// bridge's error logged, when a call fails; every reference taken is released either way.
  static std::optional<int> BannerHeight_Native();

  /// The height the show points were raised by; none when reading the density failed.
  std::optional<int> BannerHeight() const { return bannerHeight_; }
  bool Showing() const { return b_showing; }
  bool Loaded() const { return b_loaded; }

 protected:
  void OnCreate() override;
  void Update() override;
  void AfterUpdate() override;
  void OnDestroy() override;

 private:
  using PositionMap = std::map<std::string, engine::Ref<ui::Anchor>, std::less<>>;

  void _OnBannerLoaded();
  void _OnScreenChanged();
  void Announce();
  void PlacePoints();
  void OffsetShowPoints(int height);

  static inline engine::Ref<BannerViewController> instance_;

  PositionMap _bannerPosMap_show;
  PositionMap _bannerPosMap_hide;
  PositionMap _bannerPosMap_hide_ipx;
  bool b_showing = false;
  bool b_loaded = false;
  bool b_pendingUpdate = false;
  std::optional<int> bannerHeight_;
  engine::EventToken loadedToken_;
  engine::EventToken resizeToken_;
};
