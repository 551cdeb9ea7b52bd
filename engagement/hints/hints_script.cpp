/*
 * Keeps the hints definition current and answers lookups of hint texts. Awake() counts the launch,
 * sets up addresses and paths and starts UpdateConfigData(), which compares the server's header
 * with the local version, downloads a newer body and otherwise falls back to the stored file, then
 * the built-in one. Once a set is taken, settingsSetInited is true, the viable list is built and
 * onJsonLoaded is raised. Text lookups rebuild that list when it is older than
 * hintsUpdateInterval, so an index or reference into it may not outlive a call.
 */
#include "engagement/hints/hints_script.h"

#include <algorithm>
#include <system_error>

#include "engagement/content/bounded_json.h"
#include "engagement/content/plain_name.h"
#include "engagement/hints/hints_language.h"
#include "engagement/hints/hints_body_reader.h"
#include "engagement/hints/hints_settings.h"
#include "engagement/hints/version_compare.h"
#include "engagement/hints/viable_hints.h"
#include "platform/core/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/engine/settings_store.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/shell_context.h"

namespace HintsManager {
namespace fs = std::filesystem;

namespace {

// A folder that already exists is no error. A failure is only logged, and the write that follows
// reports its own problem.
void EnsureFolder(const fs::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) Debug::LogWarning("HintsScript: cannot create " + folder.string() + ": " + ec.message());
}

// The text of a file no larger than max_bytes, told by its size before it is read.
std::optional<std::string> ReadCappedFile(const fs::path& file, size_t max_bytes) {
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size > max_bytes) return std::nullopt;
  return core::ReadWholeFile(file);
}

}  // namespace

HintsScript* HintsScript::instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindSingle<HintsScript>() : nullptr;
}

ShellContext* HintsScript::context() const { return engine().FindService<ShellContext>(); }

void HintsScript::Configure(engine::Params& params) {
  headerFileDefault = params.String("headerFileDefault", "");
  bodyFileDefault = params.String("bodyFileDefault", "");
  hintsUpdateInterval = params.Float("hintsUpdateInterval", hintsUpdateInterval);
}

void HintsScript::Awake() {
  // When the claim fails nothing below runs, so a second instance neither counts a launch nor
  // starts a download.
  if (!engine().ClaimSingle(*this)) return;
  engine().KeepAcrossScenes(node());
  LoadPrefsValues();
  // Must follow LoadPrefsValues(), which would overwrite the count: a stored 4 becomes 5 for this
  // run. The new count is written when focus is lost or the app quits.
  ++launchesNumber;
  // Sets headerFileName and headerFileLink, so it has to run before the paths below are built and
  // before the routine starts.
  InitEditorConfig();
  const ShellContext* shell = context();
  if (shell && !shell->data_dir.empty()) {
    headerFolderDownloadPath = bodyFolderDownloadPath = shell->data_dir / downloadFolderName;
    headerFileDownloadPath = headerFolderDownloadPath / headerFileName;
    bodyFileDownloadPath = bodyFolderDownloadPath / "hintsFile.json";
    headerFolderPath = bodyFolderPath = shell->data_dir / usedFolderName;
    headerFilePath = headerFolderPath / headerFileName;
    bodyFilePath = bodyFolderPath / "hintsFile.json";
  }
  StartRoutine(UpdateConfigData());
}

void HintsScript::OnFocus(bool focused) {
  // Saves on losing focus as well as on quitting, since a mobile system may end an app in the
  // background without a quit event.
  if (!focused) SavePrefsValues();
}

void HintsScript::OnQuit() { SavePrefsValues(); }

void HintsScript::LoadPrefsValues() {
  const ShellContext* shell = context();
  if (shell && shell->store && shell->store->HasKey(LAUNCHES_NUMBER_KEY)) {
    launchesNumber = shell->store->GetInt(LAUNCHES_NUMBER_KEY);
  }
}

void HintsScript::SavePrefsValues() {
  const ShellContext* shell = context();
  if (!shell || !shell->store) return;
  shell->store->SetInt(LAUNCHES_NUMBER_KEY, launchesNumber);
  shell->store->Save();
}

