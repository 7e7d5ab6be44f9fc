// The product's folder creator on Windows, with the directory call replaceable so that tests can
// read the security attributes that are passed.
#pragma once

#include <windows.h>

#include <memory>

#include "productdata/datafolder/folder_chain.h"

namespace Quorvel::DataFolder {

using CreateDirectoryFunction = BOOL (*)(LPCSTR path, LPSECURITY_ATTRIBUTES attributes, void* context);

std::unique_ptr<IFolderCreator> MakeWin32FolderCreator(CreateDirectoryFunction createDirectory, void* context);

}  // namespace Quorvel::DataFolder
