/*
 * Makes delayed calls out of plain tweens that carry the callback as OnComplete and play through
 * the Manager.
 */
#include "tween/tweens.h"

#include <algorithm>

namespace tween {

std::shared_ptr<Tween> Tweens::DelayedCall(float delay, Tween::Callback callback, bool ignoreTimeScale) {
  auto call = std::make_shared<Tween>(delay);
  call->SetIgnoreTimeScale(ignoreTimeScale).OnComplete(std::move(callback));
  Manager::Add(call);
  return call;
}

std::shared_ptr<Tween> Tweens::CallAfterFrames(int frames, Tween::Callback callback) {
  auto call = std::make_shared<Tween>(0.0f);
  // Set before Add; 0 or a negative count still waits for the next update.
  call->framesLeft_ = std::max(1, frames);
  call->OnComplete(std::move(callback));
  Manager::Add(call);
  return call;
}

}  // namespace tween
