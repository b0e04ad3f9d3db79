#pragma once

#include <array>
#include <string_view>
#include <utility>

/// The kinds of currency the currency store keeps; stored by name.
enum class CurrencyType { Coin = 0, PCoin = 1, Item = 2, Gold = 3 };

/// Every kind with its name, in value order (the XML form writes the names).
constexpr std::array<std::pair<CurrencyType, std::string_view>, 4> EnumNames(CurrencyType) {
  return {{{CurrencyType::Coin, "Coin"},
           {CurrencyType::PCoin, "PCoin"},
           {CurrencyType::Item, "Item"},
           {CurrencyType::Gold, "Gold"}}};
}
