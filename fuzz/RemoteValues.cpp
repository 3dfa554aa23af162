#include "RemoteValues.h"

namespace fuzz {

// The services' parser of remote values ("adduration", "ad_inhouse",
// "banner_refresh_time") is called from here once it exists; until then a
// delivery only exercises the JSON reading above it.
void ReadRemoteValues(const RemoteValues&) {}

}  // namespace fuzz
