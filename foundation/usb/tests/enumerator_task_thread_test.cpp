#include "foundation/usb/enumerator_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/usb/enumerator_data.h"

namespace {

using namespace std::chrono_literals;
using USB::CEnumeratorData;
using WndEvent::CParam;

CEnumeratorData Record(std::uint16_t vendorId, const char* serial) {
  CEnumeratorData d;
  d.vendorId = vendorId;
  d.productId = 1;
  d.serial = serial;
  return d;
}

// What the gated enumerator finds, and when it may finish.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<CEnumeratorData> devices;
  int started = 0;
  bool open = true;
  bool throwNext = false;

  void WaitStarted(int count) {
    std::unique_lock<std::mutex> l(lock);
    ASSERT_TRUE(changed.wait_for(l, 10s, [&] { return started >= count; })) << "scan " << count << " never started";
  }
  void SetOpen(bool value) {
    std::lock_guard<std::mutex> l(lock);
    open = value;
    changed.notify_all();
  }
  void SetDevices(std::vector<CEnumeratorData> value) {
    std::lock_guard<std::mutex> l(lock);
    devices = std::move(value);
  }
  int Started() {
    std::lock_guard<std::mutex> l(lock);
    return started;
  }
};

Gate* g_gate = nullptr;

class CGatedEnumerator {
 public:
  CGatedEnumerator(std::vector<CEnumeratorData>* out, USB::IDeviceIo&) : m_out(out) {}
  void Enumerate() {
    std::unique_lock<std::mutex> l(g_gate->lock);
    ++g_gate->started;
    g_gate->changed.notify_all();
    g_gate->changed.wait(l, [] { return g_gate->open; });
    if (g_gate->throwNext) {
      g_gate->throwNext = false;
      throw std::bad_alloc();
    }
    *m_out = g_gate->devices;
  }

 private:
  std::vector<CEnumeratorData>* m_out;
};

struct Delivery {
  WndEvent::WindowHandle window;
  bool sent;
};

class CFakeMessenger : public WndEvent::IWindowMessenger {
 public:
  bool IsWindow(WndEvent::WindowHandle window) override {
    std::lock_guard<std::mutex> l(m_lock);
    return m_live.count(window) != 0;
  }
  void Send(WndEvent::WindowHandle window, std::uint32_t message) override { Deliver(window, message, true); }
  void Post(WndEvent::WindowHandle window, std::uint32_t message) override { Deliver(window, message, false); }

  void Create(WndEvent::WindowHandle w) {
    std::lock_guard<std::mutex> l(m_lock);
    m_live.insert(w);
  }
  void Destroy(WndEvent::WindowHandle w) {
    std::lock_guard<std::mutex> l(m_lock);
    m_live.erase(w);
  }
  std::vector<Delivery> Deliveries() {
    std::lock_guard<std::mutex> l(m_lock);
    return m_deliveries;
  }
  void Clear() {
    std::lock_guard<std::mutex> l(m_lock);
    m_deliveries.clear();
  }
  // Runs inside a delivery, as the window's handler would.
  std::function<void(WndEvent::WindowHandle, bool sent)> onDeliver;

 private:
  void Deliver(WndEvent::WindowHandle window, std::uint32_t message, bool sent) {
    EXPECT_EQ(message, 0x8001u);
    {
      std::lock_guard<std::mutex> l(m_lock);
      m_deliveries.push_back({window, sent});
    }
    if (onDeliver) onDeliver(window, sent);
  }

  std::mutex m_lock;
  std::set<WndEvent::WindowHandle> m_live;
  std::vector<Delivery> m_deliveries;
};

using CThread = USB::CEnumeratorThread<CGatedEnumerator, std::vector<CEnumeratorData>>;

// The thread's request queue: one worker that serves posted requests in order.
class CWorker : public USB::IRequestPoster {
 public:
  explicit CWorker(USB::CEnumeratorTaskThread& task) : m_task(task), m_thread([this] { Run(); }) {
    task.SetRequestPoster(this);
  }
  ~CWorker() override {
    {
      std::lock_guard<std::mutex> l(m_lock);
      m_quit = true;
      m_changed.notify_all();
    }
    m_thread.join();
  }
  bool PostEnumerateRequest() override {
    std::lock_guard<std::mutex> l(m_lock);
    if (m_refuse) return false;
    ++m_posts;
    ++m_pending;
    m_changed.notify_all();
    return true;
  }
  // Until the queue is empty and no request is being served.
  void WaitIdle() {
    std::unique_lock<std::mutex> l(m_lock);
    ASSERT_TRUE(m_changed.wait_for(l, 10s, [&] { return m_pending == 0 && !m_serving; }));
  }
  int Posts() {
    std::lock_guard<std::mutex> l(m_lock);
    return m_posts;
  }
  void Refuse() {
    std::lock_guard<std::mutex> l(m_lock);
    m_refuse = true;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> l(m_lock);
    for (;;) {
      m_changed.wait(l, [&] { return m_quit || m_pending > 0; });
      if (m_quit) return;
      --m_pending;
      m_serving = true;
      l.unlock();
      m_task.OnEnumerateRequest();
      l.lock();
      m_serving = false;
      m_changed.notify_all();
    }
  }

