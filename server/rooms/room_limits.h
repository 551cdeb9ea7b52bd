#pragma once
// The room service's bounds and timings; every one is a setting of quintra-server.
#include <cstddef>
#include <cstdint>

namespace server::rooms {

struct RoomLimits {
  size_t max_connections = 4096;
  size_t max_rooms = 2048;
  size_t max_name_bytes = 64;
  size_t max_properties = 32;  // per room and per player
  size_t max_property_key_bytes = 32;
  size_t max_property_value_bytes = 512;
  size_t max_event_targets = 8;
  // Room requests per connection and second; relay frames have their own, higher bound.
  int32_t requests_per_second = 40;
  int32_t relay_frames_per_second = 600;
  // Bytes waiting to go out to one connection; a reader that falls this far behind is dropped.
  size_t max_send_queue_bytes = size_t{2} << 20;
  uint32_t connect_deadline_ms = 5000;
  uint32_t ping_interval_ms = 2000;
  uint32_t silence_ms = 8000;
  // A member whose link is lost stays inactive at most this long; the creator asks for less.
  uint32_t max_player_ttl_ms = 60000;
  uint32_t max_empty_room_ttl_ms = 300000;
  // The relay inside a room.
  double relay_join_deadline_seconds = 20.0;
  int32_t relay_input_delay_ticks = 3;
};

}  // namespace server::rooms
