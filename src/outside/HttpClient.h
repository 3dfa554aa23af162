#pragma once

#include "engine/net/Http.h"

namespace outside {

// The services' requests go through the engine's HTTP client.
using engine::HttpRequest;
using engine::HttpResponse;
using engine::ParseRetryAfter;
using engine::Send;

}  // namespace outside