void HintsScript::InitEditorConfig() {
  const ShellContext* shell = context();
  HintsSettings settings = HintsSettings::Load(engine().options().assets_dir);
  // The shell's content server, when given, replaces the address from the settings.
  if (shell && !shell->content_server.empty()) settings.serverAddress = ContentFolder(shell->content_server, "hints/");
  serverAddress = settings.serverAddress;
  headerFileName = settings.headerFileName;
  // Plain concatenation, so serverAddress has to end with its slash; the body's URL is built the
  // same way.
  headerFileLink = serverAddress + headerFileName;
}

fs::path HintsScript::Asset(const std::string& name) const {
  // An empty name gives an empty path. Joined to assets_dir it would name the folder itself.
  return name.empty() ? fs::path() : engine().options().assets_dir / name;
}

bool HintsScript::DoesFileExist(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool HintsScript::Store(const fs::path& file, std::string_view text) const {
  // An empty path is refused quietly, with no warning: it means there is no place to store the
  // file.
  if (file.empty()) return false;
  const std::string problem = core::WriteFileAtomically(file, text);
  if (!problem.empty()) Debug::LogWarning("HintsScript: could not write " + file.string() + ": " + problem);
  return problem.empty();
}

// Two kinds of failure are kept apart: nothing when the file does not exist, and an empty string
// when it exists but is too large, is no valid JSON or has no version. The caller tries the next
// source in the first case and downloads in the second.
std::optional<std::string> HintsScript::HeaderVersion(const fs::path& file) const {
  if (!DoesFileExist(file)) return std::nullopt;
  const auto text = ReadCappedFile(file, kMaxHeaderBytes);
  const auto header = text ? content::ParseBoundedJson(*text, kMaxHeaderBytes) : std::nullopt;
  return header ? content::ReadText(content::Member(&*header, VERSION_KEY)).value_or("") : std::string();
}

// Waits one frame, then up to five times 0.3 seconds, about 1.5 seconds in all, and returns
// without telling whether the file appeared. The path is taken by value because the routine is
// suspended and must not depend on the caller's argument.
engine::Routine HintsScript::WaitTillFileIsReadable(fs::path path) {
  co_await engine::nextFrame();
  for (int misses = 0; !DoesFileExist(path) && misses < 5; ++misses) {
    Debug::LogFremdSDK("HintsScript: File not found under " + path.string() + ". Repeat number " + std::to_string(misses));
    co_await engine::seconds(0.3);
  }
}

void HintsScript::Take(HintsSettingsSet set) {
  // Both steps belong together: the flag tells lookups and panels that settingsSet may be used.
  settingsSet = std::move(set);
  settingsSetInited = true;
}

bool HintsScript::TakeFromFile(const fs::path& file) {
  const auto text = ReadCappedFile(file, kMaxBodyBytes);
  auto body = text ? ReadHintsBody(*text, kMaxBodyBytes) : std::nullopt;
  // A readable body without its main parts is refused here, so the caller can go on to the next
  // source. An inactive set is accepted.
  if (!body || !body->success) return false;
  Take(std::move(body->set));
  return true;
}

engine::Routine HintsScript::UpdateConfigData() {
  co_await engine::seconds(2);
  services::WebRequests* web = context() ? context()->services.web : nullptr;
  std::shared_ptr<const services::WebReply> reply;
  if (web) {
    reply = web->Get(headerFileLink, kMaxHeaderBytes);
    while (!reply->done) co_await engine::nextFrame();
  }
  std::optional<nlohmann::json> header;
  // reply is null when there are no web requests. No failure here ends the routine; header stays
  // empty and the local files further down are tried.
  if (!reply || !reply->ok()) {
    Debug::LogFremdSDK("HintsScript.UpdateConfigData: downloading json error: " +
                       (reply ? reply->error : std::string("no web requests")));
  } else if (!(header = content::ParseBoundedJson(reply->bytes, kMaxHeaderBytes))) {
    Debug::LogFremdSDK("HintsScript.UpdateConfigData: downloading json error: the header is not JSON");
  }
  // The body's address is the server's plus this name: a name with a '/' or a host
  // part would send the request elsewhere, so only a plain file name is taken.
  std::optional<std::string> body_name;
  if (header) {
    body_name = content::ReadText(content::Member(&*header, HINTS_FILE_NAME_KEY));
    if (!body_name || !content::IsPlainName(*body_name)) {
      Debug::LogWarning("HintsScript.UpdateConfigData: the header names no plain body file name; it is not used.");
      // Dropping the header skips the whole download block, its version check included.
      header.reset();
    }
  }
  if (header) {
    EnsureFolder(headerFolderDownloadPath);
    const std::string header_text = header->dump();
    Store(headerFileDownloadPath, header_text);
    const std::string remote = content::ReadText(content::Member(&*header, VERSION_KEY)).value_or("");
    // Used when neither the stored nor the built-in header exists. The stored one comes first, as
    // it belongs to the body in use.
    std::string local = "0.0";
    if (auto cached = HeaderVersion(headerFilePath)) {
      local = *cached;
    } else if (auto built_in = HeaderVersion(Asset(headerFileDefault))) {
      local = *built_in;
    }
    // An empty local version comes from a header file that gave none; it forces the download
    // without a comparison.
    if (local.empty() || IsLower(local, remote)) {
      EnsureFolder(bodyFolderDownloadPath);
      // The server's name serves only for the URL. On disk the body has a fixed name, so a new one
      // replaces the old file.
      bodyFileName = *body_name;
      const std::string body_url = serverAddress + bodyFileName;
      Debug::LogFremdSDK("HintsScript.UpdateConfigData: About to download body json from: " + body_url +
                         " and save it to: " + bodyFileDownloadPath.string());
      reply = web->Get(body_url, kMaxBodyBytes);
      while (!reply->done) co_await engine::nextFrame();
      if (reply->ok()) {
        auto body = ReadHintsBody(reply->bytes, kMaxBodyBytes);
        if (!body) {
          Debug::LogWarning("HintsScript.UpdateConfigData: Could not read downloaded json body file, under url: " +
                            body_url);
        } else {
          EnsureFolder(bodyFolderDownloadPath);
          // The download folder gets any body that could be read, even one lacking its main parts;
          // the folder in use gets it only after the success check below.
          const bool stored = Store(bodyFileDownloadPath, reply->bytes);
          tempSettingsSet = std::move(body->set);
          if (!body->success) {
            Debug::LogWarning("HintsScript.UpdateConfigData: Encountered an error while parsing json body file under: " +
                              bodyFileDownloadPath.string() + ".");
          } else {
            // The header stored here is the version the next start compares. It is written only
            // for a body that read well, so a bad download leaves the old version in place and is
            // tried again next time.
            if (stored) {
              co_await WaitTillFileIsReadable(bodyFileDownloadPath);
              EnsureFolder(headerFolderPath);
              Store(headerFilePath, header_text);
              Store(bodyFilePath, reply->bytes);
            }
            // Taken even when storing failed: this run uses the new hints from memory.
            Take(std::move(tempSettingsSet));
          }
        }
      }
    } else {
      Debug::LogFremdSDK("HintsScript.UpdateConfigData: Local version is newest");
    }
  }
  // Also the normal path when the local version is newest, since nothing has been taken by then.
  // The built-in file is tried only if the stored one fails.
  if (!settingsSetInited && !TakeFromFile(bodyFilePath)) {
    Debug::LogFremdSDK("HintsScript.UpdateConfigData: Attempting to load settings from backup, built-in files.");
    if (TakeFromFile(Asset(bodyFileDefault))) {
      Debug::LogFremdSDK("HintsScript.UpdateConfigData: Finished loading settings from backup, built-in files.");
    }
  }
  if (!settingsSetInited) {
    Debug::LogFremdSDK("HintsScript.UpdateConfigData: Could not load hints settings from any possible sources.");
    // Leaves without raising onJsonLoaded, so waiting panels stay hidden.
    co_return;
  }
  // Has to come before the event, because subscribers ask for hints from the viable list at once.
  UpdateViableHintsList();
  onJsonLoaded.Raise();
}

void HintsScript::UpdateViableHintsList() {
  if (!settingsSetInited) return;
  // Set only once a definition is there, so calls made before that do not delay the first build.
  lastHintsUpdateTime = engine().clock().time();
  ViableInputs now;
  now.launches = launchesNumber;
  const ShellContext* shell = context();
  if (shell && shell->services.device) now.appVersion = shell->services.device->AppVersion();
  if (shell && shell->services.wall_clock) {
    const services::CivilTime local = shell->services.wall_clock->LocalNow();
    now.hour = local.hour;
    // Month and day without leading zeros or a year: 3 January gives "1.3" and 24 December
    // "12.24".
    now.date = std::to_string(local.month) + "." + std::to_string(local.day);
  }
  viableHints = BuildViableList(settingsSet.hints, now);
  if (settingsSet.randomizeOrder) Shuffle();
}

bool HintsScript::IsTimeToUpdateViableHints() const {
  // A negative time counts as due. With an interval of 60 and a build at 100, the next is due from
  // 160 on.
  return lastHintsUpdateTime < 0 || engine().clock().time() - lastHintsUpdateTime >= hintsUpdateInterval;
}

void HintsScript::UpdateViableHintsListIfNeeded() {
  if (IsTimeToUpdateViableHints()) UpdateViableHintsList();
}

void HintsScript::RandomizeViableHintsList() {
  UpdateViableHintsListIfNeeded();
  Shuffle();
}

// Draws hints at random from the remaining ones until none is left, so each appears exactly once
// in the new order.
void HintsScript::Shuffle() {
  if (!settingsSetInited || !viableHints) return;
  std::vector<Hint> left = std::move(*viableHints);
  // A moved-from vector has no specified content, so it is emptied before it is filled again.
  viableHints->clear();
  while (!left.empty()) {
    const auto at = static_cast<size_t>(Globals::random2(0, static_cast<int32_t>(left.size()) - 1));
    viableHints->push_back(std::move(left[at]));
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

std::string HintsScript::GetLangCode(std::string_view language_name) const {
  const ShellContext* shell = context();
  const std::string device = shell && shell->services.device ? shell->services.device->SystemLanguage() : "";
  return HintsManager::GetLangCode(language_name, device);
}

std::string HintsScript::GetHintsTranslatedText(int hintNr, std::string_view langCode) {
  UpdateViableHintsListIfNeeded();
  if (!settingsSetInited || !viableHints || viableHints->empty()) return "";
  // A copy of the one hint: the lookup may rebuild the list it came from.
  const int last = static_cast<int>(viableHints->size()) - 1;
  // An index out of range goes to the nearest end: with 3 hints, 7 gives the last and -1 the
  // first.
  const Hint hint = (*viableHints)[static_cast<size_t>(std::clamp(hintNr, 0, last))];
  return GetHintsTranslatedText(hint, langCode);
}

// The hint must not be a reference into viableHints, since the update on the next line may rebuild
// that list while it is in use.
std::string HintsScript::GetHintsTranslatedText(const Hint& hint, std::string_view langCode) {
  UpdateViableHintsListIfNeeded();
  const std::string code = langCode.empty() ? GetLangCode() : std::string(langCode);
  if (!hint.messages || hint.messages->empty()) {
    Debug::LogError("HintsScript.GetHintsTranslatedText: Hint " + hint.name + " does not have any messages.");
    return "";
  }
  // The text is sought in the wanted language, then in English, then as the first message listed.
  if (const std::string* text = hint.Message(code)) return *text;
  const std::string missing = "HintsScript.GetHintsTranslatedText: Could not find message with language code: " + code +
                              " in hint named: " + hint.name;
  if (code != "en") {
    if (const std::string* english = hint.Message("en")) {
      Debug::LogWarning(missing + ". Using english message instead.");
      return *english;
    }
  }
  Debug::LogError(missing + ". English version is not present as well. Using any random message found.");
  // The list is known to be non-empty here. ReadHintsBody() adds messages in LANG_CODES order, so
  // this is the same text on each call.
  return hint.messages->front().second;
}

}  // namespace HintsManager
