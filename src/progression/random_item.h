#pragma once

#include "engine/component.h"
#include "engine/ref.h"

class ShopItem;

/// The animated view of a shop slot; the draw announces its winner by it.
class RandomItem : public engine::Component {
 public:
  /// The slot this view belongs to.
  engine::Ref<ShopItem> shopItem;
};
