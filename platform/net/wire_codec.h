#pragma once
// One description per wire struct, read both ways: a struct lists its fields once in
// `template <class V> void Visit(V& v)` (v("name", member) for each), and this header
// writes it to JSON or reads it back strictly: every field of the right type and range,
// absent only when it is a std::optional, and no field the struct does not know.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace net::wire {

using Json = nlohmann::json;

// Why a read failed: the dotted path of the field and what was wrong with it.
struct DecodeError {
  std::string field;
  std::string reason;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
Json ToJson(const T& value);

class Encoder {
 public:
  explicit Encoder(Json& out) : out_(out) {}
  template <class T>
  void operator()(const char* name, const T& value) {
    if constexpr (IsOptional<T>::value) {
      if (value) out_[name] = ToJson(*value);
    } else {
      out_[name] = ToJson(value);
    }
  }

 private:
  Json& out_;
};

template <class T>
Json ToJson(const T& value) {
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_integral_v<T>) {
    return Json(value);
  } else if constexpr (requires { typename T::value_type; typename T::key_type; }) {
    Json object = Json::object();
    for (const auto& [key, item] : value) object[key] = ToJson(item);
    return object;
  } else if constexpr (requires { typename T::value_type; }) {
    Json array = Json::array();
    for (const auto& item : value) array.push_back(ToJson(item));
    return array;
  } else {
    Json object = Json::object();
    Encoder encoder(object);
    const_cast<T&>(value).Visit(encoder);
    return object;
  }
}

template <class T>
std::optional<DecodeError> FromJson(const Json& in, T& out, const std::string& path = "");

class Decoder {
 public:
  Decoder(const Json& in, std::string path) : in_(in), path_(std::move(path)) {}

  template <class T>
  void operator()(const char* name, T& value) {
    known_.push_back(name);
    if (error_) return;
    const std::string path = path_.empty() ? std::string(name) : path_ + "." + name;
    const auto it = in_.find(name);
    if (it == in_.end()) {
      if constexpr (IsOptional<T>::value) {
        value.reset();
      } else {
        error_ = DecodeError{path, "missing"};
      }
      return;
    }
    ++present_;
    if constexpr (IsOptional<T>::value) {
      typename T::value_type inner{};
      error_ = FromJson(*it, inner, path);
      if (!error_) value = std::move(inner);
    } else {
      error_ = FromJson(*it, value, path);
    }
  }

  // Call after Visit: an unknown field is an error of its own.
  std::optional<DecodeError> Finish() {
    if (error_) return error_;
    if (static_cast<size_t>(present_) != in_.size()) {
      for (const auto& [key, value] : in_.items()) {
        if (std::find(known_.begin(), known_.end(), key) == known_.end()) {
          return DecodeError{path_.empty() ? key : path_ + "." + key, "unknown field"};
        }
      }
    }
    return std::nullopt;
  }

 private:
  const Json& in_;
  std::string path_;
  std::optional<DecodeError> error_;
  std::vector<std::string_view> known_;
  int present_ = 0;
};

// Bounds every list and map a request may carry, so no read allocates without limit.
inline constexpr size_t kMaxWireItems = 512;

template <class T>
std::optional<DecodeError> FromJson(const Json& in, T& out, const std::string& path) {
  const auto fail = [&](const char* reason) { return std::optional<DecodeError>(DecodeError{path, reason}); };
  if constexpr (std::is_same_v<T, std::string>) {
    if (!in.is_string()) return fail("not a string");
    out = in.get<std::string>();
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!in.is_boolean()) return fail("not a boolean");
    out = in.get<bool>();
    return std::nullopt;
  } else if constexpr (std::is_integral_v<T>) {
    if (!in.is_number_integer()) return fail("not a whole number");
    if (in.is_number_unsigned()) {
      const uint64_t v = in.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return fail("out of range");
      out = static_cast<T>(v);
      return std::nullopt;
    }
    const int64_t v = in.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      return fail("out of range");
    }
    out = static_cast<T>(v);
    return std::nullopt;
  } else if constexpr (requires { typename T::value_type; typename T::key_type; }) {
    if (!in.is_object()) return fail("not an object");
    if (in.size() > kMaxWireItems) return fail("too many entries");
    out.clear();
    for (const auto& [key, item] : in.items()) {
      typename T::mapped_type value{};
      if (auto error = FromJson(item, value, path + "." + key)) return error;
      out.emplace(key, std::move(value));
    }
    return std::nullopt;
  } else if constexpr (requires { typename T::value_type; }) {
    if (!in.is_array()) return fail("not a list");
    if (in.size() > kMaxWireItems) return fail("too many entries");
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
      typename T::value_type value{};
      if (auto error = FromJson(in[i], value, path + "[" + std::to_string(i) + "]")) return error;
      out.push_back(std::move(value));
    }
    return std::nullopt;
  } else {
    if (!in.is_object()) return fail("not an object");
    Decoder decoder(in, path);
    out.Visit(decoder);
    if (auto error = decoder.Finish()) return error;
    // A struct may bound its fields together beyond their types.
    if constexpr (requires(const T& t) { t.Invalid(); }) {
      if (auto reason = out.Invalid()) return DecodeError{path.empty() ? "(body)" : path, *reason};
    }
    return std::nullopt;
  }
}

// Parses text and reads it strictly; a text that is not JSON fails on the whole body.
template <class T>
std::optional<DecodeError> Parse(std::string_view text, T& out) {
  Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return DecodeError{"(body)", "not JSON"};
  return FromJson(json, out);
}

// JSON text; invalid UTF-8 never throws, it is replaced.
inline std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

template <class T>
std::string Serialize(const T& value) {
  return Dump(ToJson(value));
}

}  // namespace net::wire
