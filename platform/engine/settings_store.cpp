/*
 * Keeps typed settings in a map in memory and exchanges them with a JSON file. OpenFile runs Load
 * once, which checks size, readability and syntax in that order and then filters each entry
 * through FromJson; a file failing a check goes to MoveAside and the map stays empty. Getters and
 * setters touch only the map, so a change reaches the disk only through Save.
 */
#include "platform/engine/settings_store.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/atomic_file.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr std::string_view kChannel = "settings";

using json = nlohmann::json;

using StoredValue = SettingsStore::Value;

// The stored value of a JSON entry, or nothing for kinds the store does not hold.
std::optional<StoredValue> FromJson(const json& v) {
  if (v.is_number_integer()) {
    // The unsigned check must precede the signed read: 18446744073709551615 read as int64_t would
    // turn into -1 and pass the range test below.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      return std::nullopt;
    const int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return StoredValue(static_cast<int32_t>(i));
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Narrowing a double beyond float range has no defined result, so 1e39 is refused here instead
    // of converted.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return StoredValue(static_cast<float>(d));
  }
  if (v.is_string()) return StoredValue(v.get<std::string>());
  return std::nullopt;
}

// Renders the outcome as a log message only; callers return right after it, with values_ still
// empty.
void MoveAside(const std::filesystem::path& file, std::string_view why) {
  std::filesystem::path aside;
  if (const std::string problem = core::SetFileAside(file, &aside, SettingsStore::kMaxDamagedCopies); !problem.empty())
    core::log::Error(kChannel, "Einstellungen " + file.string() + " " + std::string(why) +
                                   " und nicht beiseitegelegt: " + problem);
  else
    core::log::Warning(kChannel, "Einstellungen " + file.string() + " " + std::string(why) + ", beiseitegelegt als " +
                                     aside.string() + "; Standardwerte gelten");
}

}  // namespace

SettingsStore SettingsStore::OpenFile(std::filesystem::path file) {
  SettingsStore store;
  store.file_ = std::move(file);
  store.Load();
  return store;
}

// Needs file_ to be set, as OpenFile does just before the call.
void SettingsStore::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(*file_, ec)) return;
  const uintmax_t size = std::filesystem::file_size(*file_, ec);
  // The size is tested before reading, so an oversized file is not pulled into memory. If the size
  // cannot be determined, the read below decides.
  if (!ec && size > kMaxFileBytes) return MoveAside(*file_, "zu groß (" + std::to_string(size) + " Bytes)");
  const std::optional<std::string> text = core::ReadWholeFile(*file_);
  if (!text) return MoveAside(*file_, "nicht lesbar");
  // The false turns parse exceptions off; broken text comes back as a discarded value, tested
  // next.
  const json root = json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return MoveAside(*file_, "beschädigt");
  for (const auto& [key, value] : root.items()) {
    // One unusable entry costs only itself. As it never enters values_, the next Save writes the
    // file without it.
    if (std::optional<StoredValue> v = FromJson(value))
      values_.emplace(key, std::move(*v));
    else
      core::log::Warning(kChannel, "Einstellung \"" + key + "\" hat keinen gültigen Wert und wird ignoriert");
  }
}

// Returns null both for a missing key and for a value of another kind, so the getters need one
// test. There is no conversion: after SetInt of 1, GetFloat gives its default. The pointer refers
// into the map and lasts only until that entry changes.
template <class V>
const V* SettingsStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<V>(&it->second);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const int32_t* v = Find<int32_t>(key);
  return v != nullptr ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Find<float>(key);
  return v != nullptr ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find<std::string>(key);
  return v != nullptr ? *v : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { values_.insert_or_assign(std::string(key), value); }

void SettingsStore::SetFloat(std::string_view key, float value) {
  // JSON has no NaN or infinity; the library would write null, which FromJson drops, and the key
  // would be lost on the next load.
  if (!std::isfinite(value)) {
    core::log::Warning(kChannel, "Einstellung \"" + std::string(key) + "\": kein endlicher Wert, nicht gespeichert");
    return;
  }
  values_.insert_or_assign(std::string(key), value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void SettingsStore::DeleteAll() { values_.clear(); }

bool SettingsStore::Save() const {
  if (!file_) return true;
  json root = json::object();
  // A float of 2 is written as 2.0 and so reads back as a float, not an integer; the kind of each
  // value survives the round trip.
  for (const auto& entry : values_)
    std::visit([&root, &entry](const auto& v) { root[entry.first] = v; }, entry.second);
  // Texts typed by the player may hold broken UTF-8; store them with replacement
  // characters rather than fail the whole save.
  const std::string text = root.dump(1, ' ', false, json::error_handler_t::replace);
  // Same limit as in Load, so a file written here is not set aside for its size at the next start.
  // Exactly 1048576 bytes still passes both.
  if (text.size() > kMaxFileBytes) {
    core::log::Error(kChannel, "Einstellungen nicht gespeichert: " + std::to_string(text.size()) + " Bytes, mehr als " +
                                   std::to_string(kMaxFileBytes));
    return false;
  }
  const std::string error = core::WriteFileAtomically(*file_, text);
  if (!error.empty()) {
    core::log::Error(kChannel, "Einstellungen nicht gespeichert: " + error);
    return false;
  }
  return true;
}

}  // namespace engine
