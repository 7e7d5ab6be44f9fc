#include "productdata/signin/onetime_manager.h"

#include <utility>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/encrypted_record_file.h"

namespace Quorvel::SignIn::OneTimeAuth {

CIOManager::CIOManager() : CIOManager(RecordFile::CDataFiles(), SystemFileProtection()) {}

CIOManager::CIOManager(const RecordFile::CDataFiles& files, IFileProtection& protection)
    : m_files(files), m_protection(protection) {}

int CIOManager::Read(V1::CData& record) {
  try {
    RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetOneTimeFilePath(), m_machineRecord, m_files);
    Object::CObject<V1::CParser> parser(new V1::CParser(&record));
    file.Read(*parser);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CIOManager::Write(const V1::CData& record) {
  try {
    m_files.CreateDataFolder();
    CProtectedFileSystem protectedFiles(m_files.FileSystem(), m_protection);
    RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetOneTimeFilePath(), m_machineRecord,
                                          RecordFile::CDataFiles(m_files, protectedFiles));
    Object::CObject<V1::CSerializer> serializer(new V1::CSerializer(&record));
    file.Write(*serializer, RecordFile::OnWriteFailure::kRemove);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CIOManager::Delete() {
  try {
    return m_files.Delete(CQuorvelPathMgr().GetOneTimeFilePath()) == RecordFile::FsError::kNone ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace Quorvel::SignIn::OneTimeAuth
