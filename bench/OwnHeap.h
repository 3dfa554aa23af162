// Tells the heap the game holds from the heap the GL driver holds. With Mesa's
// software GL both come from the same malloc, so /proc/self/smaps cannot part
// them: this replaces malloc (and operator new) for the whole process and files
// every block under the library that asked for it. A block asked for from inside
// the GL driver (Mesa, LLVM, the GL/EGL dispatch) counts as the driver's; any
// other (the game, SDL, FFmpeg, the C++ library) as ours. Include it in one
// benchmark executable only: it defines the process's malloc.
#pragma once

#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace own_heap {

struct Bytes {
  std::atomic<int64_t> ours{0}, driver{0}, oursPeak{0};
  std::atomic<bool> overflowed{false};  // too many driver blocks to follow: numbers are void
};
inline Bytes bytes;

// Starts a new peak from what is held now.
inline void ResetPeak() {
  bytes.oursPeak = bytes.ours.load();
}

namespace detail {

inline bool NamesDriver(const char* file) {
  static constexpr const char* kDriver[] = {"/dri/",  "libLLVM",  "libgallium", "libglapi",
                                            "libGLX", "libGL.so", "libGLES",    "libEGL",
                                            "libgbm", "libdrm",   "libOpenGL",  "libvulkan"};
  for (const char* part : kDriver)
    if (std::strstr(file, part)) return true;
  return false;
}

// Which library a code address belongs to, remembered by page.
inline bool FromDriver(const void* caller) {
  constexpr size_t kSlots = 8192;
  // A slot holds page number * 4 + 1 (ours) or + 3 (driver); 0 is empty.
  static std::atomic<uintptr_t> seen[kSlots];
  uintptr_t page = reinterpret_cast<uintptr_t>(caller) >> 12;
  std::atomic<uintptr_t>& slot = seen[page % kSlots];
  uintptr_t known = slot.load(std::memory_order_relaxed);
  if (known >> 2 == page && known != 0) return (known & 3) == 3;
  Dl_info info{};
  bool driver = dladdr(caller, &info) != 0 && info.dli_fname && NamesDriver(info.dli_fname);
  slot.store(page << 2 | (driver ? 3 : 1), std::memory_order_relaxed);
  return driver;
}

// The driver's blocks, so that freeing one is told from freeing ours. Open
// addressing in memory of its own (it must not call malloc).
class DriverBlocks {
 public:
  void Insert(void* block) {
    Lock();
    if (!slots_ && !Map()) {
      Unlock();
      return;
    }
    if (used_ * 4 >= kSlots * 3) {
      bytes.overflowed = true;
      Unlock();
      return;
    }
    size_t i = Hash(block);
    while (slots_[i] != 0 && slots_[i] != kGone) i = (i + 1) % kSlots;
    if (slots_[i] == 0) ++used_;
    slots_[i] = reinterpret_cast<uintptr_t>(block);
    Unlock();
  }
  // Where the table lives, so that a count of the process's memory can leave it out.
  bool Holds(uintptr_t address) const {
    auto start = reinterpret_cast<uintptr_t>(begin_);
    return begin_ && address >= start && address < start + kSlots * sizeof(uintptr_t);
  }
  bool Erase(void* block) {
    Lock();
    bool found = false;
    if (slots_) {
      auto key = reinterpret_cast<uintptr_t>(block);
      for (size_t i = Hash(block); slots_[i] != 0; i = (i + 1) % kSlots) {
        if (slots_[i] == key) {
          slots_[i] = kGone;
          found = true;
          break;
        }
      }
    }
    Unlock();
    return found;
  }

