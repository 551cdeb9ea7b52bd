#pragma once
// What the program hands the shell before the boot scene loads: the outside services,
// the settings store, the backend login, and the hooks through which the shell calls
// parts of the game that other layers build. Kept as a service of the engine, so every
// screen of that engine reaches the same one. Sound and vibration are the engine's
// audio::Devices.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/services.h"

namespace engine {
class SettingsStore;
}

class BackendLogin;

// Each hook has a default that keeps the shell usable without the part behind it.
struct ShellHooks {
  // Recorded dice throws (the play screen's cache); installing the shell fills them when
  // left empty, and without them there is nothing to wait for.
  std::function<void()> loadRecordedThrows;
  std::function<bool()> throwsLoaded;
  // Every match start; the match loader's unless set.
  std::function<void(bool multiplayer, bool cont, bool ingame)> loadGame;
  // The play screen: the leave request of a local match, the game-over popup's OK, the
  // confirmed leaving of an online match, the match controller's way back from the
  // result screen.
  // requestLeaveMatch, confirmGameOver and returnFromResult: the match controller's
  // unless set.
  std::function<void()> requestLeaveMatch;
  std::function<void()> confirmGameOver;
  std::function<void()> leaveOnlineMatch = [] {};
  std::function<void()> returnFromResult;
  // The winner shown by the game-over variant of the alert: avatar path (empty when
  // there is no winner) and whether the glow shows.
  // The match controller's unless set.
  std::function<std::pair<std::string, bool>()> winner;
  // A special achievement of this phone's first seat (its index); the achievements
  // manager's unless set.
  std::function<void(int32_t index)> specialAchievement;
  // The online lobby; the default has none and returns to the main menu.
  std::function<void()> loadMatchMakingScreen;
  // The achievements manager's unless set.
  std::function<void()> displayNameChanged;
  // Adverts: the start advert (true when one was shown) and the banner; the consent
  // dialog opened again, the ad kit's version. The ad manager's unless set.
  std::function<bool()> showStartAd;
  std::function<void()> showBanner;
  std::function<void()> editConsent;
  std::function<std::string()> adKitVersion;
  // Engagement: retention events at start-up, the hints ticker, the feedback mail (empty:
  // the platform helper's), the achievement for a started feedback mail.
  // retentionEvents: the attribution manager's unless set.
  std::function<void()> retentionEvents;
  // hintsLoaded and hintText: the main menu's hint panel's unless set.
  std::function<bool()> hintsLoaded;
  std::function<std::string()> hintText;
  std::function<void()> openFeedbackMail;
  // The achievements manager's unless set.
  std::function<void()> sentEmail;
  // The match's neighbours: an interstitial advert after a match (true when one showed),
  // the achievements told of a match's end, the hint toasts stopped when a match loads,
  // the success haptic of a win, the online match's provisional start in the backend.
  // showInterstitial: the ad manager's unless set.
  std::function<bool()> showInterstitial;
  // The achievements manager's unless set.
  std::function<void()> achievementsGameEnd;
  // Filled by shell::Install with the play screen's toasts.
  std::function<void()> killHintToasts;
  std::function<void()> successHaptic = [] {};
  std::function<void()> createStatisticStart = [] {};
  // The platform's achievements list, opened from the profile hub: the achievements
  // script's unless set.
  std::function<void()> showAchievements;
};

struct ShellContext {
  services::Services services;
  engine::SettingsStore* store = nullptr;
  BackendLogin* backend = nullptr;
  ShellHooks hooks;
  // How long the touch blocker may stay up before it is lifted with a log line.
  double touch_block_limit = 30.0;
  // "host:port" of the room service; empty: the room settings asset's.
  std::string rooms;
  // The app's persistent folder for downloaded content; empty: nothing is cached.
  std::filesystem::path data_dir;
  // A server for the hints and the promotion box in place of the assets' addresses
  // ("http://host:port/"); empty: the assets' addresses.
  std::string content_server;
};
