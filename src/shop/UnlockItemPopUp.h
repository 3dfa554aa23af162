#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// The offer to unlock a locked item for a rewarded ad. It opens by activating
// its object; the offer itself is not built yet.
class UnlockItemPopUp : public engine::Component {};
