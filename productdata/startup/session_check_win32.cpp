#include "productdata/accounts/accounts.h"
#include "productdata/startup/startup_import.h"

namespace Quorvel::Startup {

bool SomeSessionHasSignedInUser() { return Accounts::CountUserSessions() > 0; }

}  // namespace Quorvel::Startup
