#include "productdata/startup/startup_import.h"

namespace Quorvel::Startup {

// No Windows sessions here.
bool SomeSessionHasSignedInUser() { return false; }

}  // namespace Quorvel::Startup
