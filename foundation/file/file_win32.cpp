#include <windows.h>

#include "foundation/file/file.h"
#include "foundation/file/file_flags.h"
#include "foundation/text/codepage.h"

namespace IO::File {

namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

bool CFile::Open(const std::string& path, std::uint32_t flags, CFileException* error) {
  Close();
  auto fail = [&](DWORD osError) {
    if (error != nullptr) {
      *error = CFileException(CFileException::OsErrorToCause(static_cast<std::int32_t>(osError)), static_cast<std::int32_t>(osError), path);
    }
    return false;
  };
  Detail::OpenRequest request{};
  if (!Detail::ParseOpenFlags(flags, request)) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  DWORD access = 0;
  switch (request.access) {
    case Detail::Access::read: access = GENERIC_READ; break;
    case Detail::Access::write: access = GENERIC_WRITE; break;
    case Detail::Access::readWrite: access = GENERIC_READ | GENERIC_WRITE; break;
  }
  DWORD share = 0;
  switch (request.share) {
    case Detail::Share::exclusive: share = 0; break;
    case Detail::Share::denyWrite: share = FILE_SHARE_READ; break;
    case Detail::Share::denyRead: share = FILE_SHARE_WRITE; break;
    case Detail::Share::denyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
  }
  std::u16string widePath;
  try {
    widePath = Text::MultiByteToWide(path);
  } catch (...) {
    return fail(ERROR_INVALID_NAME);
  }
  const HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(widePath.c_str()), access, share, nullptr,
                                    request.create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return fail(GetLastError());
  }
  m_handle = reinterpret_cast<std::intptr_t>(handle);
  m_path = path;
  return true;
}

void CFile::ThrowLastError() const { CFileException::ThrowOsError(static_cast<std::int32_t>(GetLastError()), m_path); }

std::uint32_t CFile::Read(void* buffer, std::uint32_t length) {
  if (!IsOpen()) {
    CFileException::ThrowOsError(CFileException::kErrorInvalidHandle, m_path);
  }
  DWORD read = 0;
  if (length == 0) {
    return 0;
  }
  if (!ReadFile(AsHandle(m_handle), buffer, length, &read, nullptr)) {
    ThrowLastError();
  }
  return read;
}

void CFile::Write(const void* bytes, std::uint32_t length) {
  if (!IsOpen()) {
    CFileException::ThrowOsError(CFileException::kErrorInvalidHandle, m_path);
  }
  if (length == 0) {
    return;
  }
  DWORD written = 0;
  if (!WriteFile(AsHandle(m_handle), bytes, length, &written, nullptr)) {
    ThrowLastError();
  }
  if (written != length) {
    throw CFileException(CFileException::diskFull, CFileException::kErrorHandleDiskFull, m_path);
  }
}

void CFile::Close() noexcept {
  if (IsOpen()) {
    CloseHandle(AsHandle(m_handle));
    m_handle = kInvalidHandle;
  }
}

}  // namespace IO::File
