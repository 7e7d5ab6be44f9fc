// A string for secrets. The wiping allocator alone is not enough for a string: libstdc++ keeps
// short strings inside the string object, where no allocator sees them, and a string that grows
// out of that buffer leaves the old characters behind in it. This string therefore owns every
// growth itself and zeroes its own storage, in-object buffer included, before each reallocation,
// on every shrink and on destruction.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/secure/wipe.h"
#include "foundation/secure/wiping_allocator.h"

namespace Secure::STL {

template <class CharT>
class BasicString {
  using Storage = std::basic_string<CharT, std::char_traits<CharT>, allocator<CharT>>;

 public:
  using value_type = CharT;
  using traits_type = std::char_traits<CharT>;
  using size_type = std::size_t;
  using view_type = std::basic_string_view<CharT>;
  using iterator = CharT*;
  using const_iterator = const CharT*;
  static constexpr size_type npos = static_cast<size_type>(-1);

  BasicString() noexcept = default;
  BasicString(const CharT* s) { assign(view_type(s)); }
  BasicString(const CharT* s, size_type n) { assign(s, n); }
  BasicString(size_type n, CharT ch) { assign(n, ch); }
  BasicString(view_type v) { assign(v); }
  BasicString(const BasicString& other) { assign(other.data(), other.size()); }
  BasicString(BasicString&& other) noexcept : m_s(std::move(other.m_s)) {
    // A short string is copied, not moved: its characters are still in the other object.
    WipeStorage(other.m_s);
    other.m_s.clear();
  }

  ~BasicString() { WipeStorage(m_s); }

  BasicString& operator=(const BasicString& other) {
    if (this != &other) {
      assign(other.data(), other.size());
    }
    return *this;
  }
  BasicString& operator=(BasicString&& other) noexcept {
    if (this != &other) {
      WipeStorage(m_s);
      m_s = std::move(other.m_s);
      WipeStorage(other.m_s);
      other.m_s.clear();
    }
    return *this;
  }
  BasicString& operator=(view_type v) { return assign(v); }
  BasicString& operator=(const CharT* s) { return assign(view_type(s)); }

  BasicString& assign(const CharT* s, size_type n) {
    // A source inside this string is at most size() long and so never needs growth.
    if (n > m_s.capacity()) {
      Grow(n);
    }
    const size_type old = m_s.size();
    m_s.assign(s, n);
    ZeroTail(old);
    return *this;
  }
  BasicString& assign(view_type v) { return assign(v.data(), v.size()); }
  BasicString& assign(size_type n, CharT ch) {
    if (n > m_s.capacity()) {
      Grow(n);
    }
    const size_type old = m_s.size();
    m_s.assign(n, ch);
    ZeroTail(old);
    return *this;
  }

  BasicString& append(const CharT* s, size_type n) { return insert(m_s.size(), s, n); }
  BasicString& append(view_type v) { return append(v.data(), v.size()); }
  BasicString& append(size_type n, CharT ch) {
    Reserve(Needed(n));
    m_s.append(n, ch);
    return *this;
  }
  BasicString& operator+=(view_type v) { return append(v); }
  BasicString& operator+=(CharT ch) {
    push_back(ch);
    return *this;
  }
  void push_back(CharT ch) {
    Reserve(Needed(1));
    m_s.push_back(ch);
  }
  void pop_back() {
    const size_type old = m_s.size();
    m_s.pop_back();
    ZeroTail(old);
  }

  BasicString& insert(size_type pos, const CharT* s, size_type n) {
    if (pos > m_s.size()) {
      throw std::out_of_range("Secure::STL::BasicString::insert");
    }
    const CharT* begin = m_s.data();
    const bool inside = s >= begin && s < begin + m_s.size();
    const size_type offset = inside ? static_cast<size_type>(s - begin) : 0;
    Reserve(Needed(n));
    if (inside) {
      s = m_s.data() + offset;
    }
    m_s.insert(pos, s, n);
    return *this;
  }
  BasicString& insert(size_type pos, view_type v) { return insert(pos, v.data(), v.size()); }
  BasicString& insert(size_type pos, size_type n, CharT ch) {
    if (pos > m_s.size()) {
      throw std::out_of_range("Secure::STL::BasicString::insert");
    }
    Reserve(Needed(n));
    m_s.insert(pos, n, ch);
    return *this;
  }
  BasicString& erase(size_type pos = 0, size_type n = npos) {
    const size_type old = m_s.size();
    m_s.erase(pos, n);
    ZeroTail(old);
    return *this;
  }

