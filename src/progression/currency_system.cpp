/*
 * Keeps the player's currency amounts in one static map that static calls read and change. At
 * creation the single component registers itself, zeroes the map, then fills it from the save
 * store or, failing that, from the default document. Later additions and reductions meet in one
 * step that bounds the amount, raises the event and saves. Loading and saving both go through the
 * registered component, so it must be registered before either can work. A guarded entry stands
 * between the map and the save store and can hold writes back.
 */
#include "progression/currency_system.h"

#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "foundation/guarded_entry.h"
#include "foundation/xml_io.h"
#include "foundation/xml_serializer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDebugCoins = 500.0;

// Used only for log text, so a value without an enum name becomes "?" instead of failing.
std::string KindName(CurrencyType type) { return std::string(xml::EnumName(type).value_or("?")); }

}  // namespace

bool CurrencyAmount::WriteXml(pugi::xml_node element, std::string& error) const {
  return xml::WriteScalar(element, value, error);
}

// Parses into a local first, so a missing or malformed text leaves the previous value as it was.
bool CurrencyAmount::ReadXml(pugi::xml_node element, std::string& error) {
  double read = 0.0;
  std::string raw;
  if (!xml::ElementText(element, raw, error)) return false;
  if (!xml::ParseFloat(raw, read)) {
    error = xml::Shown(xml::Trim(raw)) + " is not a float";
    return false;
  }
  value = read;
  return true;
}

void CurrencySystem::OnCreate() {
  // A duplicate returns before it touches the static members, so the amounts of the first store
  // stay as they are.
  if (engine::Engine::Get().FindAll<CurrencySystem>(true).size() > 1) {
    engine::Log::Info("More than 1 currency system is not allowed");
    engine::DestroyNow(&Object());
    return;
  }
  // Must come before Load(), which finds savePath through Instance() and returns false without it.
  _Instance = this;
  // The static LoadDefaultSettings() reads this copy, so changing the member after creation has no
  // effect; savePath, in contrast, is read afresh at each load and save.
  _DefaultSettingPath = defaultSettingPath;
  engine::KeepAcrossScenes(&Object());
  _entry.Reset();

  // The map is static and outlives the component, so it is emptied here. Each kind then starts at
  // 0, which is what remains if neither source can be read.
  _CurrencyOwned.Clear();
  for (const auto& [type, name] : EnumNames(CurrencyType{})) _CurrencyOwned[type] = CurrencyAmount{};
  if (!Load()) LoadDefaultSettings();
}

void CurrencySystem::Update() {
  if (!useDebugMode) return;
  const float s = engine::Screen::Width() <= 320 ? 1.0f : 2.0f;
  if (engine::Gui::Button(engine::Gui::FromScreenPixels(150 * s, 15 * s, 90 * s, 25 * s), "+B.Coin")) {
    AddCurrency(CurrencyType::Coin, kDebugCoins);
  }
  if (engine::Gui::Button(engine::Gui::FromScreenPixels(150 * s, 50 * s, 90 * s, 25 * s), "-B.Coin")) {
    ReduceCurrency(CurrencyType::Coin, kDebugCoins);
  }
}

// A negative amount lowers the balance without the check for enough that ReduceCurrency makes, so
// the result can fall below 0.
void CurrencySystem::AddCurrency(CurrencyType type, double amount) {
  if (!std::isfinite(amount)) {
    engine::Log::Error("CurrencySystem: refused to add a non-finite amount of " + KindName(type));
    return;
  }
  Change(type, CurrencyOwned(type) + amount);
}

bool CurrencySystem::ReduceCurrency(CurrencyType type, double amount) {
  if (!std::isfinite(amount)) {
    engine::Log::Error("CurrencySystem: refused to reduce by a non-finite amount of " + KindName(type));
    return false;
  }
  // With 300 owned, taking 500 stops here with no event and no save; with 500 owned it goes on and
  // leaves 0.
  if (!IsEnoughCurrency(type, amount)) return false;
  Change(type, CurrencyOwned(type) - amount);
  return true;
}

void CurrencySystem::Change(CurrencyType type, double owned) {
  // For example, 9e14 owned plus 2e14 gives 1.1e15, which is stored as 1e15.
  if (std::abs(owned) > kMaxCurrencyAmount) {
    owned = std::clamp(owned, -kMaxCurrencyAmount, kMaxCurrencyAmount);
    engine::Log::Warning("CurrencySystem: the amount of " + KindName(type) + " stops at " +
                         xml::FloatText(owned, false));
  }
  // Stored before the event is raised, so a handler that asks CurrencyOwned() gets the new amount.
  _CurrencyOwned[type].value = owned;
  OnCurrencyOwnedChanged.Raise(type, owned);
  Save();
}

