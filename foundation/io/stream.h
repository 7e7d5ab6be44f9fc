// Byte-stream interfaces. Readers and writers move runs of bytes; seekers add positioning.
// Lengths are 32-bit: an envelope or record never reaches 4 GiB.
#pragma once

#include <cstdint>

#include "foundation/object/object.h"

namespace IO {

class IStreamReader : public virtual Object::IObject {
 public:
  virtual bool IsOpen() { return true; }
  // Delivers at most `length` bytes into `buffer` and answers how many; 0 at the end.
  virtual std::uint32_t Read(void* buffer, std::uint32_t length) = 0;
};

class IStreamWriter : public virtual Object::IObject {
 public:
  virtual bool IsOpen() { return true; }
  // Answers the number of bytes written; fewer than `length` means the target is full.
  virtual std::uint32_t Write(const void* bytes, std::uint32_t length) = 0;
};

class ISeeker : public virtual Object::IObject {
 public:
  enum Origin : std::int32_t { begin = 0, current = 1, end = 2 };

  virtual bool IsOpen() { return true; }
  // Answers the new position.
  virtual std::uint64_t Seek(std::int32_t origin, std::int64_t offset) = 0;

  std::uint64_t SeekToBegin() { return Seek(begin, 0); }
  std::uint64_t SeekToEnd() { return Seek(end, 0); }
  std::uint64_t SeekFromBegin(std::int64_t offset) { return Seek(begin, offset); }
  std::uint64_t GetPosition() { return Seek(current, 0); }
  // Leaves the position where it was.
  std::uint64_t GetLength() {
    const std::uint64_t position = GetPosition();
    const std::uint64_t length = SeekToEnd();
    SeekFromBegin(static_cast<std::int64_t>(position));
    return length;
  }
};

// Each of IReader and IWriter has its own seeker part. IReaderWriter inherits them virtually so
// that an implementation can give its reading and its writing side different IsOpen answers.
class IReader : public IStreamReader, public ISeeker {};
class IWriter : public IStreamWriter, public ISeeker {};
class IReaderWriter : public virtual IReader, public virtual IWriter {};

}  // namespace IO
