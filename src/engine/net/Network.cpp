/*
 * Judges reachability from the kernel's route tables and interface states, without sending
 * anything. InternetReachability does the reading: it collects the interfaces of default routes,
 * drops those not running and sorts the rest into carrier and local links. WatchedReachability
 * puts a background thread in front of it, which refreshes an atomic answer that callers read
 * without waiting. The mutex guards the root path and the stop flag.
 */
#include "engine/net/Network.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ThreadPriority.h"

namespace engine {

namespace {

constexpr unsigned long kRouteUp = 0x1;      // RTF_UP
constexpr unsigned long kInterfaceUp = 0x1;  // IFF_UP

// A hexadecimal field, with or without "0x"; 0 when it is not one.
unsigned long Hex(std::string_view text) {
  if (text.starts_with("0x")) text.remove_prefix(2);
  unsigned long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Text with anything left over counts as no number: "0x1003" gives 0x1003, "10g" gives 0.
  // Callers thus see no flags set and treat the route or interface as down.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Interfaces of default routes, IPv4 then IPv6.
std::vector<std::string> DefaultRouteInterfaces(const std::filesystem::path& root) {
  std::vector<std::string> found;
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
  std::ifstream v4(root / "proc/net/route");
  std::string line;
  std::getline(v4, line);  // header
  while (std::getline(v4, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags, refCnt, use, metric, mask;
    if (!(fields >> iface >> destination >> gateway >> flags >> refCnt >> use >> metric >> mask))
      continue;
    // An all-zero destination with an all-zero mask matches every address, which is what makes a
    // route the default one.
    if (destination == "00000000" && mask == "00000000" && (Hex(flags) & kRouteUp))
      found.push_back(iface);
  }
  // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface
  std::ifstream v6(root / "proc/net/ipv6_route");
  // This table has no header line, so the first line counts too. A file that cannot be opened just
  // yields no lines.
  while (std::getline(v6, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCnt, use, flags,
        iface;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >>
          refCnt >> use >> flags >> iface))
      continue;
    // The address is written as 32 hexadecimal digits without colons. A default route on the
    // loopback leads to no network, so it is passed over.
    if (destination == std::string(32, '0') && prefix == "00" && iface != "lo" &&
        (Hex(flags) & kRouteUp))
      found.push_back(iface);
  }
  return found;
}

// Up by the administrator and running as the kernel sees it: its operational
// state is "up", or "unknown" for links that report none (tunnels).
bool InterfaceRunning(const std::filesystem::path& root, const std::string& iface) {
  std::filesystem::path folder = root / "sys/class/net" / iface;
  std::string flags, state;
  std::ifstream(folder / "flags") >> flags;
  std::ifstream(folder / "operstate") >> state;
  // If either file cannot be read its string stays empty, and the interface counts as not running.
  return (state == "up" || state == "unknown") && (Hex(flags) & kInterfaceUp);
}

bool IsCarrierInterface(const std::string& iface) {
  for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni"})
    if (iface.starts_with(prefix)) return true;
  return false;
}

}  // namespace

Network::Network(Engine& engine) : watch_(!engine.Headless()) {}

Network::~Network() {
  {
    // Setting the flag under the mutex keeps Watch from missing the wake-up between testing the
    // flag and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

void Network::SetSystemRoot(std::filesystem::path root) {
  std::lock_guard lock(mutex_);
  root_ = std::move(root);
}

std::filesystem::path Network::Root() const {
  std::lock_guard lock(mutex_);
  return root_;
}

NetworkReachability Network::WatchedReachability() {
  if (!watch_) return InternetReachability();
  // The first call checks on the calling thread, so known_ holds a real answer before the watcher
  // starts. watcher_ itself is not guarded, so calls belong on one thread.
  if (!watcher_.joinable()) {
    known_ = InternetReachability();
    watcher_ = std::thread([this] { Watch(); });
  }
  return known_;
}

void Network::Watch() {
  LowerThisThreadPriority();
  std::unique_lock lock(mutex_);
  // The wait gives true once stopping_ is set, which ends the loop; a second passing without that
  // gives false and runs another check.
  while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
    // InternetReachability locks the same mutex through Root(), so holding it here would deadlock.
    lock.unlock();
    known_ = InternetReachability();
    lock.lock();
  }
}

NetworkReachability Network::InternetReachability() const {
  const std::filesystem::path root = Root();
  bool carrier = false;
  for (const std::string& iface : DefaultRouteInterfaces(root)) {
    if (!InterfaceRunning(root, iface)) continue;
    // One running local link decides the answer whatever the order: wwan0 and eth0 together give
    // the local network, wwan0 alone gives carrier data.
    if (!IsCarrierInterface(iface)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork
                 : NetworkReachability::NotReachable;
}

}  // namespace engine
