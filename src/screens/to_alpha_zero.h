#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/widget.h"

/// Starts a widget invisible (a tween fades it in later).
class ToAlphaZero : public engine::Component {
 public:
  engine::Ref<ui::Widget> widget;

 protected:
  void OnStart() override;
};
