#include "productdata/signin/onetime_manager.h"

#include <utility>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/encrypted_record_file.h"

namespace Quorvel::SignIn::OneTimeAuth {

CIOManager::CIOManager()
    : CIOManager(RecordFile::SystemFileSystem(), CQuorvelPathMgr().GetCommonAppDataFolderPath(),
                 DataFolder::SystemFolderCreator(), SystemFileProtection()) {}

CIOManager::CIOManager(RecordFile::IFileSystem& fileSystem, std::string guardRoot,
                       DataFolder::IFolderCreator& folderCreator, IFileProtection& protection)
    : m_fileSystem(fileSystem), m_guardRoot(std::move(guardRoot)), m_folderCreator(folderCreator), m_protection(protection) {}

int CIOManager::Read(V1::CData& record) {
  try {
    RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetOneTimeFilePath(), m_machineRecord, m_fileSystem,
                                          m_guardRoot);
    Object::CObject<V1::CParser> parser(new V1::CParser(&record));
    file.Read(*parser);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CIOManager::Write(const V1::CData& record) {
  try {
    DataFolder::CreateDataFolder(m_folderCreator);
    CProtectedFileSystem protectedFiles(m_fileSystem, m_protection);
    RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetOneTimeFilePath(), m_machineRecord, protectedFiles,
                                          m_guardRoot);
    Object::CObject<V1::CSerializer> serializer(new V1::CSerializer(&record));
    file.Write(*serializer, RecordFile::OnWriteFailure::kRemove);
    return 1;
  } catch (...) {
    return 0;
  }
}

int CIOManager::Delete() {
  try {
    return m_fileSystem.Delete(CQuorvelPathMgr().GetOneTimeFilePath()) == RecordFile::FsError::kNone ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace Quorvel::SignIn::OneTimeAuth
