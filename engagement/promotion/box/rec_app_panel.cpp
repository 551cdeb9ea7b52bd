/*
 * Passes one game of a loaded set to its icon button and name label, or switches its whole node
 * off when the game fails Validate.
 */
#include "engagement/promotion/box/rec_app_panel.h"

#include "engagement/promotion/box/app_icon_btn.h"
#include "platform/engine/component_on.h"
#include "platform/engine/params.h"
#include "shell/node_helpers.h"

namespace RecGamesModule {

void RecAppPanel::Configure(engine::Params& params) {
  appIconBtn = engine::NodeRef(params.NodeAt("appIconBtn"));
  appNameLabel = engine::NodeRef(params.NodeAt("appNameLabel"));
  additionalOnClick = params.Calls("additionalOnClick");
}

void RecAppPanel::OnLoaded(const RecommendedGames::RecommendedGame& app) {
  if (!Validate(app)) {
    node().SetActive(false);
    return;
  }
  // An earlier set may have hidden this node, so a valid game has to switch it on again.
  node().SetActive(true);
  if (AppIconBtn* button = engine::ComponentOn<AppIconBtn>(appIconBtn)) button->SetApp(app, additionalOnClick);
  shell::SetNodeText(appNameLabel, app.appName);
}

}  // namespace RecGamesModule
