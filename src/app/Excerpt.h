#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Outside text made safe to quote in a message: at most `limit` bytes of it,
// with control and non-ASCII bytes, quotes and backslashes escaped, and "..."
// when it was cut. Terminal escapes and huge lines never reach the terminal.
std::string Excerpt(std::string_view text, size_t limit = 40);

}  // namespace app