  USB::CEnumeratorTaskThread& m_task;
  std::mutex m_lock;
  std::condition_variable m_changed;
  int m_pending = 0;
  int m_posts = 0;
  bool m_serving = false;
  bool m_quit = false;
  bool m_refuse = false;
  std::thread m_thread;
};

class EnumeratorThread : public ::testing::Test {
 protected:
  EnumeratorThread() { g_gate = &gate; }
  ~EnumeratorThread() override {
    gate.SetOpen(true);
    g_gate = nullptr;
  }

  Gate gate;
  CFakeMessenger messenger;
  CThread thread{USB::DefaultDeviceIo(), messenger};
};

TEST_F(EnumeratorThread, TenRequestsDuringAScanGiveOneMoreScan) {
  CWorker worker(thread);
  gate.SetOpen(false);
  EXPECT_EQ(thread.RequestEnumerate(), 1);
  gate.WaitStarted(1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(thread.RequestEnumerate(), 1);
  gate.SetOpen(true);
  worker.WaitIdle();
  EXPECT_EQ(gate.Started(), 2);
  EXPECT_EQ(worker.Posts(), 1);
  EXPECT_FALSE(thread.IsBusy());
}

TEST_F(EnumeratorThread, NoRequestIsLostWhileScansEnd) {
  // Devices change and a request follows each change, while scans of earlier changes are still
  // ending. Whatever the interleaving, the stored list must end at the last change.
  CWorker worker(thread);
  for (int round = 0; round < 50; ++round) {
    for (std::uint16_t i = 1; i <= 40; ++i) {
      gate.SetDevices({Record(static_cast<std::uint16_t>(round * 100 + i), "S")});
      thread.RequestEnumerate();
      if (i % 7 == 0) std::this_thread::yield();
    }
    worker.WaitIdle();
    const auto list = thread.GetDeviceList();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].vendorId, round * 100 + 40) << "round " << round;
  }
}

TEST_F(EnumeratorThread, WhatCountsAsAChange) {
  struct Case {
    const char* name;
    std::vector<CEnumeratorData> before;
    std::vector<CEnumeratorData> after;
    bool notified;
  };
  CEnumeratorData withSpeed = Record(1, "ABC");
  withSpeed.speed = 2;
  const Case cases[] = {
      {"unchanged", {Record(1, "ABC"), Record(2, "X")}, {Record(1, "ABC"), Record(2, "X")}, false},
      {"serial differs only in case", {Record(1, "ABC")}, {Record(1, "abc")}, true},
      {"reordered", {Record(1, "ABC"), Record(2, "X")}, {Record(2, "X"), Record(1, "ABC")}, true},
      {"device added", {Record(1, "ABC")}, {Record(1, "ABC"), Record(2, "X")}, true},
      {"device removed", {Record(1, "ABC")}, {}, true},
      {"another field differs", {Record(1, "ABC")}, {withSpeed}, true},
      {"both empty", {}, {}, false},
  };
  for (const Case& c : cases) {
    CThread t{USB::DefaultDeviceIo(), messenger};
    messenger.Create(10);
    t.AddReceiver(CParam(10, 0x8001, CParam::kPost));
    gate.SetDevices(c.before);
    t.OnEnumerateRequest();
    messenger.Clear();
    gate.SetDevices(c.after);
    t.OnEnumerateRequest();
    EXPECT_EQ(messenger.Deliveries().size(), c.notified ? 1u : 0u) << c.name;
    EXPECT_EQ(t.GetDeviceList(), c.after) << c.name;
  }
}

