#pragma once
// The log facade of the game. Every line gets the local time in front ("HH:mm:ss.fff: ");
// informational lines pass when their Globals switch is on, warnings and errors always.
// The Globals switches are the truth: core::log's channel of the same kind follows them.
#include <exception>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "shell/globals.h"

class Debug {
 public:
  // core::log channel names of the switchable kinds.
  static constexpr std::string_view kStandard = "standard";
  static constexpr std::string_view kApp = "app";
  static constexpr std::string_view kFlow = "flow";
  static constexpr std::string_view kKI = "ki";
  static constexpr std::string_view kFremdSDK = "fremdsdk";
  static constexpr std::string_view kFormat = "format";
  static constexpr std::string_view kAlways = "always";

  static std::string getTimestamp();

  static void Log(std::string_view message) { Gated(kStandard, Globals::LOG_STANDARD, message); }
  // With the name of the object it concerns; always logged.
  static void Log(std::string_view message, std::string_view context);
  static void LogAPP(std::string_view message) { Gated(kApp, Globals::LOG_APP, message); }
  static void LogFlow(std::string_view message) { Gated(kFlow, Globals::LOG_FLOW, message); }
  static void LogKI(std::string_view message) { Gated(kKI, Globals::LOG_KI, message); }
  static void LogFremdSDK(std::string_view message) { Gated(kFremdSDK, Globals::LOG_FREMDSDKS, message); }

  template <class... Args>
  static void LogFormat(fmt::format_string<Args...> format, Args&&... args) {
    const bool on = Globals::LOG_SIMULATION || Globals::LOG_FREMDSDKS;
    Gated(kFormat, on, on ? fmt::format(format, std::forward<Args>(args)...) : std::string());
  }

  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  template <class... Args>
  static void LogWarningFormat(fmt::format_string<Args...> format, Args&&... args) {
    LogWarning(fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void LogErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
    LogError(fmt::format(format, std::forward<Args>(args)...));
  }
  static void LogException(const std::exception& exception);

 private:
  static void Gated(std::string_view channel, bool enabled, std::string_view message);
};
