/*
 * Steps DesktopBackendLogin through Update with made-up times, so both ways of failing are reached
 * without waiting.
 */
#include "shell/backend_login.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopBackendLogin, WithoutAnAddressTheLoginFailsOnceTheTextsAreReady) {
  DesktopBackendLogin login("");
  login.Update(false, 0);
  EXPECT_FALSE(login.loginOK());
  login.Update(true, 0.1);
  // loginOK means that the attempt is over, not that it succeeded; loggedIn tells that.
  EXPECT_TRUE(login.loginOK());
  EXPECT_FALSE(login.loggedIn());
  EXPECT_FALSE(login.HasInternet());
  EXPECT_EQ(login.backendId(), "");
}

TEST(DesktopBackendLogin, AnUnreachableAddressFailsByTheTimeout) {
  DesktopBackendLogin login("10.255.255.1:9", 2.0);
  login.Update(true, 10);
  login.Update(true, 11);
  // The limit of 2.0 counts from the first ready Update: 12.5 - 10 = 2.5 is past it.
  login.Update(true, 12.5);
  EXPECT_TRUE(login.loginOK());
  EXPECT_FALSE(login.loggedIn());
  EXPECT_FALSE(login.HasInternet());
}

}  // namespace
