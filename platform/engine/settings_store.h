#pragma once
// The key-value settings store: integers, floats and texts by key, kept in memory and
// written to one JSON file only on an explicit Save. A damaged, unreadable or oversized
// file is moved aside (".damaged" appended; ".damaged.2" and on when that is taken) and
// the store starts empty, so first-run defaults apply.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  static constexpr std::string_view kDamagedSuffix = ".damaged";
  // The game's settings take a few kilobytes; a file beyond this is not ours to keep,
  // and a store that grew beyond it is not written.
  static constexpr uintmax_t kMaxFileBytes = 1 << 20;
  // Copies set aside, numbered; the last number is reused once all are taken.
  static constexpr int kMaxDamagedCopies = 20;
  using Value = std::variant<int32_t, float, std::string>;

  // In memory only: Save succeeds and writes nothing.
  SettingsStore() = default;
  // Backed by that file, loaded now; a missing file is an empty store.
  static SettingsStore OpenFile(std::filesystem::path file);

  bool HasKey(std::string_view key) const;
  // A missing key, or one holding another kind of value, reads as the default.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, int32_t value);
  // A value that is not finite has no stored form; it is refused and the old value stays.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file atomically. False (and logged) when it could not be written or would
  // be larger than kMaxFileBytes.
  bool Save() const;

  const std::optional<std::filesystem::path>& File() const { return file_; }

 private:
  template <class V>
  const V* Find(std::string_view key) const;
  void Load();

  std::map<std::string, Value, std::less<>> values_;
  std::optional<std::filesystem::path> file_;
};

}  // namespace engine
