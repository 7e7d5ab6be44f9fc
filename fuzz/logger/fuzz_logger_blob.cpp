// The settings blob from the host: parse errors are expected, crashes are not, and a block
// that parses and applies must export back to the same bytes in its own mode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "loggerplugin/core/settings_blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace IS = QuorvelLogger::InstallSetting;
  IS::CContent content = IS::EmptyContent();
  try {
    IS::CParser(&content).Read(data, size);
  } catch (IS::CParser::_Throw) {
    return 0;
  }
  std::vector<uint8_t> written;
  IS::CSerializer(&content).Write(written);
  if (written != std::vector<uint8_t>(data, data + size)) std::abort();

  QuorvelLogger::CLogSetting log;
  QuorvelLogger::CNotificationSetting notification;
  if (!IS::ApplyImport(data, size, 1, log, notification)) std::abort();
  return 0;
}
