// The fixed answers of this PC that the hand-over tests use, and the golden files that
// make_golden.py wrote from the file layout alone.
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "productdata/handover/handover_key.h"
#include "productdata/handover/import_environment.h"
#include "productdata/machineid/data_file_key.h"
#include "productdata/machineid/machine_id.h"

namespace HandOverTest {

inline std::string GoldenPath(const std::string& name) {
#ifdef _WIN32
  // Wine maps the build machine's root to drive Z:.
  return std::string("Z:") + PRODUCT_HANDOVER_GOLDEN_DIR + "/" + name;
#else
  return std::string(PRODUCT_HANDOVER_GOLDEN_DIR) + "/" + name;
#endif
}

inline std::vector<unsigned char> LoadGolden(const std::string& name) {
  std::ifstream in(GoldenPath(name), std::ios::binary);
  if (!in) throw std::runtime_error("missing golden file " + name);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// make_golden.py's MACHINE.
inline Quorvel::MachineID::CData LocalMachine() {
  Quorvel::MachineID::CData record;
  record.words = {0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10};
  return record;
}

class CFakePaths : public Path::ISystemPaths {
 public:
  bool GetSpecialFolderPath(int csidl, std::string& path) override {
    const auto it = folders.find(csidl);
    if (it == folders.end()) return false;
    path = it->second;
    return true;
  }
  bool GetModuleFileName(std::string& path) override {
    path = "C:\\Program Files\\Service.exe";
    return true;
  }
  std::map<int, std::string> folders{{0x23, "C:\\ProgramData"}, {0x24, "C:\\Windows"}};
};

class CFakeEnvironment : public Quorvel::InstallSetting::IImportEnvironment {
 public:
  bool GetComputerName(std::string& name) override {
    ++computerNameCalls;
    name = computerName;
    return computerNameWorks;
  }
  void GetLocalAccountMap(std::map<std::string, std::string>& map) override { map = accounts; }
  Path::ISystemPaths& Paths() override { return paths; }

  std::string computerName = "TESTPC";
  bool computerNameWorks = true;
  int computerNameCalls = 0;
  std::map<std::string, std::string> accounts{{"alice", "S-1-5-21-1-2-3-1001"}, {"a?b", "S-1-5-21-1-2-3-1002"}, {"a\\b", "S-1-5-21-1-2-3-1003"}};
  CFakePaths paths;
};

class CFakeFallbackKey : public Quorvel::InstallSetting::IFallbackKeySource {
 public:
  Secure::STL::ByteVector Read() override {
    ++reads;
    if (!present) throw 2L;
    return key;
  }
  bool present = true;
  int reads = 0;
  Secure::STL::ByteVector key = Quorvel::MachineID::DataFileKey(LocalMachine());
};

}  // namespace HandOverTest
