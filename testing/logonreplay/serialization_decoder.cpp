#include "testing/logonreplay/serialization_decoder.h"

namespace LogonReplay {

namespace {

constexpr std::uint32_t kStructureSize = 64;

std::uint16_t Read16(const byte* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t Read32(const byte* p) { return Read16(p) | (static_cast<std::uint32_t>(Read16(p + 2)) << 16); }

std::uint64_t Read64(const byte* p) { return Read32(p) | (static_cast<std::uint64_t>(Read32(p + 4)) << 32); }

// The UNICODE_STRING at `at`: Length, MaximumLength, 4 bytes of padding, Buffer.
bool ReadString(const byte* block, std::uint32_t size, std::uint32_t at, const char* name, std::u16string& text,
                std::uint64_t& offset, std::string& fault) {
  const std::uint16_t length = Read16(block + at);
  const std::uint16_t maximum = Read16(block + at + 2);
  offset = Read64(block + at + 8);
  if (length % 2 != 0 || maximum < length) {
    fault = std::string(name) + ": bad lengths";
    return false;
  }
  if (offset < kStructureSize || offset > size || size - offset < length) {
    fault = std::string(name) + ": offset outside the block";
    return false;
  }
  text.clear();
  for (std::uint32_t i = 0; i < length; i += 2) text.push_back(static_cast<char16_t>(Read16(block + offset + i)));
  return true;
}

}  // namespace

CDecodedLogon DecodeSerialization(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION& serialization) {
  CDecodedLogon decoded;
  decoded.package = serialization.ulAuthenticationPackage;
  decoded.provider = serialization.clsidCredentialProvider;
  decoded.size = serialization.cbSerialization;
  const byte* block = serialization.rgbSerialization;
  if (block != nullptr) decoded.bytes.assign(block, block + decoded.size);
  if (block == nullptr || decoded.size < kStructureSize) {
    decoded.fault = "shorter than the structure";
    return decoded;
  }
  decoded.messageType = Read32(block);
  if (!ReadString(block, decoded.size, 8, "domain", decoded.domain, decoded.domainOffset, decoded.fault) ||
      !ReadString(block, decoded.size, 24, "user", decoded.user, decoded.userOffset, decoded.fault) ||
      !ReadString(block, decoded.size, 40, "password", decoded.password, decoded.passwordOffset, decoded.fault)) {
    return decoded;
  }
  if (Read64(block + 56) != 0) decoded.fault = "logon id not zero";
  return decoded;
}

}  // namespace LogonReplay
