/*
 * Turns JSON text into a node tree in two stages. ParseSceneText reduces both accepted file shapes
 * to one array of node objects and gives up at the first fault. BuildNodes then creates nodes
 * depth first, queues each behaviour with its JSON, and configures the queue only when the whole
 * tree stands, so parameters can refer to nodes that come later in the file. Faults in this stage
 * are added to a list while building goes on, so one load can report many.
 */
#include "platform/engine/scene_file.h"

#include "platform/engine/engine.h"
#include "platform/engine/params.h"

namespace engine {
namespace {

using nlohmann::json;

// A behaviour waiting for its Configure call. The object pointer leads into the SceneData, which
// must therefore stay alive and unchanged until ConfigureAll has run.
struct Pending {
  Behaviour* behaviour;
  const json* object;
  Node* node;
  std::string where;
};

class Builder {
 public:
  Builder(const SceneData& data, const Registry& registry, std::vector<std::string>& errors)
      : data_(data), registry_(registry), errors_(errors) {}

  Node* BuildNode(const json& obj, Node& parent, const std::string& path);
  void ConfigureAll(Node& tree);

 private:
  void Error(const std::string& path, const std::string& msg) { errors_.push_back(data_.where + ": " + path + ": " + msg); }
  bool Vec(const json& v, size_t min, size_t max, float* out);
  void ReadRect(const json& r, Node& node, const std::string& path);
  void ReadPose(const json& obj, Node& node, const std::string& path);

