#include "productdata/signin/identity_fields.h"

#include <cstdint>
#include <string>

namespace Quorvel::SignIn {

void ReadIdentities(IO::CRecordReader& in, CUsbInfoDataList& keys) {
  const std::uint32_t count = in.ReadUInt32();
  for (std::uint32_t i = 0; i < count; ++i) {
    CUsbInfoData identity;
    identity.SetVendorId(in.ReadUInt16());
    identity.SetProductId(in.ReadUInt16());
    identity.SetSerial(in.ReadByteString());
    keys.AddTail(std::move(identity));
  }
}

void WriteIdentities(IO::CRecordWriter& out, const CUsbInfoDataList& keys) {
  out.WriteUInt32(static_cast<std::uint32_t>(keys.GetCount()));
  for (const CUsbInfoData& identity : keys) {
    out.WriteUInt16(identity.GetVendorId());
    out.WriteUInt16(identity.GetProductId());
    out.WriteByteString(identity.GetSerial());
  }
}

}  // namespace Quorvel::SignIn
