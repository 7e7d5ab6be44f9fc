// The sealed envelope: the one container in which the system stores or sends protected bytes.
//
//   [clear header][AES-CBC( [L: u32 LE][filler][MD5 of the payload][payload][zeros to 16] )]
//
// with L counting filler, digest and payload. Callers create the object, set its fields, put the
// streams into its holders, call the operation once and release it. The hash object and the
// cipher (keyed, zero IV) belong to the caller.
//
// Failures the envelope finds itself are the instantiation's own `_EXCEPTION` 1; exceptions of
// the streams pass through unchanged. The opening side writes nothing to its output unless every
// check passed, the sealing side nothing until the whole envelope is built. Every intermediate
// buffer is a wiping one, in both instantiations: the plain one also carries protocol secrets.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/envelope/envelope_core.h"
#include "foundation/io/container_writer.h"
#include "foundation/io/copy_stream.h"
#include "foundation/io/memory_reader.h"
#include "foundation/io/serializer.h"
#include "foundation/io/stream_errors.h"
#include "foundation/secure/wiping_containers.h"

class CEnDecrypt;
namespace Hash {
class IHash;
}

namespace IO::EncryptHash {

template <class Container>
class CSerializerT : public Object::CObjectWindowsImpl<IO::CSerializerStreamWriterImpl> {
  static_assert(sizeof(typename Container::value_type) == 1, "the payload is a byte container");

 public:
  enum _EXCEPTION { INVALID_ENVELOPE = 1 };

  std::string m_header;
  std::int32_t m_fillerCount = 0;
  Hash::IHash* m_hash = nullptr;
  CEnDecrypt* m_cipher = nullptr;
  const Container* m_payload = nullptr;

  void Serialize() override {
    if (m_payload == nullptr || !m_output) {
      throw INVALID_ENVELOPE;
    }
    Secure::STL::ByteVector body;
    const auto* payload = reinterpret_cast<const std::uint8_t*>(m_payload->data());
    if (!Detail::SealBody(payload, m_payload->size(), m_fillerCount, m_hash, m_cipher, body)) {
      throw INVALID_ENVELOPE;
    }
    if (!m_header.empty()) {
      Put(m_header.data(), m_header.size());
    }
    if (!body.empty()) {
      Put(body.data(), body.size());
    }
  }

 private:
  void Put(const void* bytes, std::size_t length) {
    if (length > Detail::kMaxLength) {
      throw INVALID_ENVELOPE;
    }
    const auto count = static_cast<std::uint32_t>(length);
    if (m_output->Write(bytes, count) != count) {
      throw INVALID_ENVELOPE;
    }
  }
};

template <class Container>
class CDeserializerT : public Object::CObjectWindowsImpl<IO::CDeserializerStreamImpl> {
  static_assert(sizeof(typename Container::value_type) == 1, "the payload is a byte container");

 public:
  enum _EXCEPTION { INVALID_ENVELOPE = 1 };

  static constexpr std::uint32_t kReadChunk = 4096;

  std::string m_header;
  std::int32_t m_fillerCount = 0;
  Hash::IHash* m_hash = nullptr;
  CEnDecrypt* m_cipher = nullptr;

  void Deserialize() override {
    if (!m_input || !m_output) {
      throw INVALID_ENVELOPE;
    }
    ReadHeaderFrom(*m_input);
    Secure::STL::ByteVector sealed;
    ReadRest(*m_input, sealed);
    std::size_t offset = 0;
    std::size_t size = 0;
    if (!Detail::OpenInPlace(sealed.data(), sealed.size(), m_fillerCount, m_hash, m_cipher, offset, size)) {
      throw INVALID_ENVELOPE;
    }
    if (size > 0) {
      const auto count = static_cast<std::uint32_t>(size);
      if (m_output->Write(sealed.data() + offset, count) != count) {
        throw INVALID_ENVELOPE;
      }
    }
  }

