#pragma once
// The backend's error codes, shared by quintra-server and the game's client. The game
// reads these numbers; the HTTP status beside each is what the server answers with.
#include <cstdint>
#include <string_view>

namespace net {

enum class BackendCode : int32_t {
  TransportFailure = 2,  // the client's own: no answer from the service at all
  InvalidParams = 1000,
  AccountNotFound = 1001,
  InvalidCredentials = 1003,
  AccountAlreadyLinked = 1011,
  NameNotAvailable = 1058,
  PushNotEnabled = 1094,
  PushServiceError = 1095,
  AlreadyFriends = 1183,
  ProfaneDisplayName = 1234,
  AccountDeleted = 1322,
  BlockedByRecipient = 1357,
  NotAuthenticated = 1401,
  BodyTooLarge = 1413,
  RateLimited = 1429,
  InternalError = 1500,
};

// The short name the answer's "error" field carries.
std::string_view BackendCodeName(BackendCode code);
int HttpStatusOf(BackendCode code);

}  // namespace net
