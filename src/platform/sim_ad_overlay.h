#pragma once

#include "engine/draw_list.h"
#include "platform/ad_profile.h"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace platform {

/// The screen edge a banner sits at.
enum class BannerEdge { Top, Bottom };

/// A self-promotion of one of the maker's apps, as the in-house ads plug-in shows it instead of
/// a network's ad.
struct Promotion {
  std::string title;   // the app's name
  std::string detail;  // a line under it (the app's package)
  engine::Color colour;
  friend bool operator==(const Promotion&, const Promotion&) = default;
};

/// What the simulated networks put on screen: at most one full-screen ad at a time (a network's
/// or a promotion), at most one banner per network and one promotion banner. Pure state: the owner feeds it the real
/// time and taps and asks it to draw, so it works the same with or without a window.
class SimAdOverlay {
 public:
  struct FullScreenCallbacks {
    /// The ad played to its end (a rewarded video has earned its reward).
    std::function<void()> onWatchedToEnd;
    /// The ad left the screen; `watchedToEnd` is false when it was closed early.
    std::function<void(bool watchedToEnd)> onClosed;
  };
  struct Shown {
    /// None for a promotion.
    std::optional<SimNetwork> network;
    SimAdKind kind;
    double length;
    double remaining;
    bool watchedToEnd;
    /// The promotion on screen; none for a network's ad.
    std::optional<Promotion> promotion;
  };

  /// A full-screen ad is on screen.
  bool Busy() const { return current_.has_value(); }
  /// Puts a full-screen ad of `length` seconds on screen from `now`; false (nothing changes)
  /// when one is already there.
  bool Present(SimNetwork network, SimAdKind kind, double length, double now, FullScreenCallbacks callbacks);
  /// As Present, for a promotion of the in-house plug-in.
  bool PresentPromotion(const Promotion& promotion, SimAdKind kind, double length, double now,
                        FullScreenCallbacks callbacks);
  /// The full-screen ad on screen, or none.
  std::optional<Shown> Current(double now) const;
  /// The close button: the ad leaves now (early unless it played to its end). False when none.
  bool Close(double now);

  /// Shows `network`'s banner at `edge`, replacing the one it had; `onClick` runs on a tap on it.
  void ShowBanner(SimNetwork network, BannerEdge edge, std::function<void()> onClick = {});
  void HideBanner(SimNetwork network);
  /// The edge of `network`'s banner on screen, or none.
  std::optional<BannerEdge> Banner(SimNetwork network) const;
  /// The in-house plug-in's banner, drawn in the promoted app's colour.
  void ShowPromotionBanner(const Promotion& promotion, BannerEdge edge, std::function<void()> onClick = {});
  void HidePromotionBanner();
  /// The promotion banner on screen, or none.
  std::optional<Promotion> PromotionBanner() const;

  /// Runs the countdown: at the end the ad reports it played through; `autoClose` (no window)
  /// then closes it at once, else it waits for the close button.
  void Update(double now, bool autoClose);
  /// A tap at a canvas point: the full-screen ad's close button, else a banner. True when taken.
  bool Tap(glm::vec2 canvasPoint, double now);
  /// Adds the banners and the full-screen ad (over everything) to `list`.
  void Draw(engine::DrawList& list, double now) const;

  /// The close button's canvas rectangle (top right of the screen).
  static engine::Rect CloseButton();
  /// A banner's height in screen pixels, by the networks' own rule for their standard banner:
  /// 32, 50 or 90 density-independent pixels for screens up to 400, up to 720 and above 720 of
  /// them tall, in whole pixels (truncated). 0 for a density below 1.
  static int BannerPixels(int densityDpi, int screenHeight);
  /// The canvas rectangle of a banner at `edge` on the current screen of `densityDpi`: the full
  /// width, BannerPixels high (the canvas reaches the screen's top and bottom edges).
  static engine::Rect BannerStrip(BannerEdge edge, int densityDpi);
  /// The rectangle of a banner at `edge` on this overlay's display.
  engine::Rect BannerStrip(BannerEdge edge) const { return BannerStrip(edge, densityDpi_); }

  /// The display density banners are sized for; the device tells it (SimActivity's profile).
  void SetDisplayDensity(int densityDpi) { densityDpi_ = densityDpi; }
  int DisplayDensity() const { return densityDpi_; }
  /// Whether anyone told the density yet.
  bool HasDisplayDensity() const { return densityDpi_ > 0; }

 private:
  struct FullScreen {
    std::optional<SimNetwork> network;
    SimAdKind kind;
    double start;
    double length;
    bool watchedToEnd = false;
    FullScreenCallbacks callbacks;
    std::optional<Promotion> promotion;
  };
  struct BannerSlot {
    BannerEdge edge;
    std::function<void()> onClick;
  };
  struct PromotionSlot {
    BannerSlot slot;
    Promotion promotion;
  };

  void ReachEnd();

  std::optional<FullScreen> current_;
  std::array<std::optional<BannerSlot>, kSimNetworkCount> banners_;
  std::optional<PromotionSlot> promotionBanner_;
  int densityDpi_ = 0;
};

}  // namespace platform
