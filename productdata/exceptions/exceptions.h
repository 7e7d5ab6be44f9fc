// The product data layer's failures: small value exceptions, one base for malformed data and one
// class per data area. A handler tells the area by Value() (0x80000000 for the plain base, else
// the area's category) and the cause by the area's Code().
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace Quorvel {

class CException {
 public:
  // Malformed or incomplete data, or an unexpected failure while reading or writing a record.
  static constexpr std::uint32_t kMalformed = 0x80000000u;

  explicit CException(std::uint32_t value = kMalformed) noexcept : m_value(value) {}
  CException(const CException&) = default;
  CException& operator=(const CException&) = default;
  virtual ~CException() = default;

  std::uint32_t Value() const noexcept { return m_value; }

  [[noreturn]] static void Throw(std::uint32_t value = kMalformed) { throw CException(value); }

 private:
  std::uint32_t m_value;
};

[[noreturn]] void ThrowMalformed();

// The one translation of failures inside a record's parser or serializer, and around the reading
// of a data file: the product's own exceptions pass unchanged, and every other standard
// exception (a short or malformed record, a writer that cannot take the bytes, a field beyond
// 4 GiB, memory) becomes CException 0x80000000. Anything else (the envelope's, cipher's and
// digest's own values) passes unchanged too.
template <class Step>
void MapRecordFailures(Step&& step) {
  try {
    step();
  } catch (const CException&) {
    throw;
  } catch (const std::exception&) {
    ThrowMalformed();
  }
}

// An exception with an area category in the base value and an area code of its own.
class CAreaException : public CException {
 public:
  std::uint32_t Code() const noexcept { return m_code; }

 protected:
  CAreaException(std::uint32_t category, std::uint32_t code) noexcept : CException(category), m_code(code) {}

 private:
  std::uint32_t m_code;
};

namespace InstallSetting {

class CException : public CAreaException {
 public:
  static constexpr std::uint32_t kCategory = 0x10000;
  static constexpr std::uint32_t kOtherMachine = 0x10001;      // the file's machine record is not this PC's
  static constexpr std::uint32_t kNoKindOneKey = 0x10003;      // no key entry of kind 1 remains after conversion
  static constexpr std::uint32_t kKeyNotConverted = 0x10004;   // a key entry cannot be converted or added
  static constexpr std::uint32_t kOtherVersion = 0x20000;      // the version word is not the parser's

  explicit CException(std::uint32_t code) noexcept : CAreaException(kCategory, code) {}
  [[noreturn]] static void Throw(std::uint32_t code) { throw CException(code); }
};

// A key entry's USB list conflicts with one already listed for an overlapping PC group. Carries
// that group's key (its kind and name) so the message can name it.
class CPcException : public CException {
 public:
  static constexpr std::uint32_t kSameList = 0x30000;
  static constexpr std::uint32_t kListedContainsNew = 0x30001;
  static constexpr std::uint32_t kNewContainsListed = 0x30002;

  CPcException(std::uint32_t code, std::uint32_t groupKind, std::string groupName)
      : CException(code), m_groupKind(groupKind), m_groupName(std::move(groupName)) {}

  std::uint32_t GroupKind() const noexcept { return m_groupKind; }
  const std::string& GroupName() const noexcept { return m_groupName; }

  [[noreturn]] static void Throw(std::uint32_t code, std::uint32_t groupKind, const std::string& groupName) {
    throw CPcException(code, groupKind, groupName);
  }

 private:
  std::uint32_t m_groupKind;
  std::string m_groupName;
};

}  // namespace InstallSetting

namespace Setting {

class CException : public CAreaException {
 public:
  static constexpr std::uint32_t kCategory = 0x40000;
  static constexpr std::uint32_t kOtherVersion = 0x10000;

  explicit CException(std::uint32_t code) noexcept : CAreaException(kCategory, code) {}
  [[noreturn]] static void Throw(std::uint32_t code) { throw CException(code); }
};

}  // namespace Setting

namespace SignIn::OneTimeAuth {

class CException : public CAreaException {
 public:
  static constexpr std::uint32_t kCategory = 0x50000;
  static constexpr std::uint32_t kOtherVersion = 0x10000;

  explicit CException(std::uint32_t code) noexcept : CAreaException(kCategory, code) {}
  [[noreturn]] static void Throw(std::uint32_t code) { throw CException(code); }
};

}  // namespace SignIn::OneTimeAuth

namespace ExportTime {

class CException : public CAreaException {
 public:
  static constexpr std::uint32_t kCategory = 0x70000;
  static constexpr std::uint32_t kOtherVersion = 0x30000;

  explicit CException(std::uint32_t code) noexcept : CAreaException(kCategory, code) {}
  [[noreturn]] static void Throw(std::uint32_t code) { throw CException(code); }
};

}  // namespace ExportTime

}  // namespace Quorvel
