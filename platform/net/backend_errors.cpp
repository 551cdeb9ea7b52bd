/*
 * Maps a BackendCode to the two forms an error answer shows beside its number: a short name and an
 * HTTP status. Each function is a switch over the same enumerators with no shared state, so a new
 * code needs a case in both. Neither switch has a default: a compiler can then warn of an
 * enumerator left out, and the return after the switch serves numbers that match none.
 */
#include "platform/net/backend_errors.h"

namespace net {

std::string_view BackendCodeName(BackendCode code) {
  switch (code) {
    case BackendCode::TransportFailure: return "TransportFailure";
    case BackendCode::InvalidParams: return "InvalidParams";
    case BackendCode::AccountNotFound: return "AccountNotFound";
    // This name, like those of PushNotEnabled and AlreadyFriends, differs from its enumerator, so
    // renaming an enumerator must not touch the string.
    case BackendCode::InvalidCredentials: return "InvalidUsernameOrPassword";
    case BackendCode::AccountAlreadyLinked: return "AccountAlreadyLinked";
    case BackendCode::NameNotAvailable: return "NameNotAvailable";
    case BackendCode::PushNotEnabled: return "PushNotEnabledForAccount";
    case BackendCode::PushServiceError: return "PushServiceError";
    case BackendCode::AlreadyFriends: return "UsersAlreadyFriends";
    case BackendCode::ProfaneDisplayName: return "ProfaneDisplayName";
    case BackendCode::AccountDeleted: return "AccountDeleted";
    case BackendCode::BlockedByRecipient: return "BlockedByRecipient";
    case BackendCode::NotAuthenticated: return "NotAuthenticated";
    case BackendCode::BodyTooLarge: return "BodyTooLarge";
    case BackendCode::RateLimited: return "RateLimited";
    case BackendCode::InternalError: return "InternalError";
  }
  // A number cast to BackendCode without an enumerator, such as 1002, ends here.
  return "Unknown";
}

// Several codes share a status: InvalidCredentials and BlockedByRecipient both give 403, so the
// status alone cannot tell them apart.
int HttpStatusOf(BackendCode code) {
  switch (code) {
    case BackendCode::InvalidParams: return 400;
    case BackendCode::AccountNotFound: return 404;
    case BackendCode::InvalidCredentials: return 403;
    case BackendCode::AccountAlreadyLinked:
    case BackendCode::NameNotAvailable:
    case BackendCode::AlreadyFriends: return 409;
    case BackendCode::PushNotEnabled:
    case BackendCode::ProfaneDisplayName: return 400;
    case BackendCode::PushServiceError: return 502;
    case BackendCode::AccountDeleted: return 410;
    case BackendCode::BlockedByRecipient: return 403;
    case BackendCode::NotAuthenticated: return 401;
    case BackendCode::BodyTooLarge: return 413;
    case BackendCode::RateLimited: return 429;
    case BackendCode::TransportFailure:
    case BackendCode::InternalError: return 500;
  }
  return 500;
}

}  // namespace net
