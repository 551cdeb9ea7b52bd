// The asset files anyone can edit: the feedback mail's XML template, the links file and
// the room service's settings. None may crash; a template that parses must give an
// address that the opener accepts or refuses cleanly; the room settings stay in bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/log.h"
#include "platform/services/address_opener.h"
#include "platform/services/platform_plugin.h"
#include "online/rooms/room_service_settings.h"
#include "shell/bridge/links.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto mail = services::ParseMailTemplate(text, "Quintra", "1.0")) {
    const std::string address = "mailto:a@b.example?subject=" + services::EscapeQueryValue(mail->subject) +
                                "&body=" + services::EscapeQueryValue(mail->body);
    (void)services::IsOpenableAddress(address);
  }
  const shell::Links links = shell::ParseLinks(text);
  if (!services::IsOpenableAddress(links.maker_site)) __builtin_trap();
  const online::RoomServiceSettings rooms = online::ParseRoomServiceSettings(text);
  if (rooms.port < 1 || rooms.port > 65535 || rooms.player_ttl_ms > 60'000 || rooms.host.empty()) __builtin_trap();
  return 0;
}
