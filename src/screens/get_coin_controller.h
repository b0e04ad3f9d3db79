#pragma once

#include "engine/component.h"
#include "engine/ref.h"

/// The pop-up that shows coins won by a video. The first one created registers itself.
class GetCoinController : public engine::Component {
 public:
  /// The registered pop-up, or none.
  static GetCoinController* GetInstance() { return instance_.Get(); }

  /// Shows "+" and the amount; it closes itself after `autoCloseAfter` seconds.
  void showGetCoinsEff(int getCoin, float autoCloseAfter) {
    lastCoins = getCoin;
    lastAutoCloseAfter = autoCloseAfter;
    shown++;
  }

  int lastCoins = 0;
  float lastAutoCloseAfter = 0.0f;
  int shown = 0;

 protected:
  void OnCreate() override {
    if (!instance_) instance_ = this;
  }

 private:
  static inline engine::Ref<GetCoinController> instance_;
};