bool CurrencySystem::IsEnoughCurrency(CurrencyType type, double targetAmount) {
  return targetAmount <= CurrencyOwned(type);
}

double CurrencySystem::CurrencyOwned(CurrencyType type) {
  // Find() is used because indexing would insert an entry for an absent kind during a mere read.
  const CurrencyAmount* owned = _CurrencyOwned.Find(type);
  return owned != nullptr ? owned->value : 0.0;
}

void CurrencySystem::Save() {
  CurrencySystem* store = Instance();
  if (store == nullptr) {
    // Without a store nothing was loaded: writing now could replace the player's amounts.
    engine::Log::Error("CurrencySystem: no currency system is registered; the amounts are not saved");
    return;
  }
  _entry.Save(store->savePath, _CurrencyOwned);
}

bool CurrencySystem::Load() {
  CurrencySystem* store = Instance();
  if (store == nullptr || !XMLSerializer::Exists(store->savePath)) return false;
  platform::SaveRead<Amounts> read = XMLSerializer::TryDeserialize<Amounts>(store->savePath);
  switch (read.status) {
    case platform::SaveStatus::Ok:
      // The result can be ignored: with refuseOutOfRange false, no path returns false. No change
      // event is raised for loaded amounts.
      ReplaceAmounts(std::move(read.value), store->savePath, false);
      return true;
    case platform::SaveStatus::Missing:
      return false;
    case platform::SaveStatus::Unreadable:
      if (!_entry.SetAsideOrPend(store->savePath)) {
        engine::Log::Error(
            "CurrencySystem: using the default amounts; they are not written while the unreadable "
            "entry is in its place");
      }
      return false;
    case platform::SaveStatus::Unavailable:
      // Must happen before returning false, because OnCreate() then calls LoadDefaultSettings(),
      // which ends in Save().
      _entry.HoldWrites();
      engine::Log::Error("CurrencySystem: the amounts could not be loaded (" + read.reason +
                         "); using the default amounts in memory, and nothing is written this run");
      return false;
  }
  return false;
}

void CurrencySystem::LoadDefaultSettings() {
  std::optional<std::string> text = engine::Resources::LoadText(_DefaultSettingPath);
  // A missing resource and a failed parse both end as nullopt, so one check below covers them.
  std::optional<Amounts> amounts = text ? XMLSerializer::Deserialize2<Amounts>(*text) : std::nullopt;
  if (!amounts || !ReplaceAmounts(std::move(*amounts), _DefaultSettingPath, true)) {
    // Saving zeros now would hide the defaults from every later start.
    engine::Log::Error("CurrencySystem: the default amounts '" + _DefaultSettingPath +
                       "' could not be read; every amount stays 0 and nothing is saved");
    return;
  }
  // Creates the stored entry, so later starts load it instead of the defaults.
  Save();
}

// Works on its own copy and moves it into the shared map only at the end, so a refusal halfway
// through leaves the current amounts untouched.
bool CurrencySystem::ReplaceAmounts(Amounts amounts, std::string_view source, bool refuseOutOfRange) {
  // A kind missing from a document would have no amount at all, and a non-finite one would stay
  // so forever: both count 0.
  for (const auto& [type, name] : EnumNames(CurrencyType{})) {
    CurrencyAmount* amount = amounts.Find(type);
    if (amount == nullptr) {
      engine::Log::Warning("CurrencySystem: " + std::string(source) + " has no amount of " + std::string(name) +
                           "; counting 0");
      amounts[type] = CurrencyAmount{};
    } else if (!std::isfinite(amount->value)) {
      // Tested before the range, since an infinity would otherwise be clamped to 1e15 instead of
      // counting 0.
      engine::Log::Warning("CurrencySystem: " + std::string(source) + " has a non-finite amount of " +
                           std::string(name) + "; counting 0");
      amount->value = 0.0;
    } else if (std::abs(amount->value) > kMaxCurrencyAmount) {
      const std::string range = " is outside -1e15 to 1e15";
      // An amount of 2e15 rejects the whole default document, while the same amount in a saved
      // entry becomes 1e15 and the other kinds are kept.
      if (refuseOutOfRange) {
        engine::Log::Error("CurrencySystem: " + std::string(source) + ": the amount of " + std::string(name) + " " +
                           xml::FloatText(amount->value, false) + range);
        return false;
      }
      // The player's amount, as near as the store can hold it.
      amount->value = std::clamp(amount->value, -kMaxCurrencyAmount, kMaxCurrencyAmount);
      engine::Log::Warning("CurrencySystem: " + std::string(source) + ": the amount of " + std::string(name) + range +
                           "; using " + xml::FloatText(amount->value, false) + " (the nearest bound)");
    }
  }
  _CurrencyOwned = std::move(amounts);
  return true;
}
