#include "shop/UnlockItemPopUp.h"

namespace {
engine::ComponentRegistration<UnlockItemPopUp> registration("UnlockItemPopUp");
}  // namespace
