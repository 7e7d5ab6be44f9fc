// Reads a serialization back as the Local Security Authority would: the package id, the
// provider's class id, and the packed interactive logon, written from the documented x64
// layout of KERB_INTERACTIVE_UNLOCK_LOGON (64 bytes: the message type, three UNICODE_STRINGs
// whose Buffer fields hold offsets from the start of the block, the logon id), not from the
// product's own structures.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "credentialprovider/interfaces/credential_provider_interfaces.h"

namespace LogonReplay {

struct CDecodedLogon {
  // Empty when the block is what the layout says; else what is wrong with it.
  std::string fault;
  ULONG package = 0;
  CLSID provider = GUID_NULL;
  std::uint32_t messageType = 0;
  std::u16string domain;
  std::u16string user;
  std::u16string password;
  // Where each string's bytes begin, from the start of the block.
  std::uint64_t domainOffset = 0;
  std::uint64_t userOffset = 0;
  std::uint64_t passwordOffset = 0;
  std::uint32_t size = 0;
  // The block as it came, for credentials packed otherwise (a Microsoft account's).
  std::vector<std::uint8_t> bytes;
};

CDecodedLogon DecodeSerialization(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION& serialization);

}  // namespace LogonReplay
