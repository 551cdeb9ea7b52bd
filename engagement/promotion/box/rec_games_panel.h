#pragma once
// The main menu's promotion box: the maker's other games, or, when the counters say so,
// a row of stars asking for a rating of this game; a thank-you panel for scene buttons.
// On the first box of a process it counts the launch and fetches the promotion set
// (hidden until the fetch is over); later boxes show the stored set at once.
#include <optional>
#include <string>
#include <vector>

#include "engagement/promotion/recommended_games.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/call.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"

namespace RecGamesModule {

class RecGamesPanel : public engine::Behaviour {
 public:
  static constexpr int kPromotionPanel = 0;
  static constexpr int kRatePanel = 1;
  static constexpr int kThankPanel = 2;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;

  void OnLoaded(const std::optional<RecommendedGames>& set);
  std::optional<RecommendedGames> GetRecGamesAssets() const;
  void CheckUpdateAndShowRecGames();
  void OnRateStarClick(int starNr);
  void OnRateAcceptClick();
  void SetBoxStateAfterVote();
  void SetPanelEnabled(int nr);
  void SetInnerContentEnabled(bool enabled);
  static void SetAllChildrenActive(engine::Node& parent, bool active);
  void OnFailed(const std::string& reason);
  void OnDownloadedRecGameAssets(bool complete);
  void OnLoadedFromFiles();
  // For scene buttons.
  void SetRecommendedPanelVisible() { SetPanelEnabled(kPromotionPanel); }
  void SetRatePanelEnabled() { SetPanelEnabled(kRatePanel); }
  void SetThankPanelEnabled() { SetPanelEnabled(kThankPanel); }
  void ShowRecGames() { OnLoaded(GetRecGamesAssets()); }
  void ShowNativeRateThisGame();

  // The sub-panel shown now, -1 for none.
  int ShownPanel() const;

  engine::NodeRef backgroundImg;
  engine::NodeRef titleText;
  engine::NodeRef appPanel1, appPanel2, appPanel3;
  std::vector<engine::NodeRef> mainPanels;
  std::vector<engine::NodeRef> rateButtons;
  engine::NodeRef acceptRateButton;
  engine::NodeRef rateTopText, rateButtonText, thankText;

  // Title, yes, no; and for a high rating the store address too.
  engine::Event<const std::string&, const std::string&, const std::string&> EventLowRating;
  engine::Event<const std::string&, const std::string&, const std::string&, const std::string&> EventHighRating;
  std::vector<engine::Call> AdditionalEventLowRating;
  std::vector<engine::Call> AdditionalEventHighRating;

  std::string rtgUrl, rtgThanksText, rtgButtonText, feedbackTitleText, feedbackYesText, feedbackNoText, rateTitleText,
      rateYesText, rateNoText;
  int currentActiveStars = 0;

 private:
  void SetInteractable(const engine::NodeRef& node, bool on);
  // The rate texts, stars and accept button as the set and the counters leave them.
  void FillRatePanel(const RecommendedGames& set);
  void OpenRatingAddress() const;

  // Scene data: calls the two rating events reach (the high one passes the address).
  std::vector<engine::Call> low_rating_calls_;
  std::vector<engine::Call> high_rating_calls_;
};

}  // namespace RecGamesModule
