#include "productdata/protocol/system_process_source.h"

#include <windows.h>
#include <psapi.h>

#include "framework/handle.h"

namespace Quorvel::CredentialProviderUICommand {

bool CSystemProcessSource::ListProcessIds(std::vector<std::uint32_t>& ids) {
  ids.clear();
  std::vector<DWORD> room(512);
  for (;;) {
    DWORD bytes = 0;
    if (!K32EnumProcesses(room.data(), static_cast<DWORD>(room.size() * sizeof(DWORD)), &bytes)) return false;
    const std::size_t count = bytes / sizeof(DWORD);
    if (count < room.size()) {
      ids.assign(room.begin(), room.begin() + count);
      return true;
    }
    if (room.size() >= (1u << 20)) return false;
    room.resize(count * 2);
  }
}

bool CSystemProcessSource::GetImagePath(std::uint32_t processId, std::string& path) {
  path.clear();
  Framework::CHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return false;
  std::string buffer(512, '\0');
  for (;;) {
    const DWORD length = K32GetModuleFileNameExA(process.Get(), nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return true;  // an empty path matches nothing
    if (length < buffer.size() - 1) {
      buffer.resize(length);
      break;
    }
    if (buffer.size() >= (1u << 16)) return true;
    buffer.assign(buffer.size() * 2, '\0');
  }
  if (buffer.rfind("\\??\\", 0) == 0) buffer.erase(0, 4);
  path = std::move(buffer);
  return true;
}

}  // namespace Quorvel::CredentialProviderUICommand
