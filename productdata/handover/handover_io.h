// Reading one hand-over file: the clear header "VOTR5   ", then one sealed envelope.
#pragma once

#include <string>

#include "foundation/io/serializer.h"
#include "productdata/handover/handover_key.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/file_system.h"

namespace Quorvel::InstallSetting {

inline constexpr char kFileHeader[] = "VOTR5   ";
inline constexpr std::size_t kFileHeaderSize = 8;

class CIO {
 public:
  // `machine` keys the file when given; without it the fallback key does. Both are the caller's.
  CIO(std::string path, const MachineID::CData* machine);
  CIO(std::string path, const MachineID::CData* machine, RecordFile::IFileSystem& fileSystem,
      IFallbackKeySource& fallback);

  // Opens the file with others denied writing, reads it whole, unseals it and runs `parser` over
  // the payload with expectEnd. The envelope's, cipher's and digest's errors and the parser's
  // pass unchanged; a file that cannot be opened or read throws Quorvel::CException 0x80000000.
  // The file is never changed.
  void Read(IO::CDeserializerStreamReaderImpl& parser);

 private:
  std::string m_path;
  const MachineID::CData* m_machine;
  RecordFile::IFileSystem& m_fileSystem;
  IFallbackKeySource& m_fallback;
};

}  // namespace Quorvel::InstallSetting
