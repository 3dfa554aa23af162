#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

// Loads the sprites of a folder one a frame once the menu shows, so that their
// pixels are made on background threads before a level first draws them, and
// keeps them while the routine runs. What it keeps is bounded by the folder.
// Runs that draw nothing, or only on a capture, skip it.
engine::Routine PrefetchSprites(engine::Engine& engine, std::string folder);
