#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/panel.h"

/// Keeps `panel` drawn `i_offset` depths above `targetPanel`, following it every frame.
class PanelOffset : public engine::Component {
 public:
  engine::Ref<ui::Panel> targetPanel;
  engine::Ref<ui::Panel> panel;
  int i_offset = 0;

 protected:
  void OnCreate() override;
  void Update() override;
};
