/*
 * Chooses between promoting other games and asking for a rating, then fills the box. Start either
 * runs the downloader, whose three outcomes all end in OnLoaded, or goes there directly with the
 * stored set. OnLoaded copies the rating settings into the shared RecInfoHolderScript, asks it
 * whether the stars are due, and picks the sub-panel. A star click only marks a choice; the accept
 * click records it and routes it as a low or high rating. The holder carries the vote across
 * boxes, so a later box shows it locked.
 */
#include "engagement/promotion/box/rec_games_panel.h"

#include "engagement/promotion/box/rec_app_panel.h"
#include "engagement/promotion/rec_games_downloader.h"
#include "engagement/promotion/rec_games_parser.h"
#include "engagement/promotion/rec_games_settings.h"
#include "engagement/promotion/rec_info_holder_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/component_on.h"
#include "platform/engine/params.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shell/debug.h"
#include "shell/node_helpers.h"
#include "shell/shell_context.h"

namespace RecGamesModule {
namespace {

using VersionType = RecommendedGames::versionTypeRecGames;

ui::Image* ImageOn(engine::Node* node) { return node ? node->Get<ui::Image>() : nullptr; }

}  // namespace

void RecGamesPanel::Configure(engine::Params& params) {
  const auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  backgroundImg = ref("backgroundImg");
  titleText = ref("titleText");
  appPanel1 = ref("appPanel1");
  appPanel2 = ref("appPanel2");
  appPanel3 = ref("appPanel3");
  for (engine::Node* n : params.Nodes("mainPanels")) mainPanels.emplace_back(n);
  for (engine::Node* n : params.Nodes("rateButtons")) rateButtons.emplace_back(n);
  acceptRateButton = ref("acceptRateButton");
  rateTopText = ref("rateTopText");
  rateButtonText = ref("rateButtonText");
  thankText = ref("thankText");
  low_rating_calls_ = params.Calls("EventLowRating");
  high_rating_calls_ = params.Calls("EventHighRating");
  AdditionalEventLowRating = params.Calls("AdditionalEventLowRating");
  AdditionalEventHighRating = params.Calls("AdditionalEventHighRating");
}

void RecGamesPanel::Awake() {
  // The scene's wiring listens like any other listener of the two events.
  if (!low_rating_calls_.empty()) {
    EventLowRating.Subscribe([this](const std::string&, const std::string&, const std::string&) {
      engine::InvokeAll(low_rating_calls_, engine());
    });
  }
  // With no calls there must be no subscriber, because OnRateAcceptClick opens the rating address
  // itself only when nobody listens.
  if (!high_rating_calls_.empty()) {
    EventHighRating.Subscribe([this](const std::string&, const std::string&, const std::string&, const std::string& url) {
      engine::InvokeAll(high_rating_calls_, engine(), engine::Value(url));
    });
  }
}

void RecGamesPanel::Start() {
  // The stars and the accept button are the box's own children: they go with it.
  for (size_t i = 0; i < rateButtons.size(); ++i) {
    if (ui::Button* star = engine::ComponentOn<ui::Button>(rateButtons[i])) {
      // Stars count from 1 while the list counts from 0: the third button, i = 2, reports 3, and
      // OnRateStarClick(3) lights indexes 0, 1 and 2.
      star->clicked.Subscribe([this, i] { OnRateStarClick(static_cast<int>(i) + 1); });
    }
  }
  if (ui::Button* accept = engine::ComponentOn<ui::Button>(acceptRateButton)) {
    accept->clicked.Subscribe([this] { OnRateAcceptClick(); });
  }
  RecInfoHolderScript& holder = RecInfoHolderScript::Instance();
  if (holder.firstSessionLaunch) {
    holder.launchNr += 1;
    CheckUpdateAndShowRecGames();
    holder.firstSessionLaunch = false;
  } else {
    OnLoaded(GetRecGamesAssets());
  }
}

void RecGamesPanel::CheckUpdateAndShowRecGames() {
  RecGamesDownloader& downloader = node().Add<RecGamesDownloader>();
  SetInnerContentEnabled(false);
  // InitConfig must come first because UpdateConfigData reads the address and folders it sets. The
  // listeners must be in place before the routine starts, since without a web service it reports
  // failure before its first wait.
  downloader.InitConfig();
  downloader.EventFailedToDownload.Subscribe(this, &RecGamesPanel::OnFailed);
  downloader.EventAssetsDownloaded.Subscribe(this, &RecGamesPanel::OnDownloadedRecGameAssets);
  downloader.EventLoadedLocally.Subscribe(this, &RecGamesPanel::OnLoadedFromFiles);
  downloader.StartRoutine(downloader.UpdateConfigData());
}

void RecGamesPanel::OnFailed(const std::string& reason) {
  Debug::Log("RecGamesPanel: download failed: " + reason);
  OnLoaded(GetRecGamesAssets());
}

// The success flag is ignored: an incomplete download may still validate, and if it does not,
// GetRecGamesAssets falls back to the default set.
void RecGamesPanel::OnDownloadedRecGameAssets(bool) { OnLoaded(GetRecGamesAssets()); }

void RecGamesPanel::OnLoadedFromFiles() { OnLoaded(GetRecGamesAssets()); }

std::optional<RecommendedGames> RecGamesPanel::GetRecGamesAssets() const {
  const ShellContext* context = engine().FindService<ShellContext>();
  // The server argument is empty because only the two language codes are read from these settings.
  const RecGamesSettings settings = RecGamesSettings::Load(engine().options().assets_dir, std::string());
  RecGamesParser parser;
  parser.rgMainLanguage = settings.mainLanguageISOCode;
  parser.rgDefaultBackupLangauge = settings.defaultBackupLanguageISOCode;
  parser.assetsDir = engine().options().assets_dir;
  if (context) {
    parser.folders = RecGamesFolders::In(context->data_dir);
    if (context->services.device) parser.deviceLanguage = context->services.device->SystemLanguage();
    if (context->store) parser.localVersion = context->store->GetString(LOCAL_VERSION_KEY, "");
  }
  // Order is preference: the downloaded set wins if it parses and validates, otherwise the default
  // one is tried. With neither, the caller gets nullopt and OnLoaded hides the box.
  for (VersionType type : {VersionType::REMOTE_REC_GAMES, VersionType::DEFAULT_REC_GAMES}) {
    std::optional<RecommendedGames> set = parser.GetRecommendedGames(type);
    if (set && set->validateRecGames()) return set;
  }
  return std::nullopt;
}

void RecGamesPanel::OnLoaded(const std::optional<RecommendedGames>& set) {
  Debug::Log("OnLoaded");
  if (!set) {
    Debug::LogWarning("RecGames is null");
    node().SetActive(false);
    return;
  }
  RecInfoHolderScript& holder = RecInfoHolderScript::Instance();
  holder.rtgActive = set->rtgActive;
  // With rating inactive, the holder's other settings and this box's rating texts keep their
  // earlier values.
  if (set->rtgActive) {
    holder.maxIgnoreRatesValue = set->rtgRetention;
    holder.rtgMinLaunches = set->rtgMinLaunches;
    holder.rtgMinSecs = set->rtgMinSecs;
    holder.rtgForce = set->rtgForce;
    holder.rtgHighScoreStars = set->rtgMinStars;
    holder.nativeIOSDialog = set->rtgIOSNative;
    holder.iOSNewVerReset = set->rtgIOSNewVerReset;
    rtgUrl = set->rtgUrl;
    rtgThanksText = set->rtgThankYouText;
    rtgButtonText = set->rtgButtonText;
    feedbackTitleText = set->feedbackTitleText;
    feedbackYesText = set->feedbackYesText;
    feedbackNoText = set->feedbackNoText;
    rateTitleText = set->rateTitleText;
    rateYesText = set->rateYesText;
    rateNoText = set->rateNoText;
    shell::SetNodeText(rateTopText, set->rtgTitleText);
    shell::SetNodeText(rateButtonText, set->rtgButtonText);
    shell::SetNodeText(thankText, set->rtgThankYouText);
  }

  int panel = kPromotionPanel;
  if (holder.GetAreStarsOut()) {
    // The flag keeps a reload or a second box from counting the same ignored request again.
    if (!holder.appliedIgnoreRatesYet) {
      holder.ignoredRates += 1;
      holder.appliedIgnoreRatesYet = true;
    }
    // Example: stars are out and the user has rated in an earlier launch. Without rtgForce the
    // promotion panel stays; with it the rate panel returns. After a vote in this launch the rate
    // panel shows either way, with the vote locked.
    if (holder.rtgForce || holder.hasRatedThisLaunch || !holder.GetHasUserRated()) panel = kRatePanel;
  }
  SetPanelEnabled(panel);
  // A vote from this launch is redrawn and locked; otherwise the stars are reset for a fresh
  // choice.
  if (holder.hasRatedThisLaunch) {
    SetBoxStateAfterVote();
  } else {
    FillRatePanel(*set);
  }

  shell::SetNodeText(titleText, set->title);
  const RecommendedGames::RecommendedGame* apps[3] = {&set->app1, &set->app2, &set->app3};
  const engine::NodeRef* panels[3] = {&appPanel1, &appPanel2, &appPanel3};
  for (int i = 0; i < 3; ++i) {
    if (RecAppPanel* app = engine::ComponentOn<RecAppPanel>(*panels[i])) app->OnLoaded(*apps[i]);
  }
  if (set->rtgActive) {
    for (const engine::NodeRef& star : rateButtons) {
      engine::Node* n = star.Get();
      if (!n) continue;
      // A star node's own image is the empty star and its first child holds the full one, so
      // lighting a star means activating its children. An empty path keeps the sprite from the
      // scene.
      if (ui::Image* empty = ImageOn(n); empty && !set->starEmptyImagePath.empty()) empty->SetSprite(set->starEmptyImagePath);
      if (n->children().empty()) continue;
      if (ui::Image* full = ImageOn(n->children().front().get()); full && !set->starFullImagePath.empty()) {
        full->SetSprite(set->starFullImagePath);
      }
    }
  }
}

void RecGamesPanel::FillRatePanel(const RecommendedGames&) {
  // No star chosen yet: an accept now would send a rating nobody gave.
  currentActiveStars = 0;
  for (const engine::NodeRef& star : rateButtons) {
    SetInteractable(star, true);
    if (engine::Node* n = star.Get()) SetAllChildrenActive(*n, false);
  }
  SetInteractable(acceptRateButton, false);
}

void RecGamesPanel::SetPanelEnabled(int nr) {
  for (size_t i = 0; i < mainPanels.size(); ++i) shell::SetNodeActive(mainPanels[i], static_cast<int>(i) == nr);
  // The background follows the panels: an index outside the list, such as -1, turns everything
  // off.
  shell::SetNodeActive(backgroundImg, nr >= 0 && nr < static_cast<int>(mainPanels.size()));
}

int RecGamesPanel::ShownPanel() const {
  // If several panels are on, as after SetInnerContentEnabled(true), the lowest index wins.
  for (size_t i = 0; i < mainPanels.size(); ++i) {
    if (const engine::Node* n = mainPanels[i].Get(); n && n->active_self()) return static_cast<int>(i);
  }
  return -1;
}

void RecGamesPanel::SetInnerContentEnabled(bool enabled) {
  shell::SetNodeActive(backgroundImg, enabled);
  for (const engine::NodeRef& panel : mainPanels) shell::SetNodeActive(panel, enabled);
}

void RecGamesPanel::SetAllChildrenActive(engine::Node& parent, bool active) {
  for (const auto& child : parent.children()) child->SetActive(active);
}

void RecGamesPanel::SetInteractable(const engine::NodeRef& node, bool on) {
  if (ui::Button* button = engine::ComponentOn<ui::Button>(node)) button->SetInteractable(on);
}

void RecGamesPanel::OnRateStarClick(int starNr) {
  for (size_t i = 0; i < rateButtons.size(); ++i) {
    // Stars up to the clicked one are lit and the rest go dark, so a later click can lower the
    // choice: going from 5 to 2 switches off indexes 2 to 4.
    if (engine::Node* n = rateButtons[i].Get()) SetAllChildrenActive(*n, static_cast<int>(i) < starNr);
  }
  SetInteractable(acceptRateButton, true);
  currentActiveStars = starNr;
}

void RecGamesPanel::OnRateAcceptClick() {
  RecInfoHolderScript& holder = RecInfoHolderScript::Instance();
  if (currentActiveStars <= 0) {
    Debug::LogWarning("RecGamesPanel: accept without a star; nothing is sent.");
    return;
  }
  // On a first vote hasRatedThisLaunch is still false here, so the stars keep the user's choice
  // instead of being redrawn from lastlyRatedStars.
  SetBoxStateAfterVote();
  holder.SetHasUserRated(true, currentActiveStars);
  // The threshold itself counts as high: with rtgHighScoreStars at 4, 3 stars raise the low event
  // and 4 the high one.
  if (currentActiveStars < holder.rtgHighScoreStars) {
    if (EventLowRating.HasSubscribers()) EventLowRating.Raise(feedbackTitleText, feedbackYesText, feedbackNoText);
    if (!AdditionalEventLowRating.empty()) engine::InvokeAll(AdditionalEventLowRating, engine());
  } else {
    const bool listened = EventHighRating.HasSubscribers();
    if (listened) EventHighRating.Raise(rateTitleText, rateYesText, rateNoText, rtgUrl);
    // The address is opened here only as a last resort: a listener or additional calls take that
    // job over.
    if (!AdditionalEventHighRating.empty()) {
      engine::InvokeAll(AdditionalEventHighRating, engine());
    } else if (!listened) {
      OpenRatingAddress();
    }
  }
  holder.hasRatedThisLaunch = true;
}

void RecGamesPanel::OpenRatingAddress() const {
  // Checked here because rtgUrl comes straight from the JSON, without the check Parse gives the
  // game addresses.
  if (!IsStoreAddress(rtgUrl)) {
    Debug::LogWarning("RecGamesPanel: the rating address \"" + rtgUrl + "\" is not an https address; nothing opens.");
    return;
  }
  const ShellContext* context = engine().FindService<ShellContext>();
  if (context && context->services.address_opener) context->services.address_opener->Open(rtgUrl);
}

void RecGamesPanel::SetBoxStateAfterVote() {
  const RecInfoHolderScript& holder = RecInfoHolderScript::Instance();
  // OnRateStarClick lights the stars but also enables the accept button, so the disabling below
  // has to follow it.
  if (holder.hasRatedThisLaunch) OnRateStarClick(holder.lastlyRatedStars);
  SetInteractable(acceptRateButton, false);
  for (const engine::NodeRef& star : rateButtons) SetInteractable(star, false);
  shell::SetNodeText(rateTopText, rtgThanksText);
  shell::SetNodeText(rateButtonText, rtgButtonText);
}

void RecGamesPanel::ShowNativeRateThisGame() { Debug::LogWarning("Not working on platform different than iOS"); }

}  // namespace RecGamesModule
