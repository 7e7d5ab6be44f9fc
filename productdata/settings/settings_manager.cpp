#include "productdata/settings/settings_manager.h"

#include <algorithm>
#include <iterator>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/settings/settings_format.h"

namespace Quorvel::Setting {

namespace {

template <class Parser, class Data>
bool TryRead(RecordFile::CEncryptedRecordFile& file, Data& record) {
  try {
    Object::CObject<Parser> parser(new Parser(&record));
    file.Read(*parser);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

CManager::CManager(const RecordFile::CDataFiles& files) : m_files(files) {}

void CManager::SetDefaults(V3::CData& record) const {
  SetDefaultV2Part(record);
  SetDefaultNetworkShare(record);
}

void CManager::SetDefaultV2Part(V2::CData& record) const {
  record.whole = V2::CWholeData{};
  const std::int32_t whole[] = {1, 1, 1, 600};
  std::copy(std::begin(whole), std::end(whole), record.whole.values);
  record.password.enabled = 0;
  record.password.digest.clear();
  record.password.mode = 0;
  record.screenLock.texts[0].clear();
  record.screenLock.texts[1].clear();
  record.screenLock.values[0] = 0;
  record.screenLock.values[1] = 60;
  const std::int32_t alarm[] = {1, 30, 10, 30, 10, 3, 30, 1};
  std::copy(std::begin(alarm), std::end(alarm), record.alarm.values);
  for (std::string& text : record.alarm.texts) text.clear();
  record.keyList.RemoveAll();
  record.signIn.keySignIn = 1;
  record.signIn.option = 0;
  record.signIn.allowOther = 1;
}

void CManager::SetDefaultNetworkShare(V3::CData& record) const {
  record.networkShare.enabled = 0;
  record.networkShare.path.clear();
}

int CManager::Load(V3::CData& record, const int* migrate) {
  try {
    RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetSettingFilePath(), m_machineRecord, m_files);
    if (TryRead<V3::CParser>(file, record)) {
      return 1;
    }
    if (!TryRead<V2::CParser>(file, static_cast<V2::CData&>(record))) {
      return 0;
    }
    SetDefaultNetworkShare(record);
    if (migrate != nullptr && *migrate == 1) {
      Save(record);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

int CManager::Save(const V3::CData& record) {
  try {
    m_files.CreateDataFolder();
    RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetSettingFilePath(), m_machineRecord, m_files);
    Object::CObject<V3::CSerializer> serializer(new V3::CSerializer(&record));
    file.Write(*serializer, RecordFile::OnWriteFailure::kKeepPrevious);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CManager::HasActiveKey(const V3::CData& record) const { return record.keyList.HasActiveKey() ? 1 : 0; }

int CManager::IsOtherSignInAllowed(const V3::CData& record) const {
  if (record.signIn.keySignIn == 0 || record.signIn.allowOther == 1) {
    return 1;
  }
  for (const V2::CKeyData& entry : record.keyList) {
    if (entry.signIn.enabled == 1) {
      return 0;
    }
  }
  return 1;
}

}  // namespace Quorvel::Setting
