/*
 * Turns a list of candidate slots into a timed run of highlights and a reveal. setRandom fixes the
 * sequence, the winner and the count, then starts one delayed routine per highlight. The views
 * report each end back here, and the report that brings the count to zero reveals the winner and
 * raises the event. Each highlight must be counted down exactly once, or the draw never ends.
 */
#include "progression/random_item_system.h"

#include "audio/app_audio_controller.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "progression/random_item.h"

#include <algorithm>
#include <cstddef>
#include <utility>

void RandomItemSystem::OnCreate() {
  if (_Instance && _Instance.Get() != this) {
    engine::Log::Warning("More than 1 RandomItemSystem. Destroy");
    engine::DestroyNow(&Object());
    return;
  }
  _Instance = this;
}

RandomItem* RandomItemSystem::setRandom(std::vector<RandomItem*>& l_ri) {
  if (l_ri.empty()) {
    engine::Log::Error("RandomItemSystem: a draw needs at least one candidate");
    return nullptr;
  }
  OnStartedRandomItem.Raise();
  std::vector<RandomItem*> order = getRandomListOrder(l_ri);
  const int n = static_cast<int>(order.size());
  const float d = engine::Random::Range(randomDurationMin, randomDurationMax);
  // Set before any routine starts, since finishedAnimatingRandom ignores reports while the count
  // is zero.
  _animatingRandom = n;
  _winner = order.back();
  for (int i = 0; i < n; i++) {
    // Runs from 0 up to but not including 1. With n = 10, d = 3 and the default straight curve,
    // the delays are 0, 0.3, 0.6 and so on to 2.7 seconds, all counted from now.
    const float at = (1.0f / static_cast<float>(n)) * static_cast<float>(i);
    StartRoutine(animateRandomItem(order[static_cast<std::size_t>(i)], d * randomAnimationCurve.Evaluate(at)));
  }
  return order.back();
}

std::vector<RandomItem*> RandomItemSystem::getRandomListOrder(std::vector<RandomItem*>& l_ri) {
  // Fisher-Yates shuffle: the last open place takes a random item from those up to and including
  // itself, then the range shrinks by one.
  for (std::size_t m = l_ri.size(); m >= 2; m--) {
    const auto k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m)));
    std::swap(l_ri[k], l_ri[m - 1]);
  }
  const int a = engine::Random::Range(randomTimesMin, randomTimesMax);
  const std::size_t c = l_ri.size();
  // A lone candidate is lit once, as repeats would light it again before its highlight ended.
  if (c == 1) return {l_ri.front()};
  std::vector<RandomItem*> order;
  order.reserve(static_cast<std::size_t>(std::max(a, 0)));
  // Walks the shuffled list in circles. With c = 3 and a = 10 the last index is 9 % 3 = 0, so the
  // first shuffled item wins.
  for (int i = 0; i < a; i++) order.push_back(l_ri[static_cast<std::size_t>(i) % c]);
  return order;
}

engine::Routine RandomItemSystem::animateRandomItem(engine::Ref<RandomItem> ri, float delay) {
  co_await engine::Wait{delay};
  RandomItem* item = ri.Get();
  if (item == nullptr) {
    // A slot removed mid-draw still counts as ended, so the draw can finish.
    engine::Log::Warning("RandomItemSystem: a highlighted slot is gone");
    finishedAnimatingRandom(nullptr);
    co_return;
  }
  item->system = this;
  if (item->animatingRandom) {
    // Highlighted again before its last highlight ended: that one would never report, and the
    // draw would never finish. Count it as ended here.
    engine::Log::Warning("RandomItemSystem: " + item->Name() + " highlighted again before its highlight ended");
    item->animatingRandom = false;
    finishedAnimatingRandom(item);
  }
  item->randomAnimation();
  AppAudioController::playSFX("random");
}

void RandomItemSystem::finishedAnimatingRandom(RandomItem* ri) {
  if (_animatingRandom <= 0) {
    engine::Log::Warning("RandomItemSystem: a highlight ended outside a draw");
    return;
  }
  _animatingRandom--;
  if (_animatingRandom > 0) return;
  engine::Log::Info("finishedAnimatingRandom");
  if (RandomItem* winner = _winner.Get()) ri = winner;
  // Cleared before the reveal and the event, so a listener that starts another draw keeps its new
  // winner.
  _winner = nullptr;
  if (ri != nullptr) ri->getNewAnimation();
  AppAudioController::playSFX("gotNewItem");
  OnFinishedRandomItem.Raise(ri);
}

void RandomItemSystem::finishedAnimatingGet(RandomItem* ri) { OnFinishedGetNewItem.Raise(ri); }
