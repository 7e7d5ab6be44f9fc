#include "foundation/file/file.h"
#include "foundation/file/file_flags.h"

#include <utility>

namespace IO::File {

namespace Detail {

bool ParseOpenFlags(std::uint32_t flags, OpenRequest& request) noexcept {
  constexpr std::uint32_t known = CFile::kAccessMask | CFile::kShareMask | CFile::modeCreate;
  if ((flags & ~known) != 0) {
    return false;
  }
  switch (flags & CFile::kAccessMask) {
    case CFile::modeRead: request.access = Access::read; break;
    case CFile::modeWrite: request.access = Access::write; break;
    case CFile::modeReadWrite: request.access = Access::readWrite; break;
    default: return false;
  }
  switch (flags & CFile::kShareMask) {
    // Compatibility mode does not exist on Win32; like the class library, treat it as exclusive.
    case CFile::shareCompat:
    case CFile::shareExclusive: request.share = Share::exclusive; break;
    case CFile::shareDenyWrite: request.share = Share::denyWrite; break;
    case CFile::shareDenyRead: request.share = Share::denyRead; break;
    case CFile::shareDenyNone: request.share = Share::denyNone; break;
    default: return false;
  }
  request.create = (flags & CFile::modeCreate) != 0;
  return true;
}

}  // namespace Detail

CFile::~CFile() { Close(); }

CFile::CFile(CFile&& other) noexcept : m_handle(std::exchange(other.m_handle, kInvalidHandle)), m_path(std::move(other.m_path)) {}

CFile& CFile::operator=(CFile&& other) noexcept {
  if (this != &other) {
    Close();
    m_handle = std::exchange(other.m_handle, kInvalidHandle);
    m_path = std::move(other.m_path);
  }
  return *this;
}

}  // namespace IO::File
