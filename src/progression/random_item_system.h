#pragma once

#include "engine/component.h"
#include "engine/event.h"

class RandomItem;

/// Runs the bat shop's random draw and announces its winner.
class RandomItemSystem : public engine::Component {
 public:
  static inline engine::Event<> OnStartedRandomItem;
  /// The winner's highlight ended: the bat is equipped.
  static inline engine::Event<RandomItem*> OnFinishedRandomItem;
  /// The winner's reveal ended: the bat is owned.
  static inline engine::Event<RandomItem*> OnFinishedGetNewItem;
};
