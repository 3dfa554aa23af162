#pragma once

#include "outside/Logger.h"
#include "outside/ServiceSet.h"
#include "outside/ServiceSettings.h"

namespace outside {

// The stand-ins that do each service's job on a desktop.
ServiceSet MakeDesktopServices(const ServiceSettings& settings, Logger log);

}  // namespace outside
