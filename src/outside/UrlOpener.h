#pragma once

#include <string>

namespace outside {

// Opens an address in the system; answers whether it was handed over.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool OpenURL(const std::string& address) = 0;
};

// Only http and https addresses, with a host and without control characters or spaces.
bool IsWebAddress(const std::string& address);

}  // namespace outside
