// The data folder under the machine's common application-data folder and the paths of its files,
// as multibyte strings in code page 932. Every path is built afresh.
#pragma once

#include <string>

#include "productdata/datafolder/path_text.h"

class CQuorvelPathMgr {
 public:
  virtual ~CQuorvelPathMgr() = default;

  // The common application-data folder itself (C:\ProgramData); natively the folder named by
  // PRODUCT_COMMON_APPDATA, else /var/tmp/ProgramData. Every path below throws
  // std::runtime_error when that folder cannot be read.
  std::string GetCommonAppDataFolderPath() const;
  std::string GetMakerFolderPath() const;
  std::string GetDataFolderPath() const;

  std::string GetSettingFilePath() const { return File("setting.dat"); }
  std::string GetInstallSettingFilePath() const { return File("installSetting.dat"); }
  std::string GetDownLoadSettingFilePath() const { return File("downLoadSetting.dat"); }
  std::string GetImportedFilePath() const { return File("Imported.dat"); }
  std::string GetSignInFilePath() const { return File("signIn.dat"); }
  std::string GetOneTimeFilePath() const { return File("oneTime.dat"); }

 private:
  std::string File(const char* name) const { return GetDataFolderPath() + '\\' + name; }
};
