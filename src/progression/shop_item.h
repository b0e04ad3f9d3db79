#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/pointer_handler.h"

class RandomItem;

/// One slot of the bat shop: the bat it offers and its animated view. A click asks the game
/// view to equip the bat, then moves the selection highlight to this slot.
class ShopItem : public engine::Component, public ui::PointerHandler {
 public:
  /// The bat's ID ("b0" ... "b8").
  std::string ID;
  engine::Ref<RandomItem> item;
  /// The bat's name, shown when a draw wins it (scene data); empty: the ID stands for it.
  std::string batName;

  /// Shows the bat's sprite, whether it is owned and whether it is in use; the slot of the bat
  /// in use becomes the gameplay controller's current slot.
  void init();
  /// Moves the selection highlight from the current slot to this one, if this bat is owned.
  void selectItem();
  /// Removes the highlight before a draw; this slot stays the current one.
  void deselectItem();

  void OnClick() override;
};
