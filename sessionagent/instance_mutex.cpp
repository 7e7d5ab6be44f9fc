#include "sessionagent/instance_mutex.h"

namespace CredentialProviderUI {
namespace {

class CSystemInstanceMutexApi : public IInstanceMutexApi {
 public:
  Framework::CHandle CreateOwned(const std::u16string& name) override {
    return Framework::CHandle(::CreateMutexW(nullptr, TRUE, reinterpret_cast<LPCWSTR>(name.c_str())));
  }
  DWORD Wait(HANDLE mutex, DWORD milliseconds) override { return ::WaitForSingleObject(mutex, milliseconds); }
};

}  // namespace

IInstanceMutexApi& SystemInstanceMutexApi() {
  static CSystemInstanceMutexApi api;
  return api;
}

}  // namespace CredentialProviderUI
