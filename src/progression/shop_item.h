#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "ui/pointer_handler.h"

#include <string>

class GameController;
class RandomItem;

/// One slot of the bat shop: the bat it offers and its animated view. A click is announced to
/// the shop's screen, which equips the bat and moves the selection highlight to this slot. The
/// gameplay controller that keeps the selection is passed in by the caller.
class ShopItem : public engine::Component, public ui::PointerHandler {
 public:
  /// The bat's ID ("b0" ... "b8").
  std::string ID;
  engine::Ref<RandomItem> item;
  /// The bat's name, shown when a draw wins it (scene data); empty: the ID stands for it.
  std::string batName;

  /// A slot was clicked.
  static inline engine::Event<ShopItem*> OnTapped;

  /// Shows the bat's sprite, whether it is owned and whether it is in use; the slot of the bat
  /// in use becomes `game`'s current slot.
  void init(GameController& game);
  /// Moves the selection highlight from the current slot to this one, if this bat is owned.
  void selectItem(GameController& game);
  /// Removes the highlight before a draw; this slot stays the current one.
  void deselectItem(GameController& game);

  void OnClick() override;
};
