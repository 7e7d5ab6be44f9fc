#include <cstdint>

#include "foundation/crypto/hash.h"
#include "foundation/secure/wiping_containers.h"
#include "productdata/settings/settings_data.h"

namespace Quorvel::Setting::V2 {

int CPasswordData::Check(std::string_view password) const {
  try {
    const int type = Hash::HASH_TYPE_MD5;
    const auto length = static_cast<std::uint32_t>(password.size());
    Secure::STL::ByteVector digestBytes;
    if (!Hash::ComputeHash(&type, password.data(), &length, digestBytes)) {
      return 0;
    }
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(digestBytes.size() * 2);
    for (unsigned char byte : digestBytes) {
      hex.push_back(kDigits[byte >> 4]);
      hex.push_back(kDigits[byte & 0x0F]);
    }
    // Case matters: a digest stored in lower case never matches.
    return hex == digest ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace Quorvel::Setting::V2
