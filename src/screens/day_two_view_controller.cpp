/*
 * Plays one animation both ways to open and close a dialog, and announces the accepted invitation.
 */
#include "screens/day_two_view_controller.h"

#include "ui_animation/ui_tweener_animation.h"

void DayTwoViewController::openDialog(bool b) {
  canClick = b;
  dialogOpen = b;
  openRequests++;
  if (UITweenerAnimation* root = uiTweener_root.Get()) root->Play("open", b, true);
}

void DayTwoViewController::clicked(DayTwoViewButtonType type) {
  switch (type) {
    case DayTwoViewButtonType::GO:
      openDialog(false);
      // Raised after the close, so listeners already find canClick false.
      OnClickedGo.Raise();
      break;
  }
}
