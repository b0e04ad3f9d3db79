/*
 * Falls back to the panel on its own object, and writes the depth only when it differs from the
 * sum.
 */
#include "screens/panel_offset.h"

void PanelOffset::OnCreate() {
  if (panel.Get() == nullptr) panel = GetComponent<ui::Panel>();
}

void PanelOffset::Update() {
  ui::Panel* own = panel.Get();
  ui::Panel* target = targetPanel.Get();
  if (own == nullptr || target == nullptr) return;
  if (own->Depth() != target->Depth() + i_offset) own->SetDepth(target->Depth() + i_offset);
}
