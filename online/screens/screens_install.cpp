/*
 * Fills the engine's registry with the component types of the account screens, each under a string
 * name, and binds string method names to their member functions. The set goes in as a whole, and a
 * repeated call with the same registry changes nothing.
 */
#include "online/screens/screens_install.h"

#include "online/screens/friends/friends.h"
#include "online/screens/friends_info/friends_info.h"
#include "online/screens/highscore/highscore.h"
#include "online/screens/matches/matches.h"
#include "online/screens/player_profile/player_profil.h"
#include "online/screens/profil/profil.h"
#include "platform/engine/registry.h"

namespace online {

void InstallScreens(engine::Registry& r) {
  // One name stands for the whole set: once "Profil" is known, the other kinds are taken as
  // registered too. A new kind belongs below this check, or a second call would register it twice.
  if (r.Has("Profil")) return;
  r.Register<ListRow>("ListRow");
  // The registry knows a method by its string, not by its C++ name. A member function can be
  // renamed freely while its string stays; a changed string is a new name to whoever asks for the
  // old one.
  r.Register<Profil>("Profil")
      .Method("Settings", &Profil::Settings)
      .Method("Manual", &Profil::Manual)
      .Method("back", &Profil::back)
      .Method("Erfolge", &Profil::Erfolge)
      .Method("SetTouchBlock", &Profil::SetTouchBlock);
  r.Register<PlayerProfil>("PlayerProfil")
      .Method("NewIconPressed", &PlayerProfil::NewIconPressed)
      .Method("IconPressed", &PlayerProfil::IconPressed)
      .Method("IconOkPressed", &PlayerProfil::IconOkPressed)
      .Method("NameInputPressed", &PlayerProfil::NameInputPressed)
      .Method("UsernameInputPressed", &PlayerProfil::UsernameInputPressed)
      .Method("EmailInputPressed", &PlayerProfil::EmailInputPressed)
      .Method("PasswordInputPressed", &PlayerProfil::PasswordInputPressed)
      .Method("RegisterPressed", &PlayerProfil::RegisterPressed)
      .Method("LoginPressed", &PlayerProfil::LoginPressed)
      .Method("AbbrechenPressed", &PlayerProfil::AbbrechenPressed)
      .Method("DeleteAccountPressed", &PlayerProfil::DeleteAccountPressed)
      .Method("back", &PlayerProfil::back)
      .Method("SetTouchBlock", &PlayerProfil::SetTouchBlock);
  r.Register<Friends>("Friends")
      .Method("FriendsPressed", &Friends::FriendsPressed)
      .Method("SearchPressed", &Friends::SearchPressed)
      .Method("IgnorePressed", &Friends::IgnorePressed)
      .Method("InputEnded", &Friends::InputEnded)
      .Method("AddFriend", &Friends::AddFriend)
      .Method("back", &Friends::back)
      .Method("SetTouchBlock", &Friends::SetTouchBlock);
  r.Register<FriendsInfo>("FriendsInfo")
      .Method("Add", &FriendsInfo::Add)
      .Method("Ignore", &FriendsInfo::Ignore)
      .Method("Play", &FriendsInfo::Play)
      .Method("back", &FriendsInfo::back)
      .Method("SetTouchBlock", &FriendsInfo::SetTouchBlock);
  // "back" and "SetTouchBlock" are bound separately for each of the six screens, so the same two
  // names lead to the code of the screen they are asked on. This screen offers no others.
  r.Register<Matches>("Matches").Method("back", &Matches::back).Method("SetTouchBlock", &Matches::SetTouchBlock);
  r.Register<Highscore>("Highscore")
      .Method("WeekPressed", &Highscore::WeekPressed)
      .Method("MonthPressed", &Highscore::MonthPressed)
      .Method("AlltimePressed", &Highscore::AlltimePressed)
      .Method("MyRankPressed", &Highscore::MyRankPressed)
      .Method("back", &Highscore::back)
      .Method("SetTouchBlock", &Highscore::SetTouchBlock);
}

}  // namespace online
