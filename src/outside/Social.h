#pragma once

#include <functional>

namespace outside {

// The social service: start-up and the report of an app start, nothing more.
class Social {
 public:
  virtual ~Social() = default;
  virtual bool IsInitialized() const = 0;
  // Both callbacks come from the service's own thread.
  virtual void Init(std::function<void()> onInitComplete,
                    std::function<void(bool isGameShown)> onHideApp) = 0;
  virtual void ActivateApp() = 0;
  virtual bool Busy() const { return false; }
};

}  // namespace outside
