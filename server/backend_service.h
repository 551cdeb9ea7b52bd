#pragma once
// The backend's operations without the HTTP around them: one call per request, from any
// worker thread. The caller is the session alone; every answer is the op's answer struct
// or an error body with a user-safe message.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/net/backend_errors.h"
#include "platform/net/backend_wire.h"
#include "platform/net/wire_codec.h"
#include "server/clock.h"
#include "server/passwords.h"
#include "server/push_wakeups.h"
#include "server/rate_window.h"
#include "server/service_options.h"
#include "server/storage/storage.h"

namespace server {

struct Reply {
  int status = 200;
  std::string body;
  int32_t code = 0;  // the error code, 0 on success
};

// What one request brings besides its body.
struct CallContext {
  std::string address;
  std::string account;  // the session's account; empty for the logins
};

// An error an operation answers with.
struct Failure {
  net::BackendCode code;
  std::string message;
  std::map<std::string, std::string> details;
};

Reply ErrorReply(const Failure& failure);

template <class Answer>
using Outcome = std::variant<Answer, Failure>;

// The shared parts every group of operations works with.
struct ServiceCore {
  ServiceCore(Storage& storage, const Clock& clock, ServiceOptions options);
  Storage& storage;
  const Clock& clock;
  ServiceOptions options;
  PasswordHasher hasher;
  PushWakeups wakeups;
  RateWindow logins_per_address;
  RateWindow login_failures;
  RateWindow logins_per_device;
  RateWindow invites;
  RateWindow lookups;
};

class BackendService {
 public:
  BackendService(Storage& storage, const Clock& clock, ServiceOptions options);
  ~BackendService();

  // op: the path after "/v1/"; bearer: the Authorization header's token, or empty.
  Reply Handle(std::string_view op, std::string_view body, std::string_view bearer, std::string_view address);

  // The account of a live session: for the room service, which checks them too.
  std::optional<std::string> CheckSession(std::string_view token);

  // Wakes and ends every open poll; later polls answer at once.
  void Stop();

  ServiceCore& core() { return core_; }

  // Who may call an operation: anyone (the logins), a player's session, or the operator
  // with the admin key (ServiceOptions::admin_key; without one nobody).
  enum class Access { Open, Session, Admin };

  // Registers a typed operation; open: no session needed (the logins).
  template <class Request>
  void Register(bool open, std::function<Outcome<typename Request::Answer>(const CallContext&, Request&)> handler) {
    Add<Request>(open ? Access::Open : Access::Session, std::move(handler));
  }
  template <class Request>
  void RegisterAdmin(std::function<Outcome<typename Request::Answer>(const CallContext&, Request&)> handler) {
    Add<Request>(Access::Admin, std::move(handler));
  }

 private:
  struct Route {
    Access access = Access::Session;
    std::function<Reply(const CallContext&, std::string_view)> run;
  };

  template <class Request>
  void Add(Access access, std::function<Outcome<typename Request::Answer>(const CallContext&, Request&)> handler) {
    routes_[Request::kOp] = Route{access, [handler](const CallContext& context, std::string_view body) -> Reply {
                                    Request request;
                                    if (auto error = net::wire::Parse(body, request)) {
                                      return ErrorReply(Failure{net::BackendCode::InvalidParams,
                                                                "The request is not valid.",
                                                                {{error->field, error->reason}}});
                                    }
                                    Outcome<typename Request::Answer> outcome = handler(context, request);
                                    if (auto* failure = std::get_if<Failure>(&outcome)) return ErrorReply(*failure);
                                    return Reply{200, net::wire::Serialize(std::get<0>(outcome)), 0};
                                  }};
  }
  bool IsAdminKey(std::string_view bearer) const;

  ServiceCore core_;
  std::map<std::string, Route, std::less<>> routes_;
};

// The groups of operations, one file each.
void RegisterAccountOps(BackendService& service);
void RegisterSocialOps(BackendService& service);
void RegisterStatsOps(BackendService& service);
void RegisterPushOps(BackendService& service);
void RegisterAdminOps(BackendService& service);

}  // namespace server
