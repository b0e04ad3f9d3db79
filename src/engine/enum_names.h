#pragma once

// Enumeration names from one table per enumeration. An enumeration lists its values with their
// names in a function found by argument lookup, beside the enumeration itself:
//
//   constexpr std::array<std::pair<CurrencyType, std::string_view>, 4> EnumNames(CurrencyType) {
//     return {{{CurrencyType::Coin, "Coin"}, ...}};
//   }
//
// Logs, readers and the XML form all take the names from that table, so a name is written once.
// It lives in engine, header only, so that every floor (services, ads, the game) can use it.

#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

/// An enumeration with a name table (see the top of this file).
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumNames(e);
};

/// The name of `value` in its table; none for a value outside it.
template <NamedEnum E>
constexpr std::optional<std::string_view> EnumName(E value) {
  for (const auto& [v, name] : EnumNames(value)) {
    if (v == value) return std::string_view(name);
  }
  return std::nullopt;
}

/// The value named exactly `text`; none when no entry has that name.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view text) {
  for (const auto& [v, name] : EnumNames(E{})) {
    if (std::string_view(name) == text) return v;
  }
  return std::nullopt;
}

}  // namespace engine
