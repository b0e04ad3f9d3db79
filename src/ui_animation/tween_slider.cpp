/*
 * Shows the fraction of a running number and reports its whole part when that differs from
 * i_lastVal; a jump from 1 to 3 within one sample reports only 3.
 */
#include "ui_animation/tween_slider.h"

#include <cmath>

void TweenSlider::OnUpdate(float factor, bool /*isFinished*/) {
  const float v = (1.0f - factor) * from + factor * to;
  // Clamped so that the whole part always fits an int.
  const float whole = std::trunc(std::fmax(std::fmin(v, 2.0e9f), -2.0e9f));
  float shown = v - whole;
  // Ending on 3.0 leaves a fraction of 0, which would show an empty bar.
  if (shown == 0.0f && factor == 1.0f && !b_setZeroWhenFull) shown = 1.0f;
  if (!m_slider) m_slider = GetComponent<ui::ProgressBar>();
  if (m_slider) m_slider->SetValue(shown);

  const int reached = static_cast<int>(whole);
  if (!HasStarted()) {
    i_lastVal = reached;
  } else if (reached != i_lastVal) {
    i_lastVal = reached;
    if (OnRoundTrip) OnRoundTrip(reached);
  }
}
