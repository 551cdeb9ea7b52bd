// Push registration, invitations and the long poll that delivers them.
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "server/backend_service.h"
#include "server/op_failures.h"
#include "server/text_rules.h"

namespace server {
namespace {

namespace wire = net::wire;

constexpr size_t kMaxTitle = 64;
constexpr size_t kMaxMessage = 120;
constexpr int kMaxPerPoll = 50;

// Whether the recipient's public block list ("blocks": a JSON array of names) holds name.
bool Blocks(ServiceCore& core, const std::string& recipient, const std::string& name) {
  const auto data = core.storage.ReadUserData(recipient, {"blocks"}, false);
  const auto it = data.find("blocks");
  if (it == data.end()) return false;
  // Exceptions are off: bad JSON gives a discarded value, which is no array, so an unreadable list
  // blocks nobody, just like a missing one.
  const nlohmann::json list = nlohmann::json::parse(it->second.value, nullptr, false);
  if (!list.is_array()) return false;
  for (const auto& item : list) {
    if (item.is_string() && item.get<std::string>() == name) return true;
  }
  return false;
}

// Queues the message for every push token of the recipient and wakes the polls.
std::optional<Failure> Deliver(ServiceCore& core, const std::vector<std::string>& tokens, const QueuedPush& message) {
  const int64_t expires = core.clock.Now() + core.options.push_seconds;
  bool queued = false;
  for (const std::string& token : tokens) {
    // The |= does not short-circuit, so each token gets its copy even after one succeeded; the
    // delivery fails only when no token took the message.
    queued |= core.storage.QueuePush(token, message, expires, core.options.max_queued_pushes).has_value();
  }
  if (!queued) return Failure{net::BackendCode::PushServiceError, "The message could not be delivered.", {}};
  // Notified after the queueing, so a poll that wakes finds the message already there.
  core.wakeups.Notify();
  return std::nullopt;
}

Failure NoPushes() { return Failure{net::BackendCode::PushNotEnabled, "This player cannot receive invitations.", {}}; }

// Moves the title and body out of push, which must not be read for them afterwards.
wire::PushMessage OnTheWire(QueuedPush& push) {
  wire::PushMessage message{push.id, std::move(push.title), std::move(push.body), std::nullopt};
  if (!push.data.empty()) {
    // Written by this server from a checked map; a row that no longer reads is left out.
    const nlohmann::json data = nlohmann::json::parse(push.data, nullptr, false);
    wire::PushData map;
    // Both calls give a truthy result on a problem, so the map is attached only when neither finds
    // one; otherwise the message still goes out, without data.
    if (!wire::FromJson(data, map) && !wire::PushDataProblem(map)) message.data = std::move(map);
  }
  return message;
}

}  // namespace

// The handlers keep a reference to the service's core, so the core must outlive them.
void RegisterPushOps(BackendService& service) {
  ServiceCore& core = service.core();

  service.Register<wire::PushRegisterRequest>(false, [&core](const CallContext& context, wire::PushRegisterRequest& r)
                                                         -> Outcome<wire::Empty> {
    if (!ValidOpaqueId(r.token, 8, 256)) return InvalidField("token", "not a token");
    core.storage.RegisterPushToken(context.account, r.token);
    return wire::Empty{};
  });

  service.Register<wire::InviteRequest>(false, [&core](const CallContext& context, wire::InviteRequest& r)
                                                   -> Outcome<wire::Empty> {
    // An empty or overlong id is answered like an unknown player, before the rate window or
    // storage is touched.
    if (r.recipient.empty() || r.recipient.size() > 64) return NoSuchPlayer();
    if (r.recipient == context.account) return InvalidField("recipient", "that is you");
    const int64_t now = core.clock.Now();
    // Counted before the lookups below, so an invitation that then fails, for an unknown or
    // blocking recipient say, still uses up one attempt.
    if (!core.invites.Take(context.account, now)) return TooManyRequests();
    const auto sender = core.storage.FindAccount(context.account);
    // The name is needed twice below: the recipient's block list is matched against it, and the
    // body ends with it.
    if (!sender || sender->display_name.empty()) return InvalidField("recipient", "choose a name first");
    if (!core.storage.FindAccount(r.recipient)) return NoSuchPlayer();
    if (Blocks(core, r.recipient, sender->display_name)) {
      return Failure{net::BackendCode::BlockedByRecipient, "This player does not take your invitations.", {}};
    }
    const auto tokens = core.storage.PushTokens(r.recipient);
    if (tokens.empty()) return NoPushes();
    // The receiver reads the room name after the first ": ", so the name stays whole.
    std::string message = CleanText(r.message, kMaxMessage);
    while (message.find(": ") != std::string::npos) message.replace(message.find(": "), 2, " ");
    // "Duel: now" from Ann has become "Duel now" and goes out as "Duel now: Ann", so the first ":
    // " is the one added here.
    const std::string body = message + ": " + sender->display_name;
    const std::string title = CleanText(r.title, kMaxTitle);
    if (auto failure = Deliver(core, tokens, QueuedPush{0, title, body, {}})) return *failure;
    core::log::Info("server", "invitation from " + context.account + " to " + r.recipient);
    return wire::Empty{};
  });

  service.Register<wire::PollRequest>(false, [&core](const CallContext& context, wire::PollRequest& r)
                                                 -> Outcome<wire::PollAnswer> {
    if (r.wait < 0 || r.wait > core.options.max_poll_seconds) return InvalidField("wait", "0 to 30 seconds");
    if (r.after < 0) return InvalidField("after", "out of range");
    // Checked before anything is dropped or read, so a caller can neither delete nor see the
    // pushes of a token its account does not own.
    if (!core.storage.OwnsPushToken(context.account, r.token)) return InvalidField("token", "not registered");
    // What the poller saw is not delivered again, not even to its next run.
    if (r.after > 0) core.storage.DropDeliveredPushes(r.token, r.after);
    // The steady clock keeps the wait's length right when the wall clock is changed; the expiry of
    // messages goes by core.clock instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(r.wait);
    wire::PollAnswer answer;
    while (true) {
      const uint64_t stamp = core.wakeups.Stamp();
      for (QueuedPush& push : core.storage.ReadPushes(r.token, r.after, core.clock.Now(), kMaxPerPoll)) {
        answer.messages.push_back(OnTheWire(push));
      }
      // Tested after the read, so a wait of 0 still reads the queue once. A poll that runs out or
      // is stopped answers with an empty list, not a failure.
      if (!answer.messages.empty() || core.wakeups.Stopped() || std::chrono::steady_clock::now() >= deadline) break;
      // Notify wakes the polls of all tokens, so a wake-up may be for someone else: the loop then
      // reads nothing and waits again until the same deadline.
      core.wakeups.WaitAfter(stamp, deadline);
    }
    return answer;
  });
}

// Admin messages go through the same Deliver as invitations, but no rate window or block list is
// consulted.
void RegisterAdminOps(BackendService& service) {
  ServiceCore& core = service.core();
  service.RegisterAdmin<wire::AdminPushRequest>([&core](const CallContext&, wire::AdminPushRequest& r)
                                                    -> Outcome<wire::Empty> {
    if (r.recipient.empty() || r.recipient.size() > 64 || !core.storage.FindAccount(r.recipient)) return NoSuchPlayer();
    const auto tokens = core.storage.PushTokens(r.recipient);
    if (tokens.empty()) return NoPushes();
    // Title and body stay empty; the map travels as JSON text in the queue and is parsed and
    // checked again by OnTheWire.
    if (auto failure = Deliver(core, tokens, QueuedPush{0, {}, {}, wire::Serialize(r.data)})) return *failure;
    core::log::Info("server", "data message to " + r.recipient);
    return wire::Empty{};
  });
}

}  // namespace server
