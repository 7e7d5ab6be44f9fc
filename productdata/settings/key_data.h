// A registered key of the settings: its display name, its use, the Windows account it signs in
// and the USB identities that together make it up; and the list of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "foundation/secure/password_buffer.h"
#include "productdata/keys/usb_info_data_list.h"

namespace Quorvel::Setting::V2 {

// The account that a key signs in.
class CKeySignInData {
 public:
  enum : std::int32_t { kLocalAccount = 1, kDomainAccount = 2 };
  enum : std::int32_t { kKeyAloneSignsIn = 1, kPasswordEachTime = 2 };

  virtual ~CKeySignInData() = default;

  std::int32_t enabled = 0;
  std::int32_t accountType = 0;
  std::string sid;
  std::string domain;
  std::string user;
  std::int32_t signInMode = 0;
  // The account's stored Windows password; empty when none is stored. Copies share the cipher.
  Secure::CPasswordBufferImpl<> password;
};

// Whether a password buffer holds a password (an empty one included), as opposed to none.
inline bool HasStoredPassword(const Secure::CPasswordBufferImpl<>& buffer) { return !buffer.IsEmpty(); }

class CKeyData {
 public:
  // Only entries of this kind take part in authorisation.
  static constexpr std::int32_t kInUse = 1;

  virtual ~CKeyData() = default;

  std::string name;
  std::int32_t kind = 0;
  CKeySignInData signIn;
  CUsbInfoDataList keys;
};

class CKeyList {
 public:
  virtual ~CKeyList() = default;

  // Appends a copy unless an existing entry's identities equal, contain or are contained in the
  // new entry's: one set of devices must never select two entries.
  bool Add(const CKeyData& entry);
  bool GetAt(std::size_t index, CKeyData& out) const;
  bool SetAt(std::size_t index, const CKeyData& entry);
  bool HasActiveKey() const;

  void RemoveAll() { m_entries.clear(); }
  std::size_t GetCount() const { return m_entries.size(); }
  bool IsEmpty() const { return m_entries.empty(); }

  using const_iterator = std::list<CKeyData>::const_iterator;
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }

 private:
  std::list<CKeyData> m_entries;
};

}  // namespace Quorvel::Setting::V2