  // Opens an envelope that is already in `buffer`, from the reader's position (the reader reads
  // over `buffer`) to the buffer's end, decrypting in place. Leaves the reader's window on the
  // payload; on failure the reader is where it was.
  void UnsealInPlace(IO::CStreamReaderMemoryImpl& reader, Container& buffer) {
    auto* begin = reinterpret_cast<std::uint8_t*>(buffer.data());
    const std::uint8_t* current = reader.Current();
    const auto at = reinterpret_cast<std::uintptr_t>(current);
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    if (reader.Data() == nullptr || at < first || at - first > buffer.size()) {
      throw INVALID_ENVELOPE;
    }
    // The window from the current position on is all a failed opening has to give back.
    const unsigned char* savedAt = current;
    const std::uint64_t savedSize = reader.Remaining();
    auto restore = [&] { reader.Reset(savedAt, savedSize); };
    try {
      CheckHeader(reader);
    } catch (...) {
      restore();
      throw;
    }
    std::uint8_t* sealed = begin + (reader.Current() - begin);
    const std::size_t sealedSize = buffer.size() - static_cast<std::size_t>(sealed - begin);
    std::size_t offset = 0;
    std::size_t size = 0;
    if (!Detail::OpenInPlace(sealed, sealedSize, m_fillerCount, m_hash, m_cipher, offset, size)) {
      restore();
      throw INVALID_ENVELOPE;
    }
    reader.Reset(sealed + offset, size);
  }

  // Compares the header at the reader's position and moves the reader's window past it.
  void CheckHeader(IO::CStreamReaderMemoryImpl& reader) {
    if (m_header.empty()) {
      return;
    }
    if (reader.Data() == nullptr || reader.Remaining() < m_header.size() ||
        std::memcmp(reader.Current(), m_header.data(), m_header.size()) != 0) {
      throw INVALID_ENVELOPE;
    }
    reader.Reset(reader.Current() + m_header.size(), reader.Remaining() - m_header.size());
  }

  // Reads and checks the clear header of the input stream, leaving the input after it.
  void ReadHeader() {
    if (!m_input) {
      throw INVALID_ENVELOPE;
    }
    ReadHeaderFrom(*m_input);
  }

 private:
  // One Read for the whole header, as the files and pipes deliver it whole.
  void ReadHeaderFrom(IO::IStreamReader& input) {
    if (m_header.empty()) {
      return;
    }
    if (m_header.size() > kReadChunk) {
      throw INVALID_ENVELOPE;
    }
    Secure::STL::ByteVector header(m_header.size());
    const std::uint32_t length = static_cast<std::uint32_t>(header.size());
    const std::uint32_t got = input.Read(header.data(), length);
    if (got != length || std::memcmp(header.data(), m_header.data(), length) != 0) {
      throw INVALID_ENVELOPE;
    }
  }

  // Collects the input, refusing to grow past what an envelope can be.
  class CBoundedSink : public Object::CObjectWindowsImpl<IO::IStreamWriter> {
   public:
    explicit CBoundedSink(Secure::STL::ByteVector& target) : m_target(target) {}
    std::uint32_t Write(const void* bytes, std::uint32_t length) override {
      if (length > Detail::kMaxLength - m_target.size()) {
        return 0;
      }
      const auto* from = static_cast<const std::uint8_t*>(bytes);
      m_target.insert(m_target.end(), from, from + length);
      return length;
    }

   private:
    Secure::STL::ByteVector& m_target;
  };

  // Stream exceptions pass through; a reader that breaks the stream contract, or an input too
  // large for an envelope, is an invalid envelope.
  void ReadRest(IO::IStreamReader& input, Secure::STL::ByteVector& sealed) {
    CBoundedSink sink(sealed);
    try {
      IO::ReadStreamToWriter<Secure::STL::ByteVector>(input, sink, kReadChunk);
    } catch (const IO::CMalformedRecordException&) {
      throw INVALID_ENVELOPE;
    } catch (const IO::CShortWriteException&) {
      throw INVALID_ENVELOPE;
    }
  }
};

extern template class CSerializerT<std::vector<unsigned char>>;
extern template class CSerializerT<Secure::STL::ByteVector>;
extern template class CDeserializerT<std::vector<unsigned char>>;
extern template class CDeserializerT<Secure::STL::ByteVector>;

using CSecureDeserializer = CDeserializerT<Secure::STL::ByteVector>;

// Makes a new opening object over wiping containers and holds it in place of what `holder` held.
CSecureDeserializer* CreateSecureDeserializer(Object::CObject<CSecureDeserializer>& holder);

}  // namespace IO::EncryptHash
