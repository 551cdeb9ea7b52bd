#pragma once
// One cell of a score-card row: a seat's score there, counting up after a commit.
#include <cstdint>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "platform/gfx/canvas.h"
#include "sim/client/cool_factor.h"

class Category;
class Row;

class RowField : public engine::Behaviour {
 public:
  static constexpr const char* kStruck = "---";

  void Configure(engine::Params& params) override;
  void Update() override;
  void OnDestroy() override;

  // Counts from 0 up to the score; a struck or empty score shows at once.
  void StartCountAnim(const Category& row, int32_t score, CoolFactor grade);
  // The seat's score in the row, coloured by the row's rule.
  void UpdateScore(const Category& row);
  void UpdateScore(int32_t shown);
  static gfx::Color GetUpperColor(const Category& row, int32_t seat);
  static gfx::Color GetSubTotalColor(int32_t difference);
  void SetBackground(const std::string& picture);
  void SetActive(bool on);
  // The seat left: its overlay in the hub's colour, no active marker.
  void Colorize();

  const std::string& Text() const;
  gfx::Color TextColor() const;

  int32_t playernr = 0;
  engine::NodeRef background, active, disconnected, selected, txtValue;
  int32_t value = 0;
  bool countAnim = false;
  int32_t countAnimTarget = 0;
  float startTime = 0, stopTime = 0;
  double currentBonusDiff = 0;
  Row* parentRow = nullptr;
  float defaultCountDuration = 0.8f;

 private:
  void SetText(const std::string& text);
  void SetColor(gfx::Color color);
  void EndCount();
};
