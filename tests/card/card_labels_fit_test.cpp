// The play screen in all ten languages with text labels on the longest card (six dice,
// every row): each shown text fits its box at the size it is drawn at, measured by the
// real text layout, the first-roll help toast included.
#include <gtest/gtest.h>

#include "../screens/text_fit.h"
#include "card_table.h"
#include "play/hints/hint_manager.h"

namespace card_test {
namespace {

TEST(CardLabels, FitTheirBoxesInEveryLanguageOnTheLongestCard) {
  for (const std::string& language : shell_test::kLanguages) {
    play_test::MatchAppOptions options;
    options.selfPlay = 0;
    options.language = language;
    options.drawing = testkit::DriverOptions::Drawing::Offscreen;
    play_test::MatchApp m(options);
    testkit::Driver& d = m.app.driver();
    ASSERT_TRUE(shell_test::UndrawnUntil(d, [] { return World::getInstance() && !World::getInstance()->isloading; }));
    Prefs::autoRoll = 0;
    Prefs::catIcons = 0;
    Prefs::usersettings_diceCount = 6;
    Prefs::usersettings_waterfall = 1;
    Prefs::useronepair = Prefs::usertwopair = Prefs::userthreepair = Prefs::usertwotripple = 1;
    Prefs::usersettings_poker = Prefs::userpoker = 1;
    m.StartMatch({"human", "bot1", "bot1", "bot1"}, Prefs::MODUS_USER);
    ASSERT_TRUE(shell_test::UndrawnUntil(d, [&] { return m.game().PersonMayAct(); })) << language;
    ASSERT_EQ(GameData::GetCategoryList().size(), 21u);
    HintManager::Instance()->Add("Game_Helptext", Hint::Type::Normal, true);
    shell_test::UndrawnSeconds(d, 1.0);
    ASSERT_TRUE(d.IsActive("ToastText"));
    int labels = 0;
    d.engine().ForEachNode([&](engine::Node& n) {
      const auto* text = n.Get<ui::Text>();
      if (text && n.ActiveInHierarchy() && n.name() == "Text" && !text->text().empty()) ++labels;
    });
    EXPECT_EQ(labels, 21) << language << ": every row is labelled in words";
    EXPECT_EQ(shell_test::UnfitTexts(d.engine(), "UI_Game"), std::vector<std::string>{}) << language;
  }
}

}  // namespace
}  // namespace card_test
