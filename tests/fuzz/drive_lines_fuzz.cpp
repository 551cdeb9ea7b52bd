// The drive mode's line protocol: any bytes as a request line or an answer line read
// without crashing, and a request that reads is written back to a line that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "platform/drive/line_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto parsed = drive::ParseRequest(line);
  if (const auto* request = std::get_if<drive::Request>(&parsed)) {
    const auto again = drive::ParseRequest(drive::FormatRequest(*request));
    const auto* same = std::get_if<drive::Request>(&again);
    if (!same || same->verb != request->verb || same->arguments != request->arguments) std::abort();
  }
  if (const auto answer = drive::ParseAnswer(line); answer && answer->ok) {
    const auto again = drive::ParseAnswer(drive::FormatOk(answer->value));
    if (!again || !again->ok || again->value != answer->value) std::abort();
  }
  drive::ReadInteger(line, -1, 1000);
  drive::ReadSeconds(line, 0, 300);
  return 0;
}