 private:
  static constexpr size_t kSlots = size_t{1} << 21;
  static constexpr uintptr_t kGone = 1;
  static size_t Hash(void* block) {
    return (reinterpret_cast<uintptr_t>(block) >> 4) * 0x9E3779B97F4A7C15ull % kSlots;
  }
  bool Map() {
    void* memory = mmap(nullptr, kSlots * sizeof(uintptr_t), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return false;
    slots_ = static_cast<uintptr_t*>(memory);
    begin_ = memory;
    return true;
  }
  void Lock() {
    while (lock_.test_and_set(std::memory_order_acquire)) {
    }
  }
  void Unlock() { lock_.clear(std::memory_order_release); }

  std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
  void* begin_ = nullptr;
  uintptr_t* slots_ = nullptr;
  size_t used_ = 0;
};
inline DriverBlocks driverBlocks;

// dladdr may allocate the first time; what it asks for meanwhile is ours.
inline thread_local bool inside = false;

inline void* Taken(void* block, const void* caller) {
  if (!block) return block;
  auto size = static_cast<int64_t>(malloc_usable_size(block));
  bool driver = false;
  if (!inside) {
    inside = true;
    driver = FromDriver(caller);
    inside = false;
  }
  if (driver) {
    bytes.driver += size;
    driverBlocks.Insert(block);
  } else {
    int64_t now = bytes.ours += size;
    int64_t peak = bytes.oursPeak.load(std::memory_order_relaxed);
    while (now > peak && !bytes.oursPeak.compare_exchange_weak(peak, now)) {
    }
  }
  return block;
}

inline void Given(void* block) {
  if (!block) return;
  auto size = static_cast<int64_t>(malloc_usable_size(block));
  if (driverBlocks.Erase(block))
    bytes.driver -= size;
  else
    bytes.ours -= size;
}

}  // namespace detail
}  // namespace own_heap

#define OWN_HEAP_CALLER __builtin_return_address(0)

extern "C" {

void* malloc(size_t size) {
  return own_heap::detail::Taken(__libc_malloc(size), OWN_HEAP_CALLER);
}
void* calloc(size_t count, size_t size) {
  return own_heap::detail::Taken(__libc_calloc(count, size), OWN_HEAP_CALLER);
}
void free(void* block) {
  own_heap::detail::Given(block);
  __libc_free(block);
}
void* realloc(void* block, size_t size) {
  // Counted as a free and a new block: glibc may move it anyway.
  if (block) own_heap::detail::Given(block);
  void* moved = __libc_realloc(block, size);
  if (!moved && block && size != 0) {
    own_heap::detail::Taken(block, OWN_HEAP_CALLER);  // the old block stays
    return nullptr;
  }
  return own_heap::detail::Taken(moved, OWN_HEAP_CALLER);
}
void* reallocarray(void* block, size_t count, size_t size) {
  size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, total);
}
void* memalign(size_t alignment, size_t size) {
  return own_heap::detail::Taken(__libc_memalign(alignment, size), OWN_HEAP_CALLER);
}
void* aligned_alloc(size_t alignment, size_t size) {
  return own_heap::detail::Taken(__libc_memalign(alignment, size), OWN_HEAP_CALLER);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = own_heap::detail::Taken(__libc_memalign(alignment, size), OWN_HEAP_CALLER);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}
void* valloc(size_t size) {
  return own_heap::detail::Taken(__libc_memalign(4096, size), OWN_HEAP_CALLER);
}
void* pvalloc(size_t size) {
  return own_heap::detail::Taken(__libc_memalign(4096, (size + 4095) & ~size_t{4095}),
                                 OWN_HEAP_CALLER);
}

}  // extern "C"

// operator new is asked for by the code that allocates (LLVM inside the GL
// driver calls it directly), so it is filed by its own caller.
namespace own_heap::detail {
inline void* New(size_t size, size_t alignment, const void* caller, bool nothrow) {
  if (size == 0) size = 1;
  void* block = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size)
                                                      : __libc_malloc(size);
  if (!block && !nothrow) throw std::bad_alloc();
  return Taken(block, caller);
}
}  // namespace own_heap::detail

void* operator new(size_t size) {
  return own_heap::detail::New(size, 0, OWN_HEAP_CALLER, false);
}
void* operator new[](size_t size) {
  return own_heap::detail::New(size, 0, OWN_HEAP_CALLER, false);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return own_heap::detail::New(size, 0, OWN_HEAP_CALLER, true);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return own_heap::detail::New(size, 0, OWN_HEAP_CALLER, true);
}
void* operator new(size_t size, std::align_val_t alignment) {
  return own_heap::detail::New(size, static_cast<size_t>(alignment), OWN_HEAP_CALLER, false);
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return own_heap::detail::New(size, static_cast<size_t>(alignment), OWN_HEAP_CALLER, false);
}
void operator delete(void* block) noexcept {
  free(block);
}
void operator delete[](void* block) noexcept {
  free(block);
}
void operator delete(void* block, size_t) noexcept {
  free(block);
}
void operator delete[](void* block, size_t) noexcept {
  free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  free(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
  free(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
  free(block);
}

#undef OWN_HEAP_CALLER
