#pragma once

#include "tween/sequence.h"

#include <memory>

/// Helpers for sequences of the tween library, so that zero-length steps never run in the same
/// update as the step before them.
struct SequenceExtensions {
  /// Appends `t` to `s`, followed by an interval of one fixed time step when `t` lasts 0 s.
  /// Answers `s`; a missing `s` answers none and a missing `t` appends nothing.
  static std::shared_ptr<tween::Sequence> Append(std::shared_ptr<tween::Sequence> s, std::shared_ptr<tween::Tween> t);
  /// Appends `callback` to `s`, after an interval of one fixed time step when `s` lasts 0 s so far.
  /// Answers `s`; a missing `s` answers none.
  static std::shared_ptr<tween::Sequence> AppendCallback2(std::shared_ptr<tween::Sequence> s,
                                                          tween::Tween::Callback callback);
};
