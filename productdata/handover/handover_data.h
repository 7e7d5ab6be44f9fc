// The hand-over settings record: settings prepared elsewhere for all PCs or for one PC, as
// "installSetting.dat" and "downLoadSetting.dat" carry them. A new record is empty; the settings
// defaults are not applied to it. Everything is held by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "foundation/secure/password_buffer.h"
#include "productdata/importtime/export_time.h"
#include "productdata/keys/usb_info_data_list.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/settings/settings_data.h"

namespace Quorvel::InstallSetting::V1 {

// Which PCs a group of keys is for.
class CKeyPcData {
 public:
  enum : std::uint32_t { kEveryPc = 1, kNamedPc = 2 };

  CKeyPcData() = default;
  CKeyPcData(std::uint32_t k, std::string n) : kind(k), name(std::move(n)) {}
  CKeyPcData(const CKeyPcData&) = default;
  CKeyPcData& operator=(const CKeyPcData&) = default;
  virtual ~CKeyPcData() = default;

  std::uint32_t kind = 0;
  // Multibyte. A name that could not be converted exactly is empty.
  std::string name;
};

// Kind first, then the name without regard to case: two keys that differ only in case are one
// group.
struct CKeyPcLess {
  bool operator()(const CKeyPcData& a, const CKeyPcData& b) const;
};

class CKeyData {
 public:
  enum : std::uint32_t { kLocalAccount = 1, kTwoNames = 2 };
  enum : std::uint32_t { kPasswordStored = 1, kNoPassword = 2 };

  virtual ~CKeyData() = default;

  std::string name;
  std::uint32_t kind = 0;
  std::uint32_t signInEnabled = 0;
  std::uint32_t accountType = 0;
  // Account names are empty when they could not be converted exactly, so they never match.
  std::string accountName;
  std::string firstName;
  std::string secondName;
  std::uint32_t passwordKind = 0;
  bool passwordPresent = false;
  Secure::CPasswordBufferImpl<> password;
  CUsbInfoDataList keys;
};

class CKeyList {
 public:
  virtual ~CKeyList() = default;

  // Refuses an entry whose identities equal, contain or are contained in a listed entry's.
  bool Add(const CKeyData& entry);
  std::size_t GetCount() const { return m_entries.size(); }

  using const_iterator = std::list<CKeyData>::const_iterator;
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }

 private:
  std::list<CKeyData> m_entries;
};

class CKeyMap {
 public:
  virtual ~CKeyMap() = default;

  // Checks the entry against every group that overlaps its group (throws CPcException with the
  // conflicting group's key), then appends it to its group, creating the group when new.
  void Insert(const CKeyPcData& group, const CKeyData& entry);
  // False when the insertion was refused.
  bool Add(const CKeyPcData& group, const CKeyData& entry);

  // Null when there is no such group.
  const CKeyList* Find(const CKeyPcData& group) const;
  bool IsEmpty() const { return m_groups.empty(); }
  std::size_t GetCount() const { return m_groups.size(); }

  using const_iterator = std::map<CKeyPcData, CKeyList, CKeyPcLess>::const_iterator;
  const_iterator begin() const { return m_groups.begin(); }
  const_iterator end() const { return m_groups.end(); }

 private:
  std::map<CKeyPcData, CKeyList, CKeyPcLess> m_groups;
};

class CData {
 public:
  virtual ~CData() = default;

  MachineID::CData machineRecord;
  Setting::V2::CWholeData whole;
  Setting::V2::CPasswordData password;
  Setting::V2::CScreenLockData screenLock;
  Setting::V2::CAlarmData alarm;
  Setting::V2::CSignInData signIn;
  CKeyMap keyMap;
};

}  // namespace Quorvel::InstallSetting::V1

namespace Quorvel::InstallSetting::V2 {

class CData : public V1::CData {
 public:
  Setting::V3::CNetworkShareData networkShare;
  ExportTime::CData exportTime;
};

}  // namespace Quorvel::InstallSetting::V2
