#include "productdata/handover/handover_data.h"

#include <vector>

#include "foundation/text/cp932.h"
#include "productdata/exceptions/exceptions.h"

namespace Quorvel::InstallSetting::V1 {

namespace {

// 0 when the lists may live side by side, else the refusal code.
std::uint32_t ConflictOf(const CUsbInfoDataList& listed, const CUsbInfoDataList& added) {
  if (listed.IsEqual(added)) return CPcException::kSameList;
  if (listed.Contains(added)) return CPcException::kListedContainsNew;
  if (added.Contains(listed)) return CPcException::kNewContainsListed;
  return 0;
}

}  // namespace

bool CKeyPcLess::operator()(const CKeyPcData& a, const CKeyPcData& b) const {
  if (a.kind != b.kind) return a.kind < b.kind;
  return Text::UpperSingleBytes(a.name) < Text::UpperSingleBytes(b.name);
}

bool CKeyList::Add(const CKeyData& entry) {
  for (const CKeyData& listed : m_entries) {
    if (ConflictOf(listed.keys, entry.keys) != 0) {
      return false;
    }
  }
  m_entries.push_back(entry);
  return true;
}

void CKeyMap::Insert(const CKeyPcData& group, const CKeyData& entry) {
  // A group for every PC overlaps every group; any other group overlaps the groups of kind 1
  // and itself.
  std::vector<const_iterator> overlapping;
  for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
    const bool same = !CKeyPcLess()(it->first, group) && !CKeyPcLess()(group, it->first);
    if (group.kind == CKeyPcData::kEveryPc || it->first.kind == CKeyPcData::kEveryPc || same) {
      overlapping.push_back(it);
    }
  }
  for (const_iterator it : overlapping) {
    for (const CKeyData& listed : it->second) {
      if (const std::uint32_t code = ConflictOf(listed.keys, entry.keys)) {
        CPcException::Throw(code, it->first.kind, it->first.name);
      }
    }
  }
  if (!m_groups[group].Add(entry)) {
    CPcException::Throw(CPcException::kSameList, group.kind, group.name);
  }
}

bool CKeyMap::Add(const CKeyPcData& group, const CKeyData& entry) {
  try {
    Insert(group, entry);
    return true;
  } catch (const CPcException&) {
    return false;
  }
}

const CKeyList* CKeyMap::Find(const CKeyPcData& group) const {
  const auto it = m_groups.find(group);
  return it == m_groups.end() ? nullptr : &it->second;
}

}  // namespace Quorvel::InstallSetting::V1
