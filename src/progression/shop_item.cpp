#include "progression/shop_item.h"

#include "engine/log.h"
#include "game/game_controller.h"
#include "progression/random_item.h"
#include "screens/game_view_controller.h"

void ShopItem::init() {
  GameController* game = GameController::GetInstance();
  RandomItem* view = item.Get();
  if (game == nullptr || view == nullptr) {
    engine::Log::Error("ShopItem " + ID + ": no gameplay controller or no view");
    return;
  }
  view->setItem(ID);
  const bool owned = game->isBatOwned(ID);
  view->ownedChar(owned);
  if (owned) view->selectingChar(game->isUsingBat(ID));
  if (game->isUsingBat(ID)) game->currentSelectedBatItem = this;
}

void ShopItem::OnClick() {
  GameController* game = GameController::GetInstance();
  GameViewController* view = game ? game->gameViewController.Get() : nullptr;
  if (view == nullptr) {
    engine::Log::Error("ShopItem " + ID + ": no game view to tap");
    return;
  }
  view->onShopItemTapped(ID);
  // A locked shop ignored the tap and equipped nothing, so the highlight stays where it is.
  if (view->_disableAllShopBtn) return;
  selectItem();
}

void ShopItem::selectItem() {
  GameController* game = GameController::GetInstance();
  if (game == nullptr || !game->isBatOwned(ID)) return;
  ShopItem* current = game->currentSelectedBatItem.Get();
  if (current == this) return;
  if (RandomItem* view = item.Get()) view->selectingChar(true);
  if (current != nullptr) {
    if (RandomItem* other = current->item.Get()) other->selectingChar(false);
  }
  game->currentSelectedBatItem = this;
}

void ShopItem::deselectItem() {
  GameController* game = GameController::GetInstance();
  if (game == nullptr || !game->isBatOwned(ID)) return;
  if (RandomItem* view = item.Get()) view->selectingChar(false);
  if (ShopItem* current = game->currentSelectedBatItem.Get()) {
    if (RandomItem* other = current->item.Get()) other->selectingChar(false);
  }
  game->currentSelectedBatItem = this;
}
