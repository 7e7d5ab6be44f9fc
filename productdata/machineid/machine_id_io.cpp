#include "productdata/machineid/machine_id_io.h"

#include "foundation/envelope/seal.h"
#include "productdata/machineid/key_setting.h"

namespace Quorvel::MachineID {

namespace {

constexpr long kNotFound = 2;

}  // namespace

void CIO::Read(CParser& parser) {
  Secure::STL::ByteVector key;
  m_store.ReadSealingKey(key);
  if (key.size() != kSealingKeySize) {
    throw kNotFound;
  }
  Secure::STL::ByteVector sealed;
  m_store.ReadSealedRecord(sealed);
  Secure::STL::ByteVector payload = IO::EncryptHash::Open(key, sealed.data(), sealed.size());
  IO::ParseWholeBuffer(parser, payload.data(), payload.size());
}

CManager::CManager() : m_store(&SystemMachineRecordStore()) {}

int CManager::Read(CData& out) {
  try {
    CParser* parser = new CParser(&out);
    Object::CObject<CParser> holder(parser);
    CIO(*m_store).Read(*parser);
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace Quorvel::MachineID
