#pragma once
// Scenes by name and build index. Requests are carried out at the start of the next
// frame, in the order they were made: a single load unloads every loaded scene (not
// the persistent one) and then loads; an additive load adds. A held load reads its
// file, reports progress 0.9 and waits until SetAllowActivation(true); only then are
// its nodes created and it counts as loaded. Loaded scenes are listed in load order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/scene_file.h"

namespace engine {

enum class LoadMode { Single, Additive };

class SceneOperation {
 public:
  const std::string& scene() const { return scene_; }
  // 0 waiting, 0.9 read and held, 1 done.
  float progress() const { return progress_; }
  bool done() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool allow_activation() const { return allow_activation_; }
  void SetAllowActivation(bool allow) { allow_activation_ = allow; }

 private:
  friend class SceneManager;
  enum class Kind { Load, Unload };
  Kind kind_ = Kind::Load;
  LoadMode mode_ = LoadMode::Single;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  bool allow_activation_ = true;
  std::string error_;
  std::shared_ptr<const SceneData> data_;
  std::optional<uint64_t> load_serial_;  // an unload of one instance, not the first by name
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // The build list: each name gets the next build index (0 first).
  int Register(std::string name);
  // A scene whose text is given here instead of read from assets/scenes/NAME.json.
  void RegisterText(std::string name, std::string json_text);
  std::optional<int> BuildIndex(std::string_view name) const;
  const std::string* NameAt(int build_index) const;

  std::shared_ptr<SceneOperation> Load(std::string_view name, LoadMode mode = LoadMode::Single);
  std::shared_ptr<SceneOperation> Load(int build_index, LoadMode mode = LoadMode::Single);
  // Additive, held at 0.9 until allowed.
  std::shared_ptr<SceneOperation> LoadHeld(std::string_view name);
  // Unloads the first loaded scene of that name.
  std::shared_ptr<SceneOperation> Unload(std::string_view name);
  // Unloads that very instance, which matters when a scene is loaded more than once;
  // fails (as for a name) when it is gone by the time the request is carried out.
  std::shared_ptr<SceneOperation> Unload(const Scene& scene);

  bool IsLoaded(std::string_view name) const;
  // A load of that name is waiting for the next frame (or held).
  bool IsLoadQueued(std::string_view name) const;
  Scene* Find(std::string_view name) const;
  std::vector<Scene*> Loaded() const;
  // Holds the nodes kept across scene changes; not among Loaded().
  Scene& persistent() { return *persistent_; }
  const Scene& persistent() const { return *persistent_; }
  // Where new top-level nodes go: the scene loaded last in single mode while it is
  // loaded, else the first loaded scene, else the persistent scene.
  Scene& active();

  // The frame loop's step; also unloads everything at shut-down.
  void ProcessPending();
  void UnloadAll();

  // Reads (once) and parses a scene's file.
  std::shared_ptr<const SceneData> ReadScene(std::string_view name, std::string& error);

 private:
  std::shared_ptr<SceneOperation> Queue(SceneOperation::Kind kind, std::string name, LoadMode mode, bool held);
  bool Carry(SceneOperation& op);
  void Activate(SceneOperation& op);
  void UnloadScene(size_t index);
  void TearDownAll(Scene& scene);

  Engine& engine_;
  std::vector<std::string> build_list_;
  std::vector<std::pair<std::string, std::string>> texts_;
  std::vector<std::pair<std::string, std::shared_ptr<const SceneData>>> cache_;
  std::vector<std::shared_ptr<SceneOperation>> pending_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  uint64_t next_serial_ = 1;
};

}  // namespace engine
