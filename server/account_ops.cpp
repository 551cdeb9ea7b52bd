// Logins, the account's user name and password, its deletion, and the profile.
#include "platform/core/log.h"
#include "server/backend_service.h"
#include "server/op_failures.h"
#include "server/periods.h"
#include "server/secrets.h"
#include "server/text_rules.h"

namespace server {
namespace {

using net::BackendCode;
namespace wire = net::wire;

Failure Invalid(std::string field, std::string what) { return InvalidField(std::move(field), std::move(what)); }

// The kind is part of the digest, so one id sent as "android" and as "ios" gives two different
// keys. Login and unlinking must both build the key here, or an unlink would not find what the
// login stored.
std::string DeviceKey(std::string_view kind, std::string_view device_id) {
  return Sha256Hex(std::string(kind) + ":" + std::string(device_id));
}

// A value from an earlier period is reported as 0 but keeps its place in the list: 40 points
// stored in the last period go out under their name with value 0.
std::vector<wire::Statistic> CurrentStatistics(ServiceCore& core, const std::string& id) {
  std::vector<wire::Statistic> out;
  const int64_t now = core.clock.Now();
  for (const StatRecord& stat : core.storage.ReadStats(id)) {
    out.push_back(wire::Statistic{stat.name, stat.period == PeriodOf(stat.name, now) ? stat.value : 0});
  }
  return out;
}

// The shared last step of both logins. The account is read first, so one that has gone missing
// gets an error and no session is created for it.
Outcome<wire::LoginAnswer> LoggedIn(ServiceCore& core, const std::string& id) {
  const auto account = core.storage.FindAccount(id);
  if (!account) return Failure{BackendCode::AccountNotFound, "The account was not found.", {}};
  wire::LoginAnswer answer;
  answer.backendId = account->id;
  // The client gets the token itself, while the storage gets only its digest. CheckSession hashes
  // the bearer the same way, so the two places must change together.
  answer.session = RandomHex(32);
  core.storage.CreateSession(Sha256Hex(answer.session), id, core.clock.Now() + core.options.session_seconds);
  answer.info.profile = wire::Profile{account->display_name, account->avatar_url};
  answer.info.account = wire::AccountInfo{account->username, account->email};
  answer.info.titleData = core.options.title_data;
  answer.info.statistics = CurrentStatistics(core, id);
  for (auto& [key, stored] : core.storage.ReadUserData(id, {}, false)) {
    answer.info.userData[key] = wire::UserDataRecord{stored.value, stored.is_public ? "public" : "private"};
  }
  return answer;
}

// Nothing means the title matches, so callers return early only when a failure is present.
std::optional<Failure> CheckTitle(ServiceCore& core, const std::string& title_id) {
  if (title_id != core.options.title_id) return Invalid("titleId", "unknown title");
  return std::nullopt;
}

}  // namespace

void RegisterAccountOps(BackendService& service) {
  ServiceCore& core = service.core();

  // Finds or creates the account behind a device. The title, kind and id are checked before the
  // rate windows are asked, so a malformed request takes nothing from them.
  service.Register<wire::DeviceLoginRequest>(true, [&core](const CallContext& context, wire::DeviceLoginRequest& r)
                                                       -> Outcome<wire::LoginAnswer> {
    if (auto failure = CheckTitle(core, r.titleId)) return *failure;
    // The kind goes into both the device key and the log line, so only these three words get past
    // this point.
    if (r.kind != "android" && r.kind != "ios" && r.kind != "custom") return Invalid("kind", "unknown kind");
    if (!ValidOpaqueId(r.deviceId, 8, 128)) return Invalid("deviceId", "not a device id");
    const int64_t now = core.clock.Now();
    const std::string key = DeviceKey(r.kind, r.deviceId);
    // The address is asked first; when it has no room left, the device's window is not touched.
    if (!core.logins_per_address.Take(context.address, now) || !core.logins_per_device.Take(key, now)) return TooManyRequests();
    // The created flag changes only the log line; a new device and a known one get the same kind
    // of answer.
    const auto [id, created] = core.storage.FindOrCreateDeviceAccount(key, NewBackendId(), "", now);
    // The device id is a bearer credential: it never reaches the log.
    core::log::Info("server", "device login (" + r.kind + ") of account " + id + (created ? ", created" : ""));
    return LoggedIn(core, id);
  });

  // Failures are counted per folded name, so spelling the name in other cases still meets the same
  // window. Blocked only asks about that window; the entries are added further down, where a name
  // or a password turns out wrong.
  service.Register<wire::UsernameLoginRequest>(true, [&core](const CallContext& context, wire::UsernameLoginRequest& r)
                                                         -> Outcome<wire::LoginAnswer> {
    if (auto failure = CheckTitle(core, r.titleId)) return *failure;
    if (!ValidUsername(r.username)) return Invalid("username", "not a user name");
    // Only an empty or overlong password is refused here, not one that breaks the rules for new
    // passwords. A guess of three characters therefore goes on to the hash check and counts as a
    // failure.
    if (r.password.empty() || r.password.size() > 128) return Invalid("password", "not a password");
    const int64_t now = core.clock.Now();
    const std::string folded = FoldCase(r.username);
    if (core.login_failures.Blocked(folded, now) || !core.logins_per_address.Take(context.address, now)) return TooManyRequests();
    const auto id = core.storage.FindAccountByUsername(folded);
    if (!id) {
      // A deleted name gets its own answer and returns before the failure is counted.
      if (core.storage.IsDeletedUsername(folded)) {
        return Failure{BackendCode::AccountDeleted, "This account has been deleted.", {}};
      }
      // Unknown names count as well, so misses and wrong passwords add up in one window.
      core.login_failures.Add(folded, now);
      return Failure{BackendCode::AccountNotFound, "No account has this user name.", {}};
    }
    const auto account = core.storage.FindAccount(*id);
    // The account may disappear between the two lookups, so it is tested before its hash is read.
    // Both cases give the same answer.
    if (!account || !core.hasher.Verify(account->password_hash, r.password)) {
      core.login_failures.Add(folded, now);
      core::log::Info("server", "wrong password for account " + *id);
      return Failure{BackendCode::InvalidCredentials, "The user name or the password is wrong.", {}};
    }
    core::log::Info("server", "user-name login of account " + *id);
    return LoggedIn(core, *id);
  });

  // Adds a user name, e-mail address and password to the session's account. The text checks come
  // before the hash, so costly work is spent only on input that passed them.
  service.Register<wire::LinkRequest>(false, [&core](const CallContext& context, wire::LinkRequest& r)
                                                 -> Outcome<wire::Empty> {
    if (!ValidUsername(r.username)) return Invalid("Username", "3 to 20 letters, digits, '.', '_' or '-'");
    if (!ValidEmail(r.email)) return Invalid("Email", "not an e-mail address");
    if (!ValidPassword(r.password)) return Invalid("Password", "6 to 40 characters");
    const std::string hash = core.hasher.Hash(r.password);
    // An empty hash means that none was made. It must stop here, or the account would be linked
    // without a usable password hash.
    if (hash.empty()) return Failure{BackendCode::InternalError, "The service is busy. Please try again later.", {}};
    // Name and address are passed as typed and folded; the user-name login looks accounts up by
    // the folded name. There is no default label, so an outcome without a case of its own ends in
    // the AccountNotFound answer below.
    switch (core.storage.LinkUsername(context.account, r.username, FoldCase(r.username), r.email, FoldCase(r.email), hash)) {
      case LinkOutcome::Linked:
        core::log::Info("server", "account " + context.account + " linked a user name");
        return wire::Empty{};
      case LinkOutcome::AlreadyLinked:
        return Failure{BackendCode::AccountAlreadyLinked, "This account already has a user name.", {}};
      case LinkOutcome::UsernameTaken:
        return Invalid("Username", "not available");
      case LinkOutcome::EmailTaken:
        return Invalid("Email", "not available");
      case LinkOutcome::NoAccount:
        break;
    }
    return Failure{BackendCode::AccountNotFound, "The account was not found.", {}};
  });

  service.Register<wire::UnlinkCustomIdRequest>(false, [&core](const CallContext& context, wire::UnlinkCustomIdRequest& r)
                                                           -> Outcome<wire::Empty> {
    if (!ValidOpaqueId(r.customId, 8, 128)) return Invalid("customId", "not a device id");
    // The key is built with "custom" alone, so an id registered as "android" or "ios" has another
    // key and is answered as not linked.
    if (!core.storage.UnlinkDevice(context.account, DeviceKey("custom", r.customId))) {
      return Failure{BackendCode::AccountNotFound, "This device is not linked to the account.", {}};
    }
    return wire::Empty{};
  });

  // The account comes from the session and the request's content is not used, so a caller cannot
  // name another account here.
  service.Register<wire::DeleteAccountRequest>(false, [&core](const CallContext& context, wire::DeleteAccountRequest&)
                                                          -> Outcome<wire::Empty> {
    core.storage.DeleteAccount(context.account);
    core::log::Info("server", "account " + context.account + " deleted");
    return wire::Empty{};
  });

  service.Register<wire::AccountInfoRequest>(false, [&core](const CallContext& context, wire::AccountInfoRequest& r)
                                                        -> Outcome<wire::AccountInfoAnswer> {
    // This is a looser bound than the one for setting a name. It comes before the rate window, so
    // an empty name does not use up a lookup.
    if (r.displayName.empty() || r.displayName.size() > 128) return Invalid("displayName", "not a name");
    if (!core.lookups.Take(context.account, core.clock.Now())) return TooManyRequests();
    // Folded the same way as in the display-name operation below, which is what lets a lookup in
    // other letter case match.
    const auto id = core.storage.FindAccountByDisplayName(FoldCase(r.displayName));
    if (!id) return Failure{BackendCode::AccountNotFound, "No player has this name.", {}};
    return wire::AccountInfoAnswer{*id};
  });

  service.Register<wire::DisplayNameRequest>(false, [&core](const CallContext& context, wire::DisplayNameRequest& r)
                                                        -> Outcome<wire::DisplayNameAnswer> {
    if (!ValidDisplayName(r.name)) return Invalid("name", "2 to 20 characters");
    // Tested before the storage is called, so a refused name is never written. It has its own
    // error code, which tells it from a name that is taken.
    if (ContainsBannedWord(r.name, core.options.banned_words)) {
      return Failure{BackendCode::ProfaneDisplayName, "This name is not allowed.", {}};
    }
    switch (core.storage.SetDisplayName(context.account, r.name, FoldCase(r.name))) {
      case NameOutcome::Set:
        return wire::DisplayNameAnswer{r.name};
      case NameOutcome::Taken:
        return Failure{BackendCode::NameNotAvailable, "This name is already taken.", {}};
      case NameOutcome::NoAccount:
        break;
    }
    return Failure{BackendCode::AccountNotFound, "The account was not found.", {}};
  });

  service.Register<wire::AvatarRequest>(false, [&core](const CallContext& context, wire::AvatarRequest& r)
                                                   -> Outcome<wire::Empty> {
    if (!ValidAvatar(r.avatarUrl)) return Invalid("avatarUrl", "01.png to 08.png");
    // No result is examined here, so the caller gets an empty success whenever the call returns
    // without throwing.
    core.storage.SetAvatar(context.account, r.avatarUrl);
    return wire::Empty{};
  });
}

}  // namespace server
