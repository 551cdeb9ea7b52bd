/*
 * Builds the room service settings from the built-in values, a JSON file and an optional address
 * text. Parsing starts with a struct of defaults and judges each entry alone, so one bad entry
 * does not cost the others. ApplyRoomsAddress is meant to run afterwards and uses the same port
 * and name checks. File problems are logged here, while address problems are returned as text for
 * the caller to report.
 */
#include "online/rooms/room_service_settings.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "shell/config_file.h"
#include "shell/debug.h"

namespace online {
namespace {

constexpr size_t kMaxFileBytes = 16 * 1024;
constexpr size_t kMaxNameBytes = 64;
constexpr int64_t kMaxPlayerTtlSeconds = 60;

bool ValidPort(int64_t port) { return port >= 1 && port <= 65535; }

// Accepts 1 to 64 bytes without spaces or control characters. The unsigned cast matters: a UTF-8
// byte such as 0xC3 counts as 195 and passes, where a signed char would be negative and be
// refused.
bool ValidName(std::string_view text) {
  if (text.empty() || text.size() > kMaxNameBytes) return false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

RoomServiceSettings ParseRoomServiceSettings(std::string_view text) {
  RoomServiceSettings settings;
  // With exceptions switched off, broken JSON gives a discarded value, which is not an object
  // either, so the one test below catches both cases.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    Debug::LogWarning("Raumdienst: die Einstellungen sind kein JSON-Objekt, die eingebauten gelten");
    return settings;
  }
  auto text_of = [&](std::string_view key, std::string& field) {
    const auto it = json.find(key);
    if (it != json.end() && it->is_string() && ValidName(it->get_ref<const std::string&>())) {
      field = it->get<std::string>();
    } else {
      Debug::LogWarning("Raumdienst: " + std::string(key) + " fehlt oder ist ungültig, der eingebaute Wert gilt");
    }
  };
  text_of("host", settings.host);
  text_of("appId", settings.app_id);
  text_of("version", settings.version);
  // The type is tested before the value is read, since get would throw on text. The range is
  // tested in 64 bits before narrowing, so 70000 or the string "5057" keeps the built-in port.
  if (const auto it = json.find("port"); it != json.end() && it->is_number_integer() && ValidPort(it->get<int64_t>())) {
    settings.port = static_cast<int>(it->get<int64_t>());
  } else {
    Debug::LogWarning("Raumdienst: port fehlt oder ist ungültig, der eingebaute Wert gilt");
  }
  // Zero is allowed. The file gives seconds and the struct holds milliseconds: 30 becomes 30000,
  // and the upper limit of 60 becomes 60000.
  if (const auto it = json.find("playerTtlSeconds");
      it != json.end() && it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= kMaxPlayerTtlSeconds) {
    settings.player_ttl_ms = static_cast<uint32_t>(it->get<int64_t>() * 1000);
  } else {
    Debug::LogWarning("Raumdienst: playerTtlSeconds fehlt oder ist ungültig, der eingebaute Wert gilt");
  }
  return settings;
}

RoomServiceSettings LoadRoomServiceSettings(const std::filesystem::path& assets_dir) {
  const shell::ConfigText file = shell::ReadConfigFile(assets_dir / "config" / "rooms.json", kMaxFileBytes);
  if (!file.text) {
    Debug::LogWarning("Raumdienst: " + file.problem + ", die eingebauten Einstellungen gelten");
    return {};
  }
  return ParseRoomServiceSettings(*file.text);
}

std::string ApplyRoomsAddress(std::string_view address, RoomServiceSettings& settings) {
  if (address.empty()) return "";
  // The last colon splits the text, so a host may contain colons itself: "::1:5057" gives host
  // "::1" and port 5057.
  const size_t colon = address.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return "expected HOST:PORT, got \"" + std::string(address) + "\"";
  const std::string_view host = address.substr(0, colon);
  const std::string_view port_text = address.substr(colon + 1);
  int64_t port = 0;
  const auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The end test refuses trailing text such as "5057x"; an empty port, as in "host:", already
  // fails in from_chars.
  if (ec != std::errc() || end != port_text.data() + port_text.size() || !ValidPort(port)) {
    return "the port of \"" + std::string(address) + "\" is not 1 to 65535";
  }
  if (!ValidName(host)) return "the host of \"" + std::string(address) + "\" is empty or too long";
  // Written only after every check, so a refused address leaves both fields as they were.
  settings.host = std::string(host);
  settings.port = static_cast<int>(port);
  return "";
}

}  // namespace online
