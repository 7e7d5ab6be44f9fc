// Failures of the byte conventions themselves. The owners of records map them to their own
// errors where a record is parsed or written.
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
