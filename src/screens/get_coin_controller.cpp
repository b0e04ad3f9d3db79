/*
 * Fills the label, starts the show animation and the effects, then books the closing animation
 * through a delayed tween call. Root, label and effects are each optional, and one that is unset
 * is passed over.
 */
#include "screens/get_coin_controller.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "tween/tweens.h"
#include "ui/label.h"
#include "ui/particle_system.h"
#include "ui_animation/ui_tweener_animation.h"

#include <string>

void GetCoinController::OnCreate() {
  if (instance_ && instance_.Get() != this) {
    engine::Log::Warning("More than 1 GetCoinController. Destroy");
    // The whole scene object goes, not just this component. Returning at once leaves instance_ on
    // the first pop-up.
    engine::DestroyNow(&Object());
    return;
  }
  instance_ = this;
}

void GetCoinController::showGetCoinsEff(int getCoin, float autoCloseAfter) {
  lastCoins = getCoin;
  lastAutoCloseAfter = autoCloseAfter;
  if (ui::Label* label = uiLabel_getCoins.Get()) label->SetText("+" + std::to_string(getCoin));
  if (UITweenerAnimation* root = uiTweenerAnimation_root.Get()) root->EnableAndPlay("showGetCoin", true, true);
  for (const engine::Ref<ui::ParticleSystem>& effect : effects) {
    engine::Log::Info("PLay particle");
    if (ui::ParticleSystem* p = effect.Get()) p->Play();
  }
  // A delayed call, not a routine: the pop-up's object may be inactive between shows.
  engine::Ref<GetCoinController> self = this;
  // The callback holds a reference instead of this, so a pop-up destroyed before the delay ends is
  // not called.
  tween::Tweens::DelayedCall(autoCloseAfter, [self] {
    if (GetCoinController* popUp = self.Get()) popUp->close();
  });
}

void GetCoinController::close() {
  if (UITweenerAnimation* root = uiTweenerAnimation_root.Get()) root->PlayAndDisable("closeGetCoin", true, true);
}
