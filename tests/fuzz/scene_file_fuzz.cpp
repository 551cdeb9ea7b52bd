// Scene files as found among the assets, damaged or edited by hand: reading and building
// their nodes with the widget kinds registered never crashes; a scene that loads runs a
// frame and unloads again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/event_system.h"
#include "tests/fuzz/block_round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::EngineOptions options;
  options.assets_dir = std::filesystem::temp_directory_path() / "quintra_fuzz_no_assets";
  engine::Engine engine(options);
  ui::Install(engine);
  engine.scenes().RegisterText("Fuzzed", std::string(reinterpret_cast<const char*>(data), size));
  engine.scenes().Load("Fuzzed");
  engine.Frame();
  engine.Frame();
  engine.scenes().Load("Fuzzed");
  engine.Frame();
  return 0;
}
