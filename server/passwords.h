#pragma once
// Passwords are kept as argon2id strings (libsodium's crypto_pwhash_str). Each hash takes
// its cost in memory, so only a bounded number run at once; the rest wait their turn.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

enum class HashCost {
  Minimum,      // the library's least work: tests only
  Interactive,  // 2 passes, 64 MiB: the default
  Moderate,     // 3 passes, 256 MiB
};

std::optional<HashCost> ParseHashCost(std::string_view name);

class PasswordHasher {
 public:
  PasswordHasher(HashCost cost, int max_concurrent);
  // Empty when the hash could not be made (out of memory).
  std::string Hash(std::string_view password);
  bool Verify(const std::string& hash, std::string_view password);

 private:
  class Slot;
  HashCost cost_;
  int free_;
  std::mutex mutex_;
  std::condition_variable released_;
};

}  // namespace server
