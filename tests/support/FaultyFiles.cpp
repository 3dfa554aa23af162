/*
 * Puts a layer between SQLite and its default VFS so that file operations can be made to fail on
 * demand. FaultyVfs copies the default VFS and replaces its open and delete; Open then gives each
 * file the kMethods table, whose functions pass calls on to the real file. Read, Write, Truncate
 * and Sync look at g_faults on each call, so a change made through Faults() also reaches files
 * that are already open. readOnly counts when a file is opened or deleted. FaultyVfs must run
 * first, since it sets g_real.
 */
#include "support/FaultyFiles.h"

#include <sqlite3.h>

#include <cstring>

namespace test {

namespace {

FileFaults g_faults;
sqlite3_vfs* g_real = nullptr;

struct FaultyFile {
  // Must stay the first member: SQLite holds a pointer to this base, and the casts to FaultyFile
  // rely on both having the same address.
  sqlite3_file base;
  sqlite3_file* real;  // lives right after this struct
};

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<FaultyFile*>(file)->real;
}

int Close(sqlite3_file* f) {
  int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
  return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (g_faults.read) return g_faults.read;
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (g_faults.write) return g_faults.write;
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (g_faults.write) return g_faults.write;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (g_faults.sync) return g_faults.sync;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// SQLITE_OK with a null pointer tells SQLite that no mapped page is available, so it falls back to
// xRead.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  *out = nullptr;  // no memory mapping: every read goes through Read
  (void)f, (void)offset, (void)amount;
  return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  (void)f, (void)offset, (void)p;
  return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* faulty = reinterpret_cast<FaultyFile*>(file);
  faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
  // SQLite calls xClose even after a failed open if this is set, so it stays null until the real
  // open has succeeded.
  faulty->base.pMethods = nullptr;
  if (g_faults.readOnly && (flags & SQLITE_OPEN_READWRITE)) {
    // CREATE goes together with READWRITE, as SQLite has no read-only create: flags 6 become 1,
    // and a missing file then fails to open.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = g_real->xOpen(g_real, name, faulty->real, flags, outFlags);
  if (rc == SQLITE_OK) faulty->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  // The code set in write is not passed on here: SQLITE_FULL, too, comes back as
  // SQLITE_IOERR_DELETE.
  if (g_faults.write || g_faults.readOnly) return SQLITE_IOERR_DELETE;
  return g_real->xDelete(g_real, name, syncDir);
}

}  // namespace

FileFaults& Faults() {
  return g_faults;
}

const std::string& FaultyVfs() {
  static const std::string name = [] {
    g_real = sqlite3_vfs_find(nullptr);
    // Static, because SQLite keeps the pointer it is given at registration.
    static sqlite3_vfs vfs;
    std::memcpy(&vfs, g_real, sizeof vfs);
    // SQLite allocates this many bytes per file, so it must cover the struct and the real file
    // that Open places behind it.
    vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
    vfs.zName = "faulty";
    vfs.pNext = nullptr;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    // The 0 keeps the default VFS as it is; a connection has to name "faulty" to get this one.
    sqlite3_vfs_register(&vfs, 0);
    return std::string(vfs.zName);
  }();
  return name;
}

}  // namespace test
