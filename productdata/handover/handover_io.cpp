#include "productdata/handover/handover_io.h"

#include <utility>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/envelope/envelope.h"
#include "foundation/io/memory_reader.h"
#include "foundation/secure/wipe.h"
#include "productdata/exceptions/exceptions.h"
#include "productdata/recordfile/encrypted_record_file.h"

namespace Quorvel::InstallSetting {

namespace {

constexpr std::int32_t kFillerCount = 4;

Secure::STL::ByteVector ReadWhole(RecordFile::IFileSystem& fileSystem, const std::string& path) {
  RecordFile::FsError error = RecordFile::FsError::kNone;
  std::unique_ptr<RecordFile::IFile> file = fileSystem.OpenForRead(path, error);
  if (!file) {
    ThrowMalformed();
  }
  RecordFile::FileFacts facts;
  // Another user may have planted a link in the data folder; SYSTEM must not read through it.
  if (!file->Facts(facts) || facts.reparsePoint || facts.linkCount != 1 || facts.size > RecordFile::kMaxFileSize) {
    ThrowMalformed();
  }
  Secure::STL::ByteVector bytes;
  unsigned char chunk[4096];
  try {
    for (;;) {
      const std::uint32_t got = file->Read(chunk, sizeof chunk);
      if (got == 0) break;
      bytes.insert(bytes.end(), chunk, chunk + got);
      if (bytes.size() > RecordFile::kMaxFileSize) {
        ThrowMalformed();
      }
    }
  } catch (const Quorvel::CException&) {
    Secure::SecureZero(chunk, sizeof chunk);
    throw;
  } catch (...) {
    Secure::SecureZero(chunk, sizeof chunk);
    ThrowMalformed();
  }
  Secure::SecureZero(chunk, sizeof chunk);
  return bytes;
}

}  // namespace

CIO::CIO(std::string path, const MachineID::CData* machine)
    : CIO(std::move(path), machine, RecordFile::SystemFileSystem(), SystemFallbackKeySource()) {}

CIO::CIO(std::string path, const MachineID::CData* machine, RecordFile::IFileSystem& fileSystem,
         IFallbackKeySource& fallback)
    : m_path(std::move(path)), m_machine(machine), m_fileSystem(fileSystem), m_fallback(fallback) {}

void CIO::Read(IO::CDeserializerStreamReaderImpl& parser) {
  Secure::STL::ByteVector buffer = ReadWhole(m_fileSystem, m_path);
  const Secure::STL::ByteVector key = HandOverKey(m_machine, m_fallback);

  static const int kMd5 = Hash::HASH_TYPE_MD5;
  Hash::CHash hash(&kMd5);
  CEnDecrypt cipher;
  CreateEnDecrypt(ENDECRYPT_ALGORITHM_AES, ENDECRYPT_CHAIN_MODE_CBC, cipher);
  cipher.Initialize(key.data(), static_cast<int>(key.size()), 16);

  using Opener = IO::EncryptHash::CDeserializerT<Secure::STL::ByteVector>;
  Object::CObject<Opener> opener(new Opener());
  opener->m_header.assign(kFileHeader, kFileHeaderSize);
  opener->m_fillerCount = kFillerCount;
  opener->m_hash = &hash;
  opener->m_cipher = &cipher;
  IO::CStreamReaderMemoryImpl reader(buffer.data(), buffer.size());
  opener->UnsealInPlace(reader, buffer);

  IO::ParseWholeBuffer(parser, reader.Current(), reader.Remaining());
}

}  // namespace Quorvel::InstallSetting