TEST_F(EnumeratorThread, EachLiveSubscriberIsToldOnceAsItAsked) {
  for (WndEvent::WindowHandle w : {1u, 2u, 3u}) messenger.Create(w);
  thread.AddReceiver(CParam(1, 0x8001, CParam::kSend));
  thread.AddReceiver(CParam(2, 0x8001, CParam::kPost));
  thread.AddReceiver(CParam(3, 0x8001, 0));  // any flag but 1 posts
  thread.AddReceiver(CParam(4, 0x8001, CParam::kSend));  // never existed
  gate.SetDevices({Record(1, "A")});
  thread.OnEnumerateRequest();
  const auto d = messenger.Deliveries();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].window, 1u);
  EXPECT_TRUE(d[0].sent);
  EXPECT_EQ(d[1].window, 2u);
  EXPECT_FALSE(d[1].sent);
  EXPECT_EQ(d[2].window, 3u);
  EXPECT_FALSE(d[2].sent);

  // A destroyed window is dropped at the next request and never told again.
  messenger.Clear();
  messenger.Destroy(2);
  gate.SetDevices({});
  thread.OnEnumerateRequest();
  ASSERT_EQ(messenger.Deliveries().size(), 2u);
  messenger.Create(2);  // a new window with the old handle is not subscribed
  messenger.Clear();
  gate.SetDevices({Record(1, "A")});
  thread.OnEnumerateRequest();
  EXPECT_EQ(messenger.Deliveries().size(), 2u);
  for (const auto& delivery : messenger.Deliveries()) EXPECT_NE(delivery.window, 2u);

  // Removal needs window, message and flag to match.
  messenger.Clear();
  thread.RemoveReceiver(CParam(1, 0x8001, CParam::kPost));
  thread.RemoveReceiver(CParam(3, 0x8001, 0));
  gate.SetDevices({});
  thread.OnEnumerateRequest();
  ASSERT_EQ(messenger.Deliveries().size(), 1u);
  EXPECT_EQ(messenger.Deliveries()[0].window, 1u);
}

TEST_F(EnumeratorThread, SentNotificationMayCallBackFromTheWindowsThread) {
  // The window's own thread handles the sent message while the enumerator thread waits for it;
  // there it reads the list and unsubscribes another window. Neither may wait for a lock that
  // the enumerator thread holds.
  for (WndEvent::WindowHandle w : {1u, 2u}) messenger.Create(w);
  thread.AddReceiver(CParam(1, 0x8001, CParam::kSend));
  thread.AddReceiver(CParam(2, 0x8001, CParam::kSend));
  std::atomic<bool> handled{false};
  std::size_t seen = 0;
  messenger.onDeliver = [&](WndEvent::WindowHandle window, bool) {
    if (window != 1) return;
    auto done = std::make_shared<std::promise<std::size_t>>();
    std::thread([this, done] {
      const std::size_t count = thread.GetDeviceList().size();
      thread.RemoveReceiver(CParam(2, 0x8001, CParam::kSend));
      done->set_value(count);
    }).detach();
    auto result = done->get_future();
    if (result.wait_for(5s) == std::future_status::ready) {
      seen = result.get();
      handled = true;
    }
  };
  gate.SetDevices({Record(1, "A"), Record(2, "B")});
  thread.OnEnumerateRequest();
  ASSERT_TRUE(handled) << "the window's thread waited for the enumerator's locks";
  EXPECT_EQ(seen, 2u);
  // Unsubscribed before its turn came: not told.
  ASSERT_EQ(messenger.Deliveries().size(), 1u);
  EXPECT_EQ(messenger.Deliveries()[0].window, 1u);
  messenger.onDeliver = nullptr;
}

TEST_F(EnumeratorThread, AScanThatThrowsKeepsTheListAndClearsBusy) {
  messenger.Create(1);
  thread.AddReceiver(CParam(1, 0x8001, CParam::kPost));
  gate.SetDevices({Record(1, "A")});
  thread.OnEnumerateRequest();
  messenger.Clear();
  gate.SetDevices({Record(2, "B")});
  gate.throwNext = true;
  thread.OnEnumerateRequest();
  EXPECT_FALSE(thread.IsBusy());
  ASSERT_EQ(thread.GetDeviceList().size(), 1u);
  EXPECT_EQ(thread.GetDeviceList()[0].vendorId, 1);
  EXPECT_TRUE(messenger.Deliveries().empty());
  // The next request scans again.
  thread.OnEnumerateRequest();
  EXPECT_EQ(thread.GetDeviceList()[0].vendorId, 2);
  EXPECT_EQ(messenger.Deliveries().size(), 1u);
}

TEST_F(EnumeratorThread, ARequestDuringAScanThatThrowsStillGetsAScan) {
  // The key plugged in while the failing scan ran must still be seen.
  CWorker worker(thread);
  gate.SetOpen(false);
  gate.throwNext = true;
  EXPECT_EQ(thread.RequestEnumerate(), 1);
  gate.WaitStarted(1);
  gate.SetDevices({Record(7, "K")});
  EXPECT_EQ(thread.RequestEnumerate(), 1);  // folded into the running scan
  gate.SetOpen(true);
  worker.WaitIdle();
  EXPECT_EQ(gate.Started(), 2);
  ASSERT_EQ(thread.GetDeviceList().size(), 1u);
  EXPECT_EQ(thread.GetDeviceList()[0].vendorId, 7);
  EXPECT_FALSE(thread.IsBusy());
}

TEST_F(EnumeratorThread, RequestAnswersTheQueuesResult) {
  EXPECT_EQ(thread.RequestEnumerate(), 0);  // no queue at all
  CWorker worker(thread);
  worker.Refuse();
  EXPECT_EQ(thread.RequestEnumerate(), 0);
  EXPECT_EQ(gate.Started(), 0);
}

}  // namespace
