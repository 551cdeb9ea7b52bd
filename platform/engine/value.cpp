/*
 * Each conversion tries the variant's alternatives in turn and falls back to a neutral result when
 * none fits. AsDouble goes through AsInt for whatever is not already a double, so a text such as
 * "2.5" gives 0 there as well.
 */
#include "platform/engine/value.h"

#include <charconv>
#include <cmath>

namespace engine {

bool Value::AsBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  if (auto* i = std::get_if<int>(&v_)) return *i != 0;
  if (auto* d = std::get_if<double>(&v_)) return *d != 0.0;
  return false;
}

int Value::AsInt() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) {
    // Tested before the cast because converting an infinite, NaN or out-of-range double to int is
    // undefined. 3e9 gives 0, while -2.9 passes and becomes -2.
    if (!std::isfinite(*d) || std::fabs(*d) > 2147483647.0) return 0;
    return static_cast<int>(*d);
  }
  if (auto* s = std::get_if<std::string>(&v_)) {
    int out = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
    // The parse must use up the whole text: "12" gives 12, but "12px" stops early and falls
    // through to 0.
    if (ec == std::errc() && end == s->data() + s->size()) return out;
  }
  return 0;
}

double Value::AsDouble() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (std::holds_alternative<std::string>(v_)) return AsInt();
  return AsInt();
}

std::string Value::AsString() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  if (auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&v_)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v_)) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    return ec == std::errc() ? std::string(buf, end) : std::string();
  }
  return {};
}

}  // namespace engine