  void resize(size_type n, CharT ch = CharT()) {
    Reserve(n);
    const size_type old = m_s.size();
    m_s.resize(n, ch);
    ZeroTail(old);
  }
  void reserve(size_type n) { Reserve(n); }
  void clear() noexcept {
    SecureZero(m_s.data(), m_s.size() * sizeof(CharT));
    m_s.clear();
  }
  void swap(BasicString& other) noexcept {
    // std::basic_string::swap of two short strings goes through an unwiped buffer on the stack.
    BasicString tmp(std::move(other));
    other = std::move(*this);
    *this = std::move(tmp);
  }

  size_type size() const noexcept { return m_s.size(); }
  size_type length() const noexcept { return m_s.size(); }
  size_type capacity() const noexcept { return m_s.capacity(); }
  size_type max_size() const noexcept { return m_s.max_size(); }
  bool empty() const noexcept { return m_s.empty(); }

  CharT* data() noexcept { return m_s.data(); }
  const CharT* data() const noexcept { return m_s.data(); }
  const CharT* c_str() const noexcept { return m_s.c_str(); }
  CharT& operator[](size_type i) noexcept { return m_s[i]; }
  const CharT& operator[](size_type i) const noexcept { return m_s[i]; }
  CharT& at(size_type i) { return m_s.at(i); }
  const CharT& at(size_type i) const { return m_s.at(i); }
  CharT& front() noexcept { return m_s.front(); }
  const CharT& front() const noexcept { return m_s.front(); }
  CharT& back() noexcept { return m_s.back(); }
  const CharT& back() const noexcept { return m_s.back(); }
  iterator begin() noexcept { return m_s.data(); }
  iterator end() noexcept { return m_s.data() + m_s.size(); }
  const_iterator begin() const noexcept { return m_s.data(); }
  const_iterator end() const noexcept { return m_s.data() + m_s.size(); }

  view_type view() const noexcept { return view_type(m_s.data(), m_s.size()); }
  operator view_type() const noexcept { return view(); }

  friend bool operator==(const BasicString& a, const BasicString& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const BasicString& a, view_type b) noexcept { return a.view() == b; }

 private:
  static void WipeStorage(Storage& s) noexcept { SecureZero(s.data(), (s.capacity() + 1) * sizeof(CharT)); }

  // Characters that a shrink left behind the terminator stay in the block until it is reused.
  void ZeroTail(size_type oldSize) noexcept {
    if (oldSize > m_s.size()) {
      SecureZero(m_s.data() + m_s.size() + 1, (oldSize - m_s.size()) * sizeof(CharT));
    }
  }

  size_type Needed(size_type extra) const {
    if (extra > m_s.max_size() - m_s.size()) {
      throw std::length_error("Secure::STL::BasicString");
    }
    return m_s.size() + extra;
  }

  void Reserve(size_type need) {
    if (need > m_s.capacity()) {
      Grow(need);
    }
  }

  // Moves the characters into a new heap block and zeroes the storage they leave, whether that
  // was a heap block or the in-object buffer; geometric growth keeps appending linear.
  void Grow(size_type need) {
    const size_type cap = m_s.capacity();
    const size_type doubled = cap > m_s.max_size() / 2 ? m_s.max_size() : cap * 2;
    Storage bigger;
    bigger.reserve(std::max(need, doubled));
    bigger.append(m_s.data(), m_s.size());
    WipeStorage(m_s);
    m_s = std::move(bigger);
  }

  Storage m_s;
};

}  // namespace Secure::STL
