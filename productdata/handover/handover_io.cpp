#include "productdata/handover/handover_io.h"

#include <string_view>
#include <utility>

#include "foundation/envelope/seal.h"
#include "productdata/exceptions/exceptions.h"

namespace Quorvel::InstallSetting {

CIO::CIO(std::string path, const MachineID::CData* machine)
    : CIO(std::move(path), machine, RecordFile::CDataFiles(), SystemFallbackKeySource()) {}

CIO::CIO(std::string path, const MachineID::CData* machine, const RecordFile::CDataFiles& files,
         IFallbackKeySource& fallback)
    : m_path(std::move(path)), m_machine(machine), m_files(files), m_fallback(fallback) {}

void CIO::Read(IO::CDeserializerStreamReaderImpl& parser) {
  Secure::STL::ByteVector sealed;
  try {
    sealed = m_files.ReadWhole(m_path);
  } catch (...) {
    ThrowMalformed();
  }
  const Secure::STL::ByteVector payload = IO::EncryptHash::Open(HandOverKey(m_machine, m_fallback), sealed.data(),
                                                                sealed.size(), std::string_view(kFileHeader, kFileHeaderSize));
  IO::ParseWholeBuffer(parser, payload.data(), payload.size());
}

}  // namespace Quorvel::InstallSetting
