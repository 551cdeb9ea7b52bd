#pragma once
// Lines from a file descriptor (the drive mode's standard input) without blocking the
// frame loop longer than asked. A line longer than the protocol allows comes back cut to
// one byte over the limit, so the parser refuses it; the rest of it is dropped.
#include <cstddef>
#include <optional>
#include <string>

namespace drive {

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next whole line (without its newline), waiting at most timeout_ms (-1: until one
  // comes or the input ends); nothing when none came.
  std::optional<std::string> Next(int timeout_ms);
  // The input ended (or failed); lines read before stay available.
  bool closed() const { return closed_; }

 private:
  std::optional<std::string> TakeLine();

  int fd_;
  std::string buffer_;
  size_t open_bytes_ = 0;  // of the line not ended yet
  bool dropping_ = false;  // inside the overlong rest of a line
  bool closed_ = false;
};

}  // namespace drive
