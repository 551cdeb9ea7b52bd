// The room client's notice reading: each frame of the input is a notice; the reader
// must keep a sane view of the room and its deliveries must run on a target unharmed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/net/room_service_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  net::RoomFrameReader frames;
  frames.Feed(std::span(data, size));
  net::RoomNoticeReader reader;
  net::RoomCallbacks target;
  while (auto frame = frames.Next()) {
    std::vector<net::RoomNoticeReader::Delivery> deliveries;
    reader.Read(frame->payload, deliveries);
    for (auto& delivery : deliveries) delivery(target);
    const auto& members = reader.Room().members;
    for (size_t i = 1; i < members.size(); ++i) {
      if (members[i - 1].actor >= members[i].actor) std::abort();
    }
    if (reader.InRoom() != (reader.LocalActor() > 0)) std::abort();
  }
  return 0;
}
