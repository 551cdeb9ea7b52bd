#pragma once
// The hub of the app: one behaviour in the boot scene "Main" that lives for the whole
// run. It starts the app (texts, settings, the top bar and the main menu), maps the
// back key onto whatever is on top, opens the popups, plays the sound effects, holds
// the touch blocker and the navigation flags the screens share, and is the single
// entry of analytics events. Every other part reaches it through World::getInstance.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "platform/services/event_params.h"
#include "shell/backend_login.h"
#include "sim/enums.h"
#include "shell/hub/play_time.h"
#include "shell/hub/screen_codes.h"
#include "shell/shell_context.h"
#include "shell/hub/sounds.h"
#include "shell/hub/statistics_screen.h"
#include "shell/hub/touch_blocker.h"

class Hauptmenu;
class ThemeTable;
namespace net {
struct BackendError;
namespace wire {
struct FriendEntry;
}
}  // namespace net
class RuntimeConfigContainer;

class World : public engine::Behaviour, public ScreenCodes {
 public:
  static World* W;
  static World* getInstance();
  // An accepted match invitation: every open menu screen steps back to the main menu.
  static inline engine::Event<> onInvited;

  // Play-time thresholds in seconds.
  static constexpr double PLAYED_30 = PlayTime::PLAYED_30;
  static constexpr double PLAYED_10 = PlayTime::PLAYED_10;
  static constexpr double PLAYED_60 = PlayTime::PLAYED_60;
  static constexpr double PLAYED_5 = PlayTime::PLAYED_5;
  static constexpr double PLAYED_MEDIAN = PlayTime::PLAYED_MEDIAN;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Update() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnDestroy() override;

  // Start-up and state
  bool isloading = true;
  bool afterstart = false;
  bool init_gameServices = false;
  bool analytics_up = false;
  int first_session = 1;
  bool soundEnabled = true;
  bool showAlert = false;

  // Navigation
  int oldscreen = 1;
  bool hintspaused = false;
  bool in_mainmenu = false;
  bool fromResultScreen = false;
  bool fromStatScreen = false;
  bool fromMatchmakingScreen = false;
  bool fromMatchesScreen = false;
  bool startNewMultiplayerGame = false;
  bool multiplayer = false;
  bool continueGame = false;
  bool backToMainmenuMP = false;
  bool infoShown = false;
  // Where the settings screen's Back leads (Globals::Old_Hauptmenu or Old_Profil); kept
  // while the settings screen sends the player to the manual and back.
  int settingsOpener = 1;
  std::string userinput;
  Hauptmenu* hmenu = nullptr;
  // The layers a tap on the play table may hit: the dice's (scene value).
  uint32_t diceLayerMask = 1u << 8;

  // Services
  void InitGameService();
  void playSound(Sounds sound);
  void stopSound();
  void PlayDiceSounds(int n);
  void SetTouchBlock(bool on);
  bool TouchBlockShown() const { return touch_blocker_.shown(); }
  void Vibrate();
  // The resource path of an avatar picture ("images/Avatar/avatar_normal_07").
  std::string GetAvatarTexture(std::string_view avatar_text, int number) const;
  // The app's version text, "" when the program named no device.
  std::string AppVersion() const;
  bool ATTIsDeclined() const { return false; }
  void ShowATT() {}
  bool isIphoneX() const { return false; }

  // Analytics: adds "backendid", goes to analytics once it is up, and to attribution
  // when asked.
  void AddEvent(std::string_view name, services::EventParams params, bool attribution);
  void SavePlayed();
  // The seven display settings, appended to an event's parameters.
  void TrackSettings(services::EventParams& params) const;
  void TrackStartEndGame(bool start, bool online, Sim::EndState endState);
  void TrackNewEvent(int32_t milestone);
  // Offline statistics and the top table at the end of a match.
  void StatWork(Sim::EndState endState);

  // Local match: the seats of the setup, the game state (new, or the saved game) and the
  // run. False when the run did not start.
  bool CreateSinglePlayerGame();
  void SetColors();
  void SortGegner();
  RuntimeConfigContainer* runtimeConfigContainer();

