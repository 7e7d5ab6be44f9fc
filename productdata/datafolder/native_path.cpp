#include "productdata/datafolder/native_path.h"

#include "productdata/datafolder/path_text.h"

namespace Quorvel::DataFolder {

std::string ToNativePath(const std::string& path) {
  std::string native = path;
  for (std::size_t i = 0; i < native.size(); ++i) {
    if (Text::IsCp932LeadByte(static_cast<unsigned char>(native[i]))) {
      ++i;
    } else if (native[i] == '\\') {
      native[i] = '/';
    }
  }
  return native;
}

}  // namespace Quorvel::DataFolder
