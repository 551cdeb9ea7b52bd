/*
 * Queues scene loads and unloads and carries them out later, so a caller gets a SceneOperation to
 * watch instead of a scene at once. ProcessPending hands the queued operations to Carry in order.
 * A load passes through ReadScene, which yields parsed data from the cache, a registered text or a
 * file, and then through Activate, which builds the nodes and swaps scenes. An unload ends in
 * UnloadScene, which tears the nodes down before freeing them. loaded_ owns the scenes, while
 * active_ is a bare pointer into it and is cleared when its scene goes.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>

#include "platform/core/asset_root.h"
#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  // Serial 0 stays with this scene alone, since next_serial_ starts at 1. It is not put into
  // loaded_, so Find, Unload and single loads pass it by.
  persistent_ = std::make_unique<Scene>(engine, "Persistent", -1, 0);
  persistent_->root().live_ = true;
}

SceneManager::~SceneManager() = default;

int SceneManager::Register(std::string name) {
  // A name already listed keeps its index, so registering it twice changes nothing and indices
  // handed out earlier stay valid.
  if (auto existing = BuildIndex(name)) return *existing;
  build_list_.push_back(std::move(name));
  return static_cast<int>(build_list_.size()) - 1;
}

void SceneManager::RegisterText(std::string name, std::string json_text) {
  // Dropping the cached parse makes the next ReadScene use the new text. An operation that already
  // holds its data_ still builds from the old one.
  cache_.erase(std::remove_if(cache_.begin(), cache_.end(), [&](const auto& c) { return c.first == name; }), cache_.end());
  for (auto& t : texts_) {
    if (t.first == name) {
      t.second = std::move(json_text);
      return;
    }
  }
  texts_.emplace_back(std::move(name), std::move(json_text));
}

std::optional<int> SceneManager::BuildIndex(std::string_view name) const {
  for (size_t i = 0; i < build_list_.size(); ++i) {
    if (build_list_[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

const std::string* SceneManager::NameAt(int build_index) const {
  if (build_index < 0 || static_cast<size_t>(build_index) >= build_list_.size()) return nullptr;
  return &build_list_[static_cast<size_t>(build_index)];
}

std::shared_ptr<SceneOperation> SceneManager::Queue(SceneOperation::Kind kind, std::string name, LoadMode mode, bool held) {
  auto op = std::make_shared<SceneOperation>();
  op->kind_ = kind;
  op->scene_ = std::move(name);
  op->mode_ = mode;
  op->allow_activation_ = !held;
  pending_.push_back(op);
  return op;
}

std::shared_ptr<SceneOperation> SceneManager::Load(std::string_view name, LoadMode mode) {
  return Queue(SceneOperation::Kind::Load, std::string(name), mode, false);
}

std::shared_ptr<SceneOperation> SceneManager::Load(int build_index, LoadMode mode) {
  const std::string* name = NameAt(build_index);
  auto op = Queue(SceneOperation::Kind::Load, name ? *name : std::string(), mode, false);
  // The error makes failed() true right away; Carry later logs it and finishes the operation
  // without reading anything. With two registered scenes, index 2 ends here.
  if (!name) op->error_ = "no scene with build index " + std::to_string(build_index);
  return op;
}

std::shared_ptr<SceneOperation> SceneManager::LoadHeld(std::string_view name) {
  return Queue(SceneOperation::Kind::Load, std::string(name), LoadMode::Additive, true);
}

std::shared_ptr<SceneOperation> SceneManager::Unload(std::string_view name) {
  return Queue(SceneOperation::Kind::Unload, std::string(name), LoadMode::Additive, false);
}

std::shared_ptr<SceneOperation> SceneManager::Unload(const Scene& scene) {
  auto op = Queue(SceneOperation::Kind::Unload, scene.name(), LoadMode::Additive, false);
  // The serial is copied instead of a pointer, so the request can outlive the scene it names.
  op->load_serial_ = scene.load_serial();
  return op;
}

bool SceneManager::IsLoaded(std::string_view name) const { return Find(name) != nullptr; }

bool SceneManager::IsLoadQueued(std::string_view name) const {
  return std::any_of(pending_.begin(), pending_.end(), [&](const auto& op) {
    return op->kind_ == SceneOperation::Kind::Load && !op->done_ && op->scene_ == name;
  });
}

Scene* SceneManager::Find(std::string_view name) const {
  for (const auto& s : loaded_) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> SceneManager::Loaded() const {
  std::vector<Scene*> out;
  for (const auto& s : loaded_) out.push_back(s.get());
  return out;
}

Scene& SceneManager::active() {
  // active_ is only compared here, not followed; a null one matches nothing and falls through to
  // the first loaded scene.
  for (const auto& s : loaded_) {
    if (s.get() == active_) return *s;
  }
  if (!loaded_.empty()) return *loaded_.front();
  return *persistent_;
}

// Looks in the cache, then the registered texts, then on disk, so a registered text wins over a
// file of the same name. Failures are not cached, so a later request tries again.
std::shared_ptr<const SceneData> SceneManager::ReadScene(std::string_view name, std::string& error) {
  for (const auto& c : cache_) {
    if (c.first == name) return c.second;
  }
  std::shared_ptr<const SceneData> data;
  auto text = std::find_if(texts_.begin(), texts_.end(), [&](const auto& t) { return t.first == name; });
  if (text != texts_.end()) {
    data = ParseSceneText(text->second, "scene \"" + std::string(name) + "\"", error);
  } else if (!core::IsSafeResourcePath(name) || name.find('/') != std::string_view::npos) {
    // Only the file route checks the name, because there it becomes part of a path; refusing a
    // slash keeps scene files directly under "scenes".
    error = "scene name \"" + std::string(name) + "\" is not a plain file name";
    return nullptr;
  } else {
    const auto path = engine_.options().assets_dir / "scenes" / (std::string(name) + ".json");
    auto content = core::ReadWholeFile(path);
    if (!content) {
      error = "scene \"" + std::string(name) + "\": cannot read " + path.string();
      return nullptr;
    }
    data = ParseSceneText(*content, path.string(), error);
  }
  if (data) cache_.emplace_back(std::string(name), data);
  return data;
}

void SceneManager::ProcessPending() {
  // Operations queued while these run wait for the next frame.
  auto ops = std::move(pending_);
  pending_.clear();
  std::vector<std::shared_ptr<SceneOperation>> still;
  for (auto& op : ops) {
    if (!Carry(*op)) still.push_back(op);
  }
  // Held loads go back in front of whatever was queued meanwhile, which keeps request order: held
  // A and a new B give A, B.
  pending_.insert(pending_.begin(), still.begin(), still.end());
}

// Returns true once the operation is over, whether it worked or not, and false only for a load
// still held, which ProcessPending then keeps.
bool SceneManager::Carry(SceneOperation& op) {
  if (op.done_) return true;
  if (op.failed()) {
    core::log::Error("engine", op.error_);
    op.done_ = true;
    return true;
  }
  if (op.kind_ == SceneOperation::Kind::Unload) {
    for (size_t i = 0; i < loaded_.size(); ++i) {
      const Scene& s = *loaded_[i];
      if (s.name() == op.scene_ && (!op.load_serial_ || *op.load_serial_ == s.load_serial())) {
        UnloadScene(i);
        op.progress_ = 1;
        op.done_ = true;
        return true;
      }
    }
    op.error_ = "unload \"" + op.scene_ + "\": it is not loaded";
    core::log::Warning("engine", op.error_);
    op.done_ = true;
    return true;
  }
  // A held load comes by here on each ProcessPending; having data_ set spares it a second read.
  if (!op.data_) {
    std::string error;
    op.data_ = ReadScene(op.scene_, error);
    if (!op.data_) {
      op.error_ = error;
      core::log::Error("engine", error);
      op.done_ = true;
      return true;
    }
    op.progress_ = 0.9f;
  }
  if (!op.allow_activation_) return false;
  Activate(op);
  return true;
}

void SceneManager::Activate(SceneOperation& op) {
  const auto index = BuildIndex(op.scene_);
  // The scene is built outside loaded_ and before any unload, so a file with errors leaves the
  // current scenes as they were. Build index -1 marks a name missing from the build list.
  auto scene = std::make_unique<Scene>(engine_, op.scene_, index ? *index : -1, next_serial_++);
  std::vector<std::string> errors;
  BuildNodes(*op.data_, scene->root(), scene->root(), engine_.registry(), errors);
  if (!errors.empty()) {
    op.error_ = "scene \"" + op.scene_ + "\" not loaded:";
    for (const auto& e : errors) op.error_ += "\n  " + e;
    core::log::Error("engine", op.error_);
    op.done_ = true;
    return;  // the half-built scene is freed here; nothing in it ever ran
  }
  if (op.mode_ == LoadMode::Single) {
    while (!loaded_.empty()) UnloadScene(loaded_.size() - 1);
  }
  Scene* s = scene.get();
  loaded_.push_back(std::move(scene));
  if (op.mode_ == LoadMode::Single || !active_) active_ = s;
  // Nodes go live only after the scene is in loaded_ and active_ is settled, so code started by
  // NodeBecameLive can already find it by name.
  s->root().live_ = true;
  for (Node* top : s->RootNodes()) engine_.NodeBecameLive(*top);
  op.progress_ = 1;
  op.done_ = true;
}

void SceneManager::UnloadScene(size_t index) {
  Scene* s = loaded_[index].get();
  // Teardown needs the nodes alive, so it precedes the erase that frees them.
  TearDownAll(*s);
  if (active_ == s) active_ = nullptr;
  loaded_.erase(loaded_.begin() + static_cast<long>(index));
}

// Drops the queue, then unloads from the last loaded scene back to the first, and the persistent
// scene's nodes after them. The persistent Scene object itself stays, so persistent() keeps
// working.
void SceneManager::UnloadAll() {
  pending_.clear();
  while (!loaded_.empty()) UnloadScene(loaded_.size() - 1);
  TearDownAll(*persistent_);
  persistent_->root().children_.clear();
}

void SceneManager::TearDownAll(Scene& scene) {
  // Top-level nodes whose destroy is still pending are the scene's too (RootNodes leaves
  // them out): their behaviours must hear OnDestroy and lose their routines before the
  // scene's memory goes.
  for (size_t i = 0; i < scene.root().children_.size(); ++i) engine_.TearDown(*scene.root().children_[i]);
}

}  // namespace engine
