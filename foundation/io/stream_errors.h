// Failures of the byte conventions themselves, for code that has no error type of its own.
// Product parsers pass their own handler to CRecordReader instead (see record_reader.h).
#pragma once

#include <stdexcept>

namespace IO {

// A record that is short, over-long or otherwise not in the expected layout.
class CMalformedRecordException : public std::runtime_error {
 public:
  CMalformedRecordException() : std::runtime_error("malformed record") {}
};

// A writer accepted fewer bytes than it was given.
class CShortWriteException : public std::runtime_error {
 public:
  CShortWriteException() : std::runtime_error("short write") {}
};

[[noreturn]] void ThrowMalformedRecord();

}  // namespace IO
