// Key identities as the sign-in records store them: a u32 count, then per identity the vendor id,
// the product id and the serial number as a byte string.
#pragma once

#include "foundation/io/record_reader.h"
#include "foundation/io/record_writer.h"
#include "productdata/keys/usb_info_data_list.h"

namespace Quorvel::SignIn {

// The count is never trusted for an allocation: every identity takes at least 8 bytes, so a
// forged count ends as a short read.
void ReadIdentities(IO::CRecordReader& in, CUsbInfoDataList& keys);
void WriteIdentities(IO::CRecordWriter& out, const CUsbInfoDataList& keys);

}  // namespace Quorvel::SignIn
