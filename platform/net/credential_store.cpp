/*
 * Keeps one set of credentials as a small JSON file and makes random device ids. Save writes a
 * temporary file beside the real one and renames it into place; Load checks the opened file's
 * type, mode, owner and size before parsing it. The store holds only the path, so each call works
 * on what is on disk at that moment.
 */
#include "platform/net/credential_store.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

namespace net {
namespace {

constexpr size_t kMaxFileBytes = 4096;

// write may take only part of the text, so it repeats from where it stopped; an error or a zero
// count ends it.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<Credentials> CredentialStore::Load() const {
  const int fd = open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Checks the open descriptor, so the file examined is the file read. The mask 077 covers group
  // and others: 0600 leaves 0, while 0640 leaves 040 and is refused.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) != 0 || info.st_uid != getuid() ||
      info.st_size > static_cast<off_t>(kMaxFileBytes)) {
    close(fd);
    Clear();
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(info.st_size), '\0');
  const ssize_t n = read(fd, text.data(), text.size());
  close(fd);
  if (n != static_cast<ssize_t>(text.size())) return std::nullopt;
  // With exceptions off, bad JSON gives a discarded value that is no object. Such a file is left
  // in place, unlike one that failed the checks above.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("username") || !json.contains("password") || !json["username"].is_string() ||
      !json["password"].is_string()) {
    return std::nullopt;
  }
  Credentials credentials{json["username"].get<std::string>(), json["password"].get<std::string>()};
  if (credentials.username.empty() || credentials.password.empty()) return std::nullopt;
  return credentials;
}

bool CredentialStore::Save(const Credentials& credentials) const {
  const std::string text = nlohmann::json{{"username", credentials.username}, {"password", credentials.password}}.dump();
  const std::filesystem::path temporary = file_.string() + ".new";
  // A leftover from an interrupted save would make O_EXCL fail below.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The data must reach the disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  const bool written = WriteAll(fd, text) && fsync(fd) == 0;
  close(fd);
  if (!written || rename(temporary.c_str(), file_.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

void CredentialStore::Clear() const { unlink(file_.c_str()); }

std::string NewDeviceId() {
  std::array<unsigned char, 16> bytes{};
  if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  std::string id;
  char hex[3];
  for (unsigned char b : bytes) {
    // The padding keeps two digits per byte, 0x0a giving "0a", so the id is always 32 long.
    std::snprintf(hex, sizeof hex, "%02x", b);
    id += hex;
  }
  return id;
}

}  // namespace net
