// What a tile asks of the provider that made it, and the link through which it asks. Both live
// on the logon UI's thread.
#pragma once

#include <cstdint>
#include <memory>

#include "credentialprovider/core/core.h"

namespace CredentialProvider {

class ITileOwner {
 public:
  virtual ~ITileOwner() = default;
  // The typed answer of the last dialog is forgotten.
  virtual void ResetLastAnswer() = 0;
  virtual void StopInputPasswordDlgThread() = 0;
  virtual void StopRescueDlgThread() = 0;
  // Opens the password dialog for the account's auth entry, unless one is open already.
  virtual void StartInputPasswordDlgThread(const ICore::Account& account, std::int64_t entryIndex,
                                           std::int32_t dialogKind) = 0;
  // The tiles are made again at the logon UI's next count.
  virtual void CredentialsChanged() = 0;
};

// The logon UI may hold a tile longer than the provider that made it, also a tile the provider
// dropped at a rebuild. Every tile reaches its provider through the one link the provider
// cuts when it goes.
class CTileOwnerLink {
 public:
  explicit CTileOwnerLink(ITileOwner* owner) noexcept : m_owner(owner) {}
  CTileOwnerLink(const CTileOwnerLink&) = delete;
  CTileOwnerLink& operator=(const CTileOwnerLink&) = delete;

  // None once the provider has gone.
  ITileOwner* Owner() const noexcept { return m_owner; }
  void Cut() noexcept { m_owner = nullptr; }

 private:
  ITileOwner* m_owner;
};

using TileOwnerLink = std::shared_ptr<CTileOwnerLink>;

}  // namespace CredentialProvider
