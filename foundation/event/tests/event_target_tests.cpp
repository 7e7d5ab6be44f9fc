#include "foundation/event/event_target.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class IListener {
 public:
  virtual ~IListener() = default;
  virtual void OnPing(int value) = 0;
};

class CPing : public Event::CEvent<IListener> {
 public:
  explicit CPing(int value) : m_value(value) {}
  void Call(IListener* listener) const override { listener->OnPing(m_value); }

 private:
  int m_value;
};

// Logs its calls under its name and runs an optional action inside its handler.
class CListener : public IListener {
 public:
  CListener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void OnPing(int value) override {
    m_log.push_back(m_name + std::to_string(value));
    if (action) action();
  }
  std::function<void()> action;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

using Target = Event::CEventTarget<IListener>;

TEST(EventTarget, AddAndRemove) {
  std::vector<std::string> log;
  CListener a("a", log), b("b", log);
  Target target;
  EXPECT_TRUE(target.AddListener(&a));
  EXPECT_TRUE(target.AddListener(&a)) << "already there still answers true";
  EXPECT_FALSE(target.AddListener(nullptr));
  EXPECT_TRUE(target.AddListener(&b));
  EXPECT_EQ(target.ListenerCount(), 2u);
  EXPECT_TRUE(target.RemoveListener(&a));
  EXPECT_FALSE(target.RemoveListener(&a));
  EXPECT_FALSE(target.RemoveListener(nullptr));
  EXPECT_EQ(target.ListenerCount(), 1u);
  target.AppendListener(&b);
  target.AppendListener(nullptr);
  EXPECT_EQ(target.ListenerCount(), 2u) << "append does not look for duplicates, skips null";
}

TEST(EventTarget, FiresInOrderOfAddition) {
  std::vector<std::string> log;
  CListener a("a", log), b("b", log), c("c", log);
  Target target;
  target.AddListener(&b);
  target.AddListener(&a);
  target.AddListener(&c);
  EXPECT_TRUE(target.Fire(CPing(1)));
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "c1"}));
}

TEST(EventTarget, ChangesDuringFiring) {
  struct Case {
    const char* what;
    // Which listener (0, 1, 2) acts, and what it does to the target.
    int actor;
    std::function<void(Target&, std::vector<CListener*>&)> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"removes itself", 0, [](Target& t, std::vector<CListener*>& l) { t.RemoveListener(l[0]); }, {"a1", "b1", "c1"}},
      {"removes a later one", 0, [](Target& t, std::vector<CListener*>& l) { t.RemoveListener(l[2]); }, {"a1", "b1"}},
      {"removes an earlier one", 1, [](Target& t, std::vector<CListener*>& l) { t.RemoveListener(l[0]); }, {"a1", "b1", "c1"}},
      {"removes everyone", 0,
       [](Target& t, std::vector<CListener*>& l) {
         for (auto* x : l) t.RemoveListener(x);
       },
       {"a1"}},
      {"adds a new one", 0, [](Target& t, std::vector<CListener*>& l) { t.AddListener(l[3]); }, {"a1", "b1", "c1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    CListener a("a", log), b("b", log), cc("c", log), d("d", log);
    std::vector<CListener*> all = {&a, &b, &cc, &d};
    Target target;
    for (int i = 0; i < 3; ++i) target.AddListener(all[i]);
    bool acted = false;
    all[c.actor]->action = [&] {
      if (acted) return;
      acted = true;
      c.act(target, all);
    };
    EXPECT_TRUE(target.Fire(CPing(1))) << c.what;
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

TEST(EventTarget, TargetDestroyedByAListenerStopsTheFiring) {
  std::vector<std::string> log;
  CListener a("a", log), b("b", log);
  auto target = std::make_unique<Target>();
  target->AddListener(&a);
  target->AddListener(&b);
  a.action = [&] { target.reset(); };
  Target* raw = target.get();
  EXPECT_FALSE(raw->Fire(CPing(2)));
  EXPECT_EQ(log, (std::vector<std::string>{"a2"}));
}

}  // namespace
