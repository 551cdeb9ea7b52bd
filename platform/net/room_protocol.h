#pragma once
// The room service's requests, notices and answer codes (docs/room-protocol.md). Room
// frames carry one JSON object each; relay frames carry lock-step messages unchanged.
#include <cstdint>

namespace net::room {

// Answer codes; 0 is success.
enum Code : int32_t {
  kOk = 0,
  kNameTaken = 32766,       // a room of that name exists, or it is another player's name
  kRoomFull = 32765,
  kRoomClosed = 32764,
  kNoRandomRoom = 32760,
  kNoSuchRoom = 32758,
  kNotAllowed = 32757,      // the sender may not do this (not master, not the owner)
  kBadRequest = 32756,      // malformed, unknown op, wrong types, out of bounds
  kSessionRefused = 32755,  // no valid backend session
  kOverLimit = 32754,       // a service limit (rooms, properties, request rate)
  kNotInRoom = 32753,
  kAlreadyInRoom = 32752,
};

// The room events with a meaning to the service: only the master may raise them.
inline constexpr int32_t kFirstMasterEvent = 110;
inline constexpr int32_t kLastMasterEvent = 113;
// The event that fixes the relay's roster.
inline constexpr int32_t kStartEvent = 110;
// The room property that mirrors the maximum players.
inline constexpr const char* kMaxPlayersKey = "255";

}  // namespace net::room
