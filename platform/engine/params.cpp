/*
 * Turns a behaviour's JSON object into typed values. The readers go through Take, which notes the
 * key as read; a missing key quietly gives the default, while a value of the wrong kind adds to
 * the shared error list and reading goes on, so one load can gather many mistakes. ReportUnread
 * compares the object's keys with those noted, so it has to run after the last reader.
 */
#include "platform/engine/params.h"

#include <cmath>

#include "platform/engine/node.h"

namespace engine {
namespace {

// Checked before elements are converted, because the JSON library throws when a non-number is read
// as a number.
bool IsNumberArray(const nlohmann::json& v, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (const auto& e : v) {
    if (!e.is_number()) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint8_t Channel(double v) {
  // NaN would pass through both comparisons of the clamp and reach lround, so it is caught first.
  // In range, 0.5 gives 127.5, rounded to 128.
  if (!std::isfinite(v)) return 0;
  v = v < 0 ? 0 : v > 1 ? 1 : v;
  return static_cast<uint8_t>(std::lround(v * 255.0));
}

}  // namespace

// The object, both nodes and the error list are held by reference and must outlive this reader.
Params::Params(const nlohmann::json& object, std::string where, Node& tree, Node& owner, std::vector<std::string>& errors)
    : object_(object), where_(std::move(where)), tree_(tree), owner_(owner), errors_(errors) {}

// Does not mark the key as read: one that is tested but never taken is still reported as unknown.
bool Params::Has(std::string_view key) const { return object_.is_object() && object_.contains(key); }

const nlohmann::json* Params::Take(std::string_view key) {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(key);
  if (it == object_.end()) return nullptr;
  // Noted before the kind is checked, so a bad value is not reported a second time as unknown.
  read_.emplace(key);
  return &*it;
}

void Params::Error(std::string_view key, std::string_view message) {
  errors_.push_back(where_ + ": \"" + std::string(key) + "\": " + std::string(message));
}

bool Params::Bool(std::string_view key, bool fallback) {
  const auto* v = Take(key);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    Error(key, "expected true or false");
    return fallback;
  }
  return v->get<bool>();
}

int Params::Int(std::string_view key, int fallback) {
  const auto* v = Take(key);
  if (!v) return fallback;
  // The range is tested in 64 bits before narrowing, so 3000000000 is an error instead of
  // wrapping. A value written 2.0 counts as a float and is refused too.
  if (!v->is_number_integer() || v->get<int64_t>() < INT32_MIN || v->get<int64_t>() > INT32_MAX) {
    Error(key, "expected a whole number");
    return fallback;
  }
  return v->get<int>();
}

float Params::Float(std::string_view key, float fallback) {
  const auto* v = Take(key);
  if (!v) return fallback;
  if (!v->is_number()) {
    Error(key, "expected a number");
    return fallback;
  }
  return v->get<float>();
}

std::string Params::String(std::string_view key, std::string fallback) {
  const auto* v = Take(key);
  if (!v) return fallback;
  if (!v->is_string()) {
    Error(key, "expected a text");
    return fallback;
  }
  return v->get<std::string>();
}

// On failure `out` is left as it was.
bool Params::ParseColor(const nlohmann::json& v, gfx::Color& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    uint8_t ch[4] = {0, 0, 0, 255};
    // Reads digit pairs after the '#': for "#FF8000", i = 2 takes "80", and 8 * 16 + 0 = 128 goes
    // to ch[1]. With six digits the alpha stays 255.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = HexDigit(s[i + 1]);
      const int lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  if (IsNumberArray(v, 3) || IsNumberArray(v, 4)) {
    out = {Channel(v[0].get<double>()), Channel(v[1].get<double>()), Channel(v[2].get<double>()),
           v.size() == 4 ? Channel(v[3].get<double>()) : uint8_t{255}};
    return true;
  }
  return false;
}

gfx::Color Params::Color(std::string_view key, gfx::Color fallback) {
  const auto* v = Take(key);
  if (!v) return fallback;
  gfx::Color c;
  if (!ParseColor(*v, c)) {
    Error(key, "expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1");
    return fallback;
  }
  return c;
}

glm::vec2 Params::Vec2(std::string_view key, glm::vec2 fallback) {
  const auto* v = Take(key);
  if (!v) return fallback;
  if (!IsNumberArray(*v, 2)) {
    Error(key, "expected [x, y]");
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec3 Params::Vec3(std::string_view key, glm::vec3 fallback) {
  const auto* v = Take(key);
  if (!v) return fallback;
  if (!IsNumberArray(*v, 3)) {
    Error(key, "expected [x, y, z]");
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

std::vector<std::string> Params::Strings(std::string_view key) {
  std::vector<std::string> out;
  const auto* v = Take(key);
  if (!v) return out;
  if (!v->is_array()) {
    Error(key, "expected a list of texts");
    return out;
  }
  for (const auto& e : *v) {
    if (!e.is_string()) {
      Error(key, "expected a list of texts");
      // One bad entry discards the whole list, whereas Nodes keeps the entries that resolve.
      return {};
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

Node* Params::ResolvePath(Node& tree, Node& owner, std::string_view path) {
  // Tested first, since such a path also contains a slash and would otherwise be searched from the
  // tree's root.
  if (path.starts_with("./")) return owner.FindChild(path.substr(2));
  if (path.find('/') != std::string_view::npos) return tree.FindChild(path);
  return tree.FindDescendant(path);
}

Node* Params::NodeAt(std::string_view key) {
  const auto* v = Take(key);
  if (!v) return nullptr;
  if (!v->is_string()) {
    Error(key, "expected a node path");
    return nullptr;
  }
  const std::string path = v->get<std::string>();
  Node* n = ResolvePath(tree_, owner_, path);
  if (!n) Error(key, "no node \"" + path + "\" in this file");
  return n;
}

// Bad entries are reported one by one and left out, so positions in the result may not match those
// in the file.
std::vector<Node*> Params::Nodes(std::string_view key) {
  std::vector<Node*> out;
  const auto* v = Take(key);
  if (!v) return out;
  if (!v->is_array()) {
    Error(key, "expected a list of node paths");
    return out;
  }
  for (const auto& e : *v) {
    Node* n = e.is_string() ? ResolvePath(tree_, owner_, e.get<std::string>()) : nullptr;
    if (!n) {
      Error(key, "no node " + e.dump() + " in this file");
      continue;
    }
    out.push_back(n);
  }
  return out;
}

Call Params::ParseCall(const nlohmann::json& v, std::string_view key) {
  Call call;
  // The key's presence is checked first because indexing a const JSON object requires the key to
  // exist.
  if (!v.is_object() || !v.contains("method") || !v["method"].is_string()) {
    Error(key, "each call needs {\"method\": name} and may have \"node\" and \"arg\"");
    // Calls still adds this empty call to its result; the recorded error is what marks the
    // failure.
    return call;
  }
  call.method = v["method"].get<std::string>();
  for (const auto& [k, _] : v.items()) {
    if (k != "node" && k != "method" && k != "arg") Error(key, "unknown call field \"" + k + "\"");
  }
  if (v.contains("node")) {
    if (!v["node"].is_string()) {
      Error(key, "\"node\" must be a node path");
    } else {
      const std::string path = v["node"].get<std::string>();
      if (Node* n = ResolvePath(tree_, owner_, path)) {
        call.target = NodeRef(n);
      } else {
        // Not an error here, unlike in NodeAt: the path is kept as text and the target stays null.
        call.target_name = path;
      }
    }
  } else {
    call.target = NodeRef(&owner_);
  }
  if (v.contains("arg")) {
    const auto& a = v["arg"];
    // Whole numbers are tested before is_number, which accepts them as well and would store them
    // as doubles.
    if (a.is_boolean()) call.arg = a.get<bool>();
    else if (a.is_number_integer()) call.arg = a.get<int>();
    else if (a.is_number()) call.arg = a.get<double>();
    else if (a.is_string()) call.arg = a.get<std::string>();
    else Error(key, "\"arg\" must be a flag, a number or a text");
  }
  return call;
}

std::vector<Call> Params::Calls(std::string_view key) {
  std::vector<Call> out;
  const auto* v = Take(key);
  if (!v) return out;
  // A single object counts as a list of one call.
  if (v->is_object()) {
    out.push_back(ParseCall(*v, key));
  } else if (v->is_array()) {
    for (const auto& e : *v) out.push_back(ParseCall(e, key));
  } else {
    Error(key, "expected a call or a list of calls");
  }
  return out;
}

const nlohmann::json* Params::Raw(std::string_view key) { return Take(key); }

void Params::ReportUnread() {
  if (!object_.is_object()) return;
  for (const auto& [k, _] : object_.items()) {
    // "type" is exempt, so it may stay unread without an error.
    if (k != "type" && !read_.contains(k)) Error(k, "unknown parameter");
  }
}

}  // namespace engine
