#pragma once

#include "engine/component.h"
#include "engine/event.h"

#include <string>

namespace ui {

/// Keeps the label on its object showing the translation of its key, now and after every
/// change of language.
class Localize : public engine::Component {
 public:
  const std::string& Key() const { return key_; }
  /// Shows the new key's text at once when enabled.
  void SetKey(std::string key);
  /// Sets the label's text from the key (nothing without a key or a label).
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string key_;
  engine::EventToken token_;
};

}  // namespace ui
