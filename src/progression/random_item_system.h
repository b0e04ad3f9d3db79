#pragma once

#include "engine/animation_curve.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"

#include <vector>

class RandomItem;

/// Runs the bat shop's random draw: it walks a highlight over the candidate slots with growing
/// delays, stops on the winner and announces it (OnFinishedRandomItem when the highlights end,
/// OnFinishedGetNewItem when its reveal ends). setRandom answers the winner at once, so the
/// caller can pay for it and own it before anything plays. One per scene; the first one created
/// registers itself.
class RandomItemSystem : public engine::Component {
 public:
  /// Range of the draw's total spread of delays, in seconds.
  float randomDurationMin = 2.0f;
  float randomDurationMax = 4.0f;
  /// Range of the number of highlights (the maximum excluded).
  int randomTimesMin = 10;
  int randomTimesMax = 20;
  /// Shapes the delays over [0, 1]; a rising curve slows the highlight down (scene data). With
  /// c candidates an item is lit again c steps later: its highlight must have ended by then,
  /// which the curve's smallest c-step rise times randomDurationMin has to allow.
  engine::AnimationCurve randomAnimationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  /// Not used by the draw.
  std::vector<engine::Ref<RandomItem>> l_testRandom;
  /// Highlights still running.
  int _animatingRandom = 0;
  /// The winner setRandom answered; the one revealed when the last highlight ends.
  engine::Ref<RandomItem> _winner;

  static inline engine::Ref<RandomItemSystem> _Instance;
  static inline engine::Event<> OnStartedRandomItem;
  /// The winner's highlight ended: the bat is equipped.
  static inline engine::Event<RandomItem*> OnFinishedRandomItem;
  /// The winner's reveal ended: the bat is owned.
  static inline engine::Event<RandomItem*> OnFinishedGetNewItem;

  /// The registered system, or none.
  static RandomItemSystem* GetInstance() { return _Instance.Get(); }

  /// Starts a draw among `l_ri` (reordered in place) and answers the expected winner; none,
  /// logged, for an empty list.
  RandomItem* setRandom(std::vector<RandomItem*>& l_ri);
  /// Shuffles `l_ri` in place and answers the highlight sequence over it.
  std::vector<RandomItem*> getRandomListOrder(std::vector<RandomItem*>& l_ri);
  /// Waits `delay` seconds of game time, then highlights `ri` with the sound "random".
  engine::Routine animateRandomItem(engine::Ref<RandomItem> ri, float delay);
  /// Each highlight's end; the last one reveals the winner setRandom answered (the one paid
  /// for), whichever highlight happened to report last.
  void finishedAnimatingRandom(RandomItem* ri);
  void finishedAnimatingGet(RandomItem* ri);

 protected:
  void OnCreate() override;
};
