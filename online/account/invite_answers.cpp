/*
 * Maps the error of an invitation push to the text key of its alert; World::PushError shows the
 * result and stays silent when the key is empty.
 */
#include "online/account/invite_answers.h"

namespace online {

std::string_view InviteAlertKey(const net::BackendError* error) {
  if (!error) return "BACKEND_ERROR";
  switch (static_cast<net::BackendCode>(error->code)) {
    case net::BackendCode::InvalidParams: return "BACKEND_ERROR";
    case net::BackendCode::PushNotEnabled: return "BACKEND_PUSHNOTENABLED";
    case net::BackendCode::PushServiceError: return "Friends_InviteSent";
    case net::BackendCode::BlockedByRecipient: return "BACKEND_PUSHNOTENABLEDBLOCKED";
    default: return "";
  }
}

}  // namespace online
