/*
 * Checks how the network service judges reachability, using made-up copies of the Linux route and
 * interface files instead of the machine's own. A temporary folder is filled with route tables and
 * interface states, handed over with SetSystemRoot, and the answer is compared. The first test
 * asks directly for a table of situations; the second changes a file while the service watches and
 * waits for the answer to follow. The files must be written before the root is set.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/Network.h"
#include "support/TestEngine.h"

namespace {

using engine::NetworkReachability;

// Used alone, this is a route table with no routes, which the IPv6 case needs so that its answer
// can come only from the other file.
constexpr const char* kHeader =
    "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
constexpr const char* kV6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";

// The name becomes a folder and the two other fields become files in it, kept as text because that
// is how Linux presents them.
struct Interface {
  const char* name;
  const char* flags;
  const char* state;
};

struct Case {
  const char* what;
  // An empty string means that the file is not created at all, which differs from a file holding
  // only the header.
  std::string route, ipv6Route;
  std::vector<Interface> interfaces;
  NetworkReachability expected;
};

TEST(NetworkTest, ReachableOnlyThroughADefaultRouteOverARunningInterface) {
  std::string v4Default =
      std::string(kHeader) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
  std::string v4Local =
      std::string(kHeader) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
  std::string v4Carrier =
      std::string(kHeader) + "wwan0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
  const Interface up{"eth0", "0x1003", "up"};
  // Link down and switched off each change one thing from the first case, the state or the lowest
  // flag bit, so each condition is tested alone. The mobile case also shows that a state of
  // unknown still counts as running.
  const Case cases[] = {
      {"default route, link up",
       v4Default,
       "",
       {up},
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"link down", v4Default, "", {{"eth0", "0x1003", "down"}}, NetworkReachability::NotReachable},
      {"switched off",
       v4Default,
       "",
       {{"eth0", "0x1002", "up"}},
       NetworkReachability::NotReachable},
      {"only the local subnet", v4Local, "", {up}, NetworkReachability::NotReachable},
      {"mobile data",
       v4Carrier,
       "",
       {{"wwan0", "0x1003", "unknown"}},
       NetworkReachability::ReachableViaCarrierDataNetwork},
      {"IPv6 only", kHeader, kV6Default, {up}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"no routing table at all", "", "", {}, NetworkReachability::NotReachable},
      {"garbage",
       "Iface\nnot a route at all\n\x01\x02",
       "zz",
       {up},
       NetworkReachability::NotReachable},
  };
  test::TestEngine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps files of the previous one from leaking in, while the one
    // service must give a new answer for each new root.
    test::TempDir root;
    // Paths are given without a leading slash, since joining an absolute path would discard the
    // root. The stream is a temporary, so the text is flushed and closed before the service reads
    // it.
    auto write = [&](const std::filesystem::path& file, const std::string& text) {
      std::filesystem::create_directories((root.Path() / file).parent_path());
      std::ofstream(root.Path() / file) << text;
    };
    if (!c.route.empty()) write("proc/net/route", c.route);
    if (!c.ipv6Route.empty()) write("proc/net/ipv6_route", c.ipv6Route);
    for (const Interface& i : c.interfaces) {
      write(std::filesystem::path("sys/class/net") / i.name / "flags", std::string(i.flags) + "\n");
      write(std::filesystem::path("sys/class/net") / i.name / "operstate",
            std::string(i.state) + "\n");
    }
    engine::Network& network = engine->Service<engine::Network>();
    network.SetSystemRoot(root.Path());
    EXPECT_EQ(network.InternetReachability(), c.expected);
  }
}

// In a window the watched answer is read on another thread; a change of the link reaches
// it without any frame reading the files.
TEST(NetworkTest, TheWatchedAnswerFollowsTheLinkFromItsOwnThread) {
  // Declared before the engine and so destroyed after it: the folder outlasts the service that
  // reads from it.
  test::TempDir root;
  auto write = [&](const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories((root.Path() / file).parent_path());
    std::ofstream(root.Path() / file) << text;
  };
  write("proc/net/route",
        std::string(kHeader) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
  write("sys/class/net/eth0/flags", "0x1003\n");
  write("sys/class/net/eth0/operstate", "up\n");
  test::TempDir data;
  engine::EngineOptions options;
  options.headless = false;  // watched on a thread only where frames take real time
  options.echoLog = false;
  options.settings = engine::AppSettings::ForDataDir(data.Path());
  engine::Engine engine(options);
  engine::Network& network = engine.Service<engine::Network>();
  network.SetSystemRoot(root.Path());
  // The very first answer must already be right, not a placeholder until the thread has read the
  // files.
  EXPECT_EQ(network.WatchedReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  write("sys/class/net/eth0/operstate", "down\n");
  // Bounds the wait, so a change that is never noticed fails the test instead of hanging it. The
  // loop runs no frames, which leaves the watching thread as the only way for the answer to
  // change.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (network.WatchedReachability() != NetworkReachability::NotReachable &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The loop also ends on the deadline, so this check tells success from a timeout.
  EXPECT_EQ(network.WatchedReachability(), NetworkReachability::NotReachable);
}

}  // namespace
