// A standard allocator that zeroes every block before giving it back, for containers that hold
// secret bytes. It sees only the blocks it hands out: a string's in-object buffer needs the
// wiping string of wiping_string.h on top.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "foundation/secure/wipe.h"

namespace Secure::STL {

template <class T>
class allocator {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using propagate_on_container_move_assignment = std::true_type;
  using is_always_equal = std::true_type;

  allocator() noexcept = default;
  template <class U>
  allocator(const allocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    const std::size_t bytes = n * sizeof(T);
    if (IsLarge(bytes)) {
      return static_cast<T*>(::operator new(bytes, std::align_val_t(kLargeAlignment)));
    }
    return static_cast<T*>(::operator new(bytes));
  }

  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    SecureZero(p, bytes);
    if (IsLarge(bytes)) {
      ::operator delete(p, std::align_val_t(kLargeAlignment));
    } else {
      ::operator delete(p);
    }
  }

  template <class U>
  bool operator==(const allocator<U>&) const noexcept {
    return true;
  }

 private:
  // Large blocks keep the 32-byte alignment the standard library's allocator gives them, so
  // vectorised copies over secret buffers stay as fast as over ordinary ones.
  static constexpr std::size_t kLargeAlignment = 32;
  static constexpr std::size_t kLargeBlock = 4096;
  static bool IsLarge(std::size_t bytes) noexcept { return bytes >= kLargeBlock; }
};

}  // namespace Secure::STL
