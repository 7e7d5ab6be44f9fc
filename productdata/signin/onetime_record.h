// The payload of "oneTime.dat": one sign-in value carried across a session switch.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/io/serializer.h"
#include "foundation/secure/password_buffer.h"
#include "productdata/keys/usb_info_data_list.h"

namespace Quorvel::SignIn::OneTimeAuth::V1 {

inline constexpr std::uint32_t kVersion = 0x00010000;

// Value kind 0: the key list alone; the tile takes the stored password from the settings.
inline constexpr std::int32_t kKeyListOnly = 0;

class CData {
 public:
  virtual ~CData() = default;

  void Clear();

  std::u16string account;
  Secure::CPasswordBufferImpl<> password;
  std::int32_t valueKind = 0;
  CUsbInfoDataList keys;
};

// A wrong version word throws OneTimeAuth::CException 0x10000; a short record or a byte after it
// throws Quorvel::CException 0x80000000. The record is only changed when the whole file parsed.
class CParser : public IO::CRecordParserT<CData> {
 public:
  using CRecordParserT::CRecordParserT;
  void Parse(bool expectEnd) override;
};

// For value kind 0 the password is written empty whatever the buffer holds: that tile never
// uses a carried password, so none is put on disk.
class CSerializer : public IO::CRecordSerializerT<CData> {
 public:
  using CRecordSerializerT::CRecordSerializerT;
  void Serialize() override;
};

}  // namespace Quorvel::SignIn::OneTimeAuth::V1
