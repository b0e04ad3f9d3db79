/*
 * Two flags decide whether an entry may be written; a move that failed is tried again before the
 * next write.
 */
#include "foundation/guarded_entry.h"

bool GuardedEntry::SetAsideOrPend(std::string_view fileName) {
  if (XMLSerializer::SetAside(fileName)) return true;
  asidePending_ = true;
  return false;
}

bool GuardedEntry::ReadyToWrite(std::string_view fileName) {
  if (held_) return false;
  if (asidePending_) {
    if (!XMLSerializer::SetAside(fileName)) return false;
    asidePending_ = false;
  }
  return true;
}
