#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

class RandomItem;

/// One slot of the bat shop: the bat it offers and its animated view.
class ShopItem : public engine::Component {
 public:
  /// The bat's ID ("b0" ... "b8").
  std::string ID;
  engine::Ref<RandomItem> item;
};
