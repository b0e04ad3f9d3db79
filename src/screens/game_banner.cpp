#include "screens/game_banner.h"

#include "ads/ad_mediation_controller.h"
#include "ads/ad_network_controller.h"
#include "ads/banner_view_controller.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "services/ad_mediation_profile.h"

namespace {

// From the show request on: a network may put its ad up before it reports it shown.
bool FullScreenAdUnderWay(const AdMediationController& amc) {
  for (const ADType kind : {ADType::Interstitial, ADType::Video, ADType::IncentivizedAd}) {
    const AdMediationController::KindState& state = amc.State(kind);
    if (state.isShowed || state.isTryingToShow) return true;
  }
  return false;
}

}  // namespace

void GameBanner::OnEnable() {
  failedToken_ = AdMediationController::OnBannerFailed.Add([] {
    if (BannerViewController* view = BannerViewController::GetInstance()) view->BannerGone();
  });
  // A banner whose load was under way when it was hidden may still be put on screen (ironSource
  // does, after this report): it is taken down again on the next update.
  loadedToken_ = AdMediationController::OnBannerLoaded.Add([this] {
    if (!wanted_) strayBanner_ = true;
  });
}

void GameBanner::OnDisable() {
  AdMediationController::OnBannerFailed.Remove(failedToken_);
  AdMediationController::OnBannerLoaded.Remove(loadedToken_);
}

void GameBanner::Update() {
  if (!AdMediationController::IsInited()) return;
  AdMediationController* amc = AdMediationController::GetInstance();
  const GameController* game = GameController::GetInstance();
  if (amc == nullptr || game == nullptr) return;
  if (!configRead_) {
    // A configuration given to the mediation in place of the shipped one speaks for banners too.
    configRead_ = true;
    if (amc->appConfig) bannersEnabled = amc->appConfig->bannerAds;
  }

  const bool screen = game->state == GameState::TitleScreen || game->state == GameState::Gameover;
  Want(bannersEnabled && screen && !FullScreenAdUnderWay(*amc));

  if (strayBanner_) {
    strayBanner_ = false;
    if (!wanted_) amc->hideBannerAd("");
  }
  // The mediation's own refresh takes the banner down before it loads the next one.
  const bool refreshing = amc->GetBannerState().isRefreshing;
  if (refreshing && !refreshing_) {
    if (BannerViewController* view = BannerViewController::GetInstance()) view->BannerGone();
  }
  refreshing_ = refreshing;
}

void GameBanner::Want(bool wanted) {
  if (wanted == wanted_) return;
  wanted_ = wanted;
  AdMediationController* amc = AdMediationController::GetInstance();
  BannerViewController* view = BannerViewController::GetInstance();
  if (wanted) {
    if (view != nullptr) view->ShowBanner();
    // The layout makes room once the banner's loaded report comes.
    amc->showBannerAd(AdNetworkController::BannerPosition::Bottom, "");
  } else {
    amc->hideBannerAd("");
    if (view != nullptr) {
      view->HideBanner();
      view->BannerGone();
    }
  }
  refreshing_ = amc->GetBannerState().isRefreshing;
}
