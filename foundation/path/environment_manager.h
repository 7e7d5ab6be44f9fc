// Placeholders for special folders in path texts ("<CSIDL_COMMON_APPDATA>\\x"), expanded to
// the folders of this machine and, in the other direction, folded back.
#pragma once

#include <string>

namespace Path {

// Where the manager finds folders and the program's own path; the system's answers by default.
class ISystemPaths {
 public:
  virtual ~ISystemPaths() = default;
  // The special folder with the shell's id (CSIDL); false when it cannot be found.
  virtual bool GetSpecialFolderPath(int csidl, std::string& path) = 0;
  // The program's own file path; false when it cannot be had whole.
  virtual bool GetModuleFileName(std::string& path) = 0;
};

// The system's folders (Windows); off Windows none are found.
ISystemPaths& SystemPaths();

class CEnvironmentManager {
 public:
  // paths: the source of folders, not owned; the system's when none is given.
  explicit CEnvironmentManager(ISystemPaths* paths = nullptr) noexcept;
  virtual ~CEnvironmentManager() = default;

  // Expands every placeholder; 1 on success, 0 on failure.
  int Expand(const std::string& path, std::string& out);
  // direction 1: placeholders to folders (as Expand); 0: folders back to placeholders.
  int Replace(const std::string& path, std::string& out, int direction);

  // 1: "<ModuleFileName>" stands for the program's own file path as well.
  void SetModuleFileNameSwitch(int on) noexcept { m_moduleFileName = on; }
  int GetModuleFileNameSwitch() const noexcept { return m_moduleFileName; }

 private:
  ISystemPaths* m_paths;
  int m_moduleFileName = 0;
};

}  // namespace Path
