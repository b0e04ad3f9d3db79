#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/widget.h"

/// Shows its widget only while the game is in fever (three homeruns in a row, or more): the heat
/// haze behind the ball. Hidden, the haze costs the renderer nothing.
class FeverHaze : public engine::Component {
 public:
  engine::Ref<ui::Widget> widget;

 protected:
  void OnEnable() override { Update(); }
  void Update() override;
};
