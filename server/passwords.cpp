/*
 * Hashes and checks passwords with libsodium's argon2id. Hash and Verify each hold a Slot during
 * the costly call, so they share one cap, counted in free_ under the mutex.
 */
#include "server/passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace server {

std::optional<HashCost> ParseHashCost(std::string_view name) {
  if (name == "min") return HashCost::Minimum;
  if (name == "interactive") return HashCost::Interactive;
  if (name == "moderate") return HashCost::Moderate;
  return std::nullopt;
}

class PasswordHasher::Slot {
 public:
  // Blocks until a slot is free; the predicate is tested again after each wake-up, so a spurious
  // one takes nothing.
  explicit Slot(PasswordHasher& owner) : owner_(owner) {
    std::unique_lock<std::mutex> lock(owner_.mutex_);
    owner_.released_.wait(lock, [&] { return owner_.free_ > 0; });
    --owner_.free_;
  }
  ~Slot() {
    {
      std::lock_guard<std::mutex> guard(owner_.mutex_);
      ++owner_.free_;
    }
    owner_.released_.notify_one();
  }

 private:
  PasswordHasher& owner_;
};

// A cap below 1 becomes 1, as with no slots the first call would wait forever.
PasswordHasher::PasswordHasher(HashCost cost, int max_concurrent) : cost_(cost), free_(max_concurrent < 1 ? 1 : max_concurrent) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::string PasswordHasher::Hash(std::string_view password) {
  unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (cost_ == HashCost::Minimum) {
    ops = crypto_pwhash_OPSLIMIT_MIN;
    mem = crypto_pwhash_MEMLIMIT_MIN;
  } else if (cost_ == HashCost::Moderate) {
    ops = crypto_pwhash_OPSLIMIT_MODERATE;
    mem = crypto_pwhash_MEMLIMIT_MODERATE;
  }
  char out[crypto_pwhash_STRBYTES];
  Slot slot(*this);
  // The string carries its own salt and cost, so Verify needs no cost_.
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0) return {};
  return out;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  // Hash answers failure with an empty string, which must match no password.
  if (hash.empty()) return false;
  Slot slot(*this);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace server
