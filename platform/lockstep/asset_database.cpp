/*
 * Keeps two maps in step: assets by id, and ids by path for those that have one. Lookups by path
 * go through the id, and Insert is the one place that adds to either map.
 */
#include "platform/lockstep/asset_database.h"

#include "platform/core/hash.h"

namespace lockstep {

AssetId AssetDatabase::IdForPath(std::string_view path) {
  core::Hash64 hash;
  hash.AddBytes(path.data(), path.size());
  // 0 means no asset, so a hash of 0 becomes 1.
  return hash.Value() == 0 ? 1 : hash.Value();
}

bool AssetDatabase::Insert(AssetId id, std::string path, std::any value) {
  if (id == 0 || assets_.contains(id)) return false;
  if (!path.empty()) {
    // Both checks come before any change, so a refused insert leaves the maps as they were. The
    // path is copied into by_path_ before it is moved below.
    if (by_path_.contains(path)) return false;
    by_path_.emplace(path, id);
  }
  assets_.emplace(id, Entry{std::move(path), std::move(value)});
  return true;
}

const std::any* AssetDatabase::FindValue(AssetId id) const {
  const auto it = assets_.find(id);
  return it == assets_.end() ? nullptr : &it->second.value;
}

std::any* AssetDatabase::FindValue(AssetId id) {
  const auto it = assets_.find(id);
  return it == assets_.end() ? nullptr : &it->second.value;
}

AssetId AssetDatabase::IdOfPath(std::string_view path) const {
  const auto it = by_path_.find(path);
  return it == by_path_.end() ? 0 : it->second;
}

std::string_view AssetDatabase::PathOf(AssetId id) const {
  const auto it = assets_.find(id);
  return it == assets_.end() ? std::string_view{} : std::string_view{it->second.path};
}

}  // namespace lockstep
