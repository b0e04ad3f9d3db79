/*
 * Keeps at most one full-screen ad, one banner per network and one promotion banner, and turns
 * time and taps into callbacks. Every timed method takes `now`, and the values must come from one
 * clock because the end of an ad is its start plus its length. Update marks an ad as watched once
 * that moment passes, while Tap and Close take it off the screen. Draw only reads this state, and
 * takes the close button and banner strips from the same functions that Tap tests against.
 * Callbacks may call back into the overlay, so state is changed or copied before they run.
 */
#include "platform/sim_ad_overlay.h"

#include "engine/letterbox.h"
#include "engine/screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace platform {
namespace {

// Both in canvas units, not pixels.
constexpr float kCloseSize = 150.0f;
constexpr float kCloseMargin = 40.0f;

engine::DrawText Text(std::string text, glm::vec2 at, float size, engine::Color color) {
  engine::DrawText t;
  t.text = std::move(text);
  t.position = at;
  t.fontSize = size;
  t.color = color;
  return t;
}

// The enum value is the banner index; Draw casts the index back to get the network's name.
std::size_t Slot(SimNetwork network) { return static_cast<std::size_t>(network); }

}  // namespace

// A refused ad changes nothing: false comes back and none of its callbacks will be called.
bool SimAdOverlay::Present(SimNetwork network, SimAdKind kind, double length, double now,
                           FullScreenCallbacks callbacks) {
  if (current_) return false;
  current_ = FullScreen{network, kind, now, length, false, std::move(callbacks), std::nullopt};
  return true;
}

// Shares the single full-screen place with Present. The network stays empty and the promotion is
// set, which is how Draw tells the two kinds apart.
bool SimAdOverlay::PresentPromotion(const Promotion& promotion, SimAdKind kind, double length, double now,
                                    FullScreenCallbacks callbacks) {
  if (current_) return false;
  current_ = FullScreen{std::nullopt, kind, now, length, false, std::move(callbacks), promotion};
  return true;
}

std::optional<SimAdOverlay::Shown> SimAdOverlay::Current(double now) const {
  if (!current_) return std::nullopt;
  // Clamped, since an ad stays up after its end until closed: start 10 and length 30 give 15 left
  // at 25, and 0 at 45.
  const double remaining = std::max(0.0, current_->start + current_->length - now);
  return Shown{current_->network, current_->kind,         current_->length,
               remaining,         current_->watchedToEnd, current_->promotion};
}

// Needs a current ad. The flag is set before the callback, so a Close made from inside it reports
// the ad as watched and doesn't come back here.
void SimAdOverlay::ReachEnd() {
  current_->watchedToEnd = true;
  // Copy: the callback may present or close ads.
  std::function<void()> onEnd = current_->callbacks.onWatchedToEnd;
  if (onEnd) onEnd();
}

bool SimAdOverlay::Close(double now) {
  if (!current_) return false;
  // The time may have run out since the last Update; the end is then reported first, so onClosed
  // gets true.
  if (!current_->watchedToEnd && now >= current_->start + current_->length) ReachEnd();
  // The end callback may have closed the ad itself, and onClosed has then already been called.
  if (!current_) return true;
  FullScreen closing = std::move(*current_);
  // Off the screen before anyone hears of it, so a listener may show the next ad.
  current_.reset();
  if (closing.callbacks.onClosed) closing.callbacks.onClosed(closing.watchedToEnd);
  return true;
}

void SimAdOverlay::ShowBanner(SimNetwork network, BannerEdge edge, std::function<void()> onClick) {
  // Replaces the network's earlier banner, with its edge and click callback.
  banners_[Slot(network)] = BannerSlot{edge, std::move(onClick)};
}

void SimAdOverlay::HideBanner(SimNetwork network) { banners_[Slot(network)].reset(); }

std::optional<BannerEdge> SimAdOverlay::Banner(SimNetwork network) const {
  const auto& slot = banners_[Slot(network)];
  if (!slot) return std::nullopt;
  return slot->edge;
}

void SimAdOverlay::ShowPromotionBanner(const Promotion& promotion, BannerEdge edge, std::function<void()> onClick) {
  promotionBanner_ = PromotionSlot{BannerSlot{edge, std::move(onClick)}, promotion};
}

void SimAdOverlay::HidePromotionBanner() { promotionBanner_.reset(); }

std::optional<Promotion> SimAdOverlay::PromotionBanner() const {
  if (!promotionBanner_) return std::nullopt;
  return promotionBanner_->promotion;
}

void SimAdOverlay::Update(double now, bool autoClose) {
  if (!current_) return;
  // The flag lets the end be reported once per ad, though Update keeps running while the ad waits
  // to be closed.
  if (!current_->watchedToEnd && now >= current_->start + current_->length) {
    ReachEnd();
    if (autoClose) Close(now);
  }
}

// Returns whether the tap was used up. With a full-screen ad up that is true for any point, so
// banners beneath it get nothing.
bool SimAdOverlay::Tap(glm::vec2 canvasPoint, double now) {
  if (current_) {
    // A full-screen ad covers everything; only its close button does anything.
    if (CloseButton().Contains(canvasPoint)) Close(now);
    return true;
  }
  for (const auto& slot : banners_) {
    if (slot && BannerStrip(slot->edge).Contains(canvasPoint)) {
      // Copied because the callback may hide or replace this banner, which would destroy the
      // function while it runs.
      std::function<void()> onClick = slot->onClick;
      if (onClick) onClick();
      return true;
    }
  }
  if (promotionBanner_ && BannerStrip(promotionBanner_->slot.edge).Contains(canvasPoint)) {
    std::function<void()> onClick = promotionBanner_->slot.onClick;
    if (onClick) onClick();
    return true;
  }
  return false;
}

