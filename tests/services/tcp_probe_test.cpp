/*
 * Drives the probe against real loopback sockets and against addresses it must refuse. A probe is
 * started once and then polled until it leaves Pending; the caller supplies the time, so the
 * deadline is tested without waiting for it.
 */
#include "platform/services/tcp_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace services {
namespace {

using State = TcpProbe::State;

// A listening socket on a free loopback port.
struct Listener {
  // The port stays zero in the bind call, which lets the system pick a free one; getsockname then
  // reads back which one it was.
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(fd, 4);
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd); }
  int fd = -1;
  int port = 0;
};

State PollUntilSettled(TcpProbe& probe) {
  // At most 2000 rounds of about a millisecond each. Poll is given 0 every time, so the limit of
  // 10 is not reached and the outcome comes from the connection itself.
  for (int i = 0; i < 2000 && probe.state() == State::Pending; ++i) {
    probe.Poll(0);
    ::usleep(1000);
  }
  return probe.state();
}

TEST(TcpProbe, ReachesAListeningPort) {
  Listener listener;
  TcpProbe probe;
  probe.Start("127.0.0.1:" + std::to_string(listener.port), 10);
  EXPECT_EQ(PollUntilSettled(probe), State::Reached);
}

TEST(TcpProbe, AClosedPortFails) {
  int port = 0;
  {
    // The inner block closes the socket again, which leaves a port number that nobody listens on.
    Listener gone;
    port = gone.port;
  }
  TcpProbe probe;
  probe.Start("127.0.0.1:" + std::to_string(port), 10);
  EXPECT_EQ(PollUntilSettled(probe), State::Failed);
}

TEST(TcpProbe, BadAddressesFailAtOnce) {
  for (const char* address : {"", "localhost:80", "127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1:8x",
                              "[::1]", "example.org:443", "1.2.3.4:-1"}) {
    TcpProbe probe;
    probe.Start(address, 10);
    // The state is read without a Poll, so Start itself must reject host names, IPv6 and ports
    // outside 1 to 65535.
    EXPECT_EQ(probe.state(), State::Failed) << address;
  }
}

TEST(TcpProbe, GivesUpAtTheDeadline) {
  // A non-routable address: the connection either hangs or is refused by the network
  // stack, but after the deadline it has failed either way.
  TcpProbe probe;
  probe.Start("10.255.255.1:9", 5);
  probe.Poll(4);
  EXPECT_EQ(probe.Poll(6), State::Failed);
}

}  // namespace
}  // namespace services
