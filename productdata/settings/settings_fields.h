// The field rules that both settings versions share, and the body they have in common.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/io/record_reader.h"
#include "foundation/io/record_writer.h"
#include "productdata/keys/usb_info_data_list.h"
#include "productdata/settings/settings_data.h"

namespace Quorvel::Setting::Fields {

// A byte string is written up to its first NUL and read back up to its first NUL.
std::string ReadString(IO::CRecordReader& in);
void WriteString(IO::CRecordWriter& out, const std::string& text);

// A multibyte string stored as UTF-16, converted with the thread's code page both ways.
std::string ReadWideAsMultiByte(IO::CRecordReader& in);
void WriteMultiByteAsWide(IO::CRecordWriter& out, const std::string& text);

// Key identities: a u32 count, then per identity the vendor id, the product id and the serial
// number under the byte-string rule above.
void ReadIdentities(IO::CRecordReader& in, CUsbInfoDataList& keys);
void WriteIdentities(IO::CRecordWriter& out, const CUsbInfoDataList& keys);

// Fields 2 to 28: everything of version 2 after its version word.
void ReadV2Body(IO::CRecordReader& in, V2::CData& data);
void WriteV2Body(IO::CRecordWriter& out, const V2::CData& data);

}  // namespace Quorvel::Setting::Fields
