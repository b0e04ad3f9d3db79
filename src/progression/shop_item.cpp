/*
 * Shows one slot's bat and keeps a single selection highlight among the slots. Ownership and use
 * are asked of the game controller, whose currentSelectedBatItem is the state shared by the slots:
 * selectItem reads it to find the highlight to remove, then points it at itself.
 */
#include "progression/shop_item.h"

#include "engine/log.h"
#include "game/game_controller.h"
#include "progression/random_item.h"

void ShopItem::init(GameController& game) {
  RandomItem* view = item.Get();
  if (view == nullptr) {
    engine::Log::Error("ShopItem " + ID + ": no view");
    return;
  }
  view->setItem(ID);
  const bool owned = game.isBatOwned(ID);
  view->ownedChar(owned);
  if (owned) view->selectingChar(game.isUsingBat(ID));
  if (game.isUsingBat(ID)) game.currentSelectedBatItem = this;
}

void ShopItem::OnClick() { OnTapped.Raise(this); }

void ShopItem::selectItem(GameController& game) {
  if (!game.isBatOwned(ID)) return;
  ShopItem* current = game.currentSelectedBatItem.Get();
  if (current == this) return;
  if (RandomItem* view = item.Get()) view->selectingChar(true);
  // There may be no current slot yet.
  if (current != nullptr) {
    if (RandomItem* other = current->item.Get()) other->selectingChar(false);
  }
  game.currentSelectedBatItem = this;
}

void ShopItem::deselectItem(GameController& game) {
  if (!game.isBatOwned(ID)) return;
  if (RandomItem* view = item.Get()) view->selectingChar(false);
  // The current slot may be another one, so both highlights are removed.
  if (ShopItem* current = game.currentSelectedBatItem.Get()) {
    if (RandomItem* other = current->item.Get()) other->selectingChar(false);
  }
  game.currentSelectedBatItem = this;
}
