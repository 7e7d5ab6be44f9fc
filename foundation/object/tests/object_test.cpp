#include <gtest/gtest.h>

#include <thread>
#include <type_traits>
#include <vector>

#include "foundation/object/object.h"

namespace {

class IThing : public virtual Object::IObject {
 public:
  virtual int Value() const = 0;
};

// Counts destructions so a double or missing release shows.
class CThing : public Object::CObjectWindowsImpl<IThing> {
 public:
  explicit CThing(int* destroyed, int value = 7) : m_destroyed(destroyed), m_value(value) {}
  ~CThing() override { ++*m_destroyed; }
  int Value() const override { return m_value; }

 private:
  int* m_destroyed;
  int m_value;
};

static_assert(!std::is_copy_constructible_v<Object::CObject<IThing>>);
static_assert(!std::is_copy_assignable_v<Object::CObject<IThing>>);
static_assert(std::is_nothrow_move_constructible_v<Object::CObject<IThing>>);

TEST(ObjectCount, OneAddRefAndTwoReleasesDestroyAtTheSecondRelease) {
  int destroyed = 0;
  auto* thing = new CThing(&destroyed);
  EXPECT_EQ(thing->AddRef(), 2);
  EXPECT_EQ(thing->Release(), 1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(thing->Release(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectCount, ReferencesTakenAndDroppedOnManyThreadsDestroyOnce) {
  int destroyed = 0;
  auto* thing = new CThing(&destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([thing] {
      for (int i = 0; i < 20000; ++i) {
        thing->AddRef();
        thing->Release();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(thing->Release(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectHolder, ReleasesOnDestructionAndOnReplacement) {
  int first = 0;
  int second = 0;
  {
    Object::CObject<IThing> holder(new CThing(&first));
    holder.Reset(new CThing(&second, 9));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(holder->Value(), 9);
  }
  EXPECT_EQ(second, 1);
}

TEST(ObjectHolder, MoveHandsOverTheOneReference) {
  int destroyed = 0;
  Object::CObject<CThing> concrete;
  concrete.Create(&destroyed);
  Object::CObject<IThing> moved(std::move(concrete));
  EXPECT_FALSE(concrete);
  Object::CObject<IThing> assigned;
  assigned = std::move(moved);
  EXPECT_FALSE(moved);
  EXPECT_EQ(destroyed, 0);
  assigned.Reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectHolder, ShareTakesItsOwnReference) {
  int destroyed = 0;
  Object::CObject<IThing> a(new CThing(&destroyed));
  {
    Object::CObject<IThing> b;
    b.Share(a.Get());
    b.Share(a.Get());  // sharing what is already held changes nothing
  }
  EXPECT_EQ(destroyed, 0);
  a.Reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectHolder, DetachGivesUpOwnershipWithoutReleasing) {
  int destroyed = 0;
  IThing* raw = nullptr;
  {
    Object::CObject<IThing> holder(new CThing(&destroyed));
    raw = holder.Detach();
  }
  EXPECT_EQ(destroyed, 0);
  raw->Release();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
