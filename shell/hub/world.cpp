/*
 * Runs the app from one long-lived behaviour. Awake binds the shared context, reads the first-run
 * flag and the play time, and starts the StartUp coroutine, which loads the texts, then the
 * settings, then the first two screens. From then on Update counts play time, lifts a stale touch
 * block and passes on the back key, while other parts call in for sounds, events and scene
 * changes. Calls that go through context_ need Awake to have run first; services such as the
 * device or the analytics may be absent and are tested before use.
 */
#include "shell/hub/world.h"

#include <algorithm>
#include <filesystem>
#include <locale>

#include "platform/audio/devices.h"
#include "platform/engine/overlay_input.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/controller/game.h"
#include "shell/avatar_path.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/text/language_files.h"
#include "shell/text/localization_manager.h"
#include "shell/bridge/platform_helper.h"
#include "shell/components/theme_table.h"
#include "shell/prefs.h"

World* World::W = nullptr;

namespace {

constexpr std::string_view kBackendHook = "shell.backend";

}  // namespace

// Awake normally sets W; the search serves callers that come earlier. A failed search leaves W
// null, so the next call tries again and callers must expect null.
World* World::getInstance() {
  if (W) return W;
  if (engine::Engine* e = engine::Engine::Current()) W = e->FindComponent<World>(true);
  return W;
}

void World::Configure(engine::Params& params) {
  touchblock_ = engine::NodeRef(params.NodeAt("touchblock"));
  if (engine::Node* table = params.NodeAt("table")) themeTable = table->Get<ThemeTable>();
  // The mask's present value, 1 << 8 = 256 unless changed before, is handed in as the fallback.
  diceLayerMask = static_cast<uint32_t>(params.Int("diceLayerMask", static_cast<int>(diceLayerMask)));
  teaser_ = engine::NodeRef(params.NodeAt("teaser"));
}

void World::Awake() {
  W = this;
  context_ = &engine().Service<ShellContext>();
  engine().clock().SetTimeScale(1);
  // The event is static and outlives any one World, so subscribers left from an earlier one are
  // dropped here.
  onInvited.Clear();
  // Numbers and dates format the same on every machine.
  std::locale::global(std::locale::classic());

  if (context_->store) {
    engine::SettingsStore& store = *context_->store;
    // The value read here stays in first_session for the whole run, while 0 is stored at once. A
    // run that ends abruptly therefore still counts as the first one. Without a store the member
    // keeps its initial 1.
    first_session = store.GetInt("first_session", 1);
    store.SetInt("first_session", 0);
    store.Save();
    play_time_.Load(store);
  }
  isloading = true;
  if (context_->hooks.loadRecordedThrows) context_->hooks.loadRecordedThrows();
  fromResultScreen = fromStatScreen = fromMatchmakingScreen = fromMatchesScreen = false;

  const std::filesystem::path profiles = engine().options().assets_dir / "profiles";
  std::error_code ignored;
  // With an error_code, exists returns false instead of throwing, so a path that cannot be
  // examined counts as a missing profile.
  Globals::ApplyBuildProfile(std::filesystem::exists(profiles / "app.txt", ignored),
                             std::filesystem::exists(profiles / "flow.txt", ignored));

  // The lambda captures this, so OnDestroy has to remove the hook under the same name. The backend
  // is read from the context on every call and may be null.
  engine().AddHook(engine::HookStage::Services, std::string(kBackendHook), [this] {
    BackendLogin* backend = context_->backend;
    if (!backend) return;
    backend->Update(LocalizationManager::instance().isReady, engine().clock().unscaled_time());
    // A latch: once set, it stays set even if the backend later reports not ready.
    if (!analytics_up && backend->analyticsReady()) analytics_up = true;
  });
  StartRoutine(StartUp());
}

