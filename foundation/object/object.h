// Reference-counted objects and their owning holder. Every object that crosses a component
// boundary (streams, serializers, parsers, envelopes, the provider's core) is one of these.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Object {

// Always inherited virtually, so an object that implements several interfaces has one count.
class IObject {
 public:
  virtual ~IObject() = default;
  virtual std::int32_t AddRef() = 0;
  // Destroys the object when the count reaches 0; the answer is the count after the decrement.
  virtual std::int32_t Release() = 0;

 protected:
  IObject() = default;
  IObject(const IObject&) = default;
  IObject& operator=(const IObject&) = default;
};

// Adds the interlocked count to an interface or class T. A new object starts with one
// reference, which belongs to its creator.
template <class T>
class CObjectWindowsImpl : public T {
  static_assert(std::is_base_of_v<IObject, T>, "T must derive from Object::IObject");

 public:
  template <class... Args>
  explicit CObjectWindowsImpl(Args&&... args) : T(std::forward<Args>(args)...) {}

  CObjectWindowsImpl(const CObjectWindowsImpl&) = delete;
  CObjectWindowsImpl& operator=(const CObjectWindowsImpl&) = delete;

  std::int32_t AddRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }

  std::int32_t Release() override {
    const std::int32_t left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
      delete static_cast<IObject*>(this);
    }
    return left;
  }

 private:
  std::atomic<std::int32_t> m_references{1};
};

// The owning holder. It takes no reference of its own: whatever is put in is owned from then on,
// so whoever puts an object into a second holder calls AddRef first. Move-only, because a copy
// would release the same reference twice.
template <class T>
class CObject {
 public:
  CObject() noexcept = default;
  explicit CObject(T* object) noexcept : m_object(object) {}
  ~CObject() { Reset(); }

  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  CObject(CObject&& other) noexcept : m_object(other.Detach()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  CObject(CObject<U>&& other) noexcept : m_object(other.Detach()) {}

  CObject& operator=(CObject&& other) noexcept {
    if (this != &other) {
      Reset(other.Detach());
    }
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  CObject& operator=(CObject<U>&& other) noexcept {
    Reset(other.Detach());
    return *this;
  }

  // Releases what was held before, then holds `object` (whose reference the holder now owns).
  void Reset(T* object = nullptr) noexcept {
    T* previous = m_object;
    m_object = object;
    if (previous != nullptr && previous != object) {
      previous->Release();
    }
  }

  // Holds another reference to an object that someone else already owns.
  void Share(T* object) noexcept {
    if (object == m_object) {
      return;
    }
    if (object != nullptr) {
      object->AddRef();
    }
    Reset(object);
  }

  // Makes a new object of the concrete type U (T itself by default) with its one reference and
  // holds it in place of the previous content. Answers the new object.
  template <class U = T, class... Args>
  U* Create(Args&&... args) {
    U* created = new U(std::forward<Args>(args)...);
    Reset(created);
    return created;
  }

  // Gives up ownership without releasing.
  [[nodiscard]] T* Detach() noexcept {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }

  T* Get() const noexcept { return m_object; }
  T* operator->() const noexcept { return m_object; }
  T& operator*() const noexcept { return *m_object; }
  explicit operator bool() const noexcept { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

}  // namespace Object
