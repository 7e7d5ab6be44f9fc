#include "productdata/machineid/data_file_key.h"

#include "foundation/crypto/hash.h"
#include "foundation/io/container_writer.h"

namespace Quorvel::MachineID {

Secure::STL::ByteVector DataFileKey(const CData& record) {
  Secure::STL::ByteVector serialized;
  serialized.reserve(kSerializedSize);
  {
    Object::CObject<CSerializer> serializer(new CSerializer(&record));
    serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Secure::STL::ByteVector>(&serialized));
    serializer->Serialize();
  }
  const int type = Hash::HASH_TYPE_MD5;
  const auto length = static_cast<std::uint32_t>(serialized.size());
  Secure::STL::ByteVector key;
  if (!Hash::ComputeHash(&type, serialized.data(), &length, key)) {
    throw Hash::HASH_EXCEPTION_FINAL;
  }
  return key;
}

}  // namespace Quorvel::MachineID
