#pragma once
// Random tokens and the one-way hashes under which bearer secrets (sessions, device
// ids) are kept, so a copy of the database holds none of them.
#include <string>
#include <string_view>

namespace server {

// `bytes` random bytes from the system's source, as lower-case hex.
std::string RandomHex(size_t bytes);
// A new account's backend id: 16 upper-case hex digits.
std::string NewBackendId();
// SHA-256 of the text, as lower-case hex.
std::string Sha256Hex(std::string_view text);
// Whether two texts of equal length are equal, in time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace server
