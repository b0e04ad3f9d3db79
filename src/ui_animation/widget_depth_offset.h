#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "ui/widget.h"

/// Puts its own widget `depthOffset` depths above a reference widget, once, on the first frame
/// both exist (later changes of the reference are not followed).
class WidgetDepthOffset : public engine::Component {
 public:
  engine::Ref<ui::Widget> widget;
  int depthOffset = 0;
  engine::Ref<ui::Widget> m_widget;
  bool b_inited = false;

 protected:
  void OnCreate() override;
  void Update() override;
};
