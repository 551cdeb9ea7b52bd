#pragma once
// Which viable hint a widget shows next: a random one other than the last shown (when
// there is another), or the one after the current, wrapping at the end.
namespace HintsManager {

// draw: a uniform draw 0..count-1 (0 for an empty list).
inline int RandomHintIndex(int draw, int last_shown, int count) {
  int n = draw;
  if (n == last_shown) ++n;
  return n >= count ? 0 : n;
}

inline int NextHintIndex(int current, int count) {
  const int n = current + 1;
  return n >= count ? 0 : n;
}

}  // namespace HintsManager
