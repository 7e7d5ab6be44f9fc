/*
 * Instantiates the parse, serialize and parse-again check for the V3 settings record.
 */
#include "fuzz/settings/fuzz_settings_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Quorvel::Setting;
  SettingsFuzz::Run<V3::CData, V3::CParser, V3::CSerializer>(data, size);
  return 0;
}
