#pragma once

#include "foundation/xml_serializer.h"

#include <string_view>

/// The careful-save rules for one save-store entry whose load went wrong. A store that could not
/// answer holds every write back for the run, since writing could replace a record it never
/// showed. An unreadable entry that could not be moved aside stays pending: each save moves it
/// first and writes only once it is out of the way. Main thread only.
class GuardedEntry {
 public:
  /// Back to free writes (a new load starts).
  void Reset() { *this = GuardedEntry{}; }
  /// The store could not answer: nothing is written this run.
  void HoldWrites() { held_ = true; }
  /// Moves the unreadable entry `fileName` aside; when it cannot be moved, it is kept pending and
  /// false is answered.
  bool SetAsideOrPend(std::string_view fileName);

  /// Whether a write of `fileName` may go ahead now: not held, and a pending entry moved aside.
  bool ReadyToWrite(std::string_view fileName);

  /// Serializes `instance` under `fileName` when ReadyToWrite; false when nothing was written.
  template <typename T>
  bool Save(std::string_view fileName, const T& instance) {
    if (!ReadyToWrite(fileName)) return false;
    return XMLSerializer::Serialize(fileName, instance);
  }

 private:
  bool held_ = false;
  bool asidePending_ = false;
};
