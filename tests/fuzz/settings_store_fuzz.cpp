// The settings store's file as it may be found on disk, damaged or edited by hand: opening
// never crashes, and what the store then saves opens again whole (nothing set aside).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/settings_store.h"
#include "tests/fuzz/block_round_trip.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("quintra_fuzz_settings_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = Folder() / "settings.json";
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder());
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::SettingsStore store = engine::SettingsStore::OpenFile(file);
  const std::string probe = store.GetString("prevs_name", "x") + std::to_string(store.GetInt("prevs_kiSkill", 1)) +
                            std::to_string(store.GetFloat("prevs_volume", 0.5f));
  store.SetString("fuzz_probe", probe);
  if (!store.Save()) return 0;
  const engine::SettingsStore again = engine::SettingsStore::OpenFile(file);
  if (!std::filesystem::exists(file)) std::abort();  // a saved file that read as damaged
  if (again.GetString("fuzz_probe") != probe) std::abort();
  return 0;
}
