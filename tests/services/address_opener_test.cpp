/*
 * Checks which addresses the desktop opener passes to a launcher and how the launch itself
 * behaves. The opener takes its launcher as a function, so the address tests record the argument
 * list and start no program, while the last test spawns real processes.
 */
#include "platform/services/address_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services {
namespace {

struct AddressCase {
  std::string address;
  bool openable;
};

TEST(AddressOpener, OnlyWebAndMailAddressesAreHandedOn) {
  // The address with the zero byte is built with its length of 22, as a plain literal would end
  // after the 20 characters before it and become an openable address. The last row is 9020
  // characters long and is refused for its length alone.
  const std::vector<AddressCase> cases = {
      {"https://example.org/quintra", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:support@example.org?subject=Hi", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"--help", false},
      {"/usr/bin/xterm", false},
      {"", false},
      {"https://example.org/\nsecond line", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://example.org/" + std::string(9000, 'a'), false},
  };
  for (const AddressCase& c : cases) {
    std::vector<std::vector<std::string>> launched;
    DesktopAddressOpener opener([&](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
    EXPECT_EQ(opener.Open(c.address), c.openable) << c.address.substr(0, 60);
    if (c.openable) {
      ASSERT_EQ(launched.size(), 1u);
      // The address must arrive unchanged as one argument of its own.
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.address}));
    } else {
      EXPECT_TRUE(launched.empty()) << c.address.substr(0, 60);
    }
  }
}

TEST(AddressOpener, ALauncherThatFailsIsReported) {
  DesktopAddressOpener opener([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(opener.Open("https://example.org"));
}

TEST(AddressOpener, SpawnsWithoutAShellAndReportsMissingPrograms) {
  EXPECT_TRUE(SpawnDetached({"true"}));
  // Shell syntax is one plain argument to the program, never interpreted.
  EXPECT_TRUE(SpawnDetached({"true", "; touch /tmp/never-created-by-quintra"}));
  // A program that cannot be started has to come back as false to the caller, and so does an empty
  // argument list, which names no program.
  EXPECT_FALSE(SpawnDetached({"/nonexistent/quintra-no-such-program"}));
  EXPECT_FALSE(SpawnDetached({}));
}

}  // namespace
}  // namespace services
