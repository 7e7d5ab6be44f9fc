// One sealed envelope with an empty clear header, four filler bytes and an MD5 check, under a
// caller's 16-byte AES key: the form of every data file and of the machine record.
#pragma once

#include <cstddef>

#include "foundation/secure/wiping_containers.h"

namespace Quorvel::RecordFile {

Secure::STL::ByteVector SealPayload(const Secure::STL::ByteVector& payload, const Secure::STL::ByteVector& key);

// Throws the envelope's error when the bytes are not one valid envelope under `key`.
Secure::STL::ByteVector OpenSealed(const unsigned char* sealed, std::size_t size, const Secure::STL::ByteVector& key);

}  // namespace Quorvel::RecordFile
