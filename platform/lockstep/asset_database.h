#pragma once
// The assets a run reads: plain records of any type, each under a 64-bit id and
// optionally a resource path ("DB/Configs/PlayTurnConfigAssets"). A run reads the
// database without changing it; the owner may patch assets in memory before a run
// starts. An asset added by path gets an id derived from the path alone, so every
// peer that builds the same database gets the same ids.
#include <any>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/lockstep/asset_ref.h"

namespace lockstep {

class AssetDatabase {
 public:
  // FNV-1a 64 of the path's bytes; never 0.
  static AssetId IdForPath(std::string_view path);

  // The id comes from the path. Returns none when the id or the path is taken.
  template <class T>
  AssetRef<T> Add(std::string path, T asset) {
    const AssetId id = IdForPath(path);
    return Add(id, std::move(path), std::move(asset));
  }
  // An explicit id (not 0); the path may be empty. Returns none when the id or the
  // path is taken.
  template <class T>
  AssetRef<T> Add(AssetId id, std::string path, T asset) {
    if (!Insert(id, std::move(path), std::any(std::move(asset)))) return {};
    return AssetRef<T>{id};
  }

  // nullptr when there is no asset of that id or it is of another type.
  template <class T>
  const T* Find(AssetRef<T> ref) const {
    return Find<T>(ref.Id);
  }
  template <class T>
  const T* Find(AssetId id) const {
    const std::any* value = FindValue(id);
    return value ? std::any_cast<T>(value) : nullptr;
  }
  template <class T>
  T* FindMutable(AssetId id) {
    std::any* value = FindValue(id);
    return value ? std::any_cast<T>(value) : nullptr;
  }
  template <class T>
  const T* FindByPath(std::string_view path) const {
    return Find<T>(IdOfPath(path));
  }
  template <class T>
  T* FindMutableByPath(std::string_view path) {
    return FindMutable<T>(IdOfPath(path));
  }
  // The reference of the asset at that path when it has type T, else none.
  template <class T>
  AssetRef<T> RefByPath(std::string_view path) const {
    const AssetId id = IdOfPath(path);
    return Find<T>(id) ? AssetRef<T>{id} : AssetRef<T>{};
  }

  // 0 when no asset has that path.
  AssetId IdOfPath(std::string_view path) const;
  // "" when there is no such asset or it has no path.
  std::string_view PathOf(AssetId id) const;
  size_t Size() const { return assets_.size(); }

 private:
  struct Entry {
    std::string path;
    std::any value;
  };

  bool Insert(AssetId id, std::string path, std::any value);
  const std::any* FindValue(AssetId id) const;
  std::any* FindValue(AssetId id);

  std::map<AssetId, Entry> assets_;
  std::map<std::string, AssetId, std::less<>> by_path_;
};

}  // namespace lockstep
