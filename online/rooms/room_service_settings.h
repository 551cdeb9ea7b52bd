#pragma once
// Where the game finds the room service and what it tells it: the app's settings asset
// (assets/config/rooms.json), which `quintra --rooms HOST:PORT` overrides.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace online {

struct RoomServiceSettings {
  std::string host = "127.0.0.1";
  int port = 5057;
  std::string app_id = "quintra";
  std::string version = "1.1";
  // How long a member whose link was lost keeps its seat.
  uint32_t player_ttl_ms = 10'000;
};

// Each entry is checked; a missing or bad one keeps the built-in value with a warning.
RoomServiceSettings ParseRoomServiceSettings(std::string_view text);
RoomServiceSettings LoadRoomServiceSettings(const std::filesystem::path& assets_dir);
// "HOST:PORT" replaces host and port; an empty text changes nothing. The reason when
// the text is no such address.
std::string ApplyRoomsAddress(std::string_view address, RoomServiceSettings& settings);

}  // namespace online
