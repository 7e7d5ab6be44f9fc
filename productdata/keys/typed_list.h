// The ordered, tail-appended list shape that every key list of the product shares.
#pragma once

#include <cstddef>
#include <list>
#include <utility>

namespace Quorvel::Keys {

template <class T>
class CTypedList {
 public:
  using value_type = T;
  using iterator = typename std::list<T>::iterator;
  using const_iterator = typename std::list<T>::const_iterator;

  void AddTail(const T& value) { m_items.push_back(value); }
  void AddTail(T&& value) { m_items.push_back(std::move(value)); }
  void RemoveAll() { m_items.clear(); }
  std::size_t GetCount() const { return m_items.size(); }
  bool IsEmpty() const { return m_items.empty(); }

  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }

 private:
  std::list<T> m_items;
};

}  // namespace Quorvel::Keys
