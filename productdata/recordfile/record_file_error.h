// Why a data file could not be read or written. The managers catch it with everything else and
// answer 0; the kind serves tests and messages.
#pragma once

#include <stdexcept>
#include <string>

namespace Quorvel::RecordFile {

class CFileException : public std::runtime_error {
 public:
  enum Kind {
    kNotFound,
    kSharing,
    kLinkRefused,      // a reparse point in the path, or a file with more than one hard link
    kTooLarge,
    kIo,
  };

  CFileException(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
  Kind GetKind() const noexcept { return m_kind; }

 private:
  Kind m_kind;
};

}  // namespace Quorvel::RecordFile
