// A location tree: a value, one data word and child nodes, copied deeply.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

template <class T>
class CTree {
 public:
  CTree() = default;
  explicit CTree(T value, std::uint64_t data = 0) : m_value(std::move(value)), m_data(data) {}

  const T& GetValue() const { return m_value; }
  void SetValue(T value) { m_value = std::move(value); }
  std::uint64_t GetData() const { return m_data; }
  void SetData(std::uint64_t data) { m_data = data; }
  const std::vector<CTree>& GetChildren() const { return m_children; }
  CTree& AddChild(CTree child) { return m_children.emplace_back(std::move(child)); }

 private:
  T m_value{};
  std::uint64_t m_data = 0;
  std::vector<CTree> m_children;
};
