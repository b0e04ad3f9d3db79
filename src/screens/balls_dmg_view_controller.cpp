/*
 * Styles a label by hit order and starts its animation, two separate calls that each do nothing
 * when their reference is empty.
 */
#include "screens/balls_dmg_view_controller.h"

#include "ui_animation/ui_tweener_animation.h"

#include <string>

void BallsDmgViewController::setDmgValue(int dmg, int i) {
  ui::Label* label = uiLabel_dmg.Get();
  if (label == nullptr) return;
  // The sign is plain text in front of the number, so 12 shows as "-12".
  label->SetText("-" + std::to_string(dmg));
  switch (i) {
    case 1:
    case 2:
    case 3:
      label->SetColor(c_nomral);
      label->SetFontSize(static_cast<float>(s_normal));
      break;
    case 4:
      label->SetColor(c_homerun);
      label->SetFontSize(static_cast<float>(s_homerun));
      break;
    case 5:
      label->SetColor(c_prefect);
      label->SetFontSize(static_cast<float>(s_prefect));
      break;
    default:
      break;
  }
}

// Both flags are true: forward, and reset to the start first.
void BallsDmgViewController::play() {
  if (UITweenerAnimation* animation = uiTweenAnimation_dmg.Get()) animation->Play("dmg", true, true);
}
