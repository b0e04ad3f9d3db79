#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Brightfen {

namespace detail {

/// A record opts in with `static constexpr bool kSerializable = true;`. Its members are
/// trusted to be serializable too: the compiler cannot list them.
template <typename T>
concept DeclaresSerializable = requires {
  { T::kSerializable } -> std::convertible_to<bool>;
}
&&static_cast<bool>(T::kSerializable);

/// A record that lists its fields for XML (`static constexpr auto Fields()`, foundation/xml_io.h).
template <typename T>
concept HasFieldList = requires {
  T::Fields();
};

template <typename T>
struct Serializable
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || DeclaresSerializable<T> || HasFieldList<T>> {};

template <>
struct Serializable<std::string> : std::true_type {};

template <typename T, typename Alloc>
struct Serializable<std::vector<T, Alloc>> : Serializable<std::remove_cv_t<T>> {};

template <typename K, typename V, typename Compare, typename Alloc>
struct Serializable<std::map<K, V, Compare, Alloc>>
    : std::bool_constant<Serializable<std::remove_cv_t<K>>::value && Serializable<std::remove_cv_t<V>>::value> {};

template <typename T>
struct Serializable<std::optional<T>> : Serializable<std::remove_cv_t<T>> {};

}  // namespace detail

/// True for arithmetic types, enums, std::string, vectors, maps and optionals of serializable
/// types, types declaring `static constexpr bool kSerializable = true;` and records with a field list.
template <typename T>
inline constexpr bool IsSerializable = detail::Serializable<std::remove_cv_t<T>>::value;

/// Deep copies of serializable values.
struct ObjectCopier {
  /// A deep copy of *source, none for a null source. Serializable types hold their data by
  /// value, so their copy constructor copies all of it. Other types do not compile.
  template <typename T>
  static std::optional<T> Clone(const T* source) {
    static_assert(IsSerializable<T>, "The type must be serializable.");
    if (source == nullptr) return std::nullopt;
    return std::optional<T>(*source);
  }
};

}  // namespace Brightfen
