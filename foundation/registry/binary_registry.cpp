#include "foundation/registry/binary_registry.h"

#include <limits>

#include "framework/handle.h"
#include "framework/module.h"
#include "framework/string_resource.h"

namespace Data::ReaderWriter {

namespace {

REGSAM ViewFlag(int use64BitView) { return use64BitView == 1 ? KEY_WOW64_64KEY : 0; }

void ThrowIfFailed(LONG code) {
  if (code != ERROR_SUCCESS) throw code;
}

std::string LoadName(HMODULE resources, UINT id) {
  return Framework::LoadResourceString(resources ? resources : Framework::CurrentModule(), id);
}

// A value may change between the size query and the read; a few rounds settle it.
constexpr int kReadRounds = 4;

}  // namespace

CBinaryRegistry::CBinaryRegistry(HKEY root, std::string subkey, std::string valueName)
    : m_root(root), m_subkey(std::move(subkey)), m_valueName(std::move(valueName)) {}

CBinaryRegistry::CBinaryRegistry(HKEY root, UINT subkeyId, UINT valueNameId, HMODULE resources)
    : m_root(root), m_subkey(LoadName(resources, subkeyId)), m_valueName(LoadName(resources, valueNameId)) {}

REGSAM CBinaryRegistry::ViewAccess() const noexcept { return ViewFlag(m_64BitView); }

void CBinaryRegistry::Read(Secure::STL::ByteVector& out) {
  Framework::CRegKey key;
  ThrowIfFailed(::RegOpenKeyExA(m_root, m_subkey.c_str(), 0, KEY_READ | ViewAccess(), key.Put()));
  for (int round = 0; round < kReadRounds; ++round) {
    DWORD type = 0;
    DWORD size = 0;
    ThrowIfFailed(::RegQueryValueExA(key.Get(), m_valueName.c_str(), nullptr, &type, nullptr, &size));
    if (size == 0 || type != REG_BINARY) return;
    Secure::STL::ByteVector bytes(size);
    DWORD got = size;
    const LONG read = ::RegQueryValueExA(key.Get(), m_valueName.c_str(), nullptr, &type, bytes.data(), &got);
    if (read == ERROR_MORE_DATA) continue;  // it grew meanwhile
    ThrowIfFailed(read);
    if (got == 0 || type != REG_BINARY) return;
    // The value may also have shrunk: keep only what the read returned.
    bytes.resize(got);
    out.swap(bytes);
    return;
  }
  throw static_cast<LONG>(ERROR_MORE_DATA);
}

void CBinaryRegistry::Write(const void* data, std::size_t size) {
  if (size > std::numeric_limits<DWORD>::max() || (data == nullptr && size != 0))
    throw static_cast<LONG>(ERROR_INVALID_PARAMETER);
  CreateKey();
  Framework::CRegKey key;
  ThrowIfFailed(::RegOpenKeyExA(m_root, m_subkey.c_str(), 0, KEY_WRITE | ViewAccess(), key.Put()));
  ThrowIfFailed(::RegSetValueExA(key.Get(), m_valueName.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(data),
                                 static_cast<DWORD>(size)));
}

void CBinaryRegistry::Delete() {
  Framework::CRegKey key;
  const LONG opened = ::RegOpenKeyExA(m_root, m_subkey.c_str(), 0, KEY_WRITE | ViewAccess(), key.Put());
  if (opened == ERROR_FILE_NOT_FOUND) return;
  ThrowIfFailed(opened);
  const LONG deleted = ::RegDeleteValueA(key.Get(), m_valueName.c_str());
  if (deleted == ERROR_FILE_NOT_FOUND) return;
  ThrowIfFailed(deleted);
}

void CBinaryRegistry::CreateKey() { CreateRegistryKey(m_root, m_subkey, m_64BitView); }

void CBinaryRegistry::CreateKeyWithDacl() {
  CreateRegistryKeyWithDacl(m_root, m_subkey, m_64BitView, DefaultKeyAccess());
}

std::vector<Framework::CAccessEntry> DefaultKeyAccess() {
  // Every signed-in user may read the key, none may change it.
  return Framework::SharedObjectAccess(KEY_READ);
}

void CreateRegistryKey(HKEY root, const std::string& subkey, int use64BitView) {
  Framework::CRegKey key;
  ThrowIfFailed(::RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_READ | ViewFlag(use64BitView), nullptr, key.Put(), nullptr));
}

void CreateRegistryKeyWithDacl(HKEY root, const std::string& subkey, int use64BitView,
                               const std::vector<Framework::CAccessEntry>& access) {
  Framework::CSecurityAttributes attributes;
  ThrowIfFailed(static_cast<LONG>(attributes.Build(access)));
  Framework::CRegKey key;
  ThrowIfFailed(::RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_READ | ViewFlag(use64BitView), attributes.Get(), key.Put(), nullptr));
}

}  // namespace Data::ReaderWriter
