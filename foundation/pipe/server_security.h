// The access list of the command server's pipe, given by well-known SID so that it does not
// depend on the localized account names.
#pragma once

#include <windows.h>

#include <memory>

namespace Pipe::Command {

struct LocalFreeDeleter {
  void operator()(void* p) const { LocalFree(p); }
};
using UniqueAcl = std::unique_ptr<ACL, LocalFreeDeleter>;

// CREATOR OWNER (inherit only), SYSTEM and Administrators with full access, INTERACTIVE with
// everything but changing permissions and owner. Null when the list cannot be made.
UniqueAcl BuildServerAcl();

}  // namespace Pipe::Command
