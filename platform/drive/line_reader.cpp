/*
 * Collects bytes from a descriptor in buffer_ and hands them out one newline-ended line at a time.
 * Next serves a buffered line first and polls and reads only when there is none, so one read may
 * feed several later calls.
 */
#include "platform/drive/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/drive/line_protocol.h"

namespace drive {

std::optional<std::string> LineReader::TakeLine() {
  const size_t newline = buffer_.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  std::string line = buffer_.substr(0, newline);
  buffer_.erase(0, newline + 1);
  return line;
}

std::optional<std::string> LineReader::Next(int timeout_ms) {
  if (auto line = TakeLine()) return line;
  while (!closed_) {
    pollfd readable{fd_, POLLIN, 0};
    const int ready = poll(&readable, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return std::nullopt;
    char chunk[4096];
    // A hang-up also makes poll return, and read then reports the end as 0; a poll failure is
    // handled like a read failure.
    const ssize_t n = ready < 0 ? -1 : read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      closed_ = true;
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      const char c = chunk[i];
      if (dropping_) {
        dropping_ = c != '\n';
        continue;
      }
      // open_bytes_ may reach 4097, so 4096 bytes and a carriage return pass uncut.
      if (c != '\n' && open_bytes_ > kMaxLineBytes) {
        // Cut here; the parser refuses the line, the rest of it goes.
        buffer_ += '\n';
        open_bytes_ = 0;
        dropping_ = true;
        continue;
      }
      buffer_ += c;
      open_bytes_ = c == '\n' ? 0 : open_bytes_ + 1;
    }
    if (auto line = TakeLine()) return line;
  }
  return TakeLine();
}

}  // namespace drive
