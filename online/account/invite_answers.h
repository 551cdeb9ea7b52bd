#pragma once
// The alert an invitation's answer shows: "Friends_InviteSent" when it went out (a push
// service error counts as sent), the blocked or not-enabled texts, "BACKEND_ERROR" when
// nothing could be read; empty: no alert.
#include <string_view>

#include "platform/net/backend_client.h"

namespace online {

std::string_view InviteAlertKey(const net::BackendError* error);

}  // namespace online
