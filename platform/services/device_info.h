#pragma once
// What the app knows about itself and the device: product name and version, device
// name, and the system language as a lower-case ISO 639 code ("de", "pt"; "" when the
// system names none).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  virtual std::string ProductName() const = 0;
  virtual std::string AppVersion() const = 0;
  virtual std::string DeviceName() const = 0;
  virtual std::string SystemLanguage() const = 0;
  // The display's dots per inch; 0, negative or NaN when the system cannot tell.
  virtual float DisplayDpi() const = 0;
};

// "de_DE.UTF-8" -> "de", "pt-BR" -> "pt", "sr@latin" -> "sr"; "C", "POSIX", "" and
// anything that is not two or three letters -> "".
std::string LanguageOfLocale(std::string_view locale);

// The language of the desktop's message locale, as gettext picks it: the locale is
// LC_ALL, else LC_MESSAGES, else LANG; unless that locale is "C" or "POSIX", the first
// entry of LANGUAGE goes before it.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::string SystemLanguageFromEnvironment(const EnvironmentLookup& lookup);

// The app version set in the build (the project version).
std::string BuildVersion();

class DesktopDeviceInfo final : public DeviceInfo {
 public:
  // language_override: the --lang choice; empty means the desktop's language.
  explicit DesktopDeviceInfo(std::string language_override = "");
  std::string ProductName() const override { return "Quintra"; }
  std::string AppVersion() const override { return BuildVersion(); }
  std::string DeviceName() const override;
  std::string SystemLanguage() const override { return language_; }
  // SDL's answer for the first display; NaN while SDL's video part is not started.
  float DisplayDpi() const override;

 private:
  std::string language_;
};

class FixedDeviceInfo final : public DeviceInfo {
 public:
  std::string ProductName() const override { return product; }
  std::string AppVersion() const override { return version; }
  std::string DeviceName() const override { return device; }
  std::string SystemLanguage() const override { return language; }
  float DisplayDpi() const override { return dpi; }
  std::string product = "Quintra";
  std::string version = "0.0.0";
  std::string device = "test-device";
  std::string language = "en";
  float dpi = 0;
};

}  // namespace services
