/*
 * Brings the stored promotion files in line with the server's configuration. InitConfig sets the
 * addresses and folders; UpdateConfigData then fetches the configuration, compares versions, and
 * if they differ empties the assets folder and awaits DownloadRecGamesAsset for one listed file
 * after another. A failed file raises no event of its own: downloadWasSuccesful looks for the
 * files on disk afterwards, and its answer decides which version string is stored. Listeners learn
 * the outcome through three events.
 */
#include "engagement/promotion/rec_games_downloader.h"

#include <system_error>

#include "engagement/content/bounded_json.h"
#include "engagement/promotion/rec_games_settings.h"
#include "platform/core/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/gfx/picture.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

namespace RecGamesModule {
namespace fs = std::filesystem;

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test must come first: with a shorter text the unsigned subtraction would wrap around.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

void RecGamesDownloader::InitConfig() {
  const ShellContext* context = engine().FindService<ShellContext>();
  const RecGamesSettings settings =
      RecGamesSettings::Load(engine().options().assets_dir, context ? context->content_server : std::string());
  configUrl = settings.baseServerAddress + settings.serverAppNameFolder + settings.serverConfigFileName;
  baseUrl = settings.baseServerAddress;
  configFileName = settings.serverConfigFileName;
  folders = RecGamesFolders::In(context ? context->data_dir : fs::path());
}

std::string RecGamesDownloader::LocalVersion() const {
  const ShellContext* context = engine().FindService<ShellContext>();
  return context && context->store ? context->store->GetString(LOCAL_VERSION_KEY, "") : std::string();
}

bool RecGamesDownloader::checkNewVersion(const std::string& remoteVersion) const {
  const std::string local = LocalVersion();
  Debug::LogFormat("Remote Version; {}; Local Version: {}", remoteVersion, local);
  // Any difference counts, not just a higher number: stored "7-dirty" against remote "7" fetches
  // again, and so does going from "7" back to "6".
  return remoteVersion != local;
}

bool RecGamesDownloader::downloadWasSuccesful() const {
  // An empty list counts as failure, so a configuration that names no files is not stored as
  // complete.
  if (assetsToDownloadList.empty() || refusedPath) return false;
  for (const std::string& name : assetsToDownloadList) {
    std::error_code ec;
    if (!fs::is_regular_file(folders.assets / name, ec)) return false;
  }
  return true;
}

engine::Routine RecGamesDownloader::UpdateConfigData() {
  const ShellContext* context = engine().FindService<ShellContext>();
  services::WebRequests* web = context ? context->services.web : nullptr;
  if (!web || folders.root.empty()) {
    if (EventFailedToDownload.HasSubscribers()) EventFailedToDownload.Raise("Error downloading JSON, no downloads here");
    co_return;
  }
  auto reply = web->Get(configUrl, kMaxConfigBytes);
  while (!reply->done) co_await engine::nextFrame();
  const auto config = reply->ok() ? content::ParseBoundedJson(reply->bytes, kMaxConfigBytes) : std::nullopt;
  if (!config || !config->is_object()) {
    const std::string reason = reply->ok() ? std::string("not a JSON object") : reply->error;
    if (EventFailedToDownload.HasSubscribers()) EventFailedToDownload.Raise("Error downloading JSON, " + reason);
    co_return;
  }
  std::error_code ec;
  fs::create_directories(folders.root, ec);
  core::WriteFileAtomically(folders.root / "project_config.json", config->dump());
  const std::string remote = content::ReadText(content::Member(&*config, "version")).value_or("");
  if (!checkNewVersion(remote)) {
    Debug::LogFormat("{} version is the latest, not needed update", remote);
    EventLoadedLocally.Raise();
    co_return;
  }
  // Old files go first, so that a leftover cannot pass for a downloaded file in
  // downloadWasSuccesful. If the process ends midway, the old version string is still stored and
  // the next check against this version sees a difference.
  fs::remove_all(folders.assets, ec);
  fs::create_directories(folders.assets, ec);
  size_t listed = 0;
  for (const char* list : {"assetsCommon", "assetsAndroid"}) {
    const nlohmann::json* paths = content::Member(&*config, list);
    if (!paths || !paths->is_array()) continue;
    for (const nlohmann::json& entry : *paths) {
      const std::string path = content::ReadText(&entry).value_or("");
      // The count runs across both lists and includes refused entries. Leaving out the rest marks
      // the set incomplete.
      if (++listed > kMaxAssetPaths) {
        Debug::LogWarning("RecGames: more than " + std::to_string(kMaxAssetPaths) + " asset paths; the rest is left out.");
        refusedPath = true;
        break;
      }
      Debug::LogFormat("Assets: {}", path);
      const std::optional<std::string> name = ListedFileName(path);
      if (!name) {
        Debug::LogWarning("RecGames: the listed path \"" + path + "\" is not a plain relative path; it is skipped.");
        refusedPath = true;
        continue;
      }
      assetsToDownloadList.push_back(*name);
      co_await DownloadRecGamesAsset(baseUrl + path, *name);
    }
  }
  if (EventAssetsDownloaded.HasSubscribers()) {
    const bool success = downloadWasSuccesful();
    if (context->store) {
      // Stored before the event is raised, because the panel's handler reads this version while
      // building the set. The context is not null here: web came from it.
      context->store->SetString(LOCAL_VERSION_KEY, success ? remote : remote + "-dirty");
      context->store->Save();
    }
    EventAssetsDownloaded.Raise(success);
  }
}

// The strings are taken by value so that they live in the coroutine across its waits. The caller
// must have checked that a web service exists.
engine::Routine RecGamesDownloader::DownloadRecGamesAsset(std::string url, std::string fileName) {
  const ShellContext* context = engine().FindService<ShellContext>();
  const bool json = EndsWith(fileName, ".json");
  auto reply = context->services.web->Get(url, json ? kMaxAppsInfoBytes : kMaxImageBytes);
  while (!reply->done) co_await engine::nextFrame();
  if (!reply->ok()) {
    Debug::LogFormat("Error downloading file: {} : {}", fileName, reply->error);
    co_return;
  }
  if (EndsWith(fileName, ".png")) {
    // A PNG that fails to decode is not written and falls through to the last log line; its
    // absence then makes the set dirty.
    if (auto picture = gfx::DecodePng(reply->bytes, {kMaxImageBytes, kMaxImageSide})) {
      Debug::LogFormat("{} ends with png ", fileName);
      // Stored as it arrived: the bytes just decoded as a PNG within the limits.
      core::WriteFileAtomically(folders.assets / fileName, reply->bytes);
      co_return;
    }
  } else if (json) {
    Debug::LogFormat("{}: ends with json", fileName);
    if (auto document = content::ParseBoundedJson(reply->bytes, kMaxAppsInfoBytes)) {
      // Any JSON goes to the one apps-info file whatever its listed name, so of two the later one
      // stays.
      core::WriteFileAtomically(folders.appsInfo(), document->dump());
    }
    co_return;
  }
  Debug::LogFormat("Uncorrect file: {}", fileName);
}

}  // namespace RecGamesModule
