/*
 * Turns each event into one line of JSON and appends it to the file, which is opened anew each
 * time, so no handle is held between events.
 */
#include "platform/services/event_log_file.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace services {

void EventLogFile::Append(std::string_view name, const EventParams& params) {
  // The ordered kind keeps keys in the order they were added; a repeated key keeps its first place
  // and takes the last value.
  nlohmann::ordered_json params_json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) params_json[key] = value;
  const auto now = std::chrono::system_clock::now();
  const long long millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  nlohmann::ordered_json line = {{"time", millis}, {"event", std::string(name)}, {"params", std::move(params_json)}};

  // The result is not checked here, since a folder that could not be made shows up as a failed
  // open below.
  std::error_code ignored;
  std::filesystem::create_directories(path_.parent_path(), ignored);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  // Texts from other players can hold broken UTF-8; replace instead of throwing.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out && !failure_logged_) {
    failure_logged_ = true;
    core::log::Warning("services", "Cannot write event log " + path_.string());
  }
}

}  // namespace services
