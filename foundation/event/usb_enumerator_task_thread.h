// What the change window needs of the USB enumerator thread: subscribing its window and
// asking for a rescan. The enumerator thread implements it.
#pragma once

#include "foundation/event/wnd_event_param.h"

namespace UI {

class IUsbEnumeratorTaskThread {
 public:
  virtual ~IUsbEnumeratorTaskThread() = default;
  virtual void AddReceiver(const WndEvent::CParam& receiver) = 0;
  virtual void RemoveReceiver(const WndEvent::CParam& receiver) = 0;
  // Answers the result of posting the request (or 1 when one is already being served).
  virtual int RequestEnumerate() = 0;
};

}  // namespace UI
