#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

class Engine;

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// Whether the device could reach the network, from the kernel's routing table:
// reachable when a default route (IPv4 or IPv6) leaves through an interface
// that is up and running. Nothing is sent anywhere. The engine's
// Service<Network>().
class Network {
 public:
  explicit Network(Engine& engine);
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // Reads the kernel's files now (a few reads: not something for every frame).
  NetworkReachability InternetReachability() const;
  // In a window, the answer of a check made every second on a thread of its own,
  // so that no frame waits on the kernel's files (the first call checks at once).
  // Headless, on its simulated clock, the files are read at each call.
  NetworkReachability WatchedReachability();

  // Where the kernel's files are read from ("/" normally); tests point it at
  // a folder holding proc/net/route, proc/net/ipv6_route and sys/class/net.
  void SetSystemRoot(std::filesystem::path root);

 private:
  std::filesystem::path Root() const;
  void Watch();

  const bool watch_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::filesystem::path root_ = "/";
  std::atomic<NetworkReachability> known_{NetworkReachability::NotReachable};
  std::thread watcher_;
};

}  // namespace engine
