#pragma once
// Connects the game to the install-attribution service: asks for the notification
// permission at creation, starts the service with the app's developer key, reports every
// start and every version update, and, once per start, the retention events of a player
// who comes back 1, 3, 7, 14, 30, 60 or 90 days after the first start.
#include <string>
#include <string_view>

#include "platform/engine/behaviour.h"

class AttributionManager : public engine::Behaviour {
 public:
  // Where the developer key comes from: a setting of the installation, never a file of
  // the repository. 22 letters and digits; empty (the desktop) starts the service without.
  static constexpr std::string_view kDeveloperKeySetting = "QUINTRA_ATTRIBUTION_DEV_KEY";
  static constexpr std::string_view kFirstOpenKey = "firstopen1";
  static constexpr std::string_view kVersionKey = "prevs_version";

  static AttributionManager* Instance();
  // The key when it has the service's form, else "" (logged).
  static std::string DeveloperKey(const char* setting);

  void Awake() override;
  void Start() override;
  void CheckRetention();

 private:
  engine::Routine RequestAndroidAuthorization();
  // Starts the service and reports the start (and an update) once per run.
  void StartService();
  void Track(std::string_view name, std::string_view parameter, std::string_view value);
  bool claimed_ = false;
  bool started_ = false;
};
