// The machine's common application-data folder, which holds the data folder.
#pragma once

#include <string>

#include "foundation/path/environment_manager.h"

namespace Quorvel::DataFolder {

// The special folder CSIDL_COMMON_APPDATA as `paths` gives it. Throws std::runtime_error when
// it cannot be had: an empty answer would put the data folder at the root of the current drive.
std::string CommonAppDataFolder(Path::ISystemPaths& paths);

}  // namespace Quorvel::DataFolder
