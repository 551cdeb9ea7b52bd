/*
 * Takes an operation's name and body, finds its route, checks the caller's right to it and runs
 * the typed handler, turning failures and exceptions into error replies. The constructor fills the
 * route table through the registration groups, and Handle only reads it. A session's account
 * enters the call context here, which is how handlers learn who is calling.
 */
#include "server/backend_service.h"

#include "platform/core/log.h"
#include "server/secrets.h"

namespace server {

// The code appears both in the JSON body and in the Reply, and the HTTP status is derived from it.
Reply ErrorReply(const Failure& failure) {
  net::wire::ErrorBody body{static_cast<int32_t>(failure.code), std::string(net::BackendCodeName(failure.code)),
                            failure.message, failure.details};
  return Reply{net::HttpStatusOf(failure.code), net::wire::Serialize(body), body.code};
}

// The later members read the stored options, since the parameter has been moved from. This relies
// on options being declared before them in ServiceCore.
ServiceCore::ServiceCore(Storage& storage_in, const Clock& clock_in, ServiceOptions options_in)
    : storage(storage_in),
      clock(clock_in),
      options(std::move(options_in)),
      hasher(options.hash_cost, options.max_concurrent_hashes),
      logins_per_address(options.logins_per_address),
      login_failures(options.login_failures_per_name),
      logins_per_device(options.logins_per_device),
      invites(options.invites_per_caller),
      lookups(options.lookups_per_caller) {}

// The account handlers keep a reference to core_, so the service must stay at one address while
// they can run.
BackendService::BackendService(Storage& storage, const Clock& clock, ServiceOptions options)
    : core_(storage, clock, std::move(options)) {
  RegisterAccountOps(*this);
  RegisterSocialOps(*this);
  RegisterStatsOps(*this);
  RegisterPushOps(*this);
  RegisterAdminOps(*this);
}

BackendService::~BackendService() { Stop(); }

std::optional<std::string> BackendService::CheckSession(std::string_view token) {
  if (token.empty() || token.size() > 128) return std::nullopt;
  return core_.storage.SessionAccount(Sha256Hex(token), core_.clock.Now());
}

bool BackendService::IsAdminKey(std::string_view bearer) const {
  const std::string& key = core_.options.admin_key;
  // Without a configured key nobody is admin; an empty bearer is not compared with an empty key.
  if (key.empty() || bearer.empty() || bearer.size() > 256) return false;
  // Digests of equal length, compared in constant time.
  return SameSecret(Sha256Hex(bearer), Sha256Hex(key));
}

void BackendService::Stop() { core_.wakeups.Stop(); }

Reply BackendService::Handle(std::string_view op, std::string_view body, std::string_view bearer,
                             std::string_view address) {
  const auto route = routes_.find(op);
  if (route == routes_.end()) {
    Reply reply = ErrorReply(Failure{net::BackendCode::InvalidParams, "Unknown operation.", {}});
    // Replaces the status derived from InvalidParams, while the body keeps that code.
    reply.status = 404;
    return reply;
  }
  // The account stays empty on open and admin routes; only a valid session fills it.
  CallContext context{std::string(address), {}};
  if (route->second.access == Access::Admin) {
    if (!IsAdminKey(bearer)) return ErrorReply(Failure{net::BackendCode::NotAuthenticated, "Please log in again.", {}});
  } else if (route->second.access == Access::Session) {
    auto account = CheckSession(bearer);
    if (!account) {
      return ErrorReply(Failure{net::BackendCode::NotAuthenticated, "Please log in again.", {}});
    }
    context.account = std::move(*account);
  }
  try {
    return route->second.run(context, body);
  } catch (const std::exception& e) {
    // The storage's own words stay in the log; the player gets a plain message.
    core::log::Error("server", std::string("request failed: ") + e.what());
    return ErrorReply(Failure{net::BackendCode::InternalError, "The service had a problem. Please try again later.", {}});
  }
}

}  // namespace server
