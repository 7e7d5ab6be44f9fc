// The hand-over payload parsers, versions 2 and 1, and the conversion of what they accept into
// settings, on this PC's fixed answers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/io/memory_reader.h"
#include "productdata/handover/handover_format.h"
#include "productdata/handover/handover_manager.h"

namespace {

class CFixedPaths : public Path::ISystemPaths {
 public:
  bool GetSpecialFolderPath(int, std::string& path) override {
    path = "C:\\Folder";
    return true;
  }
  bool GetModuleFileName(std::string& path) override {
    path = "C:\\Module.exe";
    return true;
  }
};

class CFixedEnvironment : public Quorvel::InstallSetting::IImportEnvironment {
 public:
  bool GetComputerName(std::string& name) override {
    name = "TESTPC";
    return true;
  }
  void GetLocalAccountMap(std::map<std::string, std::string>& map) override { map = {{"alice", "S-1-5-21-1"}}; }
  Path::ISystemPaths& Paths() override { return m_paths; }

 private:
  CFixedPaths m_paths;
};

class CNoKey : public Quorvel::InstallSetting::IFallbackKeySource {
 public:
  Secure::STL::ByteVector Read() override { return {}; }
};

template <class Parser>
bool TryParse(const std::uint8_t* data, std::size_t size, Quorvel::InstallSetting::V2::CData& record) {
  try {
    Object::CObject<Parser> parser(new Parser(&record));
    parser->Input().Reset(new IO::CStreamReaderMemoryImpl(data, size));
    parser->Parse(true);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Quorvel::InstallSetting;
  V2::CData record;
  if (!TryParse<V2::CParser>(data, size, record) && !TryParse<V1::CParser>(data, size, record)) {
    return 0;
  }
  static CFixedEnvironment environment;
  static CNoKey noKey;
  static Quorvel::ExportTime::CImportedManager imported;
  CManager manager(Quorvel::RecordFile::CDataFiles(), noKey, environment, imported);
  Quorvel::Setting::V3::CData settings;
  try {
    manager.ConvertToSetting(record, settings);
  } catch (...) {
  }
  return 0;
}