  const SceneData& data_;
  const Registry& registry_;
  std::vector<std::string>& errors_;
  std::vector<Pending> pending_;
};

// Writes one float per element, so out needs room for max values. A shorter array leaves the rest
// as the caller set them, and a non-number returns false after earlier elements may have been
// written.
bool Builder::Vec(const json& v, size_t min, size_t max, float* out) {
  if (!v.is_array() || v.size() < min || v.size() > max) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

void Builder::ReadRect(const json& r, Node& node, const std::string& path) {
  if (!r.is_object()) {
    Error(path, "\"rect\" must be an object");
    return;
  }
  RectLayout& rect = node.rect();
  auto vec2 = [&](const char* key, glm::vec2& out) {
    // A missing key keeps the value the caller put in out.
    if (!r.contains(key)) return;
    float v[2];
    if (Vec(r[key], 2, 2, v)) out = {v[0], v[1]};
    else Error(path, std::string("rect \"") + key + "\" must be [x, y]");
  };
  // One of size, pos or anchor selects the short form; pivot alone does not, as both forms have
  // it. The forms do not mix: with "size" present, "offset_min" is reported as unknown and has no
  // effect.
  const bool shorthand = r.contains("size") || r.contains("pos") || r.contains("anchor");
  for (const auto& [k, _] : r.items()) {
    static const char* const kFull[] = {"anchor_min", "anchor_max", "offset_min", "offset_max", "pivot"};
    static const char* const kShort[] = {"anchor", "pos", "size", "pivot"};
    bool known = false;
    if (shorthand) {
      for (const char* n : kShort) known = known || k == n;
    } else {
      for (const char* n : kFull) known = known || k == n;
    }
    if (!known) Error(path, "unknown rect field \"" + k + "\" (use anchor/pos/size/pivot or anchor_min/anchor_max/offset_min/offset_max/pivot)");
  }
  if (shorthand) {
    // Given only "size": [200, 50], these defaults centre the box in its parent, with offsets
    // (-100, -25) and (100, 25).
    glm::vec2 anchor(0.5f), pos(0.0f), size(100.0f), pivot(0.5f);
    vec2("anchor", anchor);
    vec2("pos", pos);
    vec2("size", size);
    vec2("pivot", pivot);
    rect = RectLayout::At(anchor, pos, size, pivot);
  } else {
    // Fields left out keep what the node's rect already holds.
    vec2("anchor_min", rect.anchor_min);
    vec2("anchor_max", rect.anchor_max);
    vec2("offset_min", rect.offset_min);
    vec2("offset_max", rect.offset_max);
    vec2("pivot", rect.pivot);
  }
}

void Builder::ReadPose(const json& obj, Node& node, const std::string& path) {
  float v[3] = {0, 0, 0};
  if (obj.contains("position")) {
    // With two numbers z is set to 0, whatever it was before.
    if (Vec(obj["position"], 2, 3, v)) node.transform().position = {v[0], v[1], obj["position"].size() == 3 ? v[2] : 0.0f};
    else Error(path, "\"position\" must be [x, y] or [x, y, z]");
  }
  if (obj.contains("rotation")) {
    float e[3] = {0, 0, 0};
    if (Vec(obj["rotation"], 3, 3, e)) node.transform().SetEuler({e[0], e[1], e[2]});
    else Error(path, "\"rotation\" must be Euler angles [x, y, z] in degrees");
  }
  if (obj.contains("scale")) {
    const json& s = obj["scale"];
    float sc[3] = {1, 1, 1};
    if (s.is_number()) {
      // A single number scales z as well: 2 gives (2, 2, 2), while [2, 2] gives (2, 2, 1).
      node.transform().scale = glm::vec3(s.get<float>());
    } else if (Vec(s, 2, 3, sc)) {
      node.transform().scale = {sc[0], sc[1], s.size() == 3 ? sc[2] : 1.0f};
    } else {
      Error(path, "\"scale\" must be a number, [x, y] or [x, y, z]");
    }
  }
}

// Returns null only for a non-object or a missing or empty name. Both are checked before
// CreateNode, so no half-made node stays behind, but the children of such an entry are dropped
// with it. Other faults are reported and the node is kept.
Node* Builder::BuildNode(const json& obj, Node& parent, const std::string& parent_path) {
  if (!obj.is_object()) {
    Error(parent_path, "a node must be an object");
    return nullptr;
  }
  if (!obj.contains("name") || !obj["name"].is_string() || obj["name"].get<std::string>().empty()) {
    Error(parent_path, "a node needs a non-empty \"name\"");
    return nullptr;
  }
  const std::string name = obj["name"].get<std::string>();
  // The path serves the messages, for example "Menu/Button" for a child of a top-level node.
  const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
  static const char* const kKeys[] = {"name", "active", "tag", "layer", "sort_order", "rect",
                                      "position", "rotation", "scale", "components", "children"};
  for (const auto& [k, _] : obj.items()) {
    bool known = false;
    for (const char* n : kKeys) known = known || k == n;
    // Reporting unknown keys makes a misspelt field show up instead of silently doing nothing.
    if (!known) Error(path, "unknown node field \"" + k + "\"");
  }
  Node& node = parent.engine().CreateNode(name, &parent);
  if (obj.contains("active")) {
    if (obj["active"].is_boolean()) node.SetActive(obj["active"].get<bool>());
    else Error(path, "\"active\" must be true or false");
  }
  if (obj.contains("tag")) {
    if (obj["tag"].is_string()) node.SetTag(obj["tag"].get<std::string>());
    else Error(path, "\"tag\" must be a text");
  }
  if (obj.contains("layer")) {
    // The range is tested in 64 bits before narrowing to int, where 4294967296 would otherwise
    // turn into 0.
    if (obj["layer"].is_number_integer() && obj["layer"].get<int64_t>() >= 0 && obj["layer"].get<int64_t>() < 32)
      node.SetLayer(obj["layer"].get<int>());
    else Error(path, "\"layer\" must be a whole number 0..31");
  }
  // The file's order is the default for nodes at every depth; a child does not take over its
  // parent node's own "sort_order".
  node.SetSortOrder(data_.sort_order);
  if (obj.contains("sort_order")) {
    if (obj["sort_order"].is_number_integer()) node.SetSortOrder(obj["sort_order"].get<int>());
    else Error(path, "\"sort_order\" must be a whole number");
  }
  if (obj.contains("rect")) ReadRect(obj["rect"], node, path);
  ReadPose(obj, node, path);

  if (obj.contains("components")) {
    const json& comps = obj["components"];
    if (!comps.is_array()) {
      Error(path, "\"components\" must be a list");
    } else {
      for (size_t i = 0; i < comps.size(); ++i) {
        const json& c = comps[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          Error(path, "component " + std::to_string(i) + " needs a \"type\"");
          continue;
        }
        const std::string type = c["type"].get<std::string>();
        auto b = registry_.Create(type);
        // An unknown type costs only this component; the rest of the list is still added.
        if (!b) {
          Error(path, "unknown component type \"" + type + "\"");
          continue;
        }
        Behaviour& added = node.AddBehaviour(std::move(b));
        pending_.push_back({&added, &c, &node, data_.where + ": " + path + ": " + type});
      }
    }
  }
  if (obj.contains("children")) {
    const json& kids = obj["children"];
    if (!kids.is_array()) {
      Error(path, "\"children\" must be a list");
    } else {
      // Children follow their parent's components, so the queue holds a parent's behaviours ahead
      // of its descendants'. A child that fails has already reported its error, so the null result
      // can be ignored.
      for (const auto& k : kids) BuildNode(k, node, path);
    }
  }
  return &node;
}

void Builder::ConfigureAll(Node& tree) {
  for (auto& p : pending_) {
    Params params(*p.object, p.where, tree, *p.node, errors_);
    p.behaviour->Configure(params);
    params.ReportUnread();
  }
}

}  // namespace

std::shared_ptr<const SceneData> ParseSceneText(std::string_view text, std::string where, std::string& error) {
  // The false argument turns exceptions off, so bad text comes back as a discarded value. Only
  // then is the text parsed again with exceptions on, to obtain the parser's message.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    // Find the line of the fault for the message.
    try {
      json again = json::parse(text);
    } catch (const json::exception& e) {  // a number out of range is not a parse_error
      error = where + ": not valid JSON: " + e.what();
      return nullptr;
    }
    error = where + ": not valid JSON";
    return nullptr;
  }
  auto data = std::make_shared<SceneData>();
  data->where = std::move(where);
  // "nodes" is tested first, so an object with both "nodes" and "name" is read as a list, and its
  // name is accepted but not stored. In the single-node shape a "sort_order" stays in the node
  // object for BuildNode, and the file-wide value remains 0.
  if (doc.is_object() && doc.contains("nodes")) {
    for (const auto& [k, _] : doc.items()) {
      if (k != "nodes" && k != "sort_order" && k != "name") {
        error = data->where + ": unknown top-level field \"" + k + "\"";
        return nullptr;
      }
    }
    if (!doc["nodes"].is_array()) {
      error = data->where + ": \"nodes\" must be a list";
      return nullptr;
    }
    if (doc.contains("sort_order")) {
      if (!doc["sort_order"].is_number_integer()) {
        error = data->where + ": \"sort_order\" must be a whole number";
        return nullptr;
      }
      data->sort_order = doc["sort_order"].get<int>();
    }
    data->nodes = std::move(doc["nodes"]);
  } else if (doc.is_object() && doc.contains("name")) {
    // A template may be one node object.
    data->nodes = json::array({std::move(doc)});
  } else {
    error = data->where + ": expected {\"nodes\": [...]} or a single node object";
    return nullptr;
  }
  return data;
}

// Messages are appended to errors without clearing it, so a caller reusing the list must compare
// its size. Configure runs even when building reported faults, which lets parameter errors appear
// in the same pass.
std::vector<Node*> BuildNodes(const SceneData& data, Node& parent, Node& tree, const Registry& registry,
                              std::vector<std::string>& errors) {
  Builder builder(data, registry, errors);
  std::vector<Node*> built;
  for (const auto& n : data.nodes) {
    if (Node* node = builder.BuildNode(n, parent, "")) built.push_back(node);
  }
  builder.ConfigureAll(tree);
  return built;
}

}  // namespace engine
