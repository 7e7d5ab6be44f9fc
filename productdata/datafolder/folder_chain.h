// Creating the data folder: every level that is missing, the last one with an access list that
// lets interactive users read and change the files.
#pragma once

#include <string>

namespace Quorvel::DataFolder {

class IFolderCreator {
 public:
  virtual ~IFolderCreator() = default;
  virtual bool Exists(const std::string& path) = 0;
  // `withDataFolderSecurity` only for the requested folder itself; the levels above get default
  // security.
  virtual bool Create(const std::string& path, bool withDataFolderSecurity) = 0;
};

// Nonzero on success, also when nothing had to be created. An existing folder keeps its
// security.
int CreateFolderChain(const std::string& path, IFolderCreator& creator);

// Creates the product's data folder with the system's creator. Writers call it before they
// create a file and ignore the result: a folder that is missing shows up when the file cannot be
// created.
int CreateDataFolder();
int CreateDataFolder(IFolderCreator& creator);

// The platform's: CreateDirectoryA with the four-entry access list on Windows, mkdir natively.
IFolderCreator& SystemFolderCreator();

}  // namespace Quorvel::DataFolder
