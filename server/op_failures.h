/*
 * Builds ready-made failures, so handlers in different groups refuse with the same code and
 * wording.
 */
#pragma once
// The failures several groups of operations answer with.
#include <string>

#include "server/backend_service.h"

namespace server {

// Only the field entry varies; both strings are taken by value and moved into it.
inline Failure InvalidField(std::string field, std::string what) {
  return Failure{net::BackendCode::InvalidParams, "The request is not valid.", {{std::move(field), std::move(what)}}};
}

inline Failure NoSuchPlayer() { return Failure{net::BackendCode::AccountNotFound, "The player was not found.", {}}; }

inline Failure TooManyRequests() {
  return Failure{net::BackendCode::RateLimited, "Too many attempts. Please wait a few minutes.", {}};
}

}  // namespace server
