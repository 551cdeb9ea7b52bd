/*
 * Replaces, sets aside and reads whole files, reporting file errors through return values.
 * WriteFileAtomically fills a temporary file, flushes it with fsync and only then renames it over
 * the target. A failure after the open removes the temporary file and leaves the target as it was.
 */
#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace core {

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // It sits beside the target because rename replaces a file in one step only within one file
  // system.
  const std::filesystem::path temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp.string() + ": " + std::strerror(errno);
  size_t done = 0;
  // write may take only part of the bytes, so each pass goes on from `done`; an interrupted call
  // is tried again.
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Copied first, since close and unlink may change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return "cannot write " + temp.string() + ": " + why;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot flush " + temp.string() + ": " + why;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot rename " + temp.string() + ": " + why;
  }
  return {};
}

std::string SetFileAside(const std::filesystem::path& path, std::filesystem::path* aside, int max_copies) {
  std::filesystem::path name;
  for (int n = 1; n <= max_copies; ++n) {
    name = path;
    name += ".damaged";
    if (n > 1) name += "." + std::to_string(n);
    std::error_code ec;
    // When every name is taken, the loop ends holding the last one, and the rename below replaces
    // that file.
    if (!std::filesystem::exists(name, ec)) break;
  }
  if (aside) *aside = name;
  std::error_code ec;
  std::filesystem::rename(path, name, ec);
  return ec ? ec.message() : std::string();
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

}  // namespace core
