/*
 * Appends steps to a sequence and pads zero-length cases with one fixed time step.
 */
#include "ui_animation/sequence_extensions.h"

#include "tween/settings.h"

#include <utility>

std::shared_ptr<tween::Sequence> SequenceExtensions::Append(std::shared_ptr<tween::Sequence> s,
                                                            std::shared_ptr<tween::Tween> t) {
  if (!s || !t) return s;
  // Read before the move below, which leaves `t` empty.
  const bool instant = t->FullDuration() <= 0.0f;
  s->Append(std::move(t));
  if (instant) s->AppendInterval(tween::Settings::FixedTimeStep());
  return s;
}

std::shared_ptr<tween::Sequence> SequenceExtensions::AppendCallback2(std::shared_ptr<tween::Sequence> s,
                                                                     tween::Tween::Callback callback) {
  if (!s) return s;
  // The interval must go in first: it pushes the callback off the sequence's very start.
  if (s->FullDuration() <= 0.0f) s->AppendInterval(tween::Settings::FixedTimeStep());
  s->AppendCallback(std::move(callback));
  return s;
}
