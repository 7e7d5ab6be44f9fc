// One binary registry value, read, written and deleted whole. Every key is opened and closed
// within the operation. Failures are thrown as the registry function's error code (a LONG).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/secure/wiping_containers.h"
#include "framework/security_attributes.h"

namespace Data::ReaderWriter {

class CBinaryRegistry {
 public:
  CBinaryRegistry(HKEY root, std::string subkey, std::string valueName);
  // Names from the string table of the given module (this module when none is given).
  CBinaryRegistry(HKEY root, UINT subkeyId, UINT valueNameId, HMODULE resources = nullptr);
  virtual ~CBinaryRegistry() = default;

  // Fills the output with the value's bytes when it is a non-empty REG_BINARY value; any other
  // type, or an empty value, leaves the output as it was. A missing key or value throws 2.
  virtual void Read(Secure::STL::ByteVector& out);
  // Creates the key when missing (CreateKey) and sets the value to exactly these bytes.
  virtual void Write(const void* data, std::size_t size);
  // Removes the value; a value or key that is not there is not an error.
  virtual void Delete();
  virtual void CreateKey();
  // Creates the key with its own access list: CREATOR OWNER, SYSTEM and Administrators with
  // full control, INTERACTIVE with read access only.
  virtual void CreateKeyWithDacl();

  // 1: every key is opened in the 64-bit view, so that the 32-bit service and the 64-bit
  // credential provider see the same value. The owner sets it from IsWow64.
  void Set64BitView(int flag) noexcept { m_64BitView = flag; }
  int Get64BitView() const noexcept { return m_64BitView; }

  HKEY Root() const noexcept { return m_root; }
  const std::string& Subkey() const noexcept { return m_subkey; }
  const std::string& ValueName() const noexcept { return m_valueName; }

 protected:
  // KEY_WOW64_64KEY when the flag is 1, else 0.
  REGSAM ViewAccess() const noexcept;

 private:
  HKEY m_root;
  std::string m_subkey;
  std::string m_valueName;
  int m_64BitView = 0;
};

// The access list CreateKeyWithDacl gives a key.
std::vector<Framework::CAccessEntry> DefaultKeyAccess();

// Creates the key (non-volatile, no security attributes) when missing; throws its error code.
void CreateRegistryKey(HKEY root, const std::string& subkey, int use64BitView);
// Creates the key with the given access list when missing; throws its error code. A key that
// already exists keeps the list it has.
void CreateRegistryKeyWithDacl(HKEY root, const std::string& subkey, int use64BitView,
                               const std::vector<Framework::CAccessEntry>& access);

}  // namespace Data::ReaderWriter
