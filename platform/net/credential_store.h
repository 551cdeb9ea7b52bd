#pragma once
// The account's user name and password, kept in a file only its owner may read
// (mode 0600), written whole or not at all. The desktop's stand-in for a phone's
// protected credential storage.
#include <filesystem>
#include <optional>
#include <string>

namespace net {

struct Credentials {
  std::string username;
  std::string password;
};

class CredentialStore {
 public:
  explicit CredentialStore(std::filesystem::path file) : file_(std::move(file)) {}
  // Nothing when none are stored, the file is unreadable or damaged, or others may read
  // it (then it is not trusted and is removed).
  std::optional<Credentials> Load() const;
  // False when the file could not be written.
  bool Save(const Credentials& credentials) const;
  void Clear() const;

 private:
  std::filesystem::path file_;
};

// A new random device id: 128 bits as 32 lower-case hex digits.
std::string NewDeviceId();

}  // namespace net
