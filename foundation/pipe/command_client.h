// The command client: connects to a command server's pipe, with a time-out, and makes
// request/reply exchanges over the open connection.
#pragma once

#include "foundation/pipe/pipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pipe::Command {

class CClient : public CPipe {
 public:
  CClient(std::string name, std::uint32_t bufferSize);
  CClient(std::u16string name, std::uint32_t bufferSize);

  // One attempt to open the server's pipe. The server is only allowed to identify this
  // process, never to impersonate it: the credential provider runs as SYSTEM.
  virtual bool Connect();
  // Retries `Connect` every 10 ms until it succeeds or `milliseconds` have passed.
  virtual bool ConnectWithTimeout(std::uint32_t milliseconds);

  // Writes the request and reads the whole reply: 1 when both succeed, else 0. After a failed
  // exchange the connection should be closed: a reply that comes late would otherwise be read
  // as the answer to the next request.
  int Transact(const void* request, std::uint32_t length, std::vector<std::uint8_t>& reply);

  // Limits every wait for a write or a reply to `milliseconds`; an expired wait cancels the
  // operation and fails it. Without a limit a client waits as long as the server takes.
  void SetReplyTimeout(std::uint32_t milliseconds) { m_replyTimeout = milliseconds; }
  std::uint32_t GetReplyTimeout() const { return m_replyTimeout; }

  // The process id of the server at the other end of the open connection; 0 when unknown.
  std::uint32_t GetServerProcessId() const;

  bool Wait(HANDLE event) override;

  // What `Connect` hands to CreateFile, apart from the name.
  struct OpenParameters {
    DWORD desiredAccess;
    DWORD shareMode;
    DWORD creationDisposition;
    DWORD flagsAndAttributes;
  };

 protected:
  // The one place where the pipe is opened; tests look at the parameters through it.
  virtual HANDLE OpenPipe(const OpenParameters& parameters);

 private:
  std::uint32_t m_replyTimeout = INFINITE;
};

}  // namespace Pipe::Command
