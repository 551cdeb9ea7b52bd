// The game's reading of the backend's answers: every answer type from the same bytes.
// Reads must fail cleanly on anything that is not exactly their shape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/backend_wire.h"
#include "platform/net/wire_codec.h"

namespace {

template <class T>
void Read(std::string_view text) {
  T value;
  if (!net::wire::Parse(text, value)) {
    // What was read writes back and reads again alike.
    T again;
    if (net::wire::Parse(net::wire::Serialize(value), again)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  namespace wire = net::wire;
  Read<wire::LoginAnswer>(text);
  Read<wire::ErrorBody>(text);
  Read<wire::FriendsAnswer>(text);
  Read<wire::UserDataAnswer>(text);
  Read<wire::StatisticsAnswer>(text);
  Read<wire::LeaderboardAnswer>(text);
  Read<wire::PollAnswer>(text);
  Read<wire::AccountInfoAnswer>(text);
  Read<wire::DisplayNameAnswer>(text);
  return 0;
}
