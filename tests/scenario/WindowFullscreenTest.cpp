#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/FullscreenSwitch.h"
#include "engine/platform/WindowLoop.h"
#include "support/WindowedEngine.h"
#include "support/XWindowSize.h"

extern char** environ;

namespace {

// A bare X server of the test's own, with no window manager: the case where
// a full-screen request is granted by nobody.
class BareXServer {
 public:
  BareXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", nullptr};
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = 0;
    close(fds[1]);
    // The server writes its display number and a line end once it takes clients.
    std::string number;
    char c = 0;
    while (pid_ && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (c == '\n' && !number.empty()) display_ = ":" + number;
  }
  ~BareXServer() {
    if (!pid_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // Empty when the server did not start.
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

class WindowPlayOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start (scripts/setup.sh installs it)";
    setenv("DISPLAY", server.Display().c_str(), 1);
    game = std::make_unique<test::WindowedEngine>("x11");
    ASSERT_NE(game->window, nullptr);
    engine = game->engine.get();
    loop = game->loop.get();
    window = game->window;
  }
  void TearDown() override {
    game.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  SDL_Point RealSize() const { return test::XWindowSize(window); }
  void PressF11() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&event);
  }
  // Frames until the window has the size, for at most two seconds of X traffic.
  bool TurnsUntilRealSize(int width, int height) {
    for (int i = 0; i < 200; ++i) {
      loop->Turn(1.0 / 60);
      SDL_Point real = RealSize();
      if (real.x == width && real.y == height) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void ExpectTheGameDrawsForTheWindow() {
    loop->Turn(1.0 / 60);
    SDL_Point real = RealSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, real.x);
    EXPECT_EQ(h, real.y);
    EXPECT_EQ(engine->ScreenWidth(), real.x);
    EXPECT_EQ(engine->ScreenHeight(), real.y);
  }

  BareXServer server;
  std::unique_ptr<test::WindowedEngine> game;
  engine::Engine* engine = nullptr;
  engine::WindowLoop* loop = nullptr;
  SDL_Window* window = nullptr;
};

// Before, SDL reported the screen's size while the window stayed small, and
// the game drew a zoomed corner of its picture.
TEST_F(WindowPlayOnX, F11FillsTheScreenWithNoWindowManagerAndComesBack) {
  EXPECT_FALSE(engine::HasWindowManager(window));
  ASSERT_TRUE(TurnsUntilRealSize(540, 960));

  PressF11();
  EXPECT_TRUE(TurnsUntilRealSize(1280, 1024));
  ExpectTheGameDrawsForTheWindow();

  PressF11();
  EXPECT_TRUE(TurnsUntilRealSize(540, 960));
  ExpectTheGameDrawsForTheWindow();
}

}  // namespace