// The order matters: the text lookups are registered before any screen is loaded, the wait yields
// a frame at a time until the texts are ready, and afterstart is set only once both menu scenes
// have been requested.
engine::Routine World::StartUp() {
  engine().KeepAcrossScenes(node());
  InitGameService();

  LocalizationManager& texts = LocalizationManager::instance();
  const std::string code = GetCountryCode();
  texts.SetTextFolder(engine().options().assets_dir / "texts");
  texts.LoadLocalizedText(GetLanguageName(code), GetSocialLanguageName(code));
  texts.RegisterAsTextLookup();
  engine().Service<ui::TextKeys>().lookup = [](std::string_view key) {
    return LocalizationManager::instance().GetLocalizedValue(key);
  };
  while (!texts.isReady) co_await engine::nextFrame();

  // The first run's rules follow the system language itself: every language without
  // texts of its own maps to the English files, but is not English.
  if (context_->store) Prefs::Init(*context_->store, SystemLanguage() == "en");
  if (themeTable) themeTable->SetTheme(Prefs::theme);
  LoadScene("UI_Menu");
  LoadScene("UI_Hauptmenu");
  afterstart = true;
  context_->hooks.retentionEvents();
}

std::string World::SystemLanguage() const {
  return context_->services.device ? context_->services.device->SystemLanguage() : "";
}

std::string World::GetCountryCode() const { return shell::CountryCodeOfLanguage(SystemLanguage()); }

std::string World::GetLanguageName(std::string_view code) { return shell::LanguageFileName(code); }

std::string World::GetSocialLanguageName(std::string_view code) { return shell::SocialLanguageFileName(code); }

void World::Update() {
  const double dt = engine().clock().delta();
  play_time_.Tick(dt, first_session != 0, context_->services);

  const double now = engine().clock().unscaled_time();
  // Both times come from the unscaled clock, the one SetTouchBlock stamps with, so a changed time
  // scale does not stretch the limit.
  if (touch_blocker_.Overdue(now, context_->touch_block_limit)) {
    Debug::LogWarning("Touch-Block seit " + std::to_string(static_cast<int>(now - touch_blocker_.since())) +
                      " s aktiv, wird aufgehoben");
    SetTouchBlock(false);
  }
  // An overlay above every screen (an advert, the consent dialog) takes the back key itself.
  if (engine().input().back_pressed() && !engine::OverlayHolds(engine())) HandleBackKey();
}

void World::OnPause(bool paused) {
  if (paused) SavePlayed();
}

void World::OnQuit() { SavePlayed(); }

void World::OnDestroy() {
  engine().RemoveHook(kBackendHook);
  Debug::Log("Beende Spiel");
  // Another World's Awake may have taken W over by now; its pointer must survive this one's end.
  if (W == this) W = nullptr;
}

void World::SavePlayed() {
  if (context_->store) {
    play_time_.Save(*context_->store, engine().clock().unscaled_time(), afterstart, context_->services);
  }
}

void World::InitGameService() {
  // With no online core there is no start to wait for, so the flag is set at once.
  if (!context_->services.online_core) {
    init_gameServices = true;
    return;
  }
  // The callback goes through the static W instead of capturing this, so an answer that arrives
  // after OnDestroy cleared W is dropped. A failed start leaves the flag false.
  context_->services.online_core->Initialize("production", [](bool started) {
    if (started && World::W) World::W->init_gameServices = true;
  });
}

void World::playSound(Sounds sound) {
  if (Prefs::sound == 0 || !soundEnabled) return;
  audio::AudioPlayer* player = engine().Service<audio::Devices>().sound.get();
  if (const auto clip = shell::ClipOf(sound); clip && player) player->PlayOneShot(clip->path, clip->volume);
}

// Unlike playSound this ignores soundEnabled, so effects already playing can still be stopped
// after that flag is switched off.
void World::stopSound() {
  audio::AudioPlayer* player = engine().Service<audio::Devices>().sound.get();
  if (Prefs::sound != 0 && player) player->StopAll();
}

void World::PlayDiceSounds(int n) {
  for (int i = 0; i < n; ++i) {
    // The draw counts from 1, hence the -1: a draw of 2 gives 3 + 2 - 1 = 4, which is Dice2. The
    // three dice values must stay consecutive in Sounds.
    playSound(static_cast<Sounds>(static_cast<int>(Sounds::Dice1) + Globals::random2(1, 3) - 1));
  }
}

