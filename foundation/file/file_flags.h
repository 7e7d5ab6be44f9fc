// Checking the open flags once, for both implementations of CFile.
#pragma once

#include <cstdint>

namespace IO::File::Detail {

enum class Access { read, write, readWrite };
enum class Share { exclusive, denyWrite, denyRead, denyNone };

struct OpenRequest {
  Access access;
  Share share;
  bool create;
};

// False for flags that CFile does not know.
bool ParseOpenFlags(std::uint32_t flags, OpenRequest& request) noexcept;

}  // namespace IO::File::Detail