  // Friends: questions on the account layer's cached friend list and block list, and
  // the invitation sent from the friends screens (defined with the account layer).
  // The friend the friend detail shows; null when none.
  std::shared_ptr<const net::wire::FriendEntry> aktFriend;
  // The first cached friend of that display name; unchanged when none has it.
  void SetAktFriend(const std::string& name);
  int GetFriendCount(bool withBlocked) const;
  // With a friend: his id tagged "blocked" or his name on the block list; without, the
  // same two tests on the name, ignoring case.
  bool IsBlocked(const net::wire::FriendEntry* friend_record, const std::string& name) const;
  // Drops him from the cache and his name from the block list, then writes the list.
  void RemoveFriend(const net::wire::FriendEntry& friend_record);
  bool IsFriend(const std::string& backend_id) const;
  const net::wire::FriendEntry* GetFriend(const std::string& backend_id) const;
  void SendInvite(const std::string& backend_id);
  void PushOK();
  void PushError(const net::BackendError* error);
  // Online match: the room's size, a fresh game state and the run. False when the run
  // did not start.
  bool CreateMultiPlayerGame();
  // "Player#" and ten upper-case hexadecimal digits.
  static std::string CreateBotName();
  static std::string BotName(int32_t number);
  // The computer seats' names and avatars of an online match (avatar -1: none yet); the
  // lobby fills them from the host's room properties.
  std::array<std::string, 4> botnames{};
  std::array<int32_t, 4> botavatars{-1, -1, -1, -1};

  // Backend statistics for the open statistics screen.
  StatisticsScreen* statisticsScreen = nullptr;
  void StatsOk(const BackendStatistics& result);
  void StatsError(const std::string& error);

  // The sibling game's teaser panel.
  static constexpr std::string_view kTeaserStoreKey = "QuintraSprintel_StoreAddress";
  static constexpr std::string_view kTeaserStoreDefault = "https://www.veloragames.example/sprintel";
  void TeaserClosePressed();
  void TeaserDownloadPressed();

  // Popups
  void makeAlert(int counter, std::string_view headline, std::string_view text, bool iskey, int buttons);
  void makePushAlert(std::string_view headline, std::string_view text, bool iskey, std::string_view roomname);
  // password: the field is masked and the typed text is gone once the answer is read.
  void makeInput(int maxchars, int minchars, std::string_view headline, std::string_view hint,
                 std::string_view inputtext, bool password = false);
  void makeInfo(int counter, std::string_view text, bool blur);
  void closeInfo();
  void DeletePopups();
  void HidePopups();

  // Navigation
  void JumpMenu(int code);
  void Quit();
  void backToMainmenu(int answer);
  void ShowHauptmenu();
  void HideHauptmenu() { in_mainmenu = false; }
  void SetBlur(bool on) { hintspaused = on; }
  static void Invited();

  // Screens: unloads `from` (empty: the caller has removed itself) and adds `to`; a
  // screen this build does not have brings the main menu back instead.
  void SwitchScreen(std::string_view from, std::string_view to);
  void LoadScene(std::string_view name);
  void UnloadScene(std::string_view name);
  // A popup closing itself: unloads the copy of `name` that holds `node`, so with two
  // copies open the other stays; the first of that name when `node` is in none.
  void UnloadSceneHolding(std::string_view name, const engine::Node& node);
  bool IsSceneLoaded(std::string_view name) const;
  // This build has the scene's file.
  bool SceneExists(std::string_view name) const;
  void LoadMatchMakingScreen();
  // The profile hub.
  void OpenProfileHub(std::string_view from);
  // The feedback mail: the hook when one is set, else the platform helper's.
  void OpenFeedbackMail();

  // Language: the code of the text files for the system language, and their names.
  std::string GetCountryCode() const;
  // The ISO 639 code of the system language, "" when it names none.
  std::string SystemLanguage() const;
  static std::string GetLanguageName(std::string_view code);
  static std::string GetSocialLanguageName(std::string_view code);

  // The 3D table's theme component on the boot scene; null before it is there.
  ThemeTable* themeTable = nullptr;

  ShellContext& context() const { return *context_; }

 private:
  engine::Routine StartUp();
  void HandleBackKey();

  ShellContext* context_ = nullptr;
  PlayTime play_time_;
  TouchBlocker touch_blocker_;
  engine::NodeRef touchblock_;
  engine::NodeRef teaser_;
};
