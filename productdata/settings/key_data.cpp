#include "productdata/settings/key_data.h"

#include <iterator>

namespace Quorvel::Setting::V2 {

namespace {

bool Conflicts(const CUsbInfoDataList& existing, const CUsbInfoDataList& added) {
  return existing.IsEqual(added) || existing.Contains(added) || added.Contains(existing);
}

}  // namespace

bool CKeyList::Add(const CKeyData& entry) {
  for (const CKeyData& existing : m_entries) {
    if (Conflicts(existing.keys, entry.keys)) {
      return false;
    }
  }
  m_entries.push_back(entry);
  return true;
}

bool CKeyList::GetAt(std::size_t index, CKeyData& out) const {
  if (index >= m_entries.size()) {
    return false;
  }
  out = *std::next(m_entries.begin(), static_cast<std::ptrdiff_t>(index));
  return true;
}

bool CKeyList::SetAt(std::size_t index, const CKeyData& entry) {
  if (index >= m_entries.size()) {
    return false;
  }
  *std::next(m_entries.begin(), static_cast<std::ptrdiff_t>(index)) = entry;
  return true;
}

bool CKeyList::HasActiveKey() const {
  for (const CKeyData& entry : m_entries) {
    if (entry.kind == CKeyData::kInUse) {
      return true;
    }
  }
  return false;
}

}  // namespace Quorvel::Setting::V2
