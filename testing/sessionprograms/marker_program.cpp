// Stands in for a program the service starts in a session (the lock program, the session
// agent). It leaves "<its file name>.marker" beside itself, holding its command line, so a test
// can tell that it ran, with which arguments.
#include <windows.h>

#include <string>

int main() {
  char path[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (n == 0 || n >= sizeof(path)) return 1;
  const std::string marker = std::string(path) + ".marker";
  HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  const std::string line = GetCommandLineA();
  DWORD written = 0;
  const BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == line.size() ? 0 : 3;
}
