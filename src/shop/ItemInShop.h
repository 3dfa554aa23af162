#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// One cosmetic item of the shop; the catalogue is not built yet.
class ItemInShop : public engine::Component {};
