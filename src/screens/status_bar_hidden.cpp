/*
 * Turns the asset's two fields into one status bar mode; HideStatusBar wins, so the style counts
 * only when it is false.
 */
#include "screens/status_bar_hidden.h"

#include "engine/screen.h"

void StatusBarHidden::OnEnable() const {
  if (HideStatusBar) {
    engine::Screen::SetStatusBar(engine::StatusBarMode::Hidden);
    return;
  }
  engine::Screen::SetStatusBar(style == Style::Translucent ? engine::StatusBarMode::Translucent
                                                           : engine::StatusBarMode::Visible);
}
