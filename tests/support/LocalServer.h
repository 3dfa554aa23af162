#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace test {

// An HTTP server on 127.0.0.1 at a free port, for the length of a test.
class LocalServer {
 public:
  LocalServer() : port_(server_.bind_to_any_port("127.0.0.1")) {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() before the server runs would be lost, and its thread never end.
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    released_ = true;
    server_.stop();
    thread_.join();
  }

  httplib::Server& Routes() { return server_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // For handlers that hang: wait until the test ends, at most this long.
  void Hang(std::chrono::milliseconds most) const {
    auto until = std::chrono::steady_clock::now() + most;
    while (!released_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

 private:
  httplib::Server server_;
  int port_;
  std::atomic<bool> released_{false};
  std::thread thread_;
};

// Polls until done() is true or the time is up; answers done().
template <class F>
bool WaitFor(F done, std::chrono::milliseconds most = std::chrono::milliseconds(5000)) {
  auto until = std::chrono::steady_clock::now() + most;
  while (!done() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

}  // namespace test
