#pragma once

#include <memory>

#include "outside/AdStandInSettings.h"
#include "outside/Logger.h"
#include "outside/ServiceSet.h"
#include "outside/TestAdScreen.h"

namespace outside {

// The test-mode ad services into set, drawing on screen.
void MakeDesktopAds(ServiceSet& set, const AdStandInSettings& settings,
                    std::shared_ptr<TestAdScreen> screen, Logger log);

}  // namespace outside
