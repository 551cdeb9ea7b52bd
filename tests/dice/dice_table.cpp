#include "tests/dice/dice_table.h"

#include "platform/engine/engine.h"
#include "play/dice/dice_data_cache.h"
#include "shell/prefs.h"
#include "shell/shell_install.h"
#include "shell/hub/world.h"
#include "sim/client/roll.h"

namespace dice_test {

DiceTable::DiceTable(TableOptions options)
    : store(engine::SettingsStore::OpenFile(data.path / "settings.json")), options_(options) {
  services.device.language = "en";
  testkit::DriverOptions d;
  d.assets_dir = QUINTRA_TEST_ASSETS;
  d.size = {540, 960};
  d.drawing = options.drawing;
  d.step_seconds = options.step_seconds;
  d.setup = [this](engine::Engine& e) {
    ShellContext context;
    context.services = services.bundle();
    context.store = &store;
    shell::Install(e, std::move(context));
    e.scenes().Load("Main");
  };
  driver_ = std::make_unique<testkit::Driver>(std::move(d));
  // The settings record is read at start-up; the table takes its values when it loads.
  const bool started = driver_->RunUntil([] {
    World* w = World::getInstance();
    return w && w->afterstart && DiceDataCache::DDC && DiceDataCache::DDC->IsLoaded;
  });
  EXPECT_TRUE(started) << "the shell did not start";
  Prefs::settings_diceCount = options.dice;
  Prefs::diceanimation = options.animation ? 1 : 0;
  Prefs::animSpeed = options.animSpeed;
  Prefs::layout = 0;
  // As the game loader opens the play screen: the main menu goes, the blocker with it.
  World::getInstance()->UnloadScene("UI_Hauptmenu");
  World::getInstance()->SetTouchBlock(false);
  engine().scenes().Load("UI_Game", engine::LoadMode::Additive);
  driver_->RunUntil([this] { return (cup_ = engine().FindComponent<DiceCup>()) != nullptr; });
  driver_->Frames(1);
  EXPECT_NE(cup_, nullptr) << "the play scene has no dice cup";
  // The table alone: the score card over it would cover what the pixel probes read.
  if (engine::Node* card = driver_->Find("GameUI")) card->SetActive(false);
}

DiceTable::~DiceTable() { driver_.reset(); }

void DiceTable::Roll(const std::vector<int>& signedValues, int sample) {
  ::Roll roll(signedValues, options_.dice);
  roll.sample = sample;
  cup_->RollDices(roll);
}

bool DiceTable::Land(int max_frames) {
  return driver_->RunUntil([this] { return cup_->AllDiceLanded(); }, max_frames);
}

bool DiceTable::StackAll(int max_frames) {
  cup_->StackDices();
  return driver_->RunUntil([this] { return cup_->StackingReady(); }, max_frames);
}

std::vector<int> DiceTable::FacesUp() const {
  std::vector<int> faces;
  for (int i = 0; i < cup_->DiceCount(); ++i) faces.push_back(die(i).GetValue());
  return faces;
}

}  // namespace dice_test
