#pragma once
// The rules overlay (scene "UI_Game_Info"), opened from the play screen's info button:
// every row of the running match's card with its picture, what it asks for and what it
// scores under the match's rules. The bar's Back and the back key (through the hub)
// close it, once; the match stays paused while it shows.
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "sim/enums.h"

class Game;
class World;

class Game_Info : public engine::Behaviour {
 public:
  // The play screen's info button: pauses the match and opens the overlay.
  static void Open();
  // Row types 8 to 19 take two lines.
  static bool TwoLines(Sim::CategoryType type);

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void onPressed(int code);
  // The end of the closing animation.
  void Back();
  void SetTouchBlock(int n);

  int rows() const { return rows_; }

 private:
  void BuildList();

  World* W = nullptr;
  Game* G = nullptr;
  engine::NodeRef paper, rowContainer, anim;
  engine::Event<int>::Token pressed_token_ = 0;
  bool subscribed_ = false;
  bool closing_ = false;
  bool closed_ = false;
  int rows_ = 0;
};
