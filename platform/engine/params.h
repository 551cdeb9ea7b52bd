#pragma once
// The parameters of one behaviour in a scene file, read with defaults. A value of the
// wrong kind, an unknown node or a key that the behaviour never reads is an error of
// the file: the load fails with every error listed, it never crashes.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/call.h"
#include "platform/gfx/canvas.h"

namespace engine {

class Node;

class Params {
 public:
  // `tree` is the root of the scene or template being built, `owner` the node the
  // behaviour sits on.
  Params(const nlohmann::json& object, std::string where, Node& tree, Node& owner, std::vector<std::string>& errors);

  bool Has(std::string_view key) const;
  bool Bool(std::string_view key, bool fallback);
  int Int(std::string_view key, int fallback);
  float Float(std::string_view key, float fallback);
  std::string String(std::string_view key, std::string fallback);
  // "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with channels 0..1.
  gfx::Color Color(std::string_view key, gfx::Color fallback);
  glm::vec2 Vec2(std::string_view key, glm::vec2 fallback);
  glm::vec3 Vec3(std::string_view key, glm::vec3 fallback);
  std::vector<std::string> Strings(std::string_view key);
  // A node named by a path: "Name" (first of that name in the tree), "Top/Child/Leaf"
  // (from a top-level node), "./Child/Leaf" (below the owner). Null when the key is
  // missing; an error when the node is not there.
  Node* NodeAt(std::string_view key);
  std::vector<Node*> Nodes(std::string_view key);
  // [{"node": path, "method": name, "arg": value}, ...]; "node" may be left out for the owner.
  std::vector<Call> Calls(std::string_view key);
  // The raw value for kinds with structured data (animation clips); marks it read.
  const nlohmann::json* Raw(std::string_view key);

  void Error(std::string_view key, std::string_view message);
  // Reports keys nobody read; called by the loader after Configure.
  void ReportUnread();

  Node& owner() const { return owner_; }
  Node& tree() const { return tree_; }

  // Shared with the node fields of scene files.
  static bool ParseColor(const nlohmann::json& v, gfx::Color& out);
  static Node* ResolvePath(Node& tree, Node& owner, std::string_view path);

 private:
  const nlohmann::json* Take(std::string_view key);
  Call ParseCall(const nlohmann::json& v, std::string_view key);

  const nlohmann::json& object_;
  std::string where_;
  Node& tree_;
  Node& owner_;
  std::vector<std::string>& errors_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace engine
