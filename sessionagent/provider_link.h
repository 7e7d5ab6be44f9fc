// How the agent reaches the credential provider and decides who may attach it. Both sit behind
// interfaces: the real ones are pipe connections and a token check, which the tests replace.
#pragma once

#include <cstdint>
#include <memory>

#include "productdata/protocol/channels.h"

namespace Quorvel::CredentialProviderUICommand {

class IProviderConnector {
 public:
  virtual ~IProviderConnector() = default;
  // A connection to the pipe of the provider `providerId`, retried every 10 ms for up to
  // 1000 ms; null when none could be made.
  virtual std::unique_ptr<ICommandChannel> Connect(std::int32_t providerId) = 0;
};

class IAttachPolicy {
 public:
  virtual ~IAttachPolicy() = default;
  // Whether the client `clientProcessId`, which sent Attach naming `providerId`, may attach.
  virtual bool MayAttach(std::uint32_t clientProcessId, std::int32_t providerId) = 0;
};

// The check that holds on every platform: a pipe's name only names a process, so
// the client must be that process.
class CProcessIdAttachPolicy : public IAttachPolicy {
 public:
  bool MayAttach(std::uint32_t clientProcessId, std::int32_t providerId) override {
    return providerId != 0 && clientProcessId == static_cast<std::uint32_t>(providerId);
  }
};

}  // namespace Quorvel::CredentialProviderUICommand
