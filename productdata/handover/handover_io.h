// Reading one hand-over file: the clear header "VOTR5   ", then one sealed envelope.
#pragma once

#include <string>

#include "foundation/io/serializer.h"
#include "productdata/handover/handover_key.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/recordfile/data_files.h"

namespace Quorvel::InstallSetting {

inline constexpr char kFileHeader[] = "VOTR5   ";
inline constexpr std::size_t kFileHeaderSize = 8;

class CIO {
 public:
  // `machine` keys the file when given; without it the fallback key does. Both are the caller's.
  CIO(std::string path, const MachineID::CData* machine);
  CIO(std::string path, const MachineID::CData* machine, const RecordFile::CDataFiles& files,
      IFallbackKeySource& fallback);

  // Reads the file whole as every data file is read (never through a link, see CDataFiles),
  // unseals it and runs `parser` over the payload with expectEnd. The envelope's, cipher's and
  // digest's errors and the parser's pass unchanged; a file that cannot be opened or read throws
  // Quorvel::CException 0x80000000. The file is never changed.
  void Read(IO::CDeserializerStreamReaderImpl& parser);

 private:
  std::string m_path;
  const MachineID::CData* m_machine;
  RecordFile::CDataFiles m_files;
  IFallbackKeySource& m_fallback;
};

}  // namespace Quorvel::InstallSetting
