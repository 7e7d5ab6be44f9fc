// Where the launcher looks for the product's settings files.
#pragma once

#include <string>

namespace Service {

// The product's data folder under the common application data, with a trailing backslash;
// empty when the special folder cannot be read.
std::string ServiceDataFolder();

}  // namespace Service
