#pragma once
// The addresses the menus open and the support mail address: our own values, kept in
// one asset file (config/links.json) so they change without a build of the code.
#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

struct Links {
  std::string maker_site = "https://www.veloragames.example/";
  std::string maker_social = "https://social.veloragames.example/";
  std::string studio_site = "https://studio.veloragames.example/";
  std::string imprint = "https://www.veloragames.example/legal/imprint";
  std::string terms = "https://www.veloragames.example/legal/terms";
  std::string privacy = "https://www.veloragames.example/legal/privacy";
  std::string store_page = "https://store.veloragames.example/apps/quintra";
  std::string more_games = "https://store.veloragames.example/developer/velora-games";
  std::string more_games_amazon = "https://appstore.veloragames.example/developer/velora-games";
  std::string game_site = "https://www.veloragames.example/quintra";
  std::string short_link = "https://get.veloragames.example/quintra";
  std::string support_mail = "support@veloragames.example";
};

// The file's values over the defaults; an entry that is missing, not a text or not an
// http(s) address (a mail address for support_mail) keeps its default with a log line.
Links ParseLinks(std::string_view json);
Links LoadLinks(const std::filesystem::path& assets_dir);

}  // namespace shell
