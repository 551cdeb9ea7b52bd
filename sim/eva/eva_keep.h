#pragma once
// Which dice to hold when aiming at a row. Every operation starts from an empty mask and
// walks the counted dice in order.
#include <array>
#include <cstdint>

#include "sim/eva/eva_input.h"

namespace Sim::eva {

// A short list of faces, ascending where the caller builds it so.
struct FaceList {
  std::array<int32_t, 6> faces{};
  int32_t size = 0;

  void Add(int32_t face) {
    if (size < static_cast<int32_t>(faces.size())) faces[static_cast<size_t>(size++)] = face;
  }
  int32_t operator[](int32_t i) const { return faces[static_cast<size_t>(i)]; }
  bool Contains(int32_t face) const { return FindFirst(face) >= 0; }
  // Index of the first entry equal to the face, or -1.
  int32_t FindFirst(int32_t face) const {
    for (int32_t i = 0; i < size; ++i)
      if (faces[static_cast<size_t>(i)] == face) return i;
    return -1;
  }
  void RemoveAt(int32_t i) {
    for (int32_t j = i; j + 1 < size; ++j) faces[static_cast<size_t>(j)] = faces[static_cast<size_t>(j + 1)];
    --size;
  }
  friend bool operator==(const FaceList& a, const FaceList& b) {
    if (a.size != b.size) return false;
    for (int32_t i = 0; i < a.size; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
};

// The faces from..to that the dice show, ascending.
inline FaceList FacesShown(const EvaDice& dice, int32_t from, int32_t to) {
  FaceList list;
  for (int32_t f = from; f <= to; ++f)
    if (dice.Count(f) > 0) list.Add(f);
  return list;
}

struct KeepMask {
  std::array<bool, 6> hold{};

  int32_t Held() const {
    int32_t n = 0;
    for (bool h : hold) n += h ? 1 : 0;
    return n;
  }

  // Every die showing the face; face 0 holds none.
  static KeepMask WithValue(const EvaDice& dice, int32_t face) { return WithValues(dice, face, face); }

  static KeepMask WithValues(const EvaDice& dice, int32_t face1, int32_t face2) {
    KeepMask m;
    for (int32_t i = 0; i < dice.count; ++i) {
      const int32_t f = dice.faces[static_cast<size_t>(i)];
      m.hold[static_cast<size_t>(i)] = f != 0 && (f == face1 || f == face2);
    }
    return m;
  }

  // At most `max` dice of each of the three faces.
  static KeepMask With3Values(const EvaDice& dice, int32_t face1, int32_t face2, int32_t face3, int32_t max) {
    KeepMask m;
    std::array<int32_t, 3> held{};
    const std::array<int32_t, 3> wanted{face1, face2, face3};
    for (int32_t i = 0; i < dice.count; ++i) {
      const int32_t f = dice.faces[static_cast<size_t>(i)];
      for (size_t k = 0; k < wanted.size(); ++k) {
        if (f != 0 && f == wanted[k] && held[k] < max) {
          ++held[k];
          m.hold[static_cast<size_t>(i)] = true;
          break;
        }
      }
    }
    return m;
  }

  static KeepMask WithValueGreaterThan(const EvaDice& dice, int32_t face) {
    KeepMask m;
    for (int32_t i = 0; i < dice.count; ++i) m.hold[static_cast<size_t>(i)] = dice.faces[static_cast<size_t>(i)] > face;
    return m;
  }

  // One die per listed face.
  static KeepMask WithValueList(const EvaDice& dice, FaceList list) {
    KeepMask m;
    for (int32_t i = 0; i < dice.count; ++i) {
      const int32_t at = list.FindFirst(dice.faces[static_cast<size_t>(i)]);
      if (at < 0) continue;
      list.RemoveAt(at);
      m.hold[static_cast<size_t>(i)] = true;
    }
    return m;
  }
};

}  // namespace Sim::eva