void SimAdOverlay::Draw(engine::DrawList& list, double now) const {
  const engine::Color white{1, 1, 1, 1};
  // Banners go into the list before the full-screen ad, which is meant to cover them.
  for (std::size_t i = 0; i < banners_.size(); i++) {
    if (!banners_[i]) continue;
    const engine::Rect strip = BannerStrip(banners_[i]->edge);
    list.Add(engine::FlatQuad(strip, {0.12f, 0.16f, 0.22f, 1.0f}));
    const std::string name = SimNetworkName(static_cast<SimNetwork>(i));
    list.Add(Text(name + " banner", (strip.min + strip.max) * 0.5f, 56.0f, white));
  }
  if (promotionBanner_) {
    const engine::Rect strip = BannerStrip(promotionBanner_->slot.edge);
    list.Add(engine::FlatQuad(strip, promotionBanner_->promotion.colour));
    list.Add(Text(promotionBanner_->promotion.title + " - play it free", (strip.min + strip.max) * 0.5f, 56.0f, white));
  }
  if (!current_) return;
  const glm::vec2 canvas = engine::CanvasSize();
  const engine::Rect screen{{-canvas.x * 0.5f, -canvas.y * 0.5f}, {canvas.x * 0.5f, canvas.y * 0.5f}};
  if (current_->promotion) {
    // The promoted app in its own colour, as the maker's own ads look.
    engine::Color back = current_->promotion->colour;
    back.a = 0.96f;
    list.Add(engine::FlatQuad(screen, back));
    list.Add(Text(current_->promotion->title, {0.0f, 380.0f}, 120.0f, white));
    list.Add(Text(current_->promotion->detail, {0.0f, 260.0f}, 50.0f, white));
    list.Add(Text(current_->kind == SimAdKind::Rewarded ? "Watch to earn your reward" : "Play it free", {0.0f, 120.0f},
                  80.0f, white));
  } else {
    list.Add(engine::FlatQuad(screen, {0.05f, 0.05f, 0.08f, 0.96f}));
    list.Add(Text(SimNetworkName(*current_->network), {0.0f, 260.0f}, 110.0f, white));
    list.Add(Text(SimAdKindTitle(current_->kind), {0.0f, 120.0f}, 80.0f, {0.8f, 0.85f, 1.0f, 1.0f}));
  }
  // Has a value here, as Draw has already returned when there is no current ad.
  const auto shown = Current(now);
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when no time is left.
  const int seconds = static_cast<int>(std::ceil(shown->remaining));
  std::string countdown;
  if (current_->kind == SimAdKind::Rewarded) {
    countdown = current_->watchedToEnd ? "Reward earned" : "Reward in " + std::to_string(seconds);
  } else {
    countdown = current_->watchedToEnd ? "Ad finished" : "Ad ends in " + std::to_string(seconds);
  }
  list.Add(Text(countdown, {0.0f, -80.0f}, 70.0f, white));
  const engine::Rect close = CloseButton();
  list.Add(engine::FlatQuad(close, {0.85f, 0.85f, 0.9f, 1.0f}));
  list.Add(Text("X", (close.min + close.max) * 0.5f, 90.0f, {0.1f, 0.1f, 0.1f, 1.0f}));
}

// Top right corner, with y pointing up: a 1080 by 1920 canvas gives a square from (350, 770) to
// (500, 920).
engine::Rect SimAdOverlay::CloseButton() {
  const glm::vec2 half = engine::CanvasSize() * 0.5f;
  const glm::vec2 max{half.x - kCloseMargin, half.y - kCloseMargin};
  return {max - glm::vec2(kCloseSize), max};
}

int SimAdOverlay::BannerPixels(int densityDpi, int screenHeight) {
  // Guards the division below; the strip then has no height.
  if (densityDpi < 1) return 0;
  // In density-independent pixels, as the SDKs measure: px = dp * dpi / 160.
  const double dpTall = static_cast<double>(screenHeight) * 160.0 / densityDpi;
  // Limits are inclusive. At 320 dpi a 1280 px screen is 640 dp tall, so the banner is 50 dp, or
  // 100 px.
  const long long dp = dpTall <= 400.0 ? 32 : dpTall <= 720.0 ? 50 : 90;
  // Multiplied before dividing, as whole numbers, so the fraction is dropped: 90 dp at 420 dpi is
  // 236.25, giving 236.
  return static_cast<int>(dp * densityDpi / 160);
}

engine::Rect SimAdOverlay::BannerStrip(BannerEdge edge, int densityDpi) {
  const engine::Letterbox fit = engine::Letterbox::For(engine::Screen::Width(), engine::Screen::Height());
  const glm::vec2 half = fit.canvas * 0.5f;
  // The height is in screen pixels, and dividing by the letterbox scale makes it canvas units: 100
  // px at scale 0.5 is 200 units.
  const float height = static_cast<float>(BannerPixels(densityDpi, engine::Screen::Height())) / fit.scale;
  if (edge == BannerEdge::Top) return {{-half.x, half.y - height}, {half.x, half.y}};
  return {{-half.x, -half.y}, {half.x, -half.y + height}};
}

}  // namespace platform
