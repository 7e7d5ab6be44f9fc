/*
 * Replaces the program's global new and delete so that one chosen block can be copied at the
 * moment it is freed. The forms of new end in Allocate or AllocateAligned, and the forms of delete
 * in Release or ReleaseAligned, which call Capture before giving the memory back. Watch arms the
 * capture, the first free of that address disarms it, and WasFreed and Captured report from the
 * shared globals.
 */
#include "foundation/secure/tests/free_watch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

namespace {

constexpr std::size_t kCapacity = 4096;
std::atomic<const void*> g_watched{nullptr};
std::size_t g_size = 0;
bool g_freed = false;
unsigned char g_captured[kCapacity];

void Capture(void* p) noexcept {
  // Only the block's start address matches. The copy has to come before the free, after which the
  // bytes may no longer be read, and clearing g_watched keeps a later block at the same address
  // from overwriting the capture.
  if (p != nullptr && p == g_watched.load()) {
    std::memcpy(g_captured, p, g_size);
    g_freed = true;
    g_watched.store(nullptr);
  }
}

void* Allocate(std::size_t n) {
  // malloc(0) may return null, which would be taken for a failure, while new must return a
  // non-null pointer even for zero bytes.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
  const std::size_t a = static_cast<std::size_t>(align);
#ifdef _WIN32
  void* p = _aligned_malloc(n == 0 ? 1 : n, a);
#else
  void* p = nullptr;
  // posix_memalign refuses alignments below the size of a pointer, so 4 is raised to 8 on a 64-bit
  // system.
  if (posix_memalign(&p, a < sizeof(void*) ? sizeof(void*) : a, n == 0 ? 1 : n) != 0) {
    p = nullptr;
  }
#endif
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

void Release(void* p) noexcept {
  Capture(p);
  std::free(p);
}

void ReleaseAligned(void* p) noexcept {
  Capture(p);
#ifdef _WIN32
  _aligned_free(p);
#else
  std::free(p);
#endif
}

}  // namespace

namespace FreeWatch {

void Watch(const void* p, std::size_t n) {
  g_size = n < kCapacity ? n : kCapacity;
  g_freed = false;
  // Stored last, so the size and flag are already set when a free can match.
  g_watched.store(p);
}

bool WasFreed() { return g_freed; }

// Meaningful once WasFreed returns true; until then the array holds zeros or an earlier capture.
std::vector<std::uint8_t> Captured() { return std::vector<std::uint8_t>(g_captured, g_captured + g_size); }

}  // namespace FreeWatch

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { ReleaseAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { ReleaseAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { ReleaseAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { ReleaseAligned(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { ReleaseAligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { ReleaseAligned(p); }
