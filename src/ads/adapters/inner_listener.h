#pragma once

#include "ads/ad_network_controller.h"

#include <memory>

/// Hears the Inneractive plug-in's reports for one banner request.
class IInnerListener {
 public:
  virtual ~IInnerListener() = default;
  virtual void onImpression() = 0;
  virtual void onError() = 0;
};

/// One banner request: its number and the adapter's two banner callback lists as they were when
/// the request was made (later additions to the adapter's lists are not heard). Reports reach
/// them only while the adapter forwards events and this is the latest request.
class InnerListener : public IInnerListener {
 public:
  InnerListener(int ID, const AdNetworkController::Callbacks& onBannerLoaded,
                const AdNetworkController::Callbacks& onBannerFailed);

  /// Logs, and raises onBannerLoaded("") when the request is current and it has listeners.
  void onImpression() override;
  /// Logs, and raises onBannerFailed("") when the request is current.
  void onError() override;

  int ID;
  std::shared_ptr<AdNetworkController::Callbacks> onBannerLoaded;
  std::shared_ptr<AdNetworkController::Callbacks> onBannerFailed;

 private:
  bool Current() const;
};
