// Stands in for a program the service starts in a session (the lock program, the session
// agent). It leaves "<its file name>.marker" beside itself, holding its command line, and
// "<its file name>.desktop", holding the desktop it was started on as its start-up information
// names it, so a test can tell that it ran, with which arguments and where.
#include <windows.h>

#include <string>

namespace {

bool WriteWhole(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}

}  // namespace

int main() {
  char path[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (n == 0 || n >= sizeof(path)) return 1;
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  GetStartupInfoA(&startup);
  // The desktop first: the marker is what the test waits for.
  if (!WriteWhole(std::string(path) + ".desktop", startup.lpDesktop != nullptr ? startup.lpDesktop : "")) return 2;
  return WriteWhole(std::string(path) + ".marker", GetCommandLineA()) ? 0 : 3;
}
