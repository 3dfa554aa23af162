#pragma once

#include <filesystem>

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
  explicit Network(Engine&) {}

  NetworkReachability InternetReachability() const;

  // Where the kernel's files are read from ("/" normally); tests point it at
  // a folder holding proc/net/route, proc/net/ipv6_route and sys/class/net.
  void SetSystemRoot(std::filesystem::path root) { root_ = std::move(root); }

 private:
  std::filesystem::path root_ = "/";
};

}  // namespace engine
