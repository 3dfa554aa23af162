#pragma once

#include <map>
#include <string>

namespace fuzz {

using RemoteValues = std::map<std::string, std::string>;

// Hands one delivery of remote values to every reader of them in the game.
void ReadRemoteValues(const RemoteValues& values);

}  // namespace fuzz
