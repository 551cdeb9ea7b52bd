#pragma once
// Fetches the promotion set: the project configuration, and when its version differs
// from the stored one, every file it lists (icons, star images, the apps-info JSON) into
// the data folder, one after the other. A set with a missing or refused file is stored
// as "<version>-dirty", so the next process fetches it again.
#include <string>
#include <vector>

#include "engagement/promotion/rec_games_paths.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"

namespace RecGamesModule {

class RecGamesDownloader : public engine::Behaviour {
 public:
  void InitConfig();
  engine::Routine UpdateConfigData();
  engine::Routine DownloadRecGamesAsset(std::string url, std::string fileName);
  bool downloadWasSuccesful() const;
  bool checkNewVersion(const std::string& remoteVersion) const;
  std::string LocalVersion() const;

  std::string configUrl;
  std::string baseUrl;
  std::string configFileName;
  std::vector<std::string> assetsToDownloadList;
  RecGamesFolders folders;
  // A listed path was refused: the set is incomplete whatever arrived.
  bool refusedPath = false;

  engine::Event<> EventLoadedLocally;
  engine::Event<const std::string&> EventFailedToDownload;
  engine::Event<bool> EventAssetsDownloaded;
};

}  // namespace RecGamesModule
