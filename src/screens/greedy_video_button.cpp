/*
 * Turns the ad controller's loaded and showed events into the widget's alpha. Events that arrive
 * while the component is disabled are not replayed, so reset() asks for the current readiness
 * instead.
 */
#include "screens/greedy_video_button.h"

#include "ads/ad_mediation_controller.h"
#include "ui/widget.h"

void GreedyVideoButton::enable(bool b) {
  if (ui::Widget* w = uiWidget.Get()) w->SetAlpha(b ? 1.0f : kDimmedAlpha);
}

void GreedyVideoButton::reset() { enable(AdMediationController::RewardedVideoReady()); }

void GreedyVideoButton::OnEnable() {
  subscriptions_.Add(AdMediationController::OnIncentivizedAdLoaded, [this] { enable(true); });
  subscriptions_.Add(AdMediationController::OnIncentivizedAdShowed, [this] { enable(false); });
}

void GreedyVideoButton::OnDisable() { subscriptions_.RemoveAll(); }
