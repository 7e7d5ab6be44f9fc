#include "loggerplugin/plugin/string_table.h"

namespace QuorvelLogger {

std::string LoadText(HINSTANCE module, int id) {
  char buffer[1024];
  const int n = LoadStringA(module, static_cast<UINT>(id), buffer, static_cast<int>(sizeof buffer));
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace QuorvelLogger
