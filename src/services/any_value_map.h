#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Quorvel::Utils {

/// A value of an analytics parameter: none, or one of the kinds the game holds.
using AnyValue = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string>;

/// A map from text to values that keeps the order its keys were first set in: parameters go out
/// in the order the caller wrote them. Setting a key again replaces its value in place.
template <typename V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  OrderedMap() = default;
  /// A later entry with a key given before replaces that value.
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
  }

  void Set(std::string_view key, V value) {
    for (Entry& e : entries_) {
      if (e.first == key) {
        e.second = std::move(value);
        return;
      }
    }
    entries_.emplace_back(std::string(key), std::move(value));
  }
  /// The value under `key`, or none.
  const V* Find(std::string_view key) const {
    for (const Entry& e : entries_) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

 private:
  std::vector<Entry> entries_;
};

using AnyValueMap = OrderedMap<AnyValue>;
using IntValueMap = OrderedMap<int>;

}  // namespace Quorvel::Utils
