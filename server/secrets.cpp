/*
 * Turns random bytes and SHA-256 digests from libsodium into hex text through one shared helper,
 * and compares secrets without leaking where they differ.
 */
#include "server/secrets.h"

#include <sodium.h>

#include <cctype>
#include <vector>

namespace server {
namespace {

std::string Hex(const unsigned char* data, size_t size) {
  // sodium_bin2hex also writes a terminating zero, so 8 bytes need 17 characters here; dropping
  // the last leaves 16.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), data, size);
  out.pop_back();
  return out;
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return Hex(buffer.data(), buffer.size());
}

std::string NewBackendId() {
  std::string id = RandomHex(8);
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return Hex(digest, sizeof digest);
}

bool SameSecret(std::string_view a, std::string_view b) {
  // Lengths go first, because sodium_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
