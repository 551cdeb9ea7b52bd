#pragma once
// Detection of the types a field visitor walks into: structs with Fields and std::array.
#include <array>
#include <cstddef>
#include <type_traits>

namespace lockstep {

namespace detail {
struct AnyFieldSink {
  template <class T>
  void operator()(T&&) const {}
};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
}  // namespace detail

template <class T>
concept HasFields = requires(const T& value) { T::Fields(value, detail::AnyFieldSink{}); };

template <class T>
concept StdArray = detail::IsStdArray<std::remove_cv_t<T>>::value;

}  // namespace lockstep
