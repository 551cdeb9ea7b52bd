// Text tables read from the app's files (a damaged or edited file must never crash).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "shell/text/text_table.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  const shell::TextTable table = shell::ParseTextTable(json, "fuzz.json");
  // Never more entries than the input could describe.
  if (table.size() > size) std::abort();
  return 0;
}
