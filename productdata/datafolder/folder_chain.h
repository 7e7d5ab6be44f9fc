// Creating the data folder: every level that is missing, the last one with an access list that
// lets interactive users read and change the files.
#pragma once

#include <string>

#include "productdata/datafolder/folder_pin.h"

namespace Quorvel::DataFolder {

// Levels below the guard root are described and held through PinFolder, so that a link among
// them is seen and nothing is created inside what it points to.
class IFolderCreator : public virtual IFolderPinner {
 public:
  // For the levels down to the guard root, which belong to the system.
  virtual bool Exists(const std::string& path) = 0;
  // `withDataFolderSecurity` only for the requested folder itself; the levels above get default
  // security.
  virtual bool Create(const std::string& path, bool withDataFolderSecurity) = 0;
};

// Nonzero on success, also when nothing had to be created. An existing folder keeps its
// security. A level below `guardRoot` that is a link (or that cannot be held) ends the chain
// with 0: nothing is created from there on. Each level below `guardRoot` is held while the
// levels below it are created.
int CreateFolderChain(const std::string& path, IFolderCreator& creator, const std::string& guardRoot);

// Creates the product's data folder, refusing links below `guardRoot` (without one, the common
// application-data folder). Writers call it before they create a file and ignore the result: a
// folder that is missing shows up when the file cannot be created.
int CreateDataFolder();
int CreateDataFolder(IFolderCreator& creator, const std::string& guardRoot);

// The platform's: CreateDirectoryA with the four-entry access list on Windows, mkdir natively.
IFolderCreator& SystemFolderCreator();

}  // namespace Quorvel::DataFolder
