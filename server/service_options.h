#pragma once
// What quintra-server's backend is configured with; the defaults are the production ones.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "server/passwords.h"
#include "server/rate_window.h"

namespace server {

struct ServiceOptions {
  std::string title_id = "quintra";
  std::map<std::string, std::string> title_data;
  std::vector<std::string> banned_words;  // folded
  HashCost hash_cost = HashCost::Interactive;
  int max_concurrent_hashes = 4;
  int64_t session_seconds = 24 * 3600;
  int64_t push_seconds = 24 * 3600;  // how long a queued invitation waits for its poll
  int max_queued_pushes = 100;       // per token
  WindowLimit logins_per_address{120, 60};
  WindowLimit login_failures_per_name{5, 300};  // wrong passwords of one user name
  WindowLimit logins_per_device{30, 60};
  WindowLimit invites_per_caller{10, 60};
  WindowLimit lookups_per_caller{100, 60};  // account/info: the block-list check's burst
  int max_friends = 200;
  int max_user_data_keys = 100;
  int max_poll_seconds = 30;
  // The operator's key for the admin ops (read from a file at start); empty: they refuse all.
  std::string admin_key;
};

}  // namespace server
