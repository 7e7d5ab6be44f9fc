#include "productdata/handover/handover_io.h"

#include <utility>

#include "foundation/crypto/endecrypt.h"
#include "foundation/crypto/hash.h"
#include "foundation/envelope/envelope.h"
#include "foundation/io/memory_reader.h"
#include "productdata/exceptions/exceptions.h"

namespace Quorvel::InstallSetting {

namespace {

constexpr std::int32_t kFillerCount = 4;

}  // namespace

CIO::CIO(std::string path, const MachineID::CData* machine)
    : CIO(std::move(path), machine, RecordFile::CDataFiles(), SystemFallbackKeySource()) {}

CIO::CIO(std::string path, const MachineID::CData* machine, const RecordFile::CDataFiles& files,
         IFallbackKeySource& fallback)
    : m_path(std::move(path)), m_machine(machine), m_files(files), m_fallback(fallback) {}

void CIO::Read(IO::CDeserializerStreamReaderImpl& parser) {
  Secure::STL::ByteVector buffer;
  try {
    buffer = m_files.ReadWhole(m_path);
  } catch (...) {
    ThrowMalformed();
  }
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
