// Owner of what an interface of ours handed out and takes back through one of its own
// operations: a block a Windows call allocated, a handle, an environment block. It gives the
// pointer back through `Free` on the interface it came from, on every path out of the scope.
// Kept free of Windows headers, so code behind such an interface builds everywhere.
#pragma once

namespace Framework {

namespace Detail {
template <class>
struct CMemberOf;
template <class Result, class Class, class Argument>
struct CMemberOf<Result (Class::*)(Argument)> {
  using Type = Class;
};
template <class Result, class Class, class Argument>
struct CMemberOf<Result (Class::*)(Argument) noexcept> {
  using Type = Class;
};
}  // namespace Detail

// `Free` is a member function of the interface that takes the pointer back.
template <class Pointer, auto Free>
class CApiOwned {
 public:
  using Api = typename Detail::CMemberOf<decltype(Free)>::Type;

  explicit CApiOwned(Api& api) noexcept : m_api(api) {}
  CApiOwned(const CApiOwned&) = delete;
  CApiOwned& operator=(const CApiOwned&) = delete;
  ~CApiOwned() { Reset(); }

  // For calls that hand the pointer out through a parameter; gives back what was held first.
  Pointer* Receive() {
    Reset();
    return &m_pointer;
  }
  Pointer Get() const noexcept { return m_pointer; }
  template <class T>
  T* As() const noexcept {
    return reinterpret_cast<T*>(m_pointer);
  }
  explicit operator bool() const noexcept { return m_pointer != nullptr; }
  void Reset() {
    if (m_pointer != nullptr) (m_api.*Free)(m_pointer);
    m_pointer = nullptr;
  }

 private:
  Api& m_api;
  Pointer m_pointer = nullptr;
};

}  // namespace Framework
