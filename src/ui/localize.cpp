/*
 * Puts the translation of the stored key on the label of the same object: when the key changes
 * while enabled, on enabling, and on each OnLocalize event until disabling removes the
 * subscription.
 */
#include "ui/localize.h"

#include "ui/label.h"
#include "ui/localization.h"

namespace ui {

void Localize::SetKey(std::string key) {
  key_ = std::move(key);
  if (IsActiveAndEnabled()) Refresh();
}

void Localize::Refresh() {
  if (key_.empty()) return;
  if (Label* label = GetComponent<Label>()) label->SetText(Localization::Get(key_));
}

void Localize::OnEnable() {
  token_ = Localization::OnLocalize().Add([this] { Refresh(); });
  Refresh();
}

void Localize::OnDisable() { Localization::OnLocalize().Remove(token_); }

}  // namespace ui
