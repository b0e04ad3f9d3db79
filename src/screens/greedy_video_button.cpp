#include "screens/greedy_video_button.h"

#include "ads/ad_mediation_controller.h"
#include "ui/widget.h"

void GreedyVideoButton::enable(bool b) {
  if (ui::Widget* w = uiWidget.Get()) w->SetAlpha(b ? 1.0f : kDimmedAlpha);
}

void GreedyVideoButton::reset() { enable(AdMediationController::RewardedVideoReady()); }

void GreedyVideoButton::OnEnable() {
  loadedToken_ = AdMediationController::OnIncentivizedAdLoaded.Add([this] { enable(true); });
  showedToken_ = AdMediationController::OnIncentivizedAdShowed.Add([this] { enable(false); });
}

void GreedyVideoButton::OnDisable() {
  AdMediationController::OnIncentivizedAdLoaded.Remove(loadedToken_);
  AdMediationController::OnIncentivizedAdShowed.Remove(showedToken_);
  loadedToken_ = {};
  showedToken_ = {};
}
