// Writes one binary value in the 64-bit view through the registry class, so that the 64-bit
// tests can read back what a 32-bit program wrote. Usage: writer <HKLM subkey> <value> <hex>.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/registry/binary_registry.h"

int main(int argc, char** argv) {
  if (argc != 4) return 100;
  std::string hex = argv[3];
  if (hex.size() % 2 != 0) return 101;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  try {
    Data::ReaderWriter::CBinaryRegistry value(HKEY_LOCAL_MACHINE, argv[1], argv[2]);
    value.Set64BitView(1);
    value.Write(bytes.data(), bytes.size());
  } catch (LONG code) {
    std::fprintf(stderr, "write failed: %ld\n", code);
    return 102;
  }
  return 0;
}
