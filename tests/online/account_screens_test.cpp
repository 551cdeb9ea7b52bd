// The account screens in the running game against a real quintra-server: the profile
// hub, the account screen, the friends screens, the match history and the leaderboards,
// driven by taps as a person would.
#include <gtest/gtest.h>

#include <filesystem>

#include "online/account/match_statistics.h"
#include "platform/core/utf8.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/ui/button.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/hub/world.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"
#include "tests/online/online_app.h"
#include "tests/rooms/room_fixture.h"

namespace {

using online_test::OnlineApp;
using test_server::Json;

// Creates the folder on demand, so any test can run alone. The pictures are for looking at: the
// tests check that saving works, not what is in them.
std::filesystem::path Shot(const std::string& name) {
  std::filesystem::create_directories(QUINTRA_SCREENSHOT_DIR);
  return std::filesystem::path(QUINTRA_SCREENSHOT_DIR) / (name + ".png");
}

// The profile hub from the main menu.
::testing::AssertionResult OpenHub(OnlineApp& a) {
  // A failed tap is returned as it is, so its own message reaches the ASSERT of the calling test.
  if (auto tapped = a.app->TapWhenReady("ButtonMenu Profil"); !tapped) return tapped;
  if (!a.app->WaitForScene("UI_Profil")) return ::testing::AssertionFailure() << "the hub did not open";
  return ::testing::AssertionSuccess();
}

// A tile of the hub, then its screen loaded and settled.
::testing::AssertionResult OpenFromHub(OnlineApp& a, std::string_view tile, std::string_view scene) {
  if (auto open = OpenHub(a); !open) return open;
  if (auto tapped = a.app->TapWhenReady(tile); !tapped) return tapped;
  if (!a.app->WaitForScene(scene)) return ::testing::AssertionFailure() << scene << " did not open";
  // Requests started by the opening screen must be answered before the test reads labels; the half
  // second after it lets the screen come to rest.
  if (!a.Settled()) return ::testing::AssertionFailure() << "requests still open";
  a.app->driver().Seconds(0.5);
  return ::testing::AssertionSuccess();
}

// Replaces a field's text as a person would: the field tapped, its text deleted, the
// new one typed, Enter.
::testing::AssertionResult TypeOver(OnlineApp& a, std::string_view field, std::string_view text) {
  testkit::Driver& d = a.app->driver();
  // Counted in characters, not bytes, since one Backspace is sent per character: a two-byte letter
  // such as "é" needs one. A missing field counts as empty.
  const size_t old = core::utf8::Length(d.Text(field).value_or(""));
  if (auto tapped = d.Tap(field); !tapped) return tapped;
  for (size_t i = 0; i < old; ++i) d.engine().input().PushKey(engine::Key::Backspace);
  d.engine().input().PushText(std::string(text));
  d.engine().input().PushKey(engine::Key::Enter);
  d.Frames(1);
  return ::testing::AssertionSuccess();
}

// Types into the input popup and confirms it.
::testing::AssertionResult Input(OnlineApp& a, std::string_view field_button, std::string_view text) {
  if (auto tapped = a.app->TapWhenReady(field_button); !tapped) return tapped;
  if (!a.app->WaitForScene("UI_PopupInput")) return ::testing::AssertionFailure() << "no input popup";
  a.app->driver().Seconds(0.4);
  if (auto typed = TypeOver(a, "InputField", text); !typed) return typed;
  if (auto ok = a.app->TapWhenReady("ButtonOK"); !ok) return ok;
  // The result is left unchecked, since the popup's OK may lead elsewhere: a password that is too
  // short ends in an alert, which the caller then reads with AlertShown.
  a.app->WaitForScene("UI_PopupInput", false);
  return ::testing::AssertionSuccess();
}

// The alert shown now, after requests settled; "" when none.
std::string AlertShown(OnlineApp& a) {
  a.Settled();
  // This wait may run out without harm. The return below looks again and gives "", so a test
  // expecting a text fails with a readable comparison.
  a.Until([&] { return a.app->SceneLoaded("UI_PopupAlert"); });
  a.app->driver().Seconds(0.4);
  return a.app->SceneLoaded("UI_PopupAlert") ? a.app->Text("AlertText").value_or("") : "";
}

::testing::AssertionResult CloseAlert(OnlineApp& a) {
  if (auto ok = a.app->TapWhenReady("ButtonOK"); !ok) return ok;
  if (!a.app->WaitForScene("UI_PopupAlert", false)) return ::testing::AssertionFailure() << "the alert stays";
  return ::testing::AssertionSuccess();
}

TEST(AccountScreens, AFirstLaunchGetsAPlayerNameAndAnEmptyHistory) {
  test_server::TestServer server;
  OnlineApp a(server, true);
  ASSERT_TRUE(a.Ready());
  EXPECT_TRUE(a.manager->displayname().starts_with("Player#")) << a.manager->displayname();
  ASSERT_TRUE(OpenHub(a));
  a.app->driver().Seconds(0.6);
  EXPECT_TRUE(a.app->driver().SaveScreenshot(Shot("profile_hub")));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonMatches"));
  ASSERT_TRUE(a.app->WaitForScene("UI_Matches"));
  a.app->driver().Seconds(0.5);
  // The panel stands in for the list: it is shown, and no match row with its date is.
  EXPECT_TRUE(a.app->driver().IsActive("NoGamesPanel"));
  EXPECT_FALSE(a.app->driver().IsActive("Date"));
  EXPECT_TRUE(a.app->driver().SaveScreenshot(Shot("matches_empty")));
  // Back leads to the hub.
  ASSERT_TRUE(a.app->TapWhenReady("ButtonMenu Back"));
  EXPECT_TRUE(a.app->WaitForScene("UI_Profil"));
  EXPECT_TRUE(a.app->WaitForScene("UI_Matches", false));
}


TEST(AccountScreens, ATakenNameInAnyCaseIsRefusedAndAFreeOneTaken) {
  test_server::TestServer server;
  // The name is held by another account in another letter case than the "anna" typed below, so the
  // refusal has to come from a comparison that ignores case.
  server.NewPlayer("device-anna", "Anna");
  OnlineApp b(server, true);
  ASSERT_TRUE(b.Ready());
  const std::string before = b.manager->displayname();
  ASSERT_TRUE(OpenFromHub(b, "ButtonProfil", "UI_PlayerProfile"));
  EXPECT_EQ(b.app->Text("PlayerName").value_or(""), before);
  EXPECT_TRUE(b.app->driver().SaveScreenshot(Shot("account_guest")));
  ASSERT_TRUE(Input(b, "ButtonName", "anna"));
  EXPECT_EQ(AlertShown(b), shell::UiText("BACKEND_NAME_NOT_AVAILABLE"));
  ASSERT_TRUE(CloseAlert(b));
  EXPECT_EQ(b.app->Text("PlayerName").value_or(""), before);
  ASSERT_TRUE(Input(b, "ButtonName", "Annabel"));
  ASSERT_TRUE(b.Settled());
  b.app->driver().Frames(2);
  // A successful change must reach three places: the manager, the label on the open screen and the
  // stored setting. The refused try above left the label as it was.
  EXPECT_EQ(b.manager->displayname(), "Annabel");
  EXPECT_EQ(b.app->Text("PlayerName").value_or(""), "Annabel");
  EXPECT_EQ(b.app->Stored("prevs_backendName"), "Annabel");
  // Asked through a third account, so this tells what the server holds and not what this client
  // believes.
  EXPECT_EQ(server.Call("account/info", {{"displayName", "Annabel"}}, server.NewPlayer("device-c", "Carl")).status, 200);
  // The avatar: the choice opens over the account, its OK writes and keeps it.
  ASSERT_TRUE(b.app->TapWhenReady("ButtonAvatar"));
  b.app->driver().Frames(2);
  ASSERT_TRUE(b.app->TapWhenReady("Icon6"));
  EXPECT_TRUE(b.app->driver().SaveScreenshot(Shot("account_avatar_choice")));
  ASSERT_TRUE(b.app->TapWhenReady("ButtonIconOK"));
  ASSERT_TRUE(b.Settled());
  b.app->driver().Frames(2);
  EXPECT_EQ(Prefs::backendAvatar, 6);
  EXPECT_EQ(b.app->Stored("prevs_backendAvatar"), "6");
  EXPECT_FALSE(b.app->driver().Tap("Icon2")) << "the choice has closed";
}

TEST(AccountScreens, LinkingShowsTheSwitchStateAndAWrongPasswordIsRefused) {
  test_server::TestServer server;
  auto data = std::make_shared<TempFolder>();
  std::string id;
  {
    // The block ends this app before the second one starts, and just the account id is carried
    // over for the comparison at the end.
    OnlineApp a(server, true, data);
    ASSERT_TRUE(a.Ready());
    id = a.manager->backendId();
    ASSERT_TRUE(OpenFromHub(a, "ButtonProfil", "UI_PlayerProfile"));
    // The button has two roles: the first tap opens the linking panel, and with the panel open the
    // next one sends the data.
    ASSERT_TRUE(a.app->TapWhenReady("ButtonRegister"));
    EXPECT_TRUE(a.app->driver().IsActive("PanelMail"));
    ASSERT_TRUE(Input(a, "ButtonUsername", "anna_k"));
    ASSERT_TRUE(Input(a, "ButtonEmail", "anna@example.org"));
    // Too short in the popup: its alert, whose OK opens the popup again.
    ASSERT_TRUE(Input(a, "ButtonPassword", "abcd"));
    EXPECT_EQ(AlertShown(a), "Please enter at least 6 characters.");
    ASSERT_TRUE(CloseAlert(a));
    ASSERT_TRUE(a.app->WaitForScene("UI_PopupInput"));
    a.app->driver().Seconds(0.4);
    ASSERT_TRUE(TypeOver(a, "InputField", "secret-42"));
    ASSERT_TRUE(a.app->TapWhenReady("ButtonOK"));
    ASSERT_TRUE(a.app->WaitForScene("UI_PopupInput", false));
    // The nine characters typed are shown as nine stars.
    EXPECT_EQ(a.app->Text("PasswordInput").value_or(""), "*********");
    a.app->driver().Seconds(0.3);
    EXPECT_TRUE(a.app->driver().SaveScreenshot(Shot("account_linking")));
    ASSERT_TRUE(a.app->TapWhenReady("ButtonRegister"));
    EXPECT_EQ(AlertShown(a), shell::UiText("BACKEND_REGISTER_OK"));
    ASSERT_TRUE(CloseAlert(a));
    // Once linked, the same button offers switching to another account, and the panel with the
    // mail field is gone.
    EXPECT_EQ(a.app->Text("ButtonRegisterLabel").value_or(""), shell::UiText("Profile_Switch"));
    EXPECT_EQ(a.app->Text("UsernameInput").value_or(""), "anna_k");
    EXPECT_FALSE(a.app->driver().IsActive("PanelMail"));
    EXPECT_TRUE(a.app->driver().SaveScreenshot(Shot("account_switch")));
    // Switching to the same account asks nothing of the service.
    ASSERT_TRUE(a.app->TapWhenReady("ButtonRegister"));
    EXPECT_EQ(AlertShown(a), shell::UiText("BACKEND_IS_USER"));
    ASSERT_TRUE(CloseAlert(a));
    // A wrong password for the switch: the login's alert, the stored ones forgotten.
    ASSERT_TRUE(Input(a, "ButtonPassword", "wrong-pass"));
    ASSERT_TRUE(a.app->TapWhenReady("ButtonRegister"));
    EXPECT_TRUE(a.Until([&] { return a.app->Text("AlertText").value_or("") == shell::UiText("BACKEND_LOGIN_INVALID"); }));
    ASSERT_TRUE(CloseAlert(a));
    EXPECT_FALSE(a.app->SceneLoaded("UI_PopupInfo")) << "the logging-in notice is gone";
    // The failed login must drop both the user name in the settings and the stored login, or the
    // next start would try the wrong password again.
    EXPECT_EQ(a.app->Stored("Backend_Username"), "(missing)");
    EXPECT_FALSE(a.manager->StoredLogin().has_value());
    EXPECT_EQ(a.manager->backendId(), id) << "the previous account stays";
  }
  // Linked, the user name logs in from a fresh data folder to the same account.
  OnlineApp fresh(server, false);
  // The user name comes from the settings and the password from the manager's stored login; both
  // must be in place before LoginToBackend is called.
  fresh.app->store.SetString("Backend_Username", "anna_k");
  fresh.manager->StoreLogin("anna_k", "secret-42");
  fresh.manager->LoginToBackend();
  // The same account id from an app that never shared the first one's data shows that the user
  // name alone leads back to the account.
  ASSERT_TRUE(fresh.Until([&] { return fresh.manager->backendId() == id; }));
}

// The alert text is looked at when the button could be tapped; a case that is not clickable leaves
// it empty.
struct AddCase {
  const char* typed;
  bool clickable;
  std::string alert;
};

TEST(AccountScreens, AddingAFriendByName) {
  test_server::TestServer server;
  server.NewPlayer("device-bert", "Bert");
  OnlineApp a(server, true);
  ASSERT_TRUE(a.Ready());
  ASSERT_TRUE(OpenFromHub(a, "ButtonFriends", "UI_Friends"));
  ASSERT_TRUE(a.app->TapWhenReady("TabSearch"));
  // The order matters: the second "Bert" is refused because the first one added him. Two letters
  // are too few for the search button to accept a tap.
  const std::vector<AddCase> cases = {
      {"Be", false, ""},
      {"Bert", true, "Bert has been added to your friends."},
      {"Bert", true, "Bert is already your friend."},
      {"Nobody", true, shell::UiText("Friends_NotFound")},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(TypeOver(a, "SearchField", c.typed));
    a.app->driver().Frames(2);
    const auto tapped = a.app->driver().Tap("ButtonFindUser");
    // Compared both ways, so a button that can be tapped too early fails as much as one that stays
    // dead.
    EXPECT_EQ(static_cast<bool>(tapped), c.clickable) << tapped.message();
    if (std::string_view(c.typed) == "Nobody") {
      EXPECT_TRUE(a.app->driver().SaveScreenshot(Shot("friends_search")));
    }
    if (!c.clickable) continue;
    EXPECT_EQ(AlertShown(a), c.alert);
    ASSERT_TRUE(CloseAlert(a));
    // Brings every further case back to the search field, whatever tab shows after the alert.
    ASSERT_TRUE(a.app->TapWhenReady("TabSearch"));
  }
  ASSERT_TRUE(a.app->TapWhenReady("TabFriends"));
  a.app->driver().Frames(3);
  EXPECT_EQ(a.app->Text("Player_Name").value_or(""), "Bert");
  EXPECT_TRUE(a.app->driver().SaveScreenshot(Shot("friends_list")));
}

// A and his friend Bert, who can receive invitations; Play opens the lobby on a room
// service of its own.
struct WithFriend {
  // Members are built in the order written: the servers first, then Bert's session, then the app,
  // which needs the server and the room port. They are destroyed in reverse, so the app ends while
  // its servers still run.
  room_test::RoomFixture rooms;
  test_server::TestServer& server = rooms.backend();
  std::string bert = server.NewPlayer("device-bert", "Bert");
  std::string bert_id;
  OnlineApp a{server, true, nullptr, "127.0.0.1:" + std::to_string(rooms.port())};
  WithFriend() {
    bert_id = server.Call("account/info", {{"displayName", "Bert"}}, bert).body["backendId"];
    // Registering a push token is what makes Bert reachable; the invitation test later polls with
    // this same token.
    server.Call("push/register", {{"token", "token-of-bert"}}, bert);
  }
  ::testing::AssertionResult OpenDetail() {
    // The login must be complete before AddFriend, and the add must be answered before the friends
    // screen opens, so that its list already holds Bert's row.
    if (!a.Ready()) return ::testing::AssertionFailure() << "no login";
    a.manager->AddFriend(bert_id);
    if (!a.Settled()) return ::testing::AssertionFailure() << "add open";
    if (auto open = OpenFromHub(a, "ButtonFriends", "UI_Friends"); !open) return open;
    a.app->driver().Frames(3);
    if (auto row = a.app->TapWhenReady("Button"); !row) return row;
    if (!a.app->WaitForScene("UI_FriendsInfo")) return ::testing::AssertionFailure() << "no detail";
    a.app->driver().Seconds(0.5);
    return ::testing::AssertionSuccess();
  }
};

TEST(AccountScreens, PlayInTheFriendDetailInvitesHim) {
  WithFriend w;
  ASSERT_TRUE(w.OpenDetail());
  EXPECT_EQ(w.a.app->Text("FriendName").value_or(""), "Bert");
  EXPECT_EQ(w.a.app->Text("ButtonAddLabel").value_or(""), shell::UiText("Friends_Delete"));
  EXPECT_TRUE(w.a.app->driver().SaveScreenshot(Shot("friend_detail")));
  ASSERT_TRUE(w.a.app->TapWhenReady("ButtonPlay"));
  EXPECT_EQ(AlertShown(w.a), shell::UiText("Friends_InviteSent"));
  // With a wait of 0 the poll answers at once, and after 0 asks from the first message on. The
  // alert has already told that the invitation was sent.
  const auto polled = w.server.Call("push/poll", {{"token", "token-of-bert"}, {"after", 0}, {"wait", 0}}, w.bert);
  ASSERT_EQ(polled.body["messages"].size(), 1u) << polled.body.dump();
  // The text ends in ": " and the sender's name, so everything after that mark has to equal this
  // player's name.
  EXPECT_EQ(polled.body["messages"][0]["body"].get<std::string>().substr(polled.body["messages"][0]["body"].get<std::string>().find(": ") + 2),
            w.a.manager->displayname());
}

TEST(AccountScreens, IgnoreInTheFriendDetailTagsHimAndWritesTheBlockList) {
  WithFriend w;
  ASSERT_TRUE(w.OpenDetail());
  ASSERT_TRUE(w.a.app->TapWhenReady("ButtonFriendIgnore"));
  ASSERT_TRUE(w.a.Settled());
  w.a.app->driver().Seconds(1);
  // Settled is asked again after a second, to catch requests that start only after the first ones
  // were answered: ignoring both tags the friend and writes the block list.
  ASSERT_TRUE(w.a.Settled());
  EXPECT_EQ(BackendManager::blocked, std::vector<std::string>{"Bert"});
  // The list is read through Bert's session from the other player's data. Its value is JSON text
  // in a string, hence the escaped quotes.
  const auto blocks = w.server.Call("userdata/get", {{"backendId", w.a.manager->backendId()}, {"keys", {"blocks"}}}, w.bert);
  EXPECT_EQ(blocks.body["data"]["blocks"]["value"], "[\"Bert\"]") << blocks.body.dump();
  ASSERT_EQ(BackendManager::friends.size(), 1u);
  // Ignoring does not remove the friend: he stays in the list and carries the tag "blocked".
  EXPECT_EQ(BackendManager::friends[0].tags, std::vector<std::string>{"blocked"});
  // The detail closed to the friends screen, whose ignored tab shows him.
  ASSERT_TRUE(w.a.app->WaitForScene("UI_FriendsInfo", false));
  ASSERT_TRUE(w.a.app->TapWhenReady("TabIgnored"));
  w.a.app->driver().Frames(3);
  EXPECT_TRUE(w.a.app->driver().IsActive("IgnoreList"));
  const Json invite = {{"recipient", w.a.manager->backendId()}, {"title", "Quintra"}, {"message", "Let's play"}};
  // The block takes effect at the server, which refuses Bert's invitation with code 1357. The same
  // request goes through again once he is unignored.
  EXPECT_EQ(w.server.Call("push/invite", invite, w.bert).code(), 1357);
  // From the ignored tab: no Play, no Add, Unignore, which removes him and his name. (The
  // friends tab's emptied row comes first by name, so this row's button is clicked as a tap would.)
  engine::Node* content = w.a.app->driver().Find("IgnoreList")->FindChild("Content");
  ASSERT_TRUE(content && content->child_count() == 1 && content->child(0).ActiveInHierarchy());
  content->child(0).FindChild("Button")->Get<ui::Button>()->Click();
  ASSERT_TRUE(w.a.app->WaitForScene("UI_FriendsInfo"));
  w.a.app->driver().Seconds(0.5);
  EXPECT_FALSE(w.a.app->driver().IsActive("ButtonPlay"));
  EXPECT_FALSE(w.a.app->driver().IsActive("ButtonAdd"));
  EXPECT_EQ(w.a.app->Text("ButtonFriendIgnoreLabel").value_or(""), shell::UiText("Friends_UnIgnore"));
  ASSERT_TRUE(w.a.app->TapWhenReady("ButtonFriendIgnore"));
  ASSERT_TRUE(w.a.app->WaitForScene("UI_FriendsInfo", false));
  ASSERT_TRUE(w.a.Settled());
  // Unignoring removes him from both lists; he does not turn back into a plain friend.
  EXPECT_TRUE(BackendManager::friends.empty());
  EXPECT_TRUE(BackendManager::blocked.empty());
  EXPECT_EQ(w.server.Call("friends/list", Json::object(), w.bert).body["friends"].size(), 0u);
  EXPECT_EQ(w.server.Call("push/invite", invite, w.bert).status, 200) << "no longer blocked";
}

TEST(AccountScreens, ALinkWithATakenUserNameShowsWhichFieldIsRefused) {
  test_server::TestServer server;
  const std::string carl = server.NewPlayer("device-carl", "Carl");
  // Gives the user name to another account first. The mail address differs from the one typed
  // below, so the name is the one thing that clashes.
  ASSERT_EQ(server.Call("account/link", {{"username", "anna_k"}, {"email", "carl@example.org"}, {"password", "carls-pass"}}, carl).status, 200);
  OnlineApp a(server, false);
  ASSERT_TRUE(a.Ready());
  ASSERT_TRUE(OpenFromHub(a, "ButtonProfil", "UI_PlayerProfile"));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonRegister"));
  ASSERT_TRUE(Input(a, "ButtonUsername", "anna_k"));
  ASSERT_TRUE(Input(a, "ButtonEmail", "anna@example.org"));
  ASSERT_TRUE(Input(a, "ButtonPassword", "secret-42"));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonRegister"));
  EXPECT_EQ(AlertShown(a), shell::UiText("BACKEND_NAME_NOT_AVAILABLE"));
  ASSERT_TRUE(CloseAlert(a));
  // The refusal must leave the account unlinked and the panel open, so that the name can be
  // corrected.
  EXPECT_FALSE(a.manager->isRegistered());
  EXPECT_TRUE(a.app->driver().IsActive("PanelMail")) << "still linking";
}

// A two-seat online match of A against Bert: its start as the match set-up records it,
// then A's win as the game-over popup records it.
void WinOnlineMatch(OnlineApp& a, const std::string& other_id) {
  // Old players are cleared first. The start record is built from these two seats and the player
  // count, so all of them must be set before CreateStatisticStart.
  GameData::Clear();
  GameData::player[0] = Player{.playername = a.manager->displayname(), .backendID = a.manager->backendId(), .avatar = 3,
                               .me = true, .active = true};
  GameData::player[1] = Player{.playername = "Bert", .backendID = other_id, .avatar = 5, .active = true};
  Globals::playerCount = 2;
  online::CreateStatisticStart(*a.manager);
  // The start must have reached the server before the result is recorded on top of it.
  a.Settled();
  GameData::player[0].endState = Sim::EndState::Win;
  GameData::player[1].endState = Sim::EndState::Lost;
  // Set before the popup is raised, because the match has to count as an online one when the popup
  // records the win.
  World::W->multiplayer = true;
  World::W->makeAlert(1, "", "Popup_OK", true, 1);
}

TEST(AccountScreens, TheHistoryShowsAWonMatchAndTheWeekTabItsPoint) {
  test_server::TestServer server;
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  const std::string bert_id = server.Call("account/info", {{"displayName", "Bert"}}, bert).body["backendId"];
  OnlineApp a(server, true);
  ASSERT_TRUE(a.Ready());
  WinOnlineMatch(a, bert_id);
  ASSERT_TRUE(a.app->WaitForScene("UI_PopupGameover"));
  ASSERT_TRUE(a.Settled());
  // The popup's recording can send further requests after the first answers, so the test waits,
  // lets half a second pass and waits again.
  a.app->driver().Seconds(0.5);
  ASSERT_TRUE(a.Settled());
  World::W->UnloadScene("UI_PopupGameover");
  // Back to the menu state by hand, as no match scene was running that could have done it.
  World::W->multiplayer = false;
  a.app->WaitForScene("UI_PopupGameover", false);
  ASSERT_TRUE(OpenFromHub(a, "ButtonMatches", "UI_Matches"));
  EXPECT_FALSE(a.app->driver().IsActive("NoGamesPanel"));
  EXPECT_EQ(a.app->Text("Player_Name1").value_or(""), a.manager->displayname());
  EXPECT_EQ(a.app->Text("Player_Name2").value_or(""), "Bert");
  // The history shows match points, 3 for the win and 0 for the loss. The week's board below
  // counts the same win as 1.
  EXPECT_EQ(a.app->Text("Player_Score1").value_or(""), "3");
  EXPECT_EQ(a.app->Text("Player_Score2").value_or(""), "0");
  EXPECT_TRUE(a.app->driver().IsActive("Winner1"));
  EXPECT_FALSE(a.app->driver().IsActive("Winner2"));
  // Two players took part, so the row's third seat stays hidden.
  EXPECT_FALSE(a.app->driver().IsActive("PlayerC"));
  EXPECT_TRUE(a.app->driver().SaveScreenshot(Shot("matches_won")));
  EXPECT_FALSE(a.app->driver().Tap("Button1")) << "the own seat opens nothing";
  // Another player's seat: his detail offers Add, and after adding it stays, relabelled.
  ASSERT_TRUE(a.app->TapWhenReady("Button2"));
  ASSERT_TRUE(a.app->WaitForScene("UI_FriendsInfo"));
  a.app->driver().Seconds(0.5);
  EXPECT_EQ(a.app->Text("FriendName").value_or(""), "Bert");
  EXPECT_EQ(a.app->Text("ButtonAddLabel").value_or(""), shell::UiText("Friends_Add"));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonAdd"));
  EXPECT_EQ(AlertShown(a), "Bert has been added to your friends.");
  ASSERT_TRUE(CloseAlert(a));
  ASSERT_TRUE(a.Settled());
  a.app->driver().Frames(3);
  // Adding keeps the detail open, and its button changes from adding to deleting without a reload.
  EXPECT_TRUE(a.app->SceneLoaded("UI_FriendsInfo"));
  EXPECT_EQ(a.app->Text("ButtonAddLabel").value_or(""), shell::UiText("Friends_Delete"));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonMenu Back"));
  ASSERT_TRUE(a.app->WaitForScene("UI_FriendsInfo", false));
  a.app->driver().Seconds(0.5);
  EXPECT_TRUE(a.app->SceneLoaded("UI_Matches")) << "the history takes over again";
  ASSERT_TRUE(a.app->TapWhenReady("ButtonMenu Back"));
  ASSERT_TRUE(a.app->WaitForScene("UI_Profil"));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonHighscore"));
  ASSERT_TRUE(a.app->WaitForScene("UI_Highscore"));
  ASSERT_TRUE(a.Settled());
  a.app->driver().Seconds(2);
  EXPECT_EQ(a.app->Text("Player_Name").value_or(""), a.manager->displayname());
  EXPECT_EQ(a.app->Text("Player_Score").value_or(""), "1");
  EXPECT_EQ(a.app->Text("Player_Rank").value_or(""), "1");
  EXPECT_TRUE(a.app->driver().SaveScreenshot(Shot("leaderboard_week")));
  // Around the player the rank column stays empty.
  ASSERT_TRUE(a.app->TapWhenReady("ToggleAround"));
  ASSERT_TRUE(a.Settled());
  a.app->driver().Seconds(2);
  EXPECT_EQ(a.app->Text("Player_Name").value_or(""), a.manager->displayname());
  // The default "?" differs from the expected empty text, so a missing label fails here. With ""
  // as default it would pass unseen.
  EXPECT_EQ(a.app->Text("Player_Rank").value_or("?"), "");
  // The month tab holds the same win; all time counts "wins".
  ASSERT_TRUE(a.app->TapWhenReady("TabAlltime"));
  ASSERT_TRUE(a.Settled());
  a.app->driver().Seconds(2);
  EXPECT_EQ(a.app->Text("Player_Score").value_or(""), "1");
}


TEST(AccountScreens, DeletingTheAccountOnlyAfterItsConfirmation) {
  test_server::TestServer server;
  OnlineApp a(server, false);
  ASSERT_TRUE(a.Ready());
  // Kept for the last check: after the deletion, an id that is neither empty nor this one proves a
  // new account.
  const std::string id = a.manager->backendId();
  ASSERT_TRUE(OpenFromHub(a, "ButtonProfil", "UI_PlayerProfile"));
  // Cancelled: a later popup's OK deletes nothing.
  ASSERT_TRUE(a.app->TapWhenReady("ButtonDeleteAccount"));
  ASSERT_EQ(AlertShown(a), shell::UiText("Profile_DeleteAccountSure"));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonCancel"));
  ASSERT_TRUE(a.app->WaitForScene("UI_PopupAlert", false));
  // The first tap opens the linking panel, the second sends it empty. The OK of the alert that
  // follows is the one that a delete handler left over from the cancelled question would react to.
  ASSERT_TRUE(a.app->TapWhenReady("ButtonRegister"));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonRegister"));
  ASSERT_EQ(AlertShown(a), shell::UiText("Profile_WrongInput"));
  ASSERT_TRUE(CloseAlert(a));
  ASSERT_TRUE(a.Settled());
  const std::string carl = server.NewPlayer("device-carl", "Carl");
  // Another account looks up the name, so the answer comes from the server: the cancelled account
  // still exists.
  EXPECT_EQ(server.Call("account/info", {{"displayName", a.manager->displayname()}}, carl).status, 200) << "still there";
  ASSERT_TRUE(a.app->TapWhenReady("ButtonAbbrechen"));
  // Confirmed: the account goes, its alert stays, the blocker is down.
  ASSERT_TRUE(a.app->TapWhenReady("ButtonDeleteAccount"));
  ASSERT_EQ(AlertShown(a), shell::UiText("Profile_DeleteAccountSure"));
  ASSERT_TRUE(a.app->TapWhenReady("ButtonOK"));
  // The wait is for the text, not the scene: the question and the final notice use the same alert
  // scene, so its presence alone would tell nothing.
  EXPECT_TRUE(a.Until([&] { return a.app->Text("AlertText").value_or("") == shell::UiText("BACKEND_ACCDELETEDTEXT"); }));
  ASSERT_TRUE(a.Settled());
  a.app->driver().Seconds(0.5);
  EXPECT_FALSE(World::W->TouchBlockShown());
  // The device logs in anew: a new account.
  a.manager->LoginToBackend();
  ASSERT_TRUE(a.Until([&] { return !a.manager->backendId().empty() && a.manager->backendId() != id; }));
}

// One start state and one tile, with either a scene or an alert as the outcome; the alert is given
// as a text key, not as its words.
struct HubCase {
  bool internet;
  bool logged_in;
  const char* tile;
  const char* opens;  // the scene, or empty when an alert refuses it
  const char* alert;
};

TEST(AccountScreens, TheHubRefusesItsOnlineScreensWithoutANetworkOrALogin) {
  // The network is checked before the login: with both missing, Friends reports no internet. The
  // account screen opens without a login, since one can be made there, but not without a network.
  // The local statistics need neither.
  const std::vector<HubCase> cases = {
      {false, false, "ButtonFriends", "", "BACKEND_NOINTERNET"}, {false, true, "ButtonProfil", "", "BACKEND_NOINTERNET"},
      {true, false, "ButtonMatches", "", "BACKEND_ERROR"},       {true, false, "ButtonProfil", "UI_PlayerProfile", ""},
      {true, true, "ButtonMatches", "UI_Matches", ""},           {false, false, "ButtonStats", "UI_Statistic", ""},
  };
  for (const HubCase& c : cases) {
    SCOPED_TRACE(c.tile);
    shell_test::ShellApp app;
    // Both flags are set before the hub opens, on a fake backend that needs no server; a new app
    // per case keeps them apart.
    app.backend.internet = c.internet;
    app.backend.logged_in = c.logged_in;
    ASSERT_TRUE(app.WaitForMainMenu());
    ASSERT_TRUE(app.TapWhenReady("ButtonMenu Profil"));
    ASSERT_TRUE(app.WaitForScene("UI_Profil"));
    ASSERT_TRUE(app.TapWhenReady(c.tile));
    // Looks at the first character: an empty name means that the tile is refused and the alert
    // checks below apply.
    if (*c.opens) {
      EXPECT_TRUE(app.WaitForScene(c.opens));
      continue;
    }
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
    EXPECT_EQ(app.Text("AlertText").value_or(""), shell::UiText(c.alert));
    // The alert takes the hub's place instead of lying over it, which is why its OK has to load
    // the hub again.
    EXPECT_FALSE(app.SceneLoaded("UI_Profil"));
    // Its OK brings the hub back.
    ASSERT_TRUE(app.TapWhenReady("ButtonOK"));
    EXPECT_TRUE(app.WaitForScene("UI_Profil"));
  }
}

}  // namespace
