#pragma once

#include "engine/component.h"
#include "engine/ref.h"

#include <vector>

class UITweenerAnimation;
namespace ui {
class Label;
class ParticleSystem;
}  // namespace ui

/// The pop-up that shows coins just granted for a video; it closes itself. One per scene: the
/// first one created registers itself.
class GetCoinController : public engine::Component {
 public:
  /// Collections "showGetCoin" and "closeGetCoin".
  engine::Ref<UITweenerAnimation> uiTweenerAnimation_root;
  std::vector<engine::Ref<ui::ParticleSystem>> effects;
  engine::Ref<ui::Label> uiLabel_getCoins;

  /// The registered pop-up, or none.
  static GetCoinController* GetInstance() { return instance_.Get(); }

  /// Shows "+" and the amount, plays the effects, and closes `autoCloseAfter` seconds of game
  /// time later.
  void showGetCoinsEff(int getCoin, float autoCloseAfter);
  void close();

  /// The last amount and delay asked for (read by the gameplay's tests).
  int lastCoins = 0;
  float lastAutoCloseAfter = 0.0f;

 protected:
  void OnCreate() override;

 private:
  static inline engine::Ref<GetCoinController> instance_;
};
