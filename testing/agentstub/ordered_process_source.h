// The system's processes with some of them listed first, in a given order: the provider asks
// the agents it finds in the order in which the processes are listed, and a test decides that
// order with this source.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "productdata/protocol/system_process_source.h"

namespace Testing {

class COrderedProcessSource : public Quorvel::CredentialProviderUICommand::IProcessSource {
 public:
  explicit COrderedProcessSource(std::vector<std::uint32_t> first) : m_first(std::move(first)) {}
  bool ListProcessIds(std::vector<std::uint32_t>& ids) override {
    std::vector<std::uint32_t> all;
    if (!m_system.ListProcessIds(all)) return false;
    ids = m_first;
    for (std::uint32_t id : all) {
      if (std::find(m_first.begin(), m_first.end(), id) == m_first.end()) ids.push_back(id);
    }
    return true;
  }
  bool GetImagePath(std::uint32_t processId, std::string& path) override {
    return m_system.GetImagePath(processId, path);
  }

 private:
  std::vector<std::uint32_t> m_first;
  Quorvel::CredentialProviderUICommand::CSystemProcessSource m_system;
};

}  // namespace Testing
