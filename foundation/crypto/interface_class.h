// Base of the abstract interfaces: deleting through the interface is safe, copying is not
// possible (an interface pointer never slices an implementation).
#pragma once

namespace DesignPatterns {

template <class Interface>
class InterfaceClass {
 public:
  virtual ~InterfaceClass() = default;
  InterfaceClass(const InterfaceClass&) = delete;
  InterfaceClass& operator=(const InterfaceClass&) = delete;

 protected:
  InterfaceClass() = default;
};

}  // namespace DesignPatterns
