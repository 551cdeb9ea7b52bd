#pragma once
// One recommended game's icon: the selected picture while a finger is down on it, the
// normal one otherwise; a tap opens the game's store page.
#include <string>
#include <vector>

#include "engagement/promotion/recommended_games.h"
#include "platform/engine/call.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "platform/ui/selectable.h"

namespace RecGamesModule {

class AppIconBtn : public engine::Clonable<AppIconBtn, ui::Selectable> {
 public:
  static constexpr const char* CLASS_NAME = "AppIconBtn";

  void Configure(engine::Params& params) override;
  void Start() override;
  void OnPointerDown(const ui::PointerInfo& info) override;
  void OnPointerUp(const ui::PointerInfo& info) override;
  void OnClick(const ui::PointerInfo&) override { Click(); }

  // What a tap does, without the tap.
  void Click();
  void SetTextureToImg(bool selected);
  void AddOnClickListener(std::function<void()> action);
  void GoToRecommendedApp();
  void SetAdditionalOnClickEvent(std::vector<engine::Call> calls) { additionalOnClick = std::move(calls); }
  // The game it stands for, with its two pictures' image paths.
  void SetApp(const RecommendedGames::RecommendedGame& app, std::vector<engine::Call> additional);

  engine::NodeRef rawImg;
  std::string textureNormal;
  std::string textureSelected;
  RecommendedGames::RecommendedGame rgApp;
  engine::Event<> onClick;
  std::vector<engine::Call> additionalOnClick;
  bool isPointerDown = false;

 private:
  // The image path the icon shows now.
  std::string Shown() const;
};

}  // namespace RecGamesModule
