#pragma once
// A compile-time list of types: how a game names its components and heap list types.
#include <cstddef>
#include <tuple>
#include <type_traits>

namespace lockstep {

template <class... Ts>
struct TypeList {
  static constexpr size_t kSize = sizeof...(Ts);
};

namespace detail {

template <class T, class... Ts>
constexpr size_t IndexIn() {
  constexpr bool matches[] = {std::is_same_v<T, Ts>..., false};
  for (size_t i = 0; i < sizeof...(Ts); ++i) {
    if (matches[i]) return i;
  }
  return sizeof...(Ts);
}

template <class List, template <class> class Wrap>
struct TupleOf;
template <class... Ts, template <class> class Wrap>
struct TupleOf<TypeList<Ts...>, Wrap> {
  using Type = std::tuple<Wrap<Ts>...>;
};

}  // namespace detail

template <class T, class List>
struct Contains;
template <class T, class... Ts>
struct Contains<T, TypeList<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

// Position of T in the list; only valid when the list holds T.
template <class T, class List>
struct IndexOf;
template <class T, class... Ts>
struct IndexOf<T, TypeList<Ts...>> {
  static_assert((std::is_same_v<T, Ts> || ...), "type is not in the list");
  static constexpr size_t kValue = detail::IndexIn<T, Ts...>();
};

// std::tuple<Wrap<T>...> for a TypeList<T...>.
template <class List, template <class> class Wrap>
using TupleOf = typename detail::TupleOf<List, Wrap>::Type;

}  // namespace lockstep
