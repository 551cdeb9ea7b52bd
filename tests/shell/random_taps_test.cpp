// Random taps, back presses, popups opened and closed by code, invitations and focus
// changes over the screens this build has, checked after every frame: no touch blocker
// stuck, no screen loaded twice, no subscriber left behind by a screen or popup that
// went. The sanitizers of the CI build catch what goes wrong in memory.
//
// CTest runs a few seeds; `make taps` runs many more (QUINTRA_TAP_SEEDS, QUINTRA_TAP_STEPS).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "online/lobby/match_making.h"
#include "online/screens/friends/friends.h"
#include "online/screens/friends_info/friends_info.h"
#include "online/screens/highscore/highscore.h"
#include "online/screens/matches/matches.h"
#include "online/screens/player_profile/player_profil.h"
#include "online/screens/profil/profil.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/engine/window_input.h"
#include "platform/ui/button.h"
#include "shell/hub/back_key.h"
#include "shell/menu/hauptmenu.h"
#include "shell/menu/menu_manager.h"
#include "shell/popups/popup_alert_data.h"
#include "play/info/game_info.h"
#include "play/screen/game_ui.h"
#include "shell/screens/game_setup/game_setup.h"
#include "shell/screens/info/info.h"
#include "shell/screens/invite/invite.h"
#include "shell/screens/manual/manual.h"
#include "shell/screens/settings/settings_ui.h"
#include "shell/screens/statistics/statistiken.h"
#include "shell/hub/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

// A blocker up longer than this without a break is stuck (the longest animation that
// holds it, the main menu's intro, takes 0.4 s).
constexpr double kStuckSeconds = 3.0;
// A leave asked for in a local match waits, behind the blocker, for a person's turn: the
// computer seats' turns before it may take longer than any animation.
constexpr double kDeferredLeaveSeconds = 30.0;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

bool IsPopupScene(const std::string& name) {
  return name == "UI_PopupAlert" || name == "UI_PopupInput" || name == "UI_PopupInfo";
}

class TapRun {
 public:
  explicit TapRun(uint64_t seed) : random_(core::Random::FromSeed(seed)), seed_(seed) {
    app_.backend.internet = false;
  }

  // Steps until done or until the app quits (back in the main menu ends it); returns
  // the steps taken.
  int Run(int steps) {
    EXPECT_TRUE(app_.WaitForMainMenu()) << Where();
    for (step_ = 0; step_ < steps && !engine().quit_requested(); ++step_) {
      Act();
      const int frames = static_cast<int>(random_.Next(1, 6));
      for (int f = 0; f < frames; ++f) {
        app_.driver().Frames(1);
        Check();
        if (::testing::Test::HasFailure()) return step_;
      }
    }
    return step_;
  }

 private:
  engine::Engine& engine() { return app_.driver().engine(); }
  World& world() { return *World::getInstance(); }
  // The seed, the step and the actions that led there.
  std::string Where() {
    std::string where = "seed " + std::to_string(seed_) + ", step " + std::to_string(step_) + "; last actions:";
    for (const std::string& a : recent_) where += " " + a + ";";
    where += " scenes:";
    for (const engine::Scene* scene : app_.driver().engine().scenes().Loaded()) where += " " + scene->name();
    return where;
  }
  void Note(std::string action) {
    recent_.push_back(std::to_string(step_) + " " + std::move(action));
    if (recent_.size() > 12) recent_.pop_front();
  }

  std::vector<engine::Node*> TappableButtons() {
    std::vector<engine::Node*> out;
    engine().ForEachNode([&](engine::Node& n) {
      if (n.ActiveInHierarchy() && n.Get<ui::Button>()) out.push_back(&n);
    });
    return out;
  }

  void TapAt(glm::vec2 p) {
    engine().input().PushPointer(p.x, p.y, engine::PointerPhase::Began);
    engine().input().PushPointer(p.x, p.y, engine::PointerPhase::Ended);
  }

