// Reading and writing one record of a data file or message, with the product's failures: short
// or malformed data, a writer that cannot take the bytes and the like become CException
// 0x80000000 (see MapRecordFailures); the product's own exceptions pass unchanged.
#pragma once

#include <cstdint>

#include "foundation/io/record_reader.h"
#include "foundation/io/record_writer.h"
#include "foundation/io/serializer.h"
#include "productdata/exceptions/exceptions.h"

namespace Quorvel {

// Reads a record's version word; another value throws the area's exception with its
// kOtherVersion code.
template <class AreaException>
void ReadVersion(IO::CRecordReader& in, std::uint32_t expected) {
  if (in.ReadUInt32() != expected) {
    AreaException::Throw(AreaException::kOtherVersion);
  }
}

// Runs `readBody(reader)` over the input, then, with `expectEnd`, refuses a byte after the
// record. Without an input, malformed.
template <class Body>
void ParseRecord(Object::CObject<IO::IStreamReader>& input, bool expectEnd, Body&& readBody) {
  if (!input) {
    ThrowMalformed();
  }
  MapRecordFailures([&] {
    IO::CRecordReader in(*input);
    readBody(in);
    if (expectEnd) {
      in.ExpectEnd();
    }
  });
}

// Runs `writeBody(writer)` into the output. Without an output, malformed.
template <class Body>
void SerializeRecord(Object::CObject<IO::IStreamWriter>& output, Body&& writeBody) {
  if (!output) {
    ThrowMalformed();
  }
  MapRecordFailures([&] {
    IO::CRecordWriter out(*output);
    writeBody(out);
  });
}

}  // namespace Quorvel
