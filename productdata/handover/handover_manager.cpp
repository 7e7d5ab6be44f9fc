#include "productdata/handover/handover_manager.h"

#include <map>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/exceptions/exceptions.h"
#include "productdata/handover/handover_format.h"
#include "productdata/handover/handover_io.h"
#include "productdata/settings/key_data.h"

namespace Quorvel::InstallSetting {

namespace {

using Setting::V2::CKeySignInData;

std::string Expanded(CEnvironmentPathManager& paths, const std::string& text) {
  std::string out = text;
  // The output starts as a copy of the input, so a failed expansion keeps the text as written.
  paths.Expand(text, out);
  return out;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  const V1::CKeyPcData left(V1::CKeyPcData::kNamedPc, a);
  const V1::CKeyPcData right(V1::CKeyPcData::kNamedPc, b);
  return !V1::CKeyPcLess()(left, right) && !V1::CKeyPcLess()(right, left);
}

Setting::V2::CKeyData ConvertEntry(const V1::CKeyData& source, const std::map<std::string, std::string>& accounts) {
  if (source.keys.IsEmpty() || (source.kind != 1 && source.kind != 2)) {
    CException::Throw(CException::kKeyNotConverted);
  }
  Setting::V2::CKeyData entry;
  entry.name = source.name;
  entry.kind = static_cast<std::int32_t>(source.kind);
  entry.keys = source.keys;
  if (source.signInEnabled != 1) {
    return entry;
  }
  CKeySignInData signIn;
  signIn.enabled = 1;
  switch (source.accountType) {
    case V1::CKeyData::kLocalAccount: {
      if (source.accountName.empty()) {
        CException::Throw(CException::kKeyNotConverted);
      }
      const auto found = accounts.find(source.accountName);
      if (found == accounts.end()) {
        // The key stays, without sign-in: this PC has no such account.
        return entry;
      }
      signIn.accountType = CKeySignInData::kLocalAccount;
      signIn.sid = found->second;
      break;
    }
    case V1::CKeyData::kTwoNames:
      if (source.firstName.empty() && source.secondName.empty()) {
        CException::Throw(CException::kKeyNotConverted);
      }
      signIn.accountType = CKeySignInData::kDomainAccount;
      signIn.domain = source.firstName;
      signIn.user = source.secondName;
      break;
    default:
      CException::Throw(CException::kKeyNotConverted);
  }
  switch (source.passwordKind) {
    case V1::CKeyData::kPasswordStored:
      signIn.signInMode = CKeySignInData::kKeyAloneSignsIn;
      if (source.passwordPresent) {
        signIn.password = source.password;
      }
      break;
    case V1::CKeyData::kNoPassword:
      signIn.signInMode = CKeySignInData::kPasswordEachTime;
      break;
    default:
      CException::Throw(CException::kKeyNotConverted);
  }
  entry.signIn = signIn;
  return entry;
}

}  // namespace

CManager::CManager()
    : m_ownImported(std::make_unique<ExportTime::CImportedManager>()),
      m_files(),
      m_fallback(SystemFallbackKeySource()),
      m_environment(SystemImportEnvironment()),
      m_imported(*m_ownImported) {}

CManager::CManager(const RecordFile::CDataFiles& files, IFallbackKeySource& fallback, IImportEnvironment& environment,
                   ExportTime::CImportedManager& imported)
    : m_files(files), m_fallback(fallback), m_environment(environment), m_imported(imported) {}

void CManager::ReadPackage(const std::string& path, V2::CData& record, const MachineID::CData* keySeed,
                           const MachineID::CData* thisPc) {
  CIO file(path, keySeed, m_files, m_fallback);
  V2::CData read;
  MapRecordFailures([&] {
    try {
      Object::CObject<V2::CParser> parser(new V2::CParser(&read));
      file.Read(*parser);
    } catch (const CPcException&) {
      throw;
    } catch (const CException& e) {
      if (e.Code() != CException::kOtherVersion) {
        throw;
      }
      read = V2::CData();
      Object::CObject<V1::CParser> parser(new V1::CParser(&read));
      file.Read(*parser);
      read.networkShare = Setting::V3::CNetworkShareData();
      read.exportTime.value = 0;
    }
  });
  if (thisPc != nullptr && read.machineRecord != *thisPc) {
    CException::Throw(CException::kOtherMachine);
  }
  record = read;
}

void CManager::ConvertToSetting(const V2::CData& source, Setting::V3::CData& settings) {
  Setting::V3::CData converted;
  converted.whole = source.whole;
  converted.password.enabled = source.password.enabled;
  converted.password.digest = source.password.digest;
  converted.password.mode = source.password.mode;

  CEnvironmentPathManager paths(&m_environment.Paths());
  paths.SetModuleFileNameSwitch(0);
  converted.screenLock.texts[0] = Expanded(paths, source.screenLock.texts[0]);
  converted.screenLock.texts[1] = source.screenLock.texts[1];
  converted.screenLock.values[0] = source.screenLock.values[0];
  converted.screenLock.values[1] = source.screenLock.values[1];
  for (int i = 0; i < 8; ++i) converted.alarm.values[i] = source.alarm.values[i];
  for (int i = 0; i < 3; ++i) converted.alarm.texts[i] = Expanded(paths, source.alarm.texts[i]);
  converted.signIn = source.signIn;
  converted.networkShare = source.networkShare;

  if (source.keyMap.IsEmpty()) {
    ThrowMalformed();
  }
  std::map<std::string, std::string> accounts;
  m_environment.GetLocalAccountMap(accounts);
  std::string computerName;
  if (!m_environment.GetComputerName(computerName)) {
    ThrowMalformed();
  }

  auto convertGroup = [&](const V1::CKeyList& list) {
    for (const V1::CKeyData& entry : list) {
      if (!converted.keyList.Add(ConvertEntry(entry, accounts))) {
        CException::Throw(CException::kKeyNotConverted);
      }
    }
  };
  if (const V1::CKeyList* everyPc = source.keyMap.Find(V1::CKeyPcData(V1::CKeyPcData::kEveryPc, std::string()))) {
    convertGroup(*everyPc);
  }
  if (!computerName.empty()) {
    for (const auto& [group, list] : source.keyMap) {
      if (group.kind == V1::CKeyPcData::kNamedPc && EqualsIgnoreCase(group.name, computerName)) {
        convertGroup(list);
      }
    }
  }
  if (!converted.keyList.HasActiveKey()) {
    CException::Throw(CException::kNoKindOneKey);
  }
  settings = converted;
}

int CManager::Import(std::string (CQuorvelPathMgr::*file)() const, const MachineID::CData& machine,
                     Setting::V3::CData& settings, std::int64_t& exportTime, bool onlyWhenNewer) {
  try {
    V2::CData record;
    ReadPackage((CQuorvelPathMgr().*file)(), record, &machine, &machine);
    if (onlyWhenNewer) {
      ExportTime::ImportedV1::CData imported;
      m_imported.SetMachineID(machine);
      if (!m_imported.Read(imported)) {
        imported = ExportTime::ImportedV1::CData();
      }
      if (!(imported.t2.value < record.exportTime.value)) {
        return 0;
      }
    }
    ConvertToSetting(record, settings);
    exportTime = record.exportTime.value;
    return 1;
  } catch (...) {
    return 0;
  }
}

int CManager::ImportInstallSetting(const MachineID::CData& machine, Setting::V3::CData& settings, std::int64_t& exportTime) {
  return Import(&CQuorvelPathMgr::GetInstallSettingFilePath, machine, settings, exportTime, false);
}

int CManager::ImportDownloadSetting(const MachineID::CData& machine, Setting::V3::CData& settings,
                                    std::int64_t& exportTime) {
  return Import(&CQuorvelPathMgr::GetDownLoadSettingFilePath, machine, settings, exportTime, true);
}

void CManager::DeleteInstallSetting() {
  try {
    m_files.Delete(CQuorvelPathMgr().GetInstallSettingFilePath());
  } catch (...) {
  }
}

void CManager::DeleteDownloadSetting() {
  try {
    m_files.Delete(CQuorvelPathMgr().GetDownLoadSettingFilePath());
  } catch (...) {
  }
}

}  // namespace Quorvel::InstallSetting
