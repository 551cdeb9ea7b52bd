#pragma once
// One argument of a call that scene data or an animation event makes into a
// behaviour: nothing, a flag, a whole number, a number or a text. The receiver asks
// for the kind it wants; the conversions below decide what a mismatch gives.
#include <string>
#include <variant>

namespace engine {

class Value {
 public:
  Value() = default;
  Value(bool v) : v_(v) {}
  Value(int v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(float v) : v_(static_cast<double>(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(const char* v) : v_(std::string(v)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
  // A flag is true for true and any non-zero number; false otherwise.
  bool AsBool() const;
  // Numbers are truncated toward zero; a flag gives 0 or 1; a text that holds a whole
  // number gives it; anything else gives 0.
  int AsInt() const;
  double AsDouble() const;
  // Texts as they are; numbers and flags in their shortest decimal form.
  std::string AsString() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, int, double, std::string> v_;
};

}  // namespace engine
