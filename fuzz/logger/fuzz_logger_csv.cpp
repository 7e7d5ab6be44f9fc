// Reading one CSV row: every field written back with AddField must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "loggerplugin/core/csv_row.h"

namespace {

std::vector<std::string> ReadAll(QuorvelLogger::CCsvRow& row) {
  std::vector<std::string> fields;
  std::string field;
  bool more = row.BeginRead() != 0;
  while (more) {
    more = row.ReadField(field) != 0;
    fields.push_back(field);
    if (fields.size() > 100000) std::abort();
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuorvelLogger::CCsvRow row;
  row.SetText(std::string(reinterpret_cast<const char*>(data), size));
  const auto fields = ReadAll(row);

  // Written back field by field, the row reads back the same. The one exception is a single
  // empty field, which writes as the empty row and that reads as no field at all.
  QuorvelLogger::CCsvRow rebuilt;
  for (const auto& f : fields) rebuilt.AddField(f);
  QuorvelLogger::CCsvRow reread;
  reread.SetText(rebuilt.Text());
  const bool singleEmpty = fields.size() == 1 && fields[0].empty();
  if (!singleEmpty && ReadAll(reread) != fields) std::abort();
  return 0;
}
