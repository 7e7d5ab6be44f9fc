// The payloads and files that tests/golden/make_golden.py wrote from the file layout alone.
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace SettingsGolden {

inline std::string Path(const std::string& name) {
#ifdef _WIN32
  // Wine maps the build machine's root to drive Z:.
  return std::string("Z:") + PRODUCT_SETTINGS_GOLDEN_DIR + "/" + name;
#else
  return std::string(PRODUCT_SETTINGS_GOLDEN_DIR) + "/" + name;
#endif
}

inline std::vector<unsigned char> Load(const std::string& name) {
  std::ifstream in(Path(name), std::ios::binary);
  if (!in) throw std::runtime_error("missing golden file " + name);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace SettingsGolden
