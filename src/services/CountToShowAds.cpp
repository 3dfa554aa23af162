/*
 * Registers the countdown label with the engine under its class name.
 */
#include "services/CountToShowAds.h"

namespace {
engine::ComponentRegistration<CountToShowAds> registration("CountToShowAds");
}  // namespace