  void Act() {
    const int32_t roll = random_.Next(0, 100);
    if (roll < 40) {
      auto buttons = TappableButtons();
      if (buttons.empty()) return;
      engine::Node* button = buttons[static_cast<size_t>(random_.Next(0, static_cast<int32_t>(buttons.size())))];
      Note("tap " + button->name());
      const gfx::Rect r = button->ScreenRect();
      TapAt({r.x + r.w / 2, r.y + r.h / 2});
    } else if (roll < 52) {
      const glm::vec2 p(static_cast<float>(random_.Next(0, 540)), static_cast<float>(random_.Next(0, 960)));
      Note("tap at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
      TapAt(p);
    } else if (roll < 58) {
      // Not the back press that ends the app: that would end the run too.
      std::vector<std::string> names;
      for (const engine::Scene* scene : engine().scenes().Loaded()) names.push_back(scene->name());
      if (shell::DecideBack(names, false).kind != shell::BackDecision::Kind::Quit) {
        Note("back");
        engine().input().PushBack();
      }
    } else if (roll < 62) {
      Note("alert");
      world().makeAlert(0, "", "Exit_Warning", true, random_.Next(0, 5));
    } else if (roll < 64) {
      Note("input");
      world().makeInput(12, 0, "Name", "", "", random_.Next(0, 2) == 1);
    } else if (roll < 66) {
      // As a caller would: one info popup at a time (closeInfo closes one).
      if (!PopupInfoData::open) {
        Note("info");
        world().makeInfo(0, "Bitte warten", random_.Next(0, 2) == 1);
      }
    } else if (roll < 72) {
      const int32_t how = random_.Next(0, 3);
      Note(how == 0 ? "DeletePopups" : how == 1 ? "HidePopups" : "closeInfo");
      if (how == 0) world().DeletePopups();
      if (how == 1) world().HidePopups();
      if (how == 2) world().closeInfo();
    } else if (roll < 74) {
      Note("invited");
      World::Invited();
    } else if (roll < 78) {
      // A press held while the window loses and regains the focus.
      Note("focus lost while held");
      engine::WindowInput window(engine());
      window.OnPointerDown(270, 480);
      window.OnFocus(false);
      window.OnFocus(true);
    } else {
      Note("idle");
      for (int f = random_.Next(1, 90); f > 0 && !::testing::Test::HasFailure(); --f) {
        app_.driver().Frames(1);
        Check();
      }
    }
  }

  bool LeaveWaiting() {
    for (const GameUI* screen : engine().FindComponents<GameUI>(true)) {
      if (screen->backToMainmenuRequested()) return true;
    }
    return false;
  }

  void Check() {
    const double now = engine().clock().unscaled_time();
    if (!engine().input().touch_block()) {
      blocked_since_ = now;
      leave_in_stretch_ = false;
    }
    // The leave's own animation follows the wait under the same blocker.
    leave_in_stretch_ = leave_in_stretch_ || LeaveWaiting();
    EXPECT_LT(now - blocked_since_, leave_in_stretch_ ? kDeferredLeaveSeconds : kStuckSeconds) << "touch blocker stuck, " << Where();

    std::map<std::string, int> screens;
    bool popup_up = false;
    for (const engine::Scene* s : engine().scenes().Loaded()) {
      if (IsPopupScene(s->name())) {
        popup_up = popup_up || s->name() != "UI_PopupInfo";
      } else {
        EXPECT_EQ(++screens[s->name()], 1) << "screen " << s->name() << " loaded twice, " << Where();
      }
    }
    for (const char* popup : {"UI_PopupAlert", "UI_PopupInput"}) {
      popup_up = popup_up || engine().scenes().IsLoadQueued(popup);
    }

    // Each open screen listens to the bar once and, but the share screen and the rules overlay, to invitations.
    const size_t invited = engine().FindComponents<Hauptmenu>(true).size() + engine().FindComponents<Statistiken>(true).size() +
                           engine().FindComponents<SettingsUI>(true).size() + engine().FindComponents<Info>(true).size() +
                           engine().FindComponents<Manual>(true).size() + engine().FindComponents<GameSetup>(true).size() +
                           engine().FindComponents<Profil>(true).size() + engine().FindComponents<PlayerProfil>(true).size() +
                           engine().FindComponents<Friends>(true).size() + engine().FindComponents<FriendsInfo>(true).size() +
                           engine().FindComponents<Matches>(true).size() + engine().FindComponents<Highscore>(true).size() +
                           engine().FindComponents<MatchMaking>(true).size();
    const size_t bar = invited + engine().FindComponents<Invite>(true).size() + engine().FindComponents<Game_Info>(true).size();
    EXPECT_LE(MenuManager::onPressed.SubscriberCount(), bar) << "bar subscriber left, " << Where();
    EXPECT_LE(World::onInvited.SubscriberCount(), invited) << "invitation subscriber left, " << Where();
    if (!popup_up) {
      EXPECT_EQ(PopupAlertData::okPressed.SubscriberCount(), 0u) << "answer subscriber left, " << Where();
    }
  }

  ShellApp app_{AppOptions{.prepare = [](ShellContext& context, engine::SettingsStore&) {
    // The watchdog would hide a stuck blocker.
    context.touch_block_limit = 1e9;
  }}};
  core::Random random_;
  uint64_t seed_;
  int step_ = 0;
  std::deque<std::string> recent_;
  double blocked_since_ = 0;
  bool leave_in_stretch_ = false;
};

TEST(RandomTaps, NoStuckBlockerNoDuplicateScreenNoLeftoverSubscriber) {
  // QUINTRA_TAP_FIRST_SEED replays one failing seed without the ones before it.
  const int first = EnvInt("QUINTRA_TAP_FIRST_SEED", 1);
  const int seeds = EnvInt("QUINTRA_TAP_SEEDS", 4);
  const int steps = EnvInt("QUINTRA_TAP_STEPS", 400);
  int taken = 0;
  for (int seed = first; seed < first + seeds && !::testing::Test::HasFailure(); ++seed) {
    TapRun run(static_cast<uint64_t>(seed));
    taken += run.Run(steps);
  }
  ::testing::Test::RecordProperty("steps", taken);
  std::printf("random taps: %d seeds, %d steps in all\n", seeds, taken);
}

}  // namespace
}  // namespace shell_test
