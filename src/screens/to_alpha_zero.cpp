/*
 * Sets the widget's alpha to zero on start; an unset reference is skipped.
 */
#include "screens/to_alpha_zero.h"

void ToAlphaZero::OnStart() {
  if (ui::Widget* w = widget.Get()) w->SetAlpha(0.0f);
}
