#include <stdexcept>

#include "productdata/handover/handover_key.h"

namespace Quorvel::InstallSetting {

namespace {

class CNoFallbackKey : public IFallbackKeySource {
 public:
  Secure::STL::ByteVector Read() override { throw std::runtime_error("no hand-over key on this platform"); }
};

}  // namespace

IFallbackKeySource& SystemFallbackKeySource() {
  static CNoFallbackKey source;
  return source;
}

}  // namespace Quorvel::InstallSetting
