#include "productdata/importtime/imported_manager.h"

#include <utility>

#include "productdata/datafolder/path_mgr.h"
#include "productdata/recordfile/encrypted_record_file.h"

namespace Quorvel::ExportTime {

CImportedManager::CImportedManager() : CImportedManager(RecordFile::CDataFiles(), SystemClock()) {}

CImportedManager::CImportedManager(const RecordFile::CDataFiles& files, IClock& clock) : m_files(files), m_clock(clock) {}

int CImportedManager::Read(ImportedV1::CData& out) {
  try {
    RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetImportedFilePath(), m_machineRecord, m_files);
    ImportedV1::CData read;
    Object::CObject<ImportedV1::CParser> parser(new ImportedV1::CParser(&read));
    file.Read(*parser);
    out = read;
    return 1;
  } catch (...) {
    return 0;
  }
}

int CImportedManager::Write(const ImportedV1::CData& record) {
  m_files.CreateDataFolder();
  RecordFile::CEncryptedRecordFile file(CQuorvelPathMgr().GetImportedFilePath(), m_machineRecord, m_files);
  Object::CObject<ImportedV1::CSerializer> serializer(new ImportedV1::CSerializer(&record));
  file.Write(*serializer, RecordFile::OnWriteFailure::kKeepPrevious);
  return 1;
}

ImportedV1::CData CImportedManager::ReadOrZero() {
  ImportedV1::CData record;
  if (!Read(record)) {
    record = ImportedV1::CData{};
  }
  return record;
}

int CImportedManager::RecordInstall(std::int64_t exportTime) {
  ImportedV1::CData record = ReadOrZero();
  record.t2.value = exportTime;
  return Write(record);
}

int CImportedManager::RecordImport(std::int64_t exportTime) {
  ImportedV1::CData record = ReadOrZero();
  record.t2.value = exportTime;
  CGenerator(&record.t3, m_clock).Generate();
  return Write(record);
}

}  // namespace Quorvel::ExportTime
