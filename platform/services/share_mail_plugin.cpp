/*
 * Composes the share mail as a mailto: address without a recipient, leaving that to the player,
 * and passes it to the address opener.
 */
#include "platform/services/share_mail_plugin.h"

#include "platform/services/platform_plugin.h"

namespace services {

std::string DesktopShareMailPlugin::MailAddress(std::string_view app_name, std::string_view user_name,
                                                std::string_view app_page, std::string_view maker_site) {
  // The lines are joined before escaping, so each break reaches the address as %0A.
  const std::string body = std::string(user_name) + "\n" + std::string(app_page) + "\n" + std::string(maker_site);
  return "mailto:?subject=" + EscapeQueryValue(app_name) + "&body=" + EscapeQueryValue(body);
}

// The translation file goes unused, as the body holds no translated text.
void DesktopShareMailPlugin::OpenMailbox(std::string_view, std::string_view app_name, std::string_view user_name,
                                         std::string_view app_page, std::string_view maker_site) {
  opener_.Open(MailAddress(app_name, user_name, app_page, maker_site));
}

}  // namespace services