// Keeps the timer, the input and the visible node in step. Setting it again while it is up keeps
// the first start time: raised at 10 and again at 14, it is still measured from 10.
void World::SetTouchBlock(bool on) {
  touch_blocker_.Set(on, engine().clock().unscaled_time());
  engine().input().SetTouchBlock(on);
  if (engine::Node* block = touchblock_.Get()) block->SetActive(on);
}

void World::Vibrate() {
  audio::Vibrator* vibrator = engine().Service<audio::Devices>().vibrator.get();
  if (Prefs::vibrationen == 1 && vibrator) vibrator->Vibrate();
}

std::string World::AppVersion() const {
  return context_->services.device ? context_->services.device->AppVersion() : std::string();
}

std::string World::GetAvatarTexture(std::string_view avatar_text, int number) const {
  return "images/" + shell::AvatarResourcePath(avatar_text, number);
}

// A "backendid" given by the caller is kept; otherwise one is appended, empty without a backend.
// Events sent before analytics_up are not queued for analytics, while attribution does not wait
// for that flag.
void World::AddEvent(std::string_view name, services::EventParams params, bool attribution) {
  const bool has_id = std::any_of(params.begin(), params.end(), [](const auto& p) { return p.first == "backendid"; });
  if (!has_id) params.emplace_back("backendid", context_->backend ? context_->backend->backendId() : "");
  if (analytics_up && context_->services.analytics) context_->services.analytics->LogEvent(name, params);
  if (attribution && context_->services.attribution) context_->services.attribution->TrackEvent(name, params);
}

bool World::SceneExists(std::string_view name) const {
  std::string error;
  return engine().scenes().ReadScene(name, error) != nullptr;
}

void World::LoadScene(std::string_view name) { engine().scenes().Load(name, engine::LoadMode::Additive); }

// A scene neither loaded nor queued is left alone, so callers such as HidePopups need not test
// first.
void World::UnloadScene(std::string_view name) {
  // A load still queued (opened this frame) is carried out first, then this unload.
  if (IsSceneLoaded(name) || engine().scenes().IsLoadQueued(name)) engine().scenes().Unload(name);
}

void World::UnloadSceneHolding(std::string_view name, const engine::Node& node) {
  const engine::Scene* own = node.scene();
  if (own != nullptr && own->name() == name && IsSceneLoaded(name)) {
    // Unloading by scene object rather than by name picks the right one of two copies.
    engine().scenes().Unload(*own);
  } else {
    UnloadScene(name);
  }
}

bool World::IsSceneLoaded(std::string_view name) const { return engine().scenes().IsLoaded(name); }

// The old screen is unloaded before the new one is checked, so the fallback below has to bring up
// a screen or none would be left.
void World::SwitchScreen(std::string_view from, std::string_view to) {
  if (!from.empty()) UnloadScene(from);
  if (SceneExists(to)) {
    LoadScene(to);
    return;
  }
  Debug::LogWarning("Szene " + std::string(to) + " gibt es in diesem Build nicht, zurück zum Hauptmenü");
  // A block raised for this transition would otherwise keep the main menu from taking taps until
  // it became overdue.
  SetTouchBlock(false);
  // The screen being left has already asked for its own removal.
  LoadScene("UI_Hauptmenu");
  ShowHauptmenu();
}

// The shared flags are set before the hook runs, so both ways of opening the screen start from the
// same state.
void World::LoadMatchMakingScreen() {
  Globals::currentRoll = 0;
  multiplayer = true;
  continueGame = false;
  if (Game* game = Game::getInstance()) game->GUI = nullptr;
  if (context_->hooks.loadMatchMakingScreen) {
    context_->hooks.loadMatchMakingScreen();
    return;
  }
  SwitchScreen("", "UI_MatchMaking");
}

void World::OpenProfileHub(std::string_view from) { SwitchScreen(from, "UI_Profil"); }

void World::OpenFeedbackMail() {
  if (context_->hooks.openFeedbackMail) {
    context_->hooks.openFeedbackMail();
  } else if (PlatformHelper::instance) {
    PlatformHelper::instance->OpenMailbox();
  }
}
