/*
 * Looks for leftovers of secrets in raw memory after the wiping strings and byte vector shrink,
 * grow, move or die. In-object characters are searched for with HoldsPartOf, in the live object or
 * in Placed storage that outlasts it. Heap blocks are examined through FreeWatch, which has to be
 * armed before the operation that frees the block. Several tests first assert that the secret was
 * there or that a block was really freed, because the wiping check could otherwise pass with
 * nothing tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/secure/tests/free_watch.h"
#include "foundation/secure/wipe.h"
#include "foundation/secure/wiping_containers.h"

namespace {

using Secure::STL::ByteVector;
using Secure::STL::String;
using Secure::STL::WString;

// Whether the raw bytes contain any two consecutive characters of the secret, in their
// in-memory form. Two characters are enough to tell a leftover from a pointer or a length.
template <class CharT>
bool HoldsPartOf(const void* raw, std::size_t n, std::basic_string_view<CharT> secret) {
  const auto* bytes = static_cast<const unsigned char*>(raw);
  const std::size_t piece = 2 * sizeof(CharT);
  // Overlapping pairs are tried, so abc is sought as ab and bc; a secret of one character has no
  // pair and is never found.
  for (std::size_t i = 0; i + 1 < secret.size(); ++i) {
    const auto* needle = reinterpret_cast<const unsigned char*>(secret.data() + i);
    if (std::search(bytes, bytes + n, needle, needle + piece) != bytes + n) {
      return true;
    }
  }
  return false;
}

bool AllZero(const std::vector<std::uint8_t>& bytes) {
  // An empty vector also counts as all zero, so callers assert first that a capture took place.
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// The string object lives in this storage, so a test can look at its in-object bytes after it
// was destroyed.
template <class S>
struct Placed {
  alignas(S) unsigned char raw[sizeof(S)];
  // Nothing destroys the object automatically; the test calls the destructor itself and then reads
  // raw.
  S* Make() { return new (raw) S(); }
};

TEST(WipingString, DestroyingAShortStringZeroesItsInObjectBuffer) {
  {
    const std::u16string_view secret = u"Pw0rd7!";  // fits libstdc++'s in-object buffer
    Placed<WString> place;
    WString* s = place.Make();
    s->assign(secret);
    ASSERT_TRUE(HoldsPartOf(place.raw, sizeof place.raw, secret));
    s->~WString();
    EXPECT_FALSE(HoldsPartOf(place.raw, sizeof place.raw, secret));
  }
  {
    // Fifteen characters and a terminator fill libstdc++'s 16-byte in-object buffer.
    const std::string_view secret = "Fifteen-chars!!";
    Placed<String> place;
    String* s = place.Make();
    *s = secret;
    ASSERT_TRUE(HoldsPartOf(place.raw, sizeof place.raw, secret));
    s->~String();
    EXPECT_FALSE(HoldsPartOf(place.raw, sizeof place.raw, secret));
  }
}

TEST(WipingString, GrowingOutOfTheInObjectBufferLeavesNothingBehind) {
  const std::u16string_view secret = u"Pw0rd7!";
  struct Growth {
    const char* name;
    void (*grow)(WString&);
  };
  const Growth growths[] = {
      {"append", [](WString& s) { s.append(std::u16string(40, u'x')); }},
      {"push_back", [](WString& s) { for (int i = 0; i < 40; ++i) s.push_back(u'x'); }},
      {"insert", [](WString& s) { s.insert(0, std::u16string(40, u'x')); }},
      {"resize", [](WString& s) { s.resize(40, u'x'); }},
      {"reserve", [](WString& s) { s.reserve(40); }},
      {"assign", [](WString& s) { s.assign(std::u16string(40, u'x')); }},
  };
  for (const auto& g : growths) {
    SCOPED_TRACE(g.name);
    WString s(secret);
    g.grow(s);
    // Room for 40 characters shows that the text has moved to the heap, so the object's own bytes
    // should hold none of the secret.
    ASSERT_GE(s.capacity(), 40u);
    EXPECT_FALSE(HoldsPartOf(&s, sizeof s, secret));
  }
}

TEST(WipingString, HeapBlockIsZeroedWhenReplacedAndWhenDestroyed) {
  const std::u16string secret(30, u'S');
  auto* s = new WString(secret);
  const std::size_t blockBytes = (s->capacity() + 1) * sizeof(char16_t);
  FreeWatch::Watch(s->data(), blockBytes);
  s->append(std::u16string(200, u'x'));
  ASSERT_TRUE(FreeWatch::WasFreed());
  EXPECT_TRUE(AllZero(FreeWatch::Captured()));

  FreeWatch::Watch(s->data(), (s->capacity() + 1) * sizeof(char16_t));
  // Two blocks are freed here, the characters and the WString itself; only the first has the
  // watched address.
  delete s;
  ASSERT_TRUE(FreeWatch::WasFreed());
  EXPECT_TRUE(AllZero(FreeWatch::Captured()));
}

TEST(WipingString, MovedFromStringKeepsNoCharacters) {
  const std::u16string_view secret = u"Pw0rd7!";
  WString from(secret);
  WString to(std::move(from));
  EXPECT_EQ(secret, to.view());
  EXPECT_TRUE(from.empty());
  // Moving a short string copies its characters from object to object, so the source has to be
  // wiped as well as emptied.
  EXPECT_FALSE(HoldsPartOf(&from, sizeof from, secret));

  WString again(u"other");
  again = std::move(to);
  EXPECT_EQ(secret, again.view());
  EXPECT_FALSE(HoldsPartOf(&to, sizeof to, secret));
}

TEST(WipingString, ShrinkingZeroesTheCharactersPastTheEnd) {
  struct Shrink {
    const char* name;
    void (*shrink)(WString&);
    std::u16string_view rest;
  };
  const Shrink shrinks[] = {
      {"erase", [](WString& s) { s.erase(3); }, u"abc"},
      {"erase middle", [](WString& s) { s.erase(1, 20); }, u"avwxyz"},
      {"resize", [](WString& s) { s.resize(2); }, u"ab"},
      {"pop_back", [](WString& s) { s.pop_back(); }, u"abcdefghijklmnopqrstuvwxy"},
      {"assign", [](WString& s) { s.assign(u"Q"); }, u"Q"},
      {"clear", [](WString& s) { s.clear(); }, u""},
  };
  for (const auto& c : shrinks) {
    SCOPED_TRACE(c.name);
    WString s(u"abcdefghijklmnopqrstuvwxyz");
    const std::size_t oldSize = s.size();
    c.shrink(s);
    EXPECT_EQ(c.rest, s.view());
    const char16_t* p = s.data();
    // The range runs through the old terminator's place: after erase(3) on 26 letters, indexes 3
    // to 26 must be zero.
    for (std::size_t i = s.size(); i <= oldSize; ++i) {
      ASSERT_EQ(0, p[i]) << "at " << i;
    }
  }
}

TEST(WipingString, BehavesLikeTheStandardString) {
  WString s;
  std::u16string model;
  EXPECT_TRUE(s.empty());
  s = u"ab";
  model = u"ab";
  s += u'c';
  model += u'c';
  s.append(u"defghijklmnop");
  model.append(u"defghijklmnop");
  s.insert(1, u"XY");
  model.insert(1, u"XY");
  s.insert(0, 2, u'-');
  model.insert(0, 2, u'-');
  s.append(3, u'!');
  model.append(3, u'!');
  EXPECT_EQ(model, s.view());
  EXPECT_EQ(model.size(), s.size());
  EXPECT_EQ(std::u16string_view(s.c_str()), model);

  // Appending the string to itself across a reallocation reads the old characters correctly.
  WString self(u"0123456");
  self.append(self.data(), self.size());
  // The source, 012, overlaps the insertion point 2, so shifting the tail can move part of it
  // before a plain copy would read it.
  self.insert(2, self.data(), 3);
  EXPECT_EQ(std::u16string_view(u"01012234560123456"), self.view());

  WString copy(s);
  EXPECT_TRUE(copy == s);
  copy[0] = u'+';
  EXPECT_FALSE(copy == s);
  WString other(u"zz");
  other.swap(copy);
  EXPECT_EQ(std::u16string_view(u"zz"), copy.view());
  EXPECT_EQ(u'+', other.front());
  EXPECT_THROW(s.insert(s.size() + 1, u"x"), std::out_of_range);
}

TEST(ByteVector, OldBlockIsZeroedOnGrowthAndTheLastOnDestruction) {
  auto* v = new ByteVector(100, 0xab);
  FreeWatch::Watch(v->data(), 100);
  v->resize(10000);
  ASSERT_TRUE(FreeWatch::WasFreed());
  EXPECT_TRUE(AllZero(FreeWatch::Captured()));
  // Index 99 is the last byte carried over and 100 the first one added, which must be zero.
  EXPECT_EQ(0xab, (*v)[99]);
  EXPECT_EQ(0, (*v)[100]);

  // A large block, which comes from the aligned allocation.
  EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(v->data()) % 32);
  // Without this, the bytes from 100 on would be zero already and prove nothing about the wipe.
  std::fill(v->begin(), v->end(), 0xcd);
  FreeWatch::Watch(v->data(), 4096);
  delete v;
  ASSERT_TRUE(FreeWatch::WasFreed());
  EXPECT_TRUE(AllZero(FreeWatch::Captured()));
}

TEST(Wipe, ClassLibraryStringsAreZeroedAndEmptied) {
  std::string a(100, 'p');
  const char* pa = a.data();
  Secure::WipeStringA(a);
  EXPECT_TRUE(a.empty());
  // Reads through the pointer taken earlier, so the wipe must empty the string and keep its block
  // allocated.
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(0, pa[i]);
  }
  std::u16string w(100, u'p');
  const char16_t* pw = w.data();
  Secure::WipeStringW(w);
  EXPECT_TRUE(w.empty());
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(0, pw[i]);
  }
  // An empty container may pass a null pointer with length 0, as Seal can with a new vector.
  Secure::SecureZero(nullptr, 0);
}

}  // namespace
