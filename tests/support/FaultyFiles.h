#pragma once

#include <string>

namespace test {

// Errors that the "faulty" SQLite file layer returns, as a full or failing disk
// or a read-only folder would; each is an SQLite result code, 0 for none.
struct FileFaults {
  int write = 0;          // writes and truncations, e.g. SQLITE_FULL or SQLITE_IOERR_WRITE
  int read = 0;           // reads, e.g. SQLITE_IOERR_READ
  int sync = 0;           // e.g. SQLITE_IOERR_FSYNC
  bool readOnly = false;  // files open read-only and new files cannot be made
};

// The faults in force; tests set and clear them (main thread only).
FileFaults& Faults();

// Registers the layer once, over the default one, and returns its name for
// engine::Preferences::Options::vfs.
const std::string& FaultyVfs();

}  // namespace test
