#pragma once
// The play screen (scene "UI_Game"): the score card, the roll button and the exits of a
// match. The match controller reaches it as Game::GUI; the bubbles write through Commit.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "platform/net/room_service_client.h"
#include "play/controller/game_ui_interface.h"
#include "sim/enums.h"
#include "sim/rule_options.h"

class Bubble;
class Category;
class Game;
class Paper;
class Row;
class ThrowInfo;
class Timer;
class World;

class GameUI : public engine::Behaviour, public GameUIInterface {
 public:
  static constexpr const char* kRowTemplate = "Paper/Row";
  static constexpr const char* kUnderlined = "images/card/cell_underlined";
  static constexpr const char* kCell = "images/card/cell";

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The running match's rules (its frame), else the next match's.
  static Sim::RuleOptions MatchOptions();
  // The names the driver reaches the card by: "Row_Aces", "Cell_Aces_2", "Bubble_Aces_R".
  static std::string RowName(Sim::CategoryType type);
  static std::string CellName(Sim::CategoryType type, int32_t seat);
  static std::string BubbleName(Sim::CategoryType type, bool right);

  // GameUIInterface
  void SetPlayerInfos() override;
  void UpdateScoreCard(bool showBubbles, bool playerIndicatorOnly) override;
  void DeleteScoreCard() override;
  void CreateScoreCard() override;
  void updateTimer(int32_t seat) override;
  void stopTimer(int32_t seat) override;
  bool UpdateButtonStatus(const Sim::TurnData& turn) override;
  void RollDices() override;
  void ShowBestMove() override;
  void SetPlayerBusy(bool value, int32_t notHim) override;
  bool backToMainmenuRequested() const override { return backToMainmenuRequested_; }
  void ShowThrowInfo(int32_t rollCount) override;
  void HideGameInterface() override;
  void SetScreenShown(bool shown) override;
  void PlayEntrance() override;
  void ActivateButtons(bool on) override;
  void ShowButtonPanel() override;
  void Beenden(bool ask) override;
  void PlayIn() override;
  void OnPlayCommandReceived(const Sim::EventPlayCommandReceived& event) override;
  void OnCommitCommandReceived(const Sim::EventCommitCommandReceived& event) override;
  void OnWorkingDone() override;
  void OnTurnEnded(const Sim::EventTurnEnded& event) override;

  // Card operations.
  void SetPlayerColor(int32_t column, int32_t colour);
  void SelectIconOrText(const Category& category, Row& row);
  void ColorizeScoreCard(int32_t seat);
  Row* GetRow(Sim::CategoryType type) const;
  const std::vector<engine::NodeRef>& Rows() const { return rows; }
  // The bubbles shown now, top row first: row type and whether it is the right one.
  std::vector<std::pair<Sim::CategoryType, bool>> ShownBubbles() const;

  // Actions.
  void Commit(Sim::CategoryType type, int32_t points);
  void RollDicesButton();
  void BackClicked();
  void backToMainmenu(int answer);
  void Back();
  void Neu();
  void BeendenButton() { Beenden(false); }
  void ToggleDiceAnimationPressed();
  void ToggleIconAndText();
  void Info();
  void SetTouchBlock(int active);
  void OnPlayerLeftGame(int32_t id);
  // The online match broke: the room link went (not by this phone's own doing), the run
  // could not go on, or the peers' checksums differ. Each ends in "End_Connection_Lost".
  void OnDisconnected(net::RoomDisconnectCause cause);
  void OnChecksumError();
  void DisconnectOK(int answer);
  // The best-move keep list mapped onto the dice: die i is marked for entry i.
  static std::vector<bool> CheckKeep(const std::vector<bool>& keep, const std::array<int32_t, 6>& faces,
                                     const std::array<bool, 6>& kept, int32_t diceCount);

  int32_t playernr = -1;

 private:
  void DoRestartStuff();
  void CarryOutLeave();
  engine::Routine LocalRestart();
  void SetRollButton(bool allowed);
  void SetDiceAnimPicture();
  void SetModeBadge();
  void BestCategoryAnimation(Sim::CategoryType type);

  World* W = nullptr;
  Game* G = nullptr;
  std::vector<engine::NodeRef> rows;
  engine::NodeRef paper, playername, playerimage, throwInfo, timer, rollButton, rollCaption, waitingText,
      diceAnimButton, backButton, infoButton, switchButton, waitIndicator, buttonPanel, modeBadge, gameInterface,
      playerPanelRoot, animatorNode;
  std::array<engine::NodeRef, 4> playerPanel, busyMarker;
  bool backToMainmenuRequested_ = false;
  std::optional<bool> rollAllowed_;
  std::optional<uint64_t> alertToken_;
  bool leaving_ = false;

  // The room client's callbacks this screen takes.
  struct RoomLink final : net::RoomCallbacks {
    explicit RoomLink(GameUI& ui) : ui(ui) {}
    void OnDisconnected(net::RoomDisconnectCause cause) override { ui.OnDisconnected(cause); }
    GameUI& ui;
  };
  void ConnectionLost();
  void ShowConnectionLost();
  RoomLink roomLink_{*this};
  engine::Event<>::Token checksumToken_ = 0, brokenToken_ = 0;
  bool connectionLost_ = false;
};
